// The main window's widgets offscreen: the layout under its names, keys and focus handled as the
// window's own, the widget dump seam and the help window.
#include "frontend/main_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <sys/stat.h>

#include "common/search_path.h"
#include "common/settings.h"
#include "desktop/desktop_application.h"
#include "desktop/qt_host.h"
#include "desktop/qt_test_support.h"
#include "engine/engine_info.h"
#include "engine/engine_state.h"
#include "engine/error_report.h"
#include "frontend/help_window.h"
#include "platform/home.h"
#include "platform/temp_folder.h"
#include "runner/command_line.h"
#include "runner/host_customisation.h"

namespace loom {
namespace {

// Drives a real TfrmStartUp with synthesized keys and clicks, then judges it by its widgets, by
// the files it leaves in a temporary home folder and by the log of its dialogs. SetUp points the
// process-wide state (home folder, search path, environment variables, current host) at the
// fixture before a window is built, and TearDown undoes it for the next test. Most tests get their
// window from Open; the widget dump test builds its own because it waits for that window to be
// destroyed. Work the window does later needs the event loop, so the tests spin it with timed
// waits.
class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEngineRecords();
    SetCloseMode(TCloseMode::None);
    SetHomeFolder(home.Path());
    SetSearchPath({home.Path()});
    home.Write("ThingsToDo.txt", "one\r\ntwo\r\n");
    home.Write("ScriptSample01.txt", "Config\r\n  $CfgCaptionX = 'Wh&o'\r\nEnd\r\nOutEnd $Data\r\n");
    qputenv("LOOM_TEST_DIALOGS", (home.Path() + "dialogs.txt").c_str());
    qunsetenv("LOOM_TEST_WIDGETS");
    // Some tests close their window. With Qt's default setting, closing the last one would ask the
    // application to quit, although later tests still need it.
    qApp->setQuitOnLastWindowClosed(false);
    SetCurrentHost(&host);
  }
  void TearDown() override {
    // The host is a member of the fixture and dies with it, so the global pointer has to be
    // dropped here. Windows held by a test body are already gone by now and could still use the
    // host while closing.
    SetCurrentHost(nullptr);
    qunsetenv("LOOM_TEST_DIALOGS");
    qunsetenv("LOOM_TEST_WIDGETS");
    SetCloseMode(TCloseMode::None);
    SetHomeFolder("");
    SetSettingsFile("");
  }

  // Shows the window and lets its first activation and Config step run.
  std::unique_ptr<TfrmStartUp> Open(std::vector<std::string> args = {}) {
    auto window = std::make_unique<TfrmStartUp>(std::move(args));
    window->FirstShow();
    ShowAndActivate(*window);
    // An ASSERT cannot be used here, since it returns void and this method returns the window. A
    // failed wait is therefore recorded and the test goes on.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QTest::qWait(150);
    return window;
  }

  TempFolder home;
  QtHost host;
};

