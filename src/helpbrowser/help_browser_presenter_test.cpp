// LoomScan's presenter: the command line, the folder list, the title list in both orders, the
// settings and what a chosen title opens.
#include "helpbrowser/help_browser_presenter.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include "common/settings.h"
#include "platform/collation.h"
#include "platform/home.h"
#include "platform/temp_folder.h"
#include "platform/test_host.h"

namespace loom::scan {
namespace {

// Runs the command-line and folder-list functions over tables of cases, then builds title lists
// and whole presenters over a temporary folder tree. LoomScanTree writes the help files into two
// folders, and LoomScanPresenter adds a home folder, a fixed clock and a view that records what
// the presenter asks of it. Each presenter gets OnFirstShow before any other call, because that is
// where its folders and titles come from. Collation, home folder, program folder and settings file
// live outside the objects under test, so the fixtures set them in SetUp and reset them in
// TearDown.
TEST(LoomScanCommandLine, SwitchesAndTheirValues) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    bool showOwnHelp;
    std::optional<std::string> folders;
    bool markup;
    std::string mask;
    std::string unrecognized;
  };
  // The folders column tells "no /D" (nullopt) from "/D without a value" (an empty string). Quotes
  // go before the value is judged, so /P"-x" yields -x and turns markup off. In /home/user the
  // second character is h, so the argument is reported as "/h " and the rest of it is dropped.
  const Case cases[] = {
      {"none", {}, false, std::nullopt, true, "Help-*.txt", ""},
      {"own help", {"/?"}, true, std::nullopt, true, "Help-*.txt", ""},
      {"folders with quotes", {"/D\"/docs;/help\""}, false, "/docs;/help", true, "Help-*.txt", ""},
      {"the later /D wins, any prefix and case", {"-d/a", "\\D/b"}, false, "/b", true, "Help-*.txt", ""},
      {"empty /D", {"/D"}, false, "", true, "Help-*.txt", ""},
      {"/P- turns markup off", {"/P-"}, false, std::nullopt, false, "Help-*.txt", ""},
      {"/P quoted minus", {"/P\"-x\""}, false, std::nullopt, false, "Help-*.txt", ""},
      {"/P without minus", {"/Pyes"}, false, std::nullopt, true, "Help-*.txt", ""},
      {"/W mask", {"/W\"*.txt\""}, false, std::nullopt, true, "*.txt", ""},
      {"/W empty keeps the mask", {"/W"}, false, std::nullopt, true, "Help-*.txt", ""},
      {"unknown letters in order", {"/X", "-Z"}, false, std::nullopt, true, "Help-*.txt", "/X /Z "},
      {"unknown letter keeps its case", {"/xyz"}, false, std::nullopt, true, "Help-*.txt", "/x "},
      {"too short and plain arguments ignored", {"/", "-", "docs", "D/x"}, false, std::nullopt, true, "Help-*.txt", ""},
      {"a path is a switch", {"/home/user"}, false, std::nullopt, true, "Help-*.txt", "/h "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TCommandLine line = ReadCommandLine(c.args);
    EXPECT_EQ(line.showOwnHelp, c.showOwnHelp);
    EXPECT_EQ(line.folders, c.folders);
    EXPECT_EQ(line.markup, c.markup);
    EXPECT_EQ(line.mask, c.mask);
    EXPECT_EQ(line.unrecognized, c.unrecognized);
  }
  // The collected text is appended as it stands, with the space after the last switch still there.
  EXPECT_EQ(UnrecognizedSwitchesMessage("/X /Z "),
            "Unrecognized command-line switches are ignored\r\n\r\nYou used:  /X /Z ");
}

TEST(LoomScanFolderList, Normalised) {
  // The home folder carries the closing slash that every normalised entry gets, so "/opt/loom" in
  // a value becomes equal to it.
  const std::string home = "/opt/loom/";
  struct Case {
    const char* name;
    std::string value;
    std::vector<std::string> folders;
  };
  // "/docs;/help//;/docs" splits into /docs/, /help/ and /docs/; the first /docs/ gives way to the
  // last, and home follows because no entry equals it. In "home twice" both spellings become
  // /opt/loom/, the later one stays behind /docs/, and nothing is appended.
  const Case cases[] = {
      {"duplicates keep their last place", "/docs;/help//;/docs", {"/help/", "/docs/", home}},
      {"backslashes and runs", "\\docs\\\\sub;;;/help", {"/docs/sub/", "/help/", home}},
      {"semicolons at both ends", ";;/docs;", {"/docs/", home}},
      {"empty", "", {home}},
      {"only semicolons", ";;", {home}},
      {"home given keeps its place", "/opt/loom;/docs", {home, "/docs/"}},
      {"home twice", "/opt//loom/;/docs;/opt/loom", {"/docs/", home}},
      {"compared whole, not inside a longer name", "/docs/a;/docs/ab;/docs", {"/docs/a/", "/docs/ab/", "/docs/", home}},
      {"letter case counts", "/Docs;/docs", {"/Docs/", "/docs/", home}},
      {"relative folder", "docs", {"docs/", home}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NormaliseFolderList(c.value, home), c.folders);
  }
  // The separator stands between folders only, with none after the last.
  EXPECT_EQ(JoinFolders({"/a/", "/b/"}), "/a/;/b/");
}

// Two folders of help files: titles, no titles, other case, a folder and a pipe named like help
// files, and a file that is not one.
class LoomScanTree : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fixed locale keeps the expected title order the same on machines with other language
    // settings.
    SetCollationLocale("C");
    // The entity in the heading checks decoding: the title expected from it is "zebra & co".
    tmp_.Write("one/Help-Zeta.txt", "<H1>zebra &amp; co</H1>\r\ntext\r\n");
    // The name differs from the default mask in letter case and must still match; without a
    // heading the file is titled by its name.
    tmp_.Write("one/help-alpha.TXT", "no title here\r\n");
    // Writing a file below it makes Help-Dir.txt a folder, which fits the mask but is not a
    // regular file.
    tmp_.Write("one/Help-Dir.txt/inside.txt", "x");
    // It has a heading but a name outside the default mask, so a heading alone must not get a file
    // listed.
    tmp_.Write("one/Other.txt", "<H1>Not listed</H1>\r\n");
    tmp_.Write("two/Help-B.txt", "\r\n<h1>Apple</h1>\r\n");
    // An empty heading counts as none, so this file falls back to its name.
    tmp_.Write("two/Help-Empty.txt", "<H1></H1>\r\n");
    // Opening a pipe for reading waits for a writer, so a list that opened it instead of skipping
    // it would hang the test.
    ASSERT_EQ(::mkfifo((tmp_ / "two/Help-Pipe.txt").c_str(), 0600), 0);
    folders_ = {tmp_ / "one/", tmp_ / "two/"};
  }
  void TearDown() override { SetCollationLocale(""); }

  static std::vector<std::string> Titles(const std::vector<TTitleItem>& items) {
    std::vector<std::string> titles;
    for (const TTitleItem& item : items) titles.push_back(item.title);
    return titles;
  }

  TempFolder tmp_;
  std::vector<std::string> folders_;
};

