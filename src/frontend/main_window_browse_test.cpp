// The main window's browse images, View buttons and Help offscreen: Qt's own open dialog set up
// for each kind and answered, one viewer window per kind (the old one closed first), the About
// page in its viewer and the help chooser.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "common/search_path.h"
#include "common/settings.h"
#include "desktop/desktop_application.h"
#include "desktop/qt_host.h"
#include "desktop/qt_test_support.h"
#include "desktop/text_encoding.h"
#include "engine/engine_info.h"
#include "engine/engine_state.h"
#include "engine/error_report.h"
#include "frontend/main_window.h"
#include "platform/home.h"
#include "platform/temp_folder.h"
#include "runner/command_line.h"

namespace loom {
namespace {

// Gives the tests a temporary home folder with a file for each of the four file fields, a Qt host
// registered as the current one, and two helpers. Open brings up a real window without arguments;
// WhenShown arranges in advance how a modal dialog will be answered, because the click that opens
// such a dialog does not return until it is closed. The home folder, settings file, host and
// engine records are process-wide, so they are set before a window opens and the pointers and
// paths are withdrawn afterwards.
class MainWindowBrowseWidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEngineRecords();
    SetCloseMode(TCloseMode::None);
    SetHomeFolder(home.Path());
    SetSearchPath({home.Path()});
    // These are the files the View buttons are expected to lead to, input, script, output and
    // support in this order.
    home.Write("ThingsToDo.txt", "one\r\ntwo\r\n");
    home.Write("ScriptSample01.txt", "OutEnd $Data\r\n");
    home.Write("Output.txt", "out\r\n");
    home.Write("LoomTool-Log.txt", "log\r\n");
    // A value inherited from the shell would have the open dialog logged and cancelled instead of
    // shown, and the tests that answer a real dialog would wait in vain.
    qunsetenv("LOOM_TEST_DIALOGS");
    qunsetenv("LOOM_TEST_WIDGETS");
    // Closing the last window would otherwise ask the application to quit while later tests still
    // need its event loop.
    qApp->setQuitOnLastWindowClosed(false);
    SetCurrentHost(&host);
  }
  void TearDown() override {
    // The host is a member of the fixture and is destroyed after this, so the global pointer to it
    // goes first.
    SetCurrentHost(nullptr);
    qunsetenv("LOOM_TEST_DIALOGS");
    SetHomeFolder("");
    // The window's first showing had pointed the settings at a file in the temporary home folder.
    SetSettingsFile("");
  }
  // The caller owns the window, so it is destroyed when the test body ends, before TearDown
  // withdraws the host and the folders.
  std::unique_ptr<TfrmStartUp> Open() {
    auto window = std::make_unique<TfrmStartUp>(std::vector<std::string>{});
    window->FirstShow();
    ShowAndActivate(*window);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // The first activation can arm the Config timer; this gives the event loop time for that step
    // before a test clicks.
    QTest::qWait(100);
    return window;
  }
  // Runs action on the modal dialog once it is shown; a dialog the action leaves open is
  // cancelled, so that a failing test never waits for a person.
  static void WhenShown(std::function<void(QWidget&)> action, int triesLeft = 100) {
    // Must be arranged before the click that opens the dialog: the timer then fires inside the
    // dialog's own event loop. With 100 tries left there are 101 looks 50 ms apart, about five
    // seconds, before the failure is reported.
    QTimer::singleShot(50, [action, triesLeft] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr) {
        if (triesLeft > 0) WhenShown(action, triesLeft - 1);
        if (triesLeft == 0) ADD_FAILURE() << "no dialog was shown";
        return;
      }
      action(*dialog);
      // The dialog is the timer's context object, so the callback is dropped if the dialog is
      // destroyed first and the raw pointer is not used after that.
      QTimer::singleShot(500, dialog, [dialog] {
        if (dialog->isVisible()) {
          ADD_FAILURE() << "the dialog was left open";
          dialog->reject();
        }
      });
    });
  }

  TempFolder home;
  QtHost host;
};