TEST_F(MainWindowTest, EveryControlHasItsNameCaptionHintAndMnemonic) {
  auto window = Open();
  // What text is compared with depends on the class: the caption of a label or button, the current
  // text of a combo box. An empty text is skipped for labels and buttons but checked for combo
  // boxes, so cboParameterZ must really be empty. An empty tooltip is not checked at all.
  struct Control {
    const char* name;
    const char* className;
    QString text;
    QString tooltip;
  };
  const Control controls[] = {
      {"imgBanner", "QLabel", "", ""},
      {"lblInputFile", "QLabel", "&Input file", ""},
      {"cboInputFile", "QComboBox", "ThingsToDo.txt", "Input file name, wildcard or wildcard list"},
      {"lblOutputFile", "QLabel", "&Output file", "Click to copy input path"},
      {"cboOutputFile", "QComboBox", "Output.txt", "Output file - does NOT consult Search Path"},
      {"chkBrowseOutput", "QCheckBox", " &Autoview", "View the output file after processing"},
      {"chkAppendOutput", "QCheckBox", "App&end", "Add output to the end of the file if it already exists"},
      {"lblScriptFile", "QLabel", "&Script file", ""},
      {"cboScriptFile", "QComboBox", "ScriptSample01.txt", "Script file (or None for no script)"},
      {"lblSupportFile", "QLabel", "S&upport file", ""},
      {"cboSupportFile", "QComboBox", "LoomTool-Log.txt", "Log file or other file"},
      // The Config section of the script names Option X.
      {"lblParameterX", "QLabel", "Wh&o", ""},
      {"lblParameterY", "QLabel", "Option &Y", ""},
      {"cboParameterZ", "QComboBox", "", "Optional parameter - see documentation"},
      {"btnStart", "QPushButton", "Start", ""},
      {"btnExit", "QPushButton", "Exit", ""},
      {"btnHelp", "QPushButton", "Help", ""},
      {"btnOptions", "QPushButton", "Path", ""},
      {"btnBrowseInput", "QPushButton", "View", ""},
      {"btnNavSupport", "QToolButton", "", ""},
  };
  for (const Control& control : controls) {
    SCOPED_TRACE(control.name);
    QWidget* widget = Child<QWidget>(*window, control.name);
    ASSERT_NE(widget, nullptr);
    // The meta-object gives the exact class, so a subclass with its own Q_OBJECT would fail here
    // even where the qobject_casts below accept it.
    EXPECT_STREQ(widget->metaObject()->className(), control.className);
    EXPECT_TRUE(widget->isVisible());
    if (auto* label = qobject_cast<QLabel*>(widget); label != nullptr && !control.text.isEmpty()) {
      EXPECT_EQ(label->text(), control.text);
    }
    // QAbstractButton is the common base of the push buttons, check boxes and the tool button in
    // the table.
    if (auto* button = qobject_cast<QAbstractButton*>(widget); button != nullptr && !control.text.isEmpty()) {
      EXPECT_EQ(button->text(), control.text);
    }
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
      EXPECT_EQ(combo->currentText(), control.text);
    }
    if (!control.tooltip.isEmpty()) {
      EXPECT_EQ(widget->toolTip(), control.tooltip);
    }
  }
  // The captions' mnemonics move to their fields.
  EXPECT_EQ(Child<QLabel>(*window, "lblParameterX")->buddy(), Child<QComboBox>(*window, "cboParameterX"));
  // The window itself is showing by now, so a false isVisible() is down to the control and not to
  // an unshown window.
  for (const char* hidden : {"barProgress", "lblBytesIn", "lblBytesOut", "lblShowNote", "btnCancel"}) {
    EXPECT_FALSE(Child<QWidget>(*window, hidden)->isVisible()) << hidden;
  }
  EXPECT_FALSE(Child<QWidget>(*window, "btnCancel")->isEnabled());
  EXPECT_EQ(window->windowTitle(), "LoomTool 4.03.03 - Parsing Parameters");
  // Not sizeable, and never smaller than the designed client area.
  EXPECT_EQ(window->minimumSize(), window->maximumSize());
  EXPECT_GE(window->width(), 620);
  EXPECT_GE(window->height(), 550);
  // Nothing is clipped: every field shows at least its minimum size.
  for (QComboBox* combo : window->findChildren<QComboBox*>()) {
    EXPECT_GE(combo->width(), combo->minimumSizeHint().width()) << combo->objectName().toStdString();
  }
}

TEST_F(MainWindowTest, ReturnInAFieldInsertsNothingAndStarts) {
  auto window = Open();
  QComboBox* input = Child<QComboBox>(*window, "cboInputFile");
  // Taken before typing, so that the later count proves exactly one new entry. Had the box also
  // inserted the typed "none" itself, the count would have grown by two.
  const int entries = input->count();
  input->setFocus();
  input->lineEdit()->selectAll();
  QTest::keyClicks(input, "none");
  QTest::keyClick(input, Qt::Key_Return);
  // The field was finished as when leaving it, and the history rules added it, not the box.
  EXPECT_EQ(input->currentText(), "None");
  EXPECT_EQ(input->count(), entries + 1);
  EXPECT_EQ(input->itemText(0), "None");
  // Gives a start that was left to the event loop time to run before the timer and the output file
  // are looked at.
  QTest::qWait(300);
  EXPECT_FALSE(Child<QTimer>(*window, "tmrAutoStart")->isActive());
  // The task ran (input None: one pass of the script).
  EXPECT_TRUE(QFile::exists(QString::fromStdString(home.Path() + "Output.txt")));
}

