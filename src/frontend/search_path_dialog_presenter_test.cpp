// The search path dialog's logic without a window: the list and its buttons, the validation of
// the default output folder against a folder tree, and what OK and Cancel leave behind.
#include "frontend/search_path_dialog_presenter.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>

#include "common/messages.h"
#include "common/search_path.h"
#include "common/settings.h"
#include "common/string_list.h"
#include "engine/engine_info.h"
#include "engine/engine_state.h"
#include "platform/home.h"
#include "platform/temp_folder.h"
#include "platform/test_host.h"

namespace loom {
namespace {

// Drives the presenter with a scripted view and a recording host over real temporary folders, then
// checks the state, messages, focus requests and stored settings it leaves behind. The
// process-wide settings, search path and engine record are the input: a test changes them first,
// calls Show() to build a presenter from them, and then sends it events as the dialog would.
// Folder choosers take their replies from a queue in the view, and yes/no questions take theirs
// from the host, so replies must be queued before the event that asks. Nothing reaches the search
// path or the engine record until OnOk() accepts.
class FakeView : public DefinePathsView {
 public:
  void Refresh() override { ++refreshes; }
  void Focus(DefinePathsControl control) override { focused.push_back(control); }
  // The request is recorded before a reply is looked up, so a cancelled chooser still appears in
  // choosers. Replies are used in call order; a queued nullopt and an empty queue both act as the
  // user cancelling.
  std::optional<std::string> ChooseFolder(std::string_view title, std::string_view startFolder) override {
    choosers.push_back({std::string(title), std::string(startFolder)});
    if (answers.empty()) return std::nullopt;
    std::optional<std::string> answer = answers.front();
    answers.pop_front();
    return answer;
  }
  // Gives kList when no focus was requested at all, so compare focused itself where that
  // difference matters.
  DefinePathsControl LastFocus() const { return focused.empty() ? DefinePathsControl::kList : focused.back(); }

  int refreshes = 0;
  std::vector<DefinePathsControl> focused;
  std::vector<std::pair<std::string, std::string>> choosers;  // title, start folder
  std::deque<std::optional<std::string>> answers;
};

// The home folder, settings file, message caption, program folder and current host are
// process-wide, so SetUp assigns them and TearDown clears them for the next test. Two separate
// temporary folders keep the settings file out of the tree that the validation works on.
class SearchPathDialogPresenterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to come before the assignments to EngineInfo below. Some tests switch
    // UseDefaultOutputFolder off and never restore it; this reset is what gives the next test its
    // normal value.
    ResetEngineRecords();
    EngineInfo.ProjectName = "LoomTool";
    SetHomeFolder(home.Path());
    SetSettingsFile(home.Path() + "LoomTool.ini");
    SetMessageCaption("LoomTool");
    SetCurrentHost(&host);
    for (const char* folder : {"data", "data/in", "data/out", "lookups"}) {
      std::filesystem::create_directories(tree / folder);
    }
    // A plain file with an absolute path, for the case where the box names a file instead of a
    // folder.
    tree.Write("data/report.txt", "x");
    // Path() ends with a separator, which the list does not show, so the last character is cut
    // off.
    homeShown = home.Path().substr(0, home.Path().size() - 1);
    // Stored entries carry a trailing "/". The home folder is last, so after a plain Show() index
    // 2 is the entry that cannot be dropped.
    SetSearchPath({tree / "data/in/", tree / "lookups/", home.Path()});
    EngineInfo.DefaultOutputFolder = tree / "data/out/";
  }
  void TearDown() override {
    SetProgramFolder("");
    // The host is a member of the fixture and dies with it, so the global pointer must be cleared
    // first.
    SetCurrentHost(nullptr);
    SetMessageCaption("");
    SetHomeFolder("");
    SetSettingsFile("");
  }