TEST_F(MainWindowBrowseWidgetTest, EachViewButtonOpensItsOwnViewerAndReplacesTheOldOne) {
  auto window = Open();
  struct Case {
    const char* button;
    FileKind slot;
    QString title;
    std::string file;
    uint32_t background;
  };
  const Case cases[] = {
      {"btnBrowseInput", FileKind::kInput, "LoomTool - View Input File", home / "ThingsToDo.txt", 0xF8FFF8},
      {"btnBrowseOutput", FileKind::kOutput, "LoomTool - View Output File", home / "Output.txt", 0xF4FFFF},
      {"btnBrowseScript", FileKind::kScript, "LoomTool - View Script File", home / "ScriptSample01.txt", 0xFFFDFF},
      {"btnBrowseSupport", FileKind::kSupport, "LoomTool - View Support File", home / "LoomTool-Log.txt", 0xFFFDFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    QTest::mouseClick(Child<QPushButton>(*window, c.button), Qt::LeftButton);
    // A QPointer turns null when its object is deleted, so the later check proves that the old
    // viewer is gone and not merely hidden.
    QPointer<TfrmVevoZavura> first = window->Viewer(c.slot);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->windowTitle(), c.title);
    EXPECT_EQ(first->Params().fileName, c.file);
    EXPECT_EQ(first->Params().background, c.background);
    EXPECT_FALSE(first->Params().markup);
    EXPECT_TRUE(first->isVisible());
    // The same kind again: the old viewer is closed, a new one takes the slot.
    QTest::mouseClick(Child<QPushButton>(*window, c.button), Qt::LeftButton);
    // Runs the event loop, which a deferred deletion needs before the pointer can turn null.
    QTest::qWait(20);
    EXPECT_TRUE(first.isNull());
    ASSERT_NE(window->Viewer(c.slot), nullptr);
    EXPECT_TRUE(window->Viewer(c.slot)->isVisible());
  }
  // One viewer of each kind at once.
  for (const Case& c : cases) EXPECT_NE(window->Viewer(c.slot), nullptr);
}

// A file outside the home folder enters the field with its full path (Far.csv), one inside it with
// the bare name (Output.txt).
TEST_F(MainWindowBrowseWidgetTest, EachBrowseImageOpensTheOpenDialogAndEntersTheChoice) {
  TempFolder elsewhere;
  elsewhere.Write("Far.csv", "x");
  home.Write("ScrOther.txt", "OutEnd $Data\r\n");
  home.Write("Notes.txt", "x");
  // Taken before the window opens, so that the comparison at the end covers the opening as well as
  // the four dialogs.
  const QString currentFolder = QDir::currentPath();
  auto window = Open();
  struct Case {
    const char* image;
    const char* field;
    QString title;
    QString folder;
    QString firstFilter;
    std::string chosen;
    QString entered;
  };
  const Case cases[] = {
      {"btnNavInput", "cboInputFile", "LoomTool - Select Input File", FromFileName(home.Path()), "User (*.txt)",
       elsewhere / "Far.csv", FromFileName(elsewhere / "Far.csv")},
      {"btnNavOutput", "cboOutputFile", "LoomTool - Select Output File", FromFileName(home.Path()), "User (*.txt)",
       home / "Output.txt", "Output.txt"},
      {"btnNavScript", "cboScriptFile", "LoomTool - Select Script File", FromFileName(home.Path()),
       "Script files (Scr*.txt)", home / "ScrOther.txt", "ScrOther.txt"},
      {"btnNavSupport", "cboSupportFile", "LoomTool - Select Support File", FromFileName(home.Path()), "User (*.txt)",
       home / "Notes.txt", "Notes.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.image);
    QString title, folder, filter;
    // Starts as true so that the check below fails if the action did not run.
    bool caseSensitive = true;
    // Capturing by reference works because the click below returns only after the dialog has
    // closed, while these locals still exist.
    WhenShown([&](QWidget& shown) {
      auto* dialog = qobject_cast<QFileDialog*>(&shown);
      // A failed ASSERT leaves just this lambda; the dialog is then cancelled by WhenShown and the
      // test goes on to its checks.
      ASSERT_NE(dialog, nullptr);
      title = dialog->windowTitle();
      // absolutePath has no separator at its end, while the expected home path has one.
      folder = dialog->directory().absolutePath() + "/";
      filter = dialog->selectedNameFilter();
      caseSensitive = (dialog->filter() & QDir::CaseSensitive) != 0;
      // Typed as a person would: the name box has the focus, which selectFile leaves alone.
      auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
      ASSERT_NE(name, nullptr);
      name->setText(FromFileName(c.chosen));
      QMetaObject::invokeMethod(dialog, "accept");
    });
    QTest::mouseClick(Child<QToolButton>(*window, c.image), Qt::LeftButton);
    EXPECT_EQ(title, c.title);
    EXPECT_EQ(folder, c.folder);
    EXPECT_EQ(filter, c.firstFilter);
    EXPECT_FALSE(caseSensitive);
    EXPECT_EQ(Child<QComboBox>(*window, c.field)->currentText(), c.entered);
    // The presenter keeps the full path even where the field shows the bare name.
    EXPECT_EQ(window->Presenter().LastChosenFile(), c.chosen);
  }
  // The process's current folder is left alone.
  EXPECT_EQ(QDir::currentPath(), currentFolder);
}

// The pattern Scr*.txt must find names in upper, lower and mixed case, and must leave out the
// other files SetUp wrote, such as Output.txt.
TEST_F(MainWindowBrowseWidgetTest, TheDialogsPatternsMatchWithoutRegardToLetterCase) {
  home.Write("SCRUPPER.TXT", "x");
  home.Write("scrlower.txt", "x");
  auto window = Open();
  QStringList listed;
  WhenShown([&listed](QWidget& shown) {
    auto* list = shown.findChild<QListView*>("listView");
    ASSERT_NE(list, nullptr);
    // The folder is read in the background.
    for (int i = 0; i < 100 && list->model()->rowCount(list->rootIndex()) < 3; ++i) QTest::qWait(20);
    // The loop stops at three rows; this leaves time for a fourth, wrongly matched one to appear
    // and fail the comparison.
    QTest::qWait(50);
    for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row) {
      listed << list->model()->index(row, 0, list->rootIndex()).data().toString();
    }
    static_cast<QDialog&>(shown).reject();
  });
  QTest::mouseClick(Child<QToolButton>(*window, "btnNavScript"), Qt::LeftButton);
  // The sort is by character code, so "SC" comes before "Sc" and "Sc" before "sc".
  listed.sort();
  EXPECT_EQ(listed, (QStringList{"SCRUPPER.TXT", "ScriptSample01.txt", "scrlower.txt"}));
}