// Within a folder, name order tells upper from lower case: "Help-Zeta.txt" comes before
// "help-alpha.TXT" because H sorts before h. The titles play no part in this order.
TEST_F(LoomScanTree, ByFolderKeepsFindingOrder) {
  std::vector<TTitleItem> items = BuildTitleList(folders_, kDefaultMask, true, TSortOrder::kByFolder);
  EXPECT_EQ(Titles(items), (std::vector<std::string>{"zebra & co", "help-alpha.TXT", "Apple", "Help-Empty.txt"}));
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].info.path, tmp_ / "one/Help-Zeta.txt");
  EXPECT_FALSE(items[0].titleIsFileName);
  EXPECT_TRUE(items[1].titleIsFileName);
  EXPECT_EQ(items[2].info.path, tmp_ / "two/Help-B.txt");
}

// help-alpha.TXT and Help-Empty.txt prove the point: ignoring case, a comes before E, while a
// comparison by bytes would put the capital H first.
TEST_F(LoomScanTree, ByNameIgnoresCase) {
  std::vector<TTitleItem> items = BuildTitleList(folders_, kDefaultMask, true, TSortOrder::kByName);
  EXPECT_EQ(Titles(items), (std::vector<std::string>{"Apple", "help-alpha.TXT", "Help-Empty.txt", "zebra & co"}));
}

TEST_F(LoomScanTree, WithoutMarkupFileNamesAndOwnMask) {
  EXPECT_EQ(Titles(BuildTitleList(folders_, kDefaultMask, false, TSortOrder::kByName)),
            (std::vector<std::string>{"help-alpha.TXT", "Help-B.txt", "Help-Empty.txt", "Help-Zeta.txt"}));
  // A mask of one's own replaces the default one and also matches without regard to case:
  // "other.*" finds Other.txt and none of the Help files.
  EXPECT_EQ(Titles(BuildTitleList(folders_, "other.*", true, TSortOrder::kByFolder)),
            (std::vector<std::string>{"Not listed"}));
  // A folder that does not exist adds no titles and raises no error.
  EXPECT_TRUE(BuildTitleList({tmp_ / "missing/"}, kDefaultMask, true, TSortOrder::kByName).empty());
}

