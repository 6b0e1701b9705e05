// The search path dialog's widgets offscreen: its controls under their names, OK and Cancel
// against the settings file, the box checked on Return and on leaving it, the folder chooser's
// seam.
#include "frontend/search_path_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "common/messages.h"
#include "common/search_path.h"
#include "common/settings.h"
#include "desktop/desktop_application.h"
#include "desktop/qt_host.h"
#include "desktop/qt_test_support.h"
#include "engine/engine_info.h"
#include "engine/engine_state.h"
#include "frontend/main_window.h"
#include "viewer/window/viewer_window.h"
#include "platform/home.h"
#include "platform/temp_folder.h"

namespace loom {
namespace {

// Runs the real dialog offscreen with key presses and mouse clicks, and reads the outcome from its
// widgets, the settings file and a log of messages. SetUp points LOOM_TEST_DIALOGS at a file in
// the temporary home folder; while it is set, message boxes and folder choosers are answered
// without a user and logged there as lines of fields split by "|". Tests open the dialog through
// Open(), find controls by object name, act on them, and compare Settings() and Dialogs() with
// what they expect. The final test reaches the dialog through the main window instead.
class SearchPathDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEngineRecords();
    EngineInfo.ProjectName = "LoomTool";
    SetHomeFolder(home.Path());
    SetSettingsFile(home.Path() + "LoomTool.ini");
    SetMessageCaption("LoomTool");
    std::filesystem::create_directories(home / "in");
    std::filesystem::create_directories(home / "out");
    SetSearchPath({home / "in/", home.Path()});
    EngineInfo.DefaultOutputFolder = home / "out/";
    // Gives the settings file some content before the dialog opens, so the byte-for-byte
    // comparisons do not start from nothing.
    WriteSetting("Settings", "cboInputFile.Text", "In.txt");
    qputenv("LOOM_TEST_DIALOGS", (home.Path() + "dialogs.txt").c_str());
    SetCurrentHost(&host);
  }
  void TearDown() override {
    // The host is a member and dies with the fixture, so the global pointer goes first. The
    // environment variable is process-wide too and would carry over into later tests.
    SetCurrentHost(nullptr);
    qunsetenv("LOOM_TEST_DIALOGS");
    SetMessageCaption("");
    SetHomeFolder("");
    SetSettingsFile("");
  }

  // Returns once the window is exposed and has been activated. Focus checks and key presses depend
  // on an active window, so tests should not show the dialog themselves. The caller owns it.
  std::unique_ptr<TfrmDefinePaths> Open() {
    auto dialog = std::make_unique<TfrmDefinePaths>();
    dialog->show();
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that has a result.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    dialog->activateWindow();
    QApplication::processEvents();
    return dialog;
  }
  std::string Settings() const { return home.Read("LoomTool.ini"); }
  std::string Dialogs() const { return home.Read("dialogs.txt"); }
  // Selecting all first makes the first key replace the old text. Real key events are sent because
  // Qt reports text set by code differently from text the user edits. The text must not be empty,
  // or the old one stays.
  static void TypeInto(QComboBox* box, const QString& text) {
    box->setFocus();
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), text);
  }

  TempFolder home;
  QtHost host;
};