  // Replaces any earlier presenter, whose unsaved edits are lost, so a second call shows what was
  // really stored. The view and host are kept: their records go on growing across calls unless a
  // test clears them.
  SearchPathDialogPresenter& Show() {
    presenter = std::make_unique<SearchPathDialogPresenter>(view);
    presenter->OnShow();
    return *presenter;
  }
  const DefinePathsState& State() const { return presenter->State(); }
  std::string Folder(std::string_view name) const { return tree / name; }
  std::string Settings() const { return home.Read("LoomTool.ini"); }
  // Types text into the box and leaves it; returns whether it was accepted.
  bool Leave(const std::string& text) {
    presenter->OnDefaultOutDirEdited(text);
    return presenter->OnDefaultOutDirLeft();
  }

  TempFolder home;
  TempFolder tree;
  std::string homeShown;
  TestHost host;
  FakeView view;
  // Declared after view because the presenter holds a reference to it: members are destroyed in
  // reverse order, so the presenter goes first.
  std::unique_ptr<SearchPathDialogPresenter> presenter;
};

TEST_F(SearchPathDialogPresenterTest, ShowingFillsTheListAndTheBoxAndSelectsTheFirstFolder) {
  // Only slot 2 of the history is filled. The gap at slot 1 must not produce a blank item, so one
  // item is expected below.
  WriteSetting("Settings", "cboDefaultOutDir.2", tree / "data");
  // Four entries give three folders: the empty one is skipped, and "lookups//" must show as
  // "lookups".
  SetSearchPath({tree / "data/in/", "", tree / "lookups//", home.Path()});
  Show();
  EXPECT_EQ(State().folders, (std::vector<std::string>{Folder("data/in"), Folder("lookups"), homeShown}));
  EXPECT_EQ(State().selected, 0);
  EXPECT_EQ(view.focused, std::vector<DefinePathsControl>{DefinePathsControl::kList});
  EXPECT_TRUE(State().defaultOutDirUsed);
  // No .Text key yet: the default output folder, without its trailing separator.
  EXPECT_EQ(State().defaultOutDir.text, Folder("data/out"));
  EXPECT_EQ(State().defaultOutDir.items, std::vector<std::string>{Folder("data")});

  // A stored text loses its trailing separator too.
  WriteSetting("Settings", "cboDefaultOutDir.Text", tree / "data/");
  Show();
  EXPECT_EQ(State().defaultOutDir.text, Folder("data"));

  // An application without a default output folder: the placeholder, and nothing to do.
  EngineInfo.UseDefaultOutputFolder = false;
  Show();
  EXPECT_FALSE(State().defaultOutDirUsed);
  EXPECT_EQ(State().defaultOutDir.text, kNotUsedPlaceholder);
  EXPECT_TRUE(State().defaultOutDir.items.empty());
  presenter->OnBrowse();
  EXPECT_TRUE(view.choosers.empty());
  // The placeholder does not start with "/", so validating it would raise the complete-path
  // message. An unused box must be accepted without a check.
  EXPECT_TRUE(presenter->OnDefaultOutDirLeft());
  EXPECT_TRUE(host.shown.empty());
}

TEST_F(SearchPathDialogPresenterTest, ButtonStatesFollowTheSelection) {
  Show();
  struct Case {
    int selected;
    bool up, down, drop;
  };
  const Case cases[] = {
      {0, false, true, true},   // first
      {1, true, true, true},    // middle
      {2, true, false, false},  // last, the home folder: movable, never droppable
      {-1, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selected);
    presenter->OnSelect(c.selected);
    EXPECT_EQ(State().selected, c.selected);
    EXPECT_EQ(State().moveUpEnabled, c.up);
    EXPECT_EQ(State().moveDownEnabled, c.down);
    EXPECT_EQ(State().dropEnabled, c.drop);
    // Add depends on how many folders are listed, not on the selection, so it stays enabled even
    // at -1.
    EXPECT_TRUE(State().addEnabled);
  }
  // The home folder compared exactly: the same path in other letter case is an ordinary folder.
  std::string upper = homeShown;
  // The cast to unsigned char matters because toupper is undefined for negative values, which a
  // path byte above 127 would be where char is signed.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // The upper-case path comes first and so is the selected entry. It need not exist on disk, since
  // only its spelling is compared with the home folder.
  SetSearchPath({upper + "/", home.Path()});
  Show();
  EXPECT_TRUE(State().dropEnabled);
}