// Stands in for the window. Counts and requests add up over all presenters that share the view, so
// a test that starts several must clear or allow for the earlier ones. OpenViewer stores a copy,
// since the reference need not outlive the call.
class RecordingView : public HelpBrowserView {
 public:
  void Refresh() override { ++refreshes; }
  void RestorePlacement() override { ++restores; }
  void SavePlacement() override { ++saves; }
  void OpenViewer(const TViewerRequest& request) override { opened.push_back(request); }

  int refreshes = 0;
  int restores = 0;
  int saves = 0;
  std::vector<TViewerRequest> opened;
};

class LoomScanPresenter : public LoomScanTree {
 protected:
  void SetUp() override {
    LoomScanTree::SetUp();
    // Folder one as home puts LoomScan.ini there and makes one/ part of each presenter's folder
    // list.
    SetHomeFolder(tmp_ / "one/");
    // The first-run stamp is made from this time, year first with two digits: 18 December 2026,
    // 9:05 becomes "261218-0905".
    host_->now = LocalDateTime{2026, 12, 18, 9, 5, 0, 0};
  }
  void TearDown() override {
    SetProgramFolder("");
    SetHomeFolder("");
    SetSettingsFile("");
    LoomScanTree::TearDown();
  }
  std::string Ini() const { return tmp_ / "one/LoomScan.ini"; }

  ScopedTestHost host_;
  RecordingView view_;
};

TEST_F(LoomScanPresenter, FirstShowWithoutSwitches) {
  HelpBrowserPresenter presenter(view_, {});
  presenter.OnFirstShow();
  // OnFirstShow selects the settings file, and the ReadSetting calls below depend on that choice.
  EXPECT_EQ(SettingsFile(), Ini());
  EXPECT_EQ(ReadSetting("Information", "FirstRun", ""), "261218-0905");
  EXPECT_EQ(view_.restores, 1);
  EXPECT_EQ(presenter.Order(), TSortOrder::kByName);
  EXPECT_EQ(presenter.Folders(), std::vector<std::string>{tmp_ / "one/"});
  EXPECT_EQ(Titles(presenter.Titles()), (std::vector<std::string>{"help-alpha.TXT", "zebra & co"}));
  // One refresh for the whole first showing: restoring the sort order must not lead to a second.
  EXPECT_EQ(view_.refreshes, 1);
  EXPECT_TRUE(host_->PlainMessages().empty());
  // Without "/?" an activation opens nothing.
  presenter.OnActivated();
  EXPECT_TRUE(view_.opened.empty());

  presenter.OnSortOrderChosen(TSortOrder::kByFolder);
  EXPECT_EQ(Titles(presenter.Titles()), (std::vector<std::string>{"zebra & co", "help-alpha.TXT"}));
  presenter.OnClose();
  EXPECT_EQ(ReadSetting("SortListBy", ""), "F");
  EXPECT_EQ(view_.saves, 1);

  // The next start keeps the first run's stamp and groups by folder.
  host_->now.year = 2027;
  HelpBrowserPresenter again(view_, {});
  again.OnFirstShow();
  // The clock now stands in 2027, so a stamp written again would read "271218-0905".
  EXPECT_EQ(ReadSetting("Information", "FirstRun", ""), "261218-0905");
  EXPECT_EQ(again.Order(), TSortOrder::kByFolder);
  again.OnSortOrderChosen(TSortOrder::kByName);
  again.OnClose();
  EXPECT_EQ(ReadSetting("SortListBy", ""), "N");
}

TEST_F(LoomScanPresenter, SortListByOtherThanN) {
  // The file must be selected here because WriteSetting runs before a presenter has done so.
  SetSettingsFile(Ini());
  // The lower-case "n" shows that the stored letter is compared exactly. A missing setting is
  // another matter: it gives the order by name, as the first showing expects.
  for (const char* stored : {"F", "x", "n"}) {
    SCOPED_TRACE(stored);
    WriteSetting("SortListBy", stored);
    HelpBrowserPresenter presenter(view_, {});
    presenter.OnFirstShow();
    EXPECT_EQ(presenter.Order(), TSortOrder::kByFolder);
  }
}