TEST_F(SearchPathDialogTest, ControlsTheirCaptionsAndTabStops) {
  auto dialog = Open();
  EXPECT_EQ(dialog->windowTitle(), "Define Search Path");
  EXPECT_EQ(dialog->objectName(), "frmDefinePaths");
  EXPECT_GE(dialog->minimumWidth(), 548);
  EXPECT_GE(dialog->minimumHeight(), 404);
  EXPECT_NE(dialog->minimumSize(), dialog->maximumSize());  // sizeable
  struct Control {
    const char* name;
    QString text;
    bool tabStop;
  };
  // The texts are compared with their "&", which marks the shortcut letter, so a changed shortcut
  // fails here as well.
  const Control controls[] = {
      {"btnMoveUp", "Move &Up", false},    {"btnMoveDn", "Move &Down", false},
      {"btnAdd", "&Add to List", false},   {"btnDrop", "Drop from List", false},
      {"btnDefaultOutDir", "&Browse", false}, {"btnOK", "OK", true},
      {"btnCancel", "Cancel", true},       {"btnHelp", "&Help", false},
  };
  for (const Control& control : controls) {
    SCOPED_TRACE(control.name);
    auto* button = Child<QPushButton>(*dialog, control.name);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), control.text);
    // The focus policy is a set of bits; testing the Tab bit alone leaves open whether a click
    // also focuses the button.
    EXPECT_EQ((button->focusPolicy() & Qt::TabFocus) != 0, control.tabStop);
  }
  EXPECT_TRUE(Child<QPushButton>(*dialog, "btnOK")->isDefault());
  EXPECT_EQ(Child<QLabel>(*dialog, "lblDirs")->text(), "&Search path:");
  EXPECT_EQ(Child<QLabel>(*dialog, "lblDefaultOutDir")->text(), "Default &output folder:");
  auto* box = Child<QComboBox>(*dialog, "cboDefaultOutDir");
  EXPECT_EQ(box->toolTip(), "Leave blank to use the first folder on the Search Path list");
  EXPECT_EQ(box->currentText(), QString::fromStdString(home / "out"));

  // The list shows the folders without their trailing separator, the first one selected and
  // focused; Tab runs list, box, OK, Cancel.
  auto* list = Child<QListWidget>(*dialog, "lstDirs");
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->item(0)->text(), QString::fromStdString(home / "in"));
  EXPECT_EQ(list->item(1)->text(), QString::fromStdString(home.Path().substr(0, home.Path().size() - 1)));
  EXPECT_EQ(list->currentRow(), 0);
  EXPECT_EQ(QApplication::focusWidget(), list);
  // Each Tab goes to whichever widget has the focus, beginning with the list checked above. The
  // list comes last again to prove that the order closes into a ring. The casts give the braces
  // one common element type.
  for (QWidget* next : {static_cast<QWidget*>(box), static_cast<QWidget*>(Child<QPushButton>(*dialog, "btnOK")),
                        static_cast<QWidget*>(Child<QPushButton>(*dialog, "btnCancel")), static_cast<QWidget*>(list)}) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_TRUE(next->hasFocus()) << next->objectName().toStdString();
  }

  // The home folder can move but not be dropped.
  list->setCurrentRow(1);
  EXPECT_FALSE(Child<QPushButton>(*dialog, "btnDrop")->isEnabled());
  EXPECT_TRUE(Child<QPushButton>(*dialog, "btnMoveUp")->isEnabled());
  EXPECT_FALSE(Child<QPushButton>(*dialog, "btnMoveDn")->isEnabled());
}

TEST_F(SearchPathDialogTest, OkSavesTheListAndTheFolder) {
  auto dialog = Open();
  auto* list = Child<QListWidget>(*dialog, "lstDirs");
  // Moving row 1 up turns [in, home] into [home, in], the order expected in the saved search path
  // below.
  list->setCurrentRow(1);
  QTest::mouseClick(Child<QPushButton>(*dialog, "btnMoveUp"), Qt::LeftButton);
  EXPECT_EQ(list->currentRow(), 0);
  // Typed with a trailing "/": the history entry must come out without it and the .Text key with
  // it.
  TypeInto(Child<QComboBox>(*dialog, "cboDefaultOutDir"), QString::fromStdString(home / "in/"));
  QTest::mouseClick(Child<QPushButton>(*dialog, "btnOK"), Qt::LeftButton);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(SearchPath(), (std::vector<std::string>{home.Path(), home / "in/"}));
  EXPECT_EQ(ReadSetting("StringLists", "MySearchPath.0", ""), home.Path());
  EXPECT_EQ(ReadSetting("StringLists", "MySearchPath.1", ""), home / "in/");
  EXPECT_EQ(ReadSetting("Settings", "cboDefaultOutDir.Text", ""), home / "in/");
  EXPECT_EQ(ReadSetting("Settings", "cboDefaultOutDir.1", ""), home / "in");
  EXPECT_EQ(EngineInfo.DefaultOutputFolder, home / "in/");
  // Closing the dialog also stores its window placement, under its object name.
  EXPECT_EQ(ReadSetting("Window", "frmDefinePaths.Width", ""), std::to_string(dialog->width()));
  EXPECT_EQ(Dialogs(), "");
}