TEST_F(MainWindowTest, LeavingAFieldWithTabNormalizesItAndEscapeExits) {
  auto window = Open();
  QComboBox* output = Child<QComboBox>(*window, "cboOutputFile");
  output->setFocus();
  output->lineEdit()->selectAll();
  QTest::keyClicks(output, "+Report.txt");
  // The leading "+" is taken off while typing, before Tab: it ticks the append box and leaves the
  // bare name.
  EXPECT_EQ(output->currentText(), "Report.txt");
  EXPECT_TRUE(Child<QCheckBox>(*window, "chkAppendOutput")->isChecked());
  QTest::keyClick(output, Qt::Key_Tab);
  EXPECT_EQ(output->itemText(0), "Report.txt");

  // Tab has moved the focus, so Escape goes to whichever widget holds it now. The window must
  // handle the key from there, not just from the output box.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(ReadSetting("Settings", "cboOutputFile.Text", ""), "Report.txt");
}

TEST_F(MainWindowTest, CtrlAndAClickOnTheScriptCaptionStartTheScrambler) {
  auto window = Open();
  QLabel* caption = Child<QLabel>(*window, "lblScriptFile");
  // A plain click just passes the focus to the script box and must not ask anything. It comes
  // first, while the log can hold no scrambling question from the Ctrl click.
  QTest::mouseClick(caption, Qt::LeftButton);
  EXPECT_TRUE(Child<QComboBox>(*window, "cboScriptFile")->hasFocus());
  EXPECT_EQ(home.Read("dialogs.txt").find("okcancel|"), std::string::npos);

  QTest::mouseClick(caption, Qt::LeftButton, Qt::ControlModifier);
  const std::string log = home.Read("dialogs.txt");
  // The log holds line breaks as the visible characters \r\n, hence the doubled backslashes in the
  // expected text.
  EXPECT_NE(log.find("okcancel|Dataloom Script Scrambling|\\r\\nAbout to scramble " + home.Path() +
                     "ScriptSample01.txt"),
            std::string::npos)
      << log;
}