TEST_F(LoomScanPresenter, SwitchesOpenAndMessage) {
  HelpBrowserPresenter presenter(view_, {"/D" + tmp_.Path() + "two", "/X", "/?", "-Z"});
  presenter.OnFirstShow();
  EXPECT_EQ(host_->PlainMessages(),
            std::vector<std::string>{"Unrecognized command-line switches are ignored\r\n\r\nYou used:  /X /Z "});
  // The folder from "/D" comes first and home is appended, so two/ precedes one/.
  EXPECT_EQ(presenter.Folders(), (std::vector<std::string>{tmp_ / "two/", tmp_ / "one/"}));
  EXPECT_EQ(Titles(presenter.Titles()),
            (std::vector<std::string>{"Apple", "help-alpha.TXT", "Help-Empty.txt", "zebra & co"}));

  // The own help at the first activation only.
  presenter.OnActivated();
  presenter.OnActivated();
  ASSERT_EQ(view_.opened.size(), 1u);
  // No such file exists in this tree, yet the request is made, with a path in the home folder and
  // a fixed title that cannot have come from a heading.
  EXPECT_EQ(view_.opened[0].path, tmp_ / "one/Help-LoomScan.txt");
  EXPECT_EQ(view_.opened[0].title, "LoomScan Help");

  presenter.OnTitleChosen(0);
  // Index 99 lies beyond the four titles and must leave the count of opened viewers at two.
  presenter.OnTitleChosen(99);
  ASSERT_EQ(view_.opened.size(), 2u);
  const TViewerRequest& request = view_.opened[1];
  EXPECT_EQ(request.path, tmp_ / "two/Help-B.txt");
  EXPECT_EQ(request.title, "Apple");
  EXPECT_FALSE(request.titleIsFileName);
  EXPECT_EQ(request.settingsKey, "frmLoomScan");
  EXPECT_EQ(request.background, 0xFAFFFFu);
  EXPECT_TRUE(request.markup);
  EXPECT_TRUE(request.wordWrap);
  EXPECT_EQ(request.folderList, tmp_.Path() + "two/;" + tmp_.Path() + "one/");

  EXPECT_EQ(presenter.ProgramInformation(),
            "LoomScan Version 1.11.00\r\nThe help browser of Dataloom, written by the Dataloom developers.\r\n\r\n"
            "VevoZavura Version 4.11.00\r\nThe file viewer of Dataloom, shared with LoomTool.\r\n\r\n"
            "Search path:\r\n" + tmp_.Path() + "two/\r\n" + tmp_.Path() + "one/");
}

// With the program in usr/bin/, the folder usr/share/dataloom/ joins the list after home, unless
// "/D" names it, in which case it keeps its place. The own help file exists only there, so its
// path must be the same in all three cases.
TEST_F(LoomScanPresenter, AnInstalledCopyListsAndOpensTheHelpFilesItShips) {
  tmp_.Write("usr/bin/LoomScan", "");
  tmp_.Write("usr/share/dataloom/Help-Shipped.txt", "<H1>Shipped</H1>\r\n");
  tmp_.Write("usr/share/dataloom/Help-LoomScan.txt", "<H1>LoomScan Help</H1>\r\n");
  const std::string data = tmp_ / "usr/share/dataloom/";
  SetProgramFolder(tmp_ / "usr/bin/");
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> folders;
  } cases[] = {
      {"no switches", {"/?"}, {tmp_ / "one/", data}},
      {"folders named", {"/?", "/D" + tmp_.Path() + "two"}, {tmp_ / "two/", tmp_ / "one/", data}},
      {"the data folder named first", {"/?", "/D" + data + ";" + tmp_.Path() + "two"}, {data, tmp_ / "two/", tmp_ / "one/"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The view is shared by the cases; without this the size check below would fail from the
    // second case on.
    view_.opened.clear();
    HelpBrowserPresenter presenter(view_, c.args);
    presenter.OnFirstShow();
    EXPECT_EQ(presenter.Folders(), c.folders);
    const std::vector<std::string> titles = Titles(presenter.Titles());
    // The title is searched for rather than compared by position, because the other folders add
    // titles of their own.
    EXPECT_NE(std::find(titles.begin(), titles.end(), "Shipped"), titles.end());
    presenter.OnActivated();
    ASSERT_EQ(view_.opened.size(), 1u);
    EXPECT_EQ(view_.opened[0].path, data + "Help-LoomScan.txt");
  }
}

TEST_F(LoomScanPresenter, PlainListingOpensWithoutMarkup) {
  HelpBrowserPresenter presenter(view_, {"/P-"});
  presenter.OnFirstShow();
  EXPECT_EQ(Titles(presenter.Titles()), (std::vector<std::string>{"help-alpha.TXT", "Help-Zeta.txt"}));
  presenter.OnTitleChosen(0);
  ASSERT_EQ(view_.opened.size(), 1u);
  EXPECT_TRUE(view_.opened[0].titleIsFileName);
  EXPECT_FALSE(view_.opened[0].markup);
  // Word wrap follows markup: both are off for a plain listing, though a request starts with both
  // on.
  EXPECT_FALSE(view_.opened[0].wordWrap);

  // F5 finds a file added since.
  tmp_.Write("one/Help-New.txt", "<H1>Brand new</H1>\r\n");
  // The list is read from disk again, so the two titles become three.
  presenter.OnRebuild();
  EXPECT_EQ(presenter.Titles().size(), 3u);
}

}  // namespace
}  // namespace loom::scan
