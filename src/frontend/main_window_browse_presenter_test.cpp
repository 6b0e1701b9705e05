// The main window's browse images, View buttons and help entry without a window: what the open
// dialog is asked, how a chosen file is entered, which viewer opens, every message for a file
// that is not there, and the help chooser's topics.
#include <gtest/gtest.h>

#include "frontend/main_window_presenter.h"
#include "frontend/main_window_presenter_fixture.h"
#include "common/file_names.h"
#include "script/scramble.h"

namespace loom {
namespace {

class MainWindowBrowseTest : public MainWindowPresenterTest {
 protected:
  void SetUp() override {
    MainWindowPresenterTest::SetUp();
    // A search path of a data folder before the home folder, as the settings give it.
    SetSettingsFile(home / "LoomTool.ini");
    WriteSetting("StringLists", "MySearchPath.0", data.Path());
    WriteSetting("StringLists", "MySearchPath.1", home.Path());
    WriteSetting("StringLists", "MySearchPath.2", std::string("[(\x97\x97" "END\x97\x97)]"));
  }
  void Set(MainField field, const std::string& text) { presenter_->OnFieldTextChanged(field, text); }
  const ViewerRequest& LastViewer() const { return view.viewers.back(); }

  TempFolder data;
};

TEST_F(MainWindowBrowseTest, EachBrowseImageAsksForItsKindOfFile) {
  data.Write("Orders.csv", "x");
  Show();
  ASSERT_EQ(SearchPath(), (std::vector<std::string>{data.Path(), home.Path()}));
  Set(MainField::kInput, "Orders.csv");
  Set(MainField::kScript, "None");
  Set(MainField::kSupport, home / "LoomTool-Log.txt");
  struct Case {
    int field;
    std::string title, folder, pattern, filterStart;
  };
  const Case cases[] = {
      {0, "LoomTool - Select Input File", data.Path(), "*.csv", "User (*.csv)| *.csv|All files"},
      {1, "LoomTool - Select Output File", home.Path(), "*.txt", "User (*.txt)| *.txt|All files"},
      // An empty or None script starts in the first search path folder, with no User entry.
      {2, "LoomTool - Select Script File", data.Path(), "Scr*.txt", "Script files (Scr*.txt)|Scr*.txt|"},
      {3, "LoomTool - Select Support File", home.Path(), "*.txt", "User (*.txt)| *.txt|Text files"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    view.fileDialogs.clear();
    view.focused.clear();
    presenter_->OnBrowse(c.field);
    ASSERT_EQ(view.fileDialogs.size(), 1u);
    const FileDialogRequest& request = view.fileDialogs[0];
    EXPECT_EQ(request.title, c.title);
    EXPECT_EQ(request.folder, c.folder);
    EXPECT_EQ(request.pattern, c.pattern);
    EXPECT_EQ(request.filter.rfind(c.filterStart, 0), 0u) << request.filter;
    // Cancelled: nothing changes, the field gets the focus.
    EXPECT_EQ(view.focused, std::vector<MainField>{static_cast<MainField>(c.field)});
  }
  EXPECT_EQ(Text(MainField::kInput), "Orders.csv");
  EXPECT_EQ(Text(MainField::kScript), "None");
  EXPECT_TRUE(Messages().empty());
}

TEST_F(MainWindowBrowseTest, AChosenFileIsEnteredByNameOrFullNameAndRemembered) {
  data.Write("Day1.txt", "x");
  TempFolder elsewhere;
  elsewhere.Write("Far.txt", "x");
  home.Write("Mine.out", "x");
  Show();
  struct Case {
    const char* name;
    int field;
    std::string chosen;
    std::string entered;
  };
  const Case cases[] = {
      {"an input in a search path folder", 0, data / "Day1.txt", "Day1.txt"},
      {"an input elsewhere", 0, elsewhere / "Far.txt", elsewhere / "Far.txt"},
      {"an output in the default output folder", 1, home / "Mine.out", "Mine.out"},
      {"an output elsewhere", 1, elsewhere / "Far.txt", elsewhere / "Far.txt"},
      {"the error file as support file", 3, home / "LoomTool-Error.txt", "LoomTool-Error.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view.chooseAnswers = {c.chosen};
    presenter_->OnBrowse(c.field);
    const FieldState& field = presenter_->State().fields[c.field];
    EXPECT_EQ(field.box.text, c.entered);
    ASSERT_FALSE(field.box.items.empty());
    EXPECT_EQ(field.box.items.front(), c.entered);
    EXPECT_EQ(presenter_->LastChosenFile(), c.chosen);
  }
  EXPECT_TRUE(view.viewers.empty());
}

TEST_F(MainWindowBrowseTest, ChoosingAScriptRunsItsConfigStep) {
  data.Write("ScrCaption.txt", kCaptionScript);
  Show();
  view.chooseAnswers = {data / "ScrCaption.txt"};
  presenter_->OnBrowse(2);
  EXPECT_EQ(Text(MainField::kScript), "ScrCaption.txt");
  EXPECT_TRUE(presenter_->ConfigPending());
  RunTimers();
  EXPECT_EQ(presenter_->State().optionCaptions[0], "Customer");
  EXPECT_EQ(Text(MainField::kOutput), "(File name generated automatically)");
}

TEST_F(MainWindowBrowseTest, WithAutomaticOutputNamesTheChosenOutputIsOnlyViewed) {
  home.Write("ScriptSample01.txt", kCaptionScript);
  Show();
  ASSERT_FALSE(presenter_->State().fields[1].enabled);
  home.Write("Old.out", "old output\r\n");
  view.chooseAnswers = {home / "Old.out"};
  presenter_->OnBrowse(1);
  ASSERT_EQ(view.fileDialogs.size(), 1u);
  EXPECT_EQ(view.fileDialogs[0].pattern, "*.*");
  EXPECT_EQ(view.fileDialogs[0].filter, std::string(kBaseFilter));
  EXPECT_EQ(Text(MainField::kOutput), "(File name generated automatically)");
  EXPECT_EQ(view.focusedViewButtons, std::vector<MainField>{MainField::kOutput});
  EXPECT_EQ(view.closedViewers, std::vector<FileKind>{FileKind::kOutput});
  ASSERT_EQ(view.viewers.size(), 1u);
  EXPECT_EQ(LastViewer().slot, FileKind::kOutput);
  EXPECT_EQ(LastViewer().fileName, home / "Old.out");
  EXPECT_TRUE(view.focused.empty());

  // After a task, the dialog starts in the current output's folder with its extension.
  EngineState.ActualOFN = data / "Made.csv";
  presenter_->OnBrowse(1);
  EXPECT_EQ(view.fileDialogs[1].folder, data.Path());
  EXPECT_EQ(view.fileDialogs[1].pattern, "*.csv");
}

TEST_F(MainWindowBrowseTest, EachViewOpensItsKindOfViewer) {
  data.Write("In.txt", "in\r\n");
  home.Write("Result.txt", "out\r\n");
  home.Write("LoomTool-Log.txt", "log\r\n");
  Show();
  Set(MainField::kInput, "In.txt");
  Set(MainField::kOutput, "Result.txt");
  Set(MainField::kSupport, "LoomTool-Log.txt");
  struct Case {
    MainKey key;
    FileKind slot;
    std::string file, title, settings;
    uint32_t background;
  };
  const Case cases[] = {
      {MainKey::kF2, FileKind::kInput, data / "In.txt", "LoomTool - View Input File", "frmBrowseInput", 0xF8FFF8},
      {MainKey::kF3, FileKind::kOutput, home / "Result.txt", "LoomTool - View Output File", "frmBrowseOutput",
       0xF4FFFF},
      {MainKey::kF6, FileKind::kScript, home / "ScriptSample01.txt", "LoomTool - View Script File",
       "frmBrowseScript", 0xFFFDFF},
      {MainKey::kF7, FileKind::kSupport, home / "LoomTool-Log.txt", "LoomTool - View Support File",
       "frmBrowseSupport", 0xFFFDFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    view.viewers.clear();
    EXPECT_TRUE(presenter_->OnKey(c.key));
    ASSERT_EQ(view.viewers.size(), 1u);
    const ViewerRequest& viewer = view.viewers[0];
    EXPECT_EQ(viewer.slot, c.slot);
    EXPECT_EQ(viewer.fileName, c.file);
    EXPECT_EQ(viewer.windowTitle, c.title);
    EXPECT_EQ(viewer.settingsName, c.settings);
    EXPECT_EQ(viewer.background, c.background);
    EXPECT_FALSE(viewer.markup);
    EXPECT_FALSE(viewer.wordWrap);
    EXPECT_TRUE(viewer.caption.empty());
    EXPECT_TRUE(viewer.lines.empty());
    EXPECT_EQ(viewer.folderList, data.Path() + ";" + home.Path());
  }
  EXPECT_TRUE(Messages().empty());
}

TEST_F(MainWindowBrowseTest, FilesThatAreNotThereAreExplained) {
  Show();
  home.Write("ScrLocked.txt", MakeScrambleHeader("secret7") + "scrambled\r\n");
  EngineInfo.SupportFiles = "|LufCodes.txt|Rates.csv";
  struct Case {
    const char* name;
    MainField field;
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {"the clipboard input before a task", MainField::kInput, "Clipboard",
       "The clipboard input file is created during processing"},
      {"a missing input", MainField::kInput, "Gone.txt", home / "Gone.txt was not found"},
      {"the clipboard output before a task", MainField::kOutput, "Clipboard",
       "The clipboard output file is created during processing"},
      {"an output not written yet", MainField::kOutput, "New.txt", home / "New.txt was not found"},
      {"a missing script", MainField::kScript, "ScrGone.txt", "Script file not found"},
      {"a protected script", MainField::kScript, "ScrLocked.txt",
       "This script is currently protected and cannot be viewed.\r\n\r\nPlease contact the script's author for "
       "additional details."},
      {"the log before any task", MainField::kSupport, "LoomTool-Log.txt",
       "The LoomTool processing log file \r\n" + home / "LoomTool-Log.txt" + "\r\nis available only after processing"},
      {"the error file before any error", MainField::kSupport, "LoomTool-Error.txt",
       "The LoomTool error log file \r\n" + home / "LoomTool-Error.txt" + "\r\nis created only when an error occurs"},
      {"the clipboard as support file", MainField::kSupport, "Clipboard", home / "Clipboard-Inp.txt was not found"},
      {"a support file the application names", MainField::kSupport, "LufCodes.txt",
       "The LoomTool support file LufCodes.txt\r\n is not available.\r\nIt may be required for this application."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.shown.clear();
    Set(c.field, c.text);
    presenter_->OnView(static_cast<int>(c.field));
    EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
  }
  // The placeholder before any task.
  home.Write("ScriptSample01.txt", kCaptionScript);
  Set(MainField::kScript, "ScriptSample01.txt");
  presenter_->OnKey(MainKey::kF5);
  RunTimers();
  ASSERT_EQ(Text(MainField::kOutput), "(File name generated automatically)");
  host.shown.clear();
  presenter_->OnView(1);
  EXPECT_EQ(Messages(), std::vector<std::string>{"The output file is not set until processing begins"});
  // A support field of None shows nothing at all.
  host.shown.clear();
  Set(MainField::kSupport, "None");
  presenter_->OnKey(MainKey::kF7);
  EXPECT_TRUE(host.shown.empty());
  EXPECT_TRUE(view.viewers.empty());
  EXPECT_TRUE(view.fileDialogs.empty());
}

TEST_F(MainWindowBrowseTest, AWildcardIsNarrowedToOneFileInTheOpenDialogFirst) {
  data.Write("Day1.log", "1\r\n");
  data.Write("Day2.log", "2\r\n");
  Show();
  Set(MainField::kInput, "Day*.log;Other.txt");
  presenter_->OnView(0);
  ASSERT_EQ(view.fileDialogs.size(), 1u);
  const FileDialogRequest& request = view.fileDialogs[0];
  EXPECT_EQ(request.title, "LoomTool - Browse Input File");
  // The folder the task would read the pattern from.
  EXPECT_EQ(request.folder, data.Path());
  EXPECT_EQ(request.pattern, "Day*.log");
  EXPECT_EQ(request.filter, std::string(kBaseFilter));
  EXPECT_TRUE(view.viewers.empty());  // cancelled
  EXPECT_TRUE(Messages().empty());

  view.chooseAnswers = {data / "Day2.log"};
  presenter_->OnView(0);
  ASSERT_EQ(view.viewers.size(), 1u);
  EXPECT_EQ(LastViewer().fileName, data / "Day2.log");
  EXPECT_EQ(Text(MainField::kInput), "Day*.log;Other.txt");

  // A support pattern has no filter of its own: the pattern is the filter.
  Set(MainField::kSupport, "Luf*.txt");
  presenter_->OnView(3);
  ASSERT_EQ(view.fileDialogs.size(), 3u);
  EXPECT_EQ(view.fileDialogs[2].title, "LoomTool - Browse Support File");
  EXPECT_EQ(view.fileDialogs[2].folder, home.Path());
  EXPECT_EQ(view.fileDialogs[2].filter, "Luf*.txt|Luf*.txt");
}

TEST_F(MainWindowBrowseTest, AutoviewAndTheOutputViewFindWhatTheTaskWrote) {
  Show();
  Set(MainField::kOutput, "Written.txt");
  Start();
  ASSERT_EQ(view.viewers.size(), 1u);
  EXPECT_EQ(LastViewer().slot, FileKind::kOutput);
  EXPECT_EQ(LastViewer().fileName, home / "Written.txt");
  EXPECT_EQ(home.Read("Written.txt"), "one\r\ntwo\r\nthree\r\n");
  // Autoview off: no viewer after the task.
  presenter_->OnAutoviewChanged(false);
  Start();
  EXPECT_EQ(view.viewers.size(), 1u);

  // With automatic names the output view shows the engine's current output.
  home.Write("ScriptSample01.txt", kCaptionScript);
  presenter_->OnKey(MainKey::kF5);
  RunTimers();
  ASSERT_EQ(Text(MainField::kOutput), "(File name generated automatically)");
  EngineState.ActualOFN = data.Write("Made.out", "made\r\n");
  presenter_->OnView(1);
  ASSERT_EQ(view.viewers.size(), 2u);
  EXPECT_EQ(LastViewer().fileName, data / "Made.out");
}

// --- Help ---

TEST_F(MainWindowBrowseTest, HelpWithOneTopicOrNoneGoesStraightToTheAboutPage) {
  Show();
  // No help file at all: the page alone.
  presenter_->OnHelp();
  EXPECT_TRUE(view.choosers.empty());
  EXPECT_TRUE(Messages().empty());
  ASSERT_EQ(view.viewers.size(), 1u);
  EXPECT_EQ(LastViewer().fileName, "None");

  home.Write("Help-LoomTool.txt", "<H1>LoomTool</H1>\r\nSee <A HREF=\"#AUTABOUT\">About</A>\r\n");
  presenter_->OnHelp();
  EXPECT_TRUE(view.choosers.empty());
  ASSERT_EQ(view.viewers.size(), 2u);
  const ViewerRequest& about = LastViewer();
  EXPECT_EQ(about.slot, FileKind::kHelp);
  EXPECT_EQ(about.fileName, home / "Help-LoomTool.txt");
  EXPECT_EQ(about.windowTitle, "LoomTool - View Help");
  EXPECT_EQ(about.caption, "LoomTool Help");
  EXPECT_EQ(about.settingsName, "frmBrowseHelp");
  EXPECT_EQ(about.background, 0xFFFFFFu);
  EXPECT_TRUE(about.markup);
  EXPECT_TRUE(about.wordWrap);
  ASSERT_GT(about.lines.size(), 2u);
  EXPECT_EQ(PlainText(about.lines[1]), "<A NAME=\"AUTABOUT\"><H1>About LoomTool</H1>");
  // The help folders first (for LoomScan), then the rest of the search path.
  EXPECT_EQ(about.folderList, home.Path() + ";" + data.Path());
}

TEST_F(MainWindowBrowseTest, TheChooserOffersTheTopicsThatExist) {
  home.Write("Help-LoomTool.txt", "<H1>LoomTool</H1>\r\n");
  home.Write("Help-ScriptSample01.txt", "<H1>Sample &amp; more</H1>\r\n");
  home.Write("LoomScan", "");
  Show();
  struct Case {
    const char* name;
    std::optional<std::string> topic;
    bool about;
    std::string viewerFile;
  };
  const Case cases[] = {
      {"cancelled or closed by its timer", std::nullopt, false, ""},
      {"the application", "Application", true, home / "Help-LoomTool.txt"},
      {"an empty topic counts as the application", "", true, home / "Help-LoomTool.txt"},
      {"an unknown topic too", "Other", true, home / "Help-LoomTool.txt"},
      {"the script", "Script", false, home / "Help-ScriptSample01.txt"},
      {"the help index", "Help Index", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view.viewers.clear();
    view.choosers.clear();
    host.startedPrograms.clear();
    view.chooserTopic = c.topic;
    EXPECT_EQ(presenter_->ChooseHelpTopic(), c.about);
    ASSERT_EQ(view.choosers.size(), 1u);
    EXPECT_EQ(view.choosers[0].buttons[1].caption, "Sample && more");
    EXPECT_EQ(view.choosers[0].defaultButton, 1);
    if (c.about) presenter_->ShowAboutPage();
    if (c.viewerFile.empty()) {
      EXPECT_TRUE(view.viewers.empty());
    } else {
      ASSERT_EQ(view.viewers.size(), 1u);
      EXPECT_EQ(LastViewer().fileName, c.viewerFile);
    }
  }
  ASSERT_EQ(host.startedPrograms.size(), 1u);
  EXPECT_EQ(host.startedPrograms[0],
            (std::vector<std::string>{home / "LoomScan", "/D" + data.Path() + ";" + home.Path()}));
  EXPECT_EQ(host.startedFolders[0], home.Path());
  EXPECT_TRUE(Messages().empty());
}

TEST_F(MainWindowBrowseTest, TheScriptsHelpShowsItsConfigValues) {
  home.Write("ScrOwn.txt",
             "Config\r\n  $CfgCopyright = '(c) Ann <A HREF=\"EXEC:tool\">x</A>'\r\n  $CfgEmail = 'ann@example.com'\r\n"
             "  $CfgLicense = 'Internal use only'\r\nEnd\r\nOutEnd $Data\r\n");
  home.Write("Help-ScrOwn.txt", "<H1>Own Script</H1>\r\n");
  home.Write("LoomScan", "");
  Show({"/SScrOwn.txt"});
  view.chooserTopic = "Script";
  presenter_->OnHelp();
  // Script and help index without the application's help: three rows, the script chosen.
  ASSERT_EQ(view.choosers.size(), 1u);
  EXPECT_FALSE(view.choosers[0].buttons[0].enabled);
  ASSERT_EQ(view.viewers.size(), 1u);
  const ViewerRequest& page = LastViewer();
  EXPECT_EQ(page.slot, FileKind::kHelp);
  EXPECT_EQ(page.fileName, home / "Help-ScrOwn.txt");
  EXPECT_EQ(page.caption, "Own Script");
  std::vector<std::string> texts;
  for (const TPageLine& line : page.lines) texts.push_back(PlainText(line));
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "", "<A NAME=\"AUTABOUT\"><H1>About This Script</H1>", "",
                       "<HL>Copyright</HL>              (c) Ann <A HREF=\"EXEC:tool\">x</A>",
                       "<HL>Email</HL>                  <A HREF=\"mailto:ann@example.com\">ann@example.com</A>",
                       "<HL>File Format, Input</HL>     Text", "<HL>File Format, Output</HL>    Text",
                       "<h3>Licensing Information</h3>", "Internal use only"}));
  // The copyright is one literal piece: its markup is never read.
  EXPECT_TRUE(page.lines[3].back().literal);
  EXPECT_EQ(page.lines[3].back().text, "(c) Ann <A HREF=\"EXEC:tool\">x</A>");

  // While a Config step is pending, nothing happens.
  presenter_->OnKey(MainKey::kF5);
  ASSERT_TRUE(presenter_->ConfigPending());
  presenter_->ShowScriptHelp(home / "Help-ScrOwn.txt", "Own Script");
  EXPECT_EQ(view.viewers.size(), 1u);
}

}  // namespace
}  // namespace loom