TEST_F(MainWindowTest, TheWidgetDumpIsWrittenWhenIdleAfterTheTaskOfSlashR) {
  const std::string dump = home.Path() + "widgets.txt";
  qputenv("LOOM_TEST_WIDGETS", dump.c_str());
  auto window = std::make_unique<TfrmStartUp>(std::vector<std::string>{"/R", "/Xfirst"});
  window->FirstShow();
  QEventLoop loop;
  // Connected before the window is shown, so that even an immediate close ends the loop.
  // WA_DeleteOnClose turns the close into a deletion, and that emits destroyed.
  QObject::connect(window.get(), &QObject::destroyed, &loop, &QEventLoop::quit);
  window->setAttribute(Qt::WA_DeleteOnClose);
  ShowAndActivate(*window);
  // An upper limit of 10 seconds, so that a window that never closes fails the checks below
  // instead of hanging the run.
  QTimer::singleShot(10000, &loop, &QEventLoop::quit);
  loop.exec();
  // Closing has already deleted the window, so the unique_ptr must give up its pointer or it would
  // be deleted a second time.
  window.release();
  const std::string text = home.Read("widgets.txt");
  // A dump line is name, class, two flags, text, tooltip and check state. /Xfirst shows up as the
  // text "first"; the hidden and disabled Cancel button below has 0 for both flags, and the ticked
  // check box ends in 1 where other controls have nothing.
  EXPECT_NE(text.find("cboParameterX|QComboBox|1|1|first|Optional parameter - see documentation|\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("lblParameterX|QLabel|1|1|Wh&o||\n"), std::string::npos);
  EXPECT_NE(text.find("chkBrowseOutput|QCheckBox|1|1| &Autoview|View the output file after processing|1\n"),
            std::string::npos);
  EXPECT_NE(text.find("btnCancel|QPushButton|0|0|&Cancel||\n"), std::string::npos);
  EXPECT_NE(text.find("btnStart|QPushButton|1|1|Start|"), std::string::npos);
  // The task of /R ran before the dump.
  EXPECT_EQ(home.Read("Output.txt"), "one\r\ntwo\r\n");
}

TEST_F(MainWindowTest, AFifoWithoutAWriterKeepsTheWindowAliveAndCancelEndsTheWait) {
  const std::string fifo = home.Path() + "feed";
  // Opening a FIFO for reading normally blocks until some process opens it for writing, and this
  // test never does.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  bool cancelShown = false;
  // While the task waits for the FIFO's writer, the window still handles its events: the
  // timer below fires, sees Cancel and presses it.
  QTimer cancel;
  QObject::connect(&cancel, &QTimer::timeout, [&] {
    // The task may start while Open is still running, before the test has a window pointer. The
    // handler therefore searches the top-level windows, and those without a Cancel button give
    // null.
    for (QWidget* window : QApplication::topLevelWidgets()) {
      auto* button = window->findChild<QPushButton*>("btnCancel");
      if (button != nullptr && button->isVisible() && button->isEnabled()) {
        cancelShown = true;
        button->click();
        cancel.stop();
      }
    }
  });
  // Started before Open for the same reason. Stopping it after the click is also the signal that
  // ends the waiting loop below.
  cancel.start(100);
  auto window = Open({"/I" + fifo, "/OOut.txt", "/R"});
  QElapsedTimer clock;
  clock.start();
  while (cancel.isActive() && clock.elapsed() < 10000) QTest::qWait(50);
  // The click only requests the end; this gives the task time to unwind and the Start button time
  // to be enabled again.
  QTest::qWait(300);
  EXPECT_TRUE(cancelShown) << home.Read("dialogs.txt");
  EXPECT_TRUE(Child<QPushButton>(*window, "btnStart")->isEnabled());
  EXPECT_NE(home.Read("dialogs.txt").find("Processing cancelled"), std::string::npos) << home.Read("dialogs.txt");
}

TEST_F(MainWindowTest, TheSwitchSummaryShowsHeadingsAndDashes) {
  ApplyHostCustomisation();
  EngineInfo.ErrorLogFileName = "LoomTool-Error.txt";
  qunsetenv("LOOM_TEST_DIALOGS");
  TfrmHelpWindow help;
  help.PrepareHelpWindow();
  help.SetHelpCaption(SwitchSummaryCaption('Q'));
  help.AddHelpWindowHeading("Command Line Parameter Summary");
  // Byte 0x97 is the em dash in Windows-1252 and must come out as U+2014. The space ends the
  // second hex escape.
  help.AddHelpWindowLine("\x97\x97 /R");
  help.AddHelpWindowHeading("Notes");
  auto* text = help.findChild<QTextEdit*>("redHelpText");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->toPlainText(), QString::fromUtf8("Command Line Parameter Summary\n\n\u2014\u2014 /R\n\nNotes\n"));
  QTextCursor cursor(text->document()->findBlockByNumber(0));
  // charFormat() describes the character before the cursor, so the cursor steps over the first
  // letter of the heading to read its format.
  cursor.movePosition(QTextCursor::NextCharacter);
  EXPECT_TRUE(cursor.charFormat().font().bold());
  EXPECT_EQ(cursor.charFormat().foreground().color(), QColor(0, 0, 112));
  EXPECT_EQ(help.findChild<QLabel*>("lblCaption")->text(), "Unrecognized command-line switch:  /Q");
  EXPECT_GE(help.width(), 659);

  // With the dialog seam the summary is logged as a help window.
  qputenv("LOOM_TEST_DIALOGS", (home.Path() + "dialogs.txt").c_str());
  help.ShowSwitchSummary('?');
  const std::string log = home.Read("dialogs.txt");
  // rfind with position 0 can match only at the start, so the result 0 means that the log begins
  // with this text.
  EXPECT_EQ(log.rfind("help|LoomTool - Command Line Help|Command Line Parameter Summary\\n\\n", 0), 0u) << log;
}

}  // namespace
}  // namespace loom