TEST_F(SearchPathDialogTest, CancelLeavesTheSettingsFileByteForByte) {
  // The placement of an earlier visit, so that closing writes what is there already.
  Open()->reject();
  const std::string before = Settings();
  // Proves that closing really wrote a placement. Without it in before, the second visit would add
  // these keys and the comparison would fail for a reason unrelated to Cancel.
  ASSERT_NE(before.find("frmDefinePaths.Left"), std::string::npos);

  auto dialog = Open();
  auto* list = Child<QListWidget>(*dialog, "lstDirs");
  // The first row is selected on opening, so this removes "in" and leaves only the home folder.
  QTest::mouseClick(Child<QPushButton>(*dialog, "btnDrop"), Qt::LeftButton);
  list->setCurrentRow(0);
  // A single entry has no neighbour, so the click must change nothing.
  QTest::mouseClick(Child<QPushButton>(*dialog, "btnMoveDn"), Qt::LeftButton);
  EXPECT_EQ(list->count(), 1);
  auto* box = Child<QComboBox>(*dialog, "cboDefaultOutDir");
  TypeInto(box, QString::fromStdString(home / "in"));
  QTest::keyClick(box->lineEdit(), Qt::Key_Tab);
  QApplication::processEvents();
  // Tab made the dialog check the folder and put it in the history. That is part of the working
  // copy, which Cancel then throws away.
  EXPECT_EQ(box->itemText(0), QString::fromStdString(home / "in"));
  QTest::mouseClick(Child<QPushButton>(*dialog, "btnCancel"), Qt::LeftButton);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(dialog->result(), QDialog::Rejected);
  EXPECT_EQ(Settings(), before);
  EXPECT_EQ(SearchPath(), (std::vector<std::string>{home / "in/", home.Path()}));
  EXPECT_EQ(EngineInfo.DefaultOutputFolder, home / "out/");

  // Escape cancels as well.
  dialog = Open();
  // The root folder would be refused with a message if the box were checked. The empty log at the
  // end shows that Escape closes without checking it.
  TypeInto(Child<QComboBox>(*dialog, "cboDefaultOutDir"), "/");
  QTest::keyClick(Child<QComboBox>(*dialog, "cboDefaultOutDir")->lineEdit(), Qt::Key_Escape);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(Settings(), before);
  EXPECT_EQ(Dialogs(), "");
}