// No modal dialog appears here, so WhenShown is not needed. The log line shows how the typed text
// becomes a pattern: MyScript gives MyScript*.*, which is both the preset name and the first
// filter.
TEST_F(MainWindowBrowseWidgetTest, UnderTheDialogSeamTheOpenDialogIsLoggedAndCancelled) {
  qputenv("LOOM_TEST_DIALOGS", (home / "dialogs.txt").c_str());
  auto window = Open();
  Child<QComboBox>(*window, "cboScriptFile")->setEditText("MyScript");
  QTest::mouseClick(Child<QToolButton>(*window, "btnNavScript"), Qt::LeftButton);
  EXPECT_EQ(home.Read("dialogs.txt"),
            "file|LoomTool - Select Script File|" + home.Path() +
                "|MyScript*.*|User (MyScript*.*)|Script files (Scr*.txt)|Text files (*.txt)|All files (*.*)\n");
  EXPECT_EQ(Child<QComboBox>(*window, "cboScriptFile")->currentText(), "MyScript");
}

TEST_F(MainWindowBrowseWidgetTest, HelpShowsTheAboutPageInItsViewer) {
  auto window = Open();
  // No application help file and no help browser: straight to the page, on its own.
  QTest::mouseClick(Child<QPushButton>(*window, "btnHelp"), Qt::LeftButton);
  TfrmVevoZavura* viewer = window->Viewer(FileKind::kHelp);
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(viewer->windowTitle(), "LoomTool - View Help");
  EXPECT_EQ(viewer->Params().fileName, "None");
  EXPECT_TRUE(viewer->Params().markup);
  EXPECT_TRUE(viewer->Params().wordWrap);
  QTest::qWait(200);
  // The page is loaded in the background, and the anchor can be looked up only once that has
  // ended.
  ASSERT_FALSE(viewer->Loading());
  const TAnchor* anchor = viewer->Document().FindAnchor("AUTABOUT");
  ASSERT_NE(anchor, nullptr);
  EXPECT_EQ(viewer->Document().Lines()[anchor->line].text, "About LoomTool");
}

// With a help file for the program and one for the script, F1 has to ask. The button's caption
// comes from the script help's H1 heading, and the choice is written to the settings.
TEST_F(MainWindowBrowseWidgetTest, HelpWithTwoTopicsAsksTheChooser) {
  home.Write("Help-LoomTool.txt", "<H1>LoomTool</H1>\r\n");
  home.Write("Help-ScriptSample01.txt", "<H1>The Sample Script</H1>\r\n");
  auto window = Open();
  QString scriptCaption;
  // Starts as true so that the check below fails if the chooser did not appear.
  bool indexVisible = true;
  WhenShown([&](QWidget& shown) {
    EXPECT_EQ(shown.objectName(), "frmShowMyHelp");
    auto* script = shown.findChild<QPushButton*>("btnScript");
    ASSERT_NE(script, nullptr);
    scriptCaption = script->text();
    indexVisible = shown.findChild<QPushButton*>("btnHelpIndex")->isVisible();
    // This click also closes the chooser, which lets the key press below return.
    QTest::mouseClick(script, Qt::LeftButton);
  });
  QTest::keyClick(window.get(), Qt::Key_F1);
  EXPECT_EQ(scriptCaption, "The Sample Script");
  EXPECT_FALSE(indexVisible);
  TfrmVevoZavura* viewer = window->Viewer(FileKind::kHelp);
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(viewer->Params().fileName, home / "Help-ScriptSample01.txt");
  EXPECT_EQ(viewer->Params().title, "The Sample Script");
  EXPECT_EQ(ReadSetting("Settings", "frmShowMyHelp.Topic", ""), "Script");
}

}  // namespace
}  // namespace loom