TEST_F(SearchPathDialogPresenterTest, MovingKeepsTheSelectionOnTheFolderAndTheHomeFolderCanMove) {
  Show();
  // From [in, lookups, home] the first move gives [in, home, lookups] and the second [home, in,
  // lookups], the selection going 2, 1, 0.
  presenter->OnSelect(2);
  presenter->OnMoveUp();
  presenter->OnMoveUp();
  EXPECT_EQ(State().folders, (std::vector<std::string>{homeShown, Folder("data/in"), Folder("lookups")}));
  EXPECT_EQ(State().selected, 0);
  EXPECT_FALSE(State().moveUpEnabled);
  EXPECT_FALSE(State().dropEnabled);
  presenter->OnMoveUp();  // disabled: nothing happens
  presenter->OnMoveDown();
  EXPECT_EQ(State().folders, (std::vector<std::string>{Folder("data/in"), homeShown, Folder("lookups")}));
  EXPECT_EQ(State().selected, 1);
  // The handler is called although its button is disabled: the presenter must enforce the rule
  // itself and not rely on the view to block the click.
  presenter->OnDrop();  // the home folder stays
  EXPECT_EQ(State().folders.size(), 3u);
}

TEST_F(SearchPathDialogPresenterTest, AnInstalledCopysDataFolderCannotBeDroppedEither) {
  // Lays out an installed copy under the tree, the program in usr/bin and its data in
  // usr/share/dataloom. It must be complete before Show(), because the presenter keeps the
  // installed data folder as a member.
  tree.Write("usr/bin/LoomTool", "");
  std::filesystem::create_directories(tree / "usr/share/dataloom");
  SetProgramFolder(tree / "usr/bin/");
  const std::string data = tree / "usr/share/dataloom";
  SetSearchPath({tree / "data/in/", home.Path(), data + "/"});
  Show();
  struct Case {
    int index;
    bool droppable;
  } cases[] = {{0, true}, {1, false}, {2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    presenter->OnSelect(c.index);
    EXPECT_EQ(State().dropEnabled, c.droppable);
  }
  // The loop ended on index 2, so this drop is aimed at the data folder.
  presenter->OnDrop();
  EXPECT_EQ(State().folders, (std::vector<std::string>{Folder("data/in"), homeShown, data}));
}

TEST_F(SearchPathDialogPresenterTest, AddingInsertsBeforeTheSelectionAndRefusesFoldersAlreadyListed) {
  Show();
  presenter->OnSelect(1);
  // One reply for each of the four OnAdd() calls below, in order: a new folder, one already
  // listed, a cancel, and a listed name in other letter case.
  view.answers = {Folder("data/out/"), Folder("lookups"), std::nullopt, Folder("LOOKUPS")};
  presenter->OnAdd();
  EXPECT_EQ(view.choosers.back(), std::make_pair(std::string("Select a folder to add to the list"), Folder("lookups")));
  // The new folder goes in at index 1 and pushes "lookups" to 2. The selection stays at 1 and so
  // now marks the new folder, without the trailing "/" it was chosen with.
  EXPECT_EQ(State().folders,
            (std::vector<std::string>{Folder("data/in"), Folder("data/out"), Folder("lookups"), homeShown}));
  EXPECT_EQ(State().selected, 1);
  EXPECT_EQ(view.LastFocus(), DefinePathsControl::kOk);

  presenter->OnAdd();  // already listed
  ASSERT_EQ(host.PlainMessages(), std::vector<std::string>{Folder("lookups") + "  \r\nis already on the list"});
  EXPECT_EQ(State().folders.size(), 4u);
  EXPECT_EQ(host.shown[0].caption, "LoomTool");

  presenter->OnAdd();  // cancelled
  EXPECT_EQ(State().folders.size(), 4u);
  EXPECT_EQ(view.LastFocus(), DefinePathsControl::kOk);

  // Names differ by letter case on this system: another folder.
  presenter->OnAdd();
  // Inserted at the selection again, which is still 1. The folder was never created, so adding
  // does not require it to exist.
  EXPECT_EQ(State().folders[1], Folder("LOOKUPS"));
  EXPECT_EQ(host.PlainMessages().size(), 1u);
}

TEST_F(SearchPathDialogPresenterTest, DroppingSelectsTheFolderNowInItsPlaceAndAHundredFoldersFillTheList) {
  SetSearchPath({"/a/", "/b/", "/c/", home.Path()});
  Show();
  // Dropping index 1 of [/a, /b, /c, home] leaves the selection at 1, which is now /c.
  presenter->OnSelect(1);
  presenter->OnDrop();
  EXPECT_EQ(State().folders, (std::vector<std::string>{"/a", "/c", homeShown}));
  EXPECT_EQ(State().selected, 1);
  EXPECT_EQ(view.LastFocus(), DefinePathsControl::kOk);
  presenter->OnMoveDown();  // /c last, home before it
  // Here the dropped entry is the last of three, so index 2 no longer exists and the selection
  // falls back to 1. That is the home folder, hence the disabled Drop.
  presenter->OnDrop();
  EXPECT_EQ(State().folders, (std::vector<std::string>{"/a", homeShown}));
  EXPECT_EQ(State().selected, 1);
  EXPECT_FALSE(State().dropEnabled);

  std::vector<std::string> many;
  // 99 folders and the home folder make exactly kMaxFolders entries, the first count at which Add
  // is disabled.
  for (int i = 0; i < 99; ++i) many.push_back("/f" + std::to_string(i) + "/");
  many.push_back(home.Path());
  SetSearchPath(many);
  Show();
  EXPECT_FALSE(State().addEnabled);
  presenter->OnAdd();
  // No chooser was opened earlier in this test, so an empty record shows that a full list stops
  // OnAdd() before it asks the user.
  EXPECT_TRUE(view.choosers.empty());
  // Show() selected the first entry, "/f0", which may be dropped; with 99 left there is room
  // again.
  presenter->OnDrop();
  EXPECT_TRUE(State().addEnabled);
}

TEST_F(SearchPathDialogPresenterTest, LeavingTheBoxValidatesItsFolder) {
  Show();
  struct Case {
    const char* name;
    std::string typed;
    bool accepted;
    std::string boxAfter;
    std::string message;  // the one message shown, empty for none
    MessageIcon icon;
  };
  // The cases run in order on one presenter, so its history builds up. In the backslash case
  // "/tmp/x" would be typed as "\tmp/x" and accepted as "/tmp/x". A refused relative path keeps
  // its backslash in the box, while the refused "\/" comes back as "/".
  const Case cases[] = {
      {"empty takes the first folder", "", true, Folder("data/in"), "", MessageIcon::kNone},
      {"existing folder", Folder("data/"), true, Folder("data"), "", MessageIcon::kNone},
      {"backslashes", "\\" + Folder("data/in").substr(1), true, Folder("data/in"), "", MessageIcon::kNone},
      {"relative", "data/out", false, "data/out", std::string(kNotAbsoluteMessage), MessageIcon::kWarning},
      {"relative with backslash", "data\\out", false, "data\\out", std::string(kNotAbsoluteMessage),
       MessageIcon::kWarning},
      {"root", "/", false, "/", std::string(kRootFolderMessage), MessageIcon::kInformation},
      {"root twice", "\\/", false, "/", std::string(kRootFolderMessage), MessageIcon::kInformation},
      {"a file", Folder("data/report.txt"), false, Folder("data/report.txt"), std::string(kNotAFolderMessage),
       MessageIcon::kInformation},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.shown.clear();
    view.focused.clear();
    EXPECT_EQ(Leave(c.typed), c.accepted);
    EXPECT_EQ(State().defaultOutDir.text, c.boxAfter);
    if (c.message.empty()) {
      EXPECT_TRUE(host.shown.empty());
      EXPECT_EQ(State().defaultOutDir.items.front(), c.boxAfter);
      // Acceptance leaves the focus wherever the user went; only a refusal pulls it back to the
      // box.
      EXPECT_TRUE(view.focused.empty());
    } else {
      ASSERT_EQ(host.shown.size(), 1u);
      EXPECT_EQ(host.shown[0].kind, TestHost::Kind::kMessage);
      EXPECT_EQ(host.shown[0].text, c.message);
      EXPECT_EQ(host.shown[0].icon, c.icon);
      EXPECT_EQ(host.shown[0].caption, "LoomTool");
      EXPECT_EQ(view.focused, std::vector<DefinePathsControl>{DefinePathsControl::kDefaultOutDir});
    }
  }
  // The history keeps folders that differ only in letter case apart.
  std::filesystem::create_directories(tree / "Data");
  Leave(Folder("Data"));
  Leave(Folder("data"));
  // "data" was already in the history from the table above. Using it again brings it back to the
  // front, ahead of "Data".
  EXPECT_EQ(State().defaultOutDir.items[0], Folder("data"));
  EXPECT_EQ(State().defaultOutDir.items[1], Folder("Data"));
}

TEST_F(SearchPathDialogPresenterTest, AMissingFolderIsOfferedForCreation) {
  Show();
  const std::string question = "The folder you specified does not exist:   \r\r" + Folder("new") +
                               "   \r\rDo you want to create it?";
  // Yes: created, with a message, and at the top of the history.
  host.QueueAnswer(true);
  EXPECT_TRUE(Leave(Folder("new/")));
  ASSERT_EQ(host.shown.size(), 2u);
  EXPECT_EQ(host.shown[0].kind, TestHost::Kind::kYesNo);
  EXPECT_EQ(host.shown[0].text, question);
  EXPECT_EQ(host.shown[0].icon, MessageIcon::kQuestion);
  EXPECT_EQ(host.shown[1].kind, TestHost::Kind::kPlainMessage);
  EXPECT_EQ(host.shown[1].text, "Folder created   \r\r" + Folder("new") + "   ");
  EXPECT_TRUE(std::filesystem::is_directory(tree / "new"));
  EXPECT_EQ(State().defaultOutDir.items.front(), Folder("new"));

  // No: the previous default output folder comes back, and into the history.
  host.shown.clear();
  host.QueueAnswer(false);
  // The box ends up holding a valid folder, yet the result is false: a restored text is not what
  // the user typed and does not count as accepted.
  EXPECT_FALSE(Leave(Folder("other")));
  EXPECT_FALSE(std::filesystem::exists(tree / "other"));
  EXPECT_EQ(host.shown.size(), 1u);
  // The folder restored is the one in EngineInfo, not "new", although "new" was accepted a moment
  // ago. Acceptance alone does not change the default output folder; only OK does.
  EXPECT_EQ(State().defaultOutDir.text, Folder("data/out"));
  EXPECT_EQ(State().defaultOutDir.items.front(), Folder("data/out"));

  // One level only: a missing parent makes the creation fail and the previous folder return.
  host.shown.clear();
  host.QueueAnswer(true);
  // Neither "a" nor "a/b" exists. Creating only the last level fails for lack of its parent, and
  // the message gives that cause.
  EXPECT_FALSE(Leave(Folder("a/b")));
  ASSERT_EQ(host.shown.size(), 2u);
  EXPECT_EQ(host.shown[1].kind, TestHost::Kind::kMessage);
  EXPECT_EQ(host.shown[1].icon, MessageIcon::kWarning);
  EXPECT_EQ(host.shown[1].text, "Could not create folder\r\r" + Folder("a/b") +
                                    "\r\rFile not found\r\rPrevious setting has been restored   ");
  EXPECT_EQ(State().defaultOutDir.text, Folder("data/out"));

  // A folder that exists only in another letter case is another, missing folder.
  host.shown.clear();
  host.QueueAnswer(true);
  EXPECT_TRUE(Leave(Folder("DATA")));
  EXPECT_EQ(host.shown[0].kind, TestHost::Kind::kYesNo);
  EXPECT_TRUE(std::filesystem::is_directory(tree / "DATA"));
}

TEST_F(SearchPathDialogPresenterTest, OkSavesTheListTheFolderAndItsHistory) {
  Show();
  presenter->OnSelect(2);
  presenter->OnMoveUp();
  // The box is edited but never left, so OnOk() has to validate the text itself.
  presenter->OnDefaultOutDirEdited(Folder("data"));
  ASSERT_TRUE(presenter->OnOk());
  // The list shows folders without a trailing "/"; saving puts it back on each entry.
  const std::vector<std::string> expected{tree / "data/in/", home.Path(), tree / "lookups/"};
  EXPECT_EQ(SearchPath(), expected);
  std::vector<std::string> stored;
  LoadStringList("MySearchPath", stored);
  EXPECT_EQ(stored, expected);
  EXPECT_EQ(EngineInfo.DefaultOutputFolder, tree / "data/");
  // The two keys differ in form: .Text holds the folder with its trailing "/", while the history
  // entry .1 holds it as shown in the box.
  EXPECT_EQ(ReadSetting("Settings", "cboDefaultOutDir.Text", ""), tree / "data/");
  EXPECT_EQ(ReadSetting("Settings", "cboDefaultOutDir.1", ""), Folder("data"));
  EXPECT_TRUE(host.shown.empty());

  // The next showing reads it all back.
  Show();
  EXPECT_EQ(State().folders, (std::vector<std::string>{Folder("data/in"), homeShown, Folder("lookups")}));
  EXPECT_EQ(State().defaultOutDir.text, Folder("data"));
}

TEST_F(SearchPathDialogPresenterTest, OkValidatesTheBoxAndStaysOpenWhenItIsRefused) {
  // Makes sure the settings file has content, so that comparing it before and after a refused OK
  // means something.
  WriteSetting("Settings", "cboInputFile.Text", "In.txt");
  Show();
  // Shortens the working copy to two folders. SearchPath() must go on giving three until an OK
  // succeeds.
  presenter->OnDrop();
  const std::string before = Settings();
  ASSERT_FALSE(before.empty());
  // Typed and never left (Return on OK): checked all the same, nothing saved.
  presenter->OnDefaultOutDirEdited("relative/out");
  EXPECT_FALSE(presenter->OnOk());
  EXPECT_EQ(host.shown.size(), 1u);
  EXPECT_EQ(host.shown[0].text, kNotAbsoluteMessage);
  EXPECT_EQ(view.LastFocus(), DefinePathsControl::kDefaultOutDir);
  EXPECT_EQ(Settings(), before);
  EXPECT_EQ(SearchPath().size(), 3u);
  EXPECT_EQ(EngineInfo.DefaultOutputFolder, tree / "data/out/");

  // A restored folder is shown before OK saves it: the first OK stays, the second saves.
  host.shown.clear();
  host.QueueAnswer(false);
  presenter->OnDefaultOutDirEdited(Folder("missing"));
  EXPECT_FALSE(presenter->OnOk());
  EXPECT_EQ(State().defaultOutDir.text, Folder("data/out"));
  EXPECT_EQ(Settings(), before);
  // The restored folder exists and is accepted silently, so host.shown still holds just the
  // question. This OK also saves the drop made at the start, which the refused attempts had kept
  // in the working copy.
  EXPECT_TRUE(presenter->OnOk());
  EXPECT_EQ(host.shown.size(), 1u);
  EXPECT_EQ(SearchPath().size(), 2u);
  EXPECT_EQ(ReadSetting("Settings", "cboDefaultOutDir.Text", ""), tree / "data/out/");

  // A folder accepted on leaving the box is not asked about again.
  host.shown.clear();
  Show();
  host.QueueAnswer(true);
  EXPECT_TRUE(Leave(Folder("fresh")));
  EXPECT_EQ(host.shown.size(), 2u);
  EXPECT_TRUE(presenter->OnOk());
  EXPECT_EQ(host.shown.size(), 2u);
  EXPECT_EQ(EngineInfo.DefaultOutputFolder, tree / "fresh/");
}

TEST_F(SearchPathDialogPresenterTest, WithoutADefaultOutputFolderOkLeavesTheStoredOneAlone) {
  // Stored values that an unwanted save would overwrite, so the checks below can notice it.
  WriteSetting("Settings", "cboDefaultOutDir.Text", tree / "data/out/");
  WriteSetting("Settings", "cboDefaultOutDir.1", tree / "data/out");
  EngineInfo.UseDefaultOutputFolder = false;
  Show();
  presenter->OnSelect(1);
  presenter->OnDrop();
  ASSERT_TRUE(presenter->OnOk());
  EXPECT_TRUE(host.shown.empty());
  EXPECT_EQ(EngineInfo.DefaultOutputFolder, tree / "data/out/");
  EXPECT_EQ(ReadSetting("Settings", "cboDefaultOutDir.Text", ""), tree / "data/out/");
  EXPECT_EQ(ReadSetting("Settings", "cboDefaultOutDir.1", ""), tree / "data/out");
  // The placeholder is display text and must never be stored as a folder.
  EXPECT_EQ(Settings().find("Not used"), std::string::npos);
  EXPECT_EQ(SearchPath(), (std::vector<std::string>{tree / "data/in/", home.Path()}));
}

TEST_F(SearchPathDialogPresenterTest, BrowseReplacesTheBoxWithAChosenFolder) {
  Show();
  // Replies for the three OnBrowse() calls: a cancel, a folder with a trailing "/", and the root
  // folder.
  view.answers = {std::nullopt, Folder("data/in/"), std::string("/")};
  presenter->OnBrowse();
  EXPECT_EQ(view.choosers.back(), std::make_pair(std::string("Select the default output folder"), Folder("data/out")));
  EXPECT_EQ(State().defaultOutDir.text, Folder("data/out"));
  EXPECT_EQ(view.LastFocus(), DefinePathsControl::kOk);
  presenter->OnBrowse();
  // A chosen folder is validated at once, as if typed and left: it loses its trailing "/" and
  // enters the history.
  EXPECT_EQ(State().defaultOutDir.text, Folder("data/in"));
  EXPECT_EQ(State().defaultOutDir.items.front(), Folder("data/in"));
  EXPECT_TRUE(host.shown.empty());
  // The root folder is refused as when typed.
  presenter->OnBrowse();
  ASSERT_EQ(host.shown.size(), 1u);
  EXPECT_EQ(host.shown[0].text, kRootFolderMessage);
  EXPECT_EQ(view.LastFocus(), DefinePathsControl::kDefaultOutDir);
  // The refused "/" is still in the box, so OK refuses it again.
  EXPECT_FALSE(presenter->OnOk());
}

TEST_F(SearchPathDialogPresenterTest, TheHelpPageNamesTheFoldersInUse) {
  EngineInfo.LogFileName = home.Path() + "LoomTool-Log.txt";
  Show();
  // Brings "lookups" to the top without pressing OK. The help values must take the first folder
  // from the working list, not from the saved search path.
  presenter->OnSelect(1);
  presenter->OnMoveUp();
  const SearchPathHelpValues values = presenter->HelpValues();
  EXPECT_EQ(values.projectName, "LoomTool");
  EXPECT_EQ(values.defaultOutputFolder, Folder("data/out"));
  EXPECT_EQ(values.logFileName, "LoomTool-Log.txt");
  EXPECT_EQ(values.errorFileName, "LoomTool-Error.txt");
  EXPECT_EQ(values.homeFolder, homeShown);
  EXPECT_EQ(values.firstFolder, Folder("lookups"));
}

}  // namespace
}  // namespace loom