TEST_F(SearchPathDialogTest, ReturnChecksTheBoxAndARefusedFolderKeepsTheDialogOpen) {
  const std::string before = Settings();
  auto dialog = Open();
  auto* box = Child<QComboBox>(*dialog, "cboDefaultOutDir");
  TypeInto(box, "relative/out");
  QTest::keyClick(box->lineEdit(), Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(Dialogs(), "message|LoomTool|Please specify the complete path name, starting with /   \n");
  EXPECT_EQ(Settings(), before);
  EXPECT_TRUE(box->hasFocus());
  EXPECT_EQ(box->currentText(), "relative/out");
  // A refused text stays in the box for correction but does not enter the history.
  EXPECT_EQ(box->count(), 0);

  // Leaving the box with Tab checks it too; the refusal brings the focus back.
  TypeInto(box, "/");
  QTest::keyClick(box->lineEdit(), Qt::Key_Tab);
  QApplication::processEvents();
  // Searched for rather than compared whole, because the log still holds the message from the
  // first refusal.
  EXPECT_NE(Dialogs().find("message|LoomTool|You cannot use the root directory as the default output directory   \n"),
            std::string::npos);
  EXPECT_TRUE(box->hasFocus());

  // A missing folder: the seam answers Yes, the folder is created, and Return closes.
  TypeInto(box, QString::fromStdString(home / "made"));
  // One key press does all of it: the folder is created, accepted and saved, and the dialog
  // closes.
  QTest::keyClick(box->lineEdit(), Qt::Key_Return);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_TRUE(std::filesystem::is_directory(home / "made"));
  // The log writes a carriage return as a backslash and an "r", which keeps an entry on one line,
  // so the expected text has doubled backslashes. The "/" binds tighter than "+", so the path is
  // joined first.
  EXPECT_NE(Dialogs().find("yesno|LoomTool|The folder you specified does not exist:   \\r\\r" + home / "made"),
            std::string::npos);
  EXPECT_EQ(ReadSetting("Settings", "cboDefaultOutDir.Text", ""), home / "made/");
}

TEST_F(SearchPathDialogTest, TheFolderChoosersAreLoggedUnderTheSeam) {
  auto dialog = Open();
  QTest::mouseClick(Child<QPushButton>(*dialog, "btnAdd"), Qt::LeftButton);
  QTest::mouseClick(Child<QPushButton>(*dialog, "btnDefaultOutDir"), Qt::LeftButton);
  // The last field is the start folder: the selected list entry for Add, the box's folder for
  // Browse.
  EXPECT_EQ(Dialogs(), "folder|Select a folder to add to the list|" + home / "in" +
                           "\nfolder|Select the default output folder|" + home / "out" + "\n");
  // The chooser hands back no folder under the seam, so the list keeps its two entries; the focus
  // still moves to OK.
  EXPECT_EQ(Child<QListWidget>(*dialog, "lstDirs")->count(), 2);
  EXPECT_EQ(QApplication::focusWidget(), Child<QPushButton>(*dialog, "btnOK"));
}

TEST_F(SearchPathDialogTest, WithoutADefaultOutputFolderTheBoxIsGreyed) {
  EngineInfo.UseDefaultOutputFolder = false;
  auto dialog = Open();
  auto* box = Child<QComboBox>(*dialog, "cboDefaultOutDir");
  EXPECT_EQ(box->currentText(), "(Not used by this application)");
  EXPECT_FALSE(box->isEnabled());
  EXPECT_FALSE(Child<QLabel>(*dialog, "lblDefaultOutDir")->isEnabled());
  EXPECT_FALSE(Child<QPushButton>(*dialog, "btnDefaultOutDir")->isEnabled());
  QTest::mouseClick(Child<QPushButton>(*dialog, "btnOK"), Qt::LeftButton);
  EXPECT_FALSE(dialog->isVisible());
  // "missing" is the fallback for an absent key, so getting it back shows that OK wrote nothing
  // for the unused box.
  EXPECT_EQ(ReadSetting("Settings", "cboDefaultOutDir.Text", "missing"), "missing");
  EXPECT_EQ(EngineInfo.DefaultOutputFolder, home / "out/");
}

TEST_F(SearchPathDialogTest, HelpShowsThePageInAViewerOfTheDialog) {
  auto dialog = Open();
  QTest::keyClick(Child<QListWidget>(*dialog, "lstDirs"), Qt::Key_F1);
  auto* viewer = dynamic_cast<TfrmVevoZavura*>(dialog->HelpViewer());
  ASSERT_NE(viewer, nullptr);
  // The page is loaded while events are being processed, so the document may be read only after
  // the wait reports it loaded. It gives up after five seconds.
  EXPECT_TRUE(QTest::qWaitFor(
      [viewer] { return viewer->isVisible() && !viewer->Loading() && viewer->Document().Loaded(); }, 5000));
  EXPECT_EQ(viewer->windowTitle(), "Search Path Help");
  EXPECT_EQ(viewer->Params().title, "Search Path Help");
  EXPECT_EQ(viewer->Params().settingsKey, "frmDSPHelp");
  EXPECT_EQ(viewer->Params().fileName, "None");
  EXPECT_TRUE(viewer->Params().markup);
  EXPECT_TRUE(viewer->Params().wordWrap);
  // A window of the dialog, so the dialog's modality leaves it usable.
  EXPECT_EQ(viewer->parentWidget(), dialog.get());
  const TAnchor* anchor = viewer->Document().FindAnchor("MODIFYLS");
  ASSERT_NE(anchor, nullptr);
  const std::string homeShown = home.Path().substr(0, home.Path().size() - 1);
  bool homeListed = false;
  // The search starts at the anchor's line, so a mention of the home folder earlier in the page
  // does not count. A listed folder stands alone on its line after three spaces.
  for (size_t i = anchor->line; i < viewer->Document().Lines().size(); ++i) {
    homeListed = homeListed || viewer->Document().Lines()[i].text == "   " + homeShown;
  }
  EXPECT_TRUE(homeListed);

  // Help again replaces the viewer; closing the dialog closes the new one.
  QPointer<QWidget> first = viewer;
  QTest::mouseClick(Child<QPushButton>(*dialog, "btnHelp"), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_TRUE(first.isNull() || !first->isVisible());
  QPointer<QWidget> second = dialog->HelpViewer();
  ASSERT_FALSE(second.isNull());
  // The new viewer may have become the active window, and then the list cannot hold the focus; the
  // check applies only while the dialog is active.
  EXPECT_TRUE(Child<QListWidget>(*dialog, "lstDirs")->hasFocus() || !dialog->isActiveWindow());
  dialog->reject();
  QApplication::processEvents();
  EXPECT_TRUE(second.isNull() || !second->isVisible());
  EXPECT_EQ(ReadSetting("Settings", "cboDefaultOutDir.Text", "missing"), "missing");
}

TEST_F(SearchPathDialogTest, ThePathButtonOpensTheDialogAndTheDefaultOutputFolderIsCheckedAfterIt) {
  home.Write("ScriptSample01.txt", "OutEnd $Data\r\n");
  WriteSetting("Settings", "cboDefaultOutDir.Text", home / "out/");
  // Otherwise Qt could quit the application when its last window closes, while tests are still to
  // run.
  qApp->setQuitOnLastWindowClosed(false);
  TfrmStartUp window({});
  window.FirstShow();
  ShowAndActivate(window);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // Lets the work that follows the first showing finish, so the folder is settled before the next
  // line checks it.
  QTest::qWait(100);
  ASSERT_EQ(EngineInfo.DefaultOutputFolder, home / "out/");
  QString shown;
  // While the dialog is open, its folder goes away.
  QTimer::singleShot(200, &window, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    // Leaves shown empty when no dialog is open, which the check on its name below then reports.
    if (dialog == nullptr) return;
    shown = dialog->objectName();
    // Works because "out" is empty; remove() does not delete a folder that has contents.
    std::filesystem::remove(home / "out");
    dialog->reject();
  });
  QTest::mouseClick(window.findChild<QPushButton*>("btnOptions"), Qt::LeftButton);
  EXPECT_EQ(shown, "frmDefinePaths");
  EXPECT_NE(Dialogs().find("message|LoomTool|Note: the current default output folder is not valid"), std::string::npos)
      << Dialogs();
  // With its folder gone, the default output folder falls back to the home folder, not to "in",
  // the first entry of the search path.
  EXPECT_EQ(EngineInfo.DefaultOutputFolder, home.Path());
  window.close();
}

}  // namespace
}  // namespace loom
