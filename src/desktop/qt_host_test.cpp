// Tests of the desktop host: the boxes it shows and how they answer, the dialog log, the
// clipboard, links, started programs and event pumping.
#include "desktop/qt_host.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QDesktopServices>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QtTest/QTest>
#include <functional>

#include "desktop/error_report_dialog.h"
#include "platform/temp_folder.h"

#include "desktop/qt_test_support.h"

namespace loom {
namespace {

// Calls check with the next modal dialog once it is open, then presses key in it.
void OnNextDialog(std::function<void(QWidget&)> check, Qt::Key key = Qt::Key_Return) {
  // Call this before the host method under test, which blocks until its dialog closes. The timer
  // has no parent and disposes of itself after its one dialog.
  auto* timer = new QTimer;
  // The lambda holds copies, because OnNextDialog has returned by the time it runs. Whatever check
  // itself captures by reference must outlive the dialog.
  QObject::connect(timer, &QTimer::timeout, timer, [timer, check, key] {
    QWidget* dialog = QApplication::activeModalWidget();
    // No dialog is open yet, so the next timeout, 5 ms later, tries again.
    if (dialog == nullptr) return;
    // Stopped before check runs, so that events handled during the check or the key press cannot
    // fire it again. deleteLater is needed because this code runs inside the timer's own signal.
    timer->stop();
    timer->deleteLater();
    check(*dialog);
    // Keys go to the widget with the focus, such as the line edit of an input box, and to the
    // dialog itself when nothing has it.
    QWidget* target = dialog->focusWidget() != nullptr ? dialog->focusWidget() : dialog;
    QTest::keyClick(target, key);
  });
  timer->start(5);
}

// Sets an environment variable for one scope. The end of the scope removes it and does not bring
// back an earlier value. The name is kept as a pointer, so it must outlive the object; a string
// literal does.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const QByteArray& value) : name_(name) { qputenv(name, value); }
  ~ScopedEnvironment() { qunsetenv(name_); }

 private:
  const char* name_;
};

// A file that cannot be opened reads as empty, which the polling loop of the StartProgram test
// relies on. Binary mode keeps the bytes unchanged.
std::string ReadFile(const std::string& name) {
  std::string text;
  if (std::FILE* f = std::fopen(name.c_str(), "rb")) {
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    std::fclose(f);
  }
  return text;
}

TEST(QtHostTest, PlainMessageBreaksLinesAndEndsWithTwoBlanks) {
  QtHost host;
  QString text;
  QString caption;
  // Starts as Warning so that the NoIcon expected below can only have come from the box.
  QMessageBox::Icon icon = QMessageBox::Warning;
  bool onTop = false;
  OnNextDialog([&](QWidget& dialog) {
    // The reference cast throws if the open dialog is not a message box.
    auto& box = dynamic_cast<QMessageBox&>(dialog);
    text = box.text();
    caption = box.windowTitle();
    icon = box.icon();
    onTop = box.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    EXPECT_EQ(box.textFormat(), Qt::PlainText);
  });
  // CR LF, CR and LF each become one line break, byte 0x97 becomes the dash U+2014, and the <b>
  // tags stay as literal text.
  host.ShowPlainMessage("LoomTool", "one\r\ntwo\rthree\nfour <b>\x97</b>");
  EXPECT_EQ(text, QString::fromUtf8("one\ntwo\nthree\nfour <b>\xE2\x80\x94</b>  "));
  EXPECT_EQ(caption, "LoomTool");
  EXPECT_EQ(icon, QMessageBox::NoIcon);
  EXPECT_TRUE(onTop);
}

// Return presses the default button: Cancel in the overwrite question, OK or Yes otherwise;
// Escape always answers Cancel or No.
TEST(QtHostTest, QuestionsHaveTheirIconAndDefaultButton) {
  // yesNo picks the method to call, key is what closes the box, and answer is the expected result.
  struct Case {
    const char* name;
    bool yesNo;
    MessageIcon icon;
    DefaultButton defaultButton;
    Qt::Key key;
    QMessageBox::Icon boxIcon;
    bool answer;
  } cases[] = {
      {"overwrite question, Return", false, MessageIcon::kWarning, DefaultButton::kReject, Qt::Key_Return,
       QMessageBox::Warning, false},
      {"OK default, Return", false, MessageIcon::kNone, DefaultButton::kAccept, Qt::Key_Return, QMessageBox::NoIcon,
       true},
      {"OK default, Escape", false, MessageIcon::kInformation, DefaultButton::kAccept, Qt::Key_Escape,
       QMessageBox::Information, false},
      {"Yes default, Return", true, MessageIcon::kQuestion, DefaultButton::kAccept, Qt::Key_Return,
       QMessageBox::Question, true},
      {"No default, Return", true, MessageIcon::kError, DefaultButton::kReject, Qt::Key_Return, QMessageBox::Critical,
       false},
      {"Yes default, Escape", true, MessageIcon::kNone, DefaultButton::kAccept, Qt::Key_Escape, QMessageBox::NoIcon,
       false},
  };
  QtHost host;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString text;
    int buttons = 0;
    OnNextDialog(
        [&](QWidget& dialog) {
          auto& box = dynamic_cast<QMessageBox&>(dialog);
          icon = box.icon();
          text = box.text();
          buttons = static_cast<int>(box.buttons().size());
        },
        c.key);
    // The blanks and line breaks around the question check that the text is not trimmed: only CR
    // LF changes, to a single LF.
    const bool answer = c.yesNo ? host.AskYesNo("LoomTool", " \r\nSure?\r\n ", c.icon, c.defaultButton)
                                : host.AskOkCancel("LoomTool", " \r\nSure?\r\n ", c.icon, c.defaultButton);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(icon, c.boxIcon);
    EXPECT_EQ(text, " \nSure?\n ");
    EXPECT_EQ(buttons, 2);
  }
}

TEST(QtHostTest, InputBoxHidesCodesAndGivesWindows1252) {
  QtHost host;
  QLineEdit::EchoMode echo = QLineEdit::Normal;
  OnNextDialog([&](QWidget& dialog) {
    auto* edit = dialog.findChild<QLineEdit*>();
    // A failed ASSERT_NE leaves only this lambda. OnNextDialog still presses its key, so the
    // dialog closes and InputBox returns.
    ASSERT_NE(edit, nullptr);
    echo = edit->echoMode();
    edit->clear();
    // Two-byte and three-byte UTF-8 characters that Windows-1252 holds in one byte each: C3 A4
    // comes back as E4, and E2 82 AC as 80.
    edit->insert(QString::fromUtf8("K\xC3\xA4se\xE2\x82\xAC|1"));
  });
  EXPECT_EQ(host.InputBox("Script Scrambling - Step 1", "Scrambling code", "", true), "K\xE4se\x80|1");
  EXPECT_EQ(echo, QLineEdit::Password);

  QString shownDefault;
  OnNextDialog(
      [&](QWidget& dialog) {
        echo = dialog.findChild<QLineEdit*>()->echoMode();
        shownDefault = dialog.findChild<QLineEdit*>()->text();
      },
      Qt::Key_Escape);
  // Escape must give nullopt although the field holds a default text; the default is not an
  // answer.
  EXPECT_EQ(host.InputBox("Caption", "Name", "caf\xE9", false), std::nullopt);
  EXPECT_EQ(echo, QLineEdit::Normal);
  EXPECT_EQ(shownDefault, QString::fromUtf8("caf\xC3\xA9"));
}

TEST(QtHostTest, ErrorReportDialogShowsTheReportAndIsReused) {
  QtHost host;
  ErrorReportView report{"LoomTool - Error Report", "Error in Calc command\r\n\r\nDetail", "Script error",
                         "The script failed", "145", "Main, line 3"};
  QWidget* first = nullptr;
  QString message;
  QString code;
  OnNextDialog([&](QWidget& dialog) {
    first = &dialog;
    EXPECT_EQ(dialog.objectName(), "frmCrashAndStop");
    EXPECT_EQ(dialog.windowTitle(), "LoomTool - Error Report");
    code = dialog.findChild<QLabel*>("lblErrorCodeValue")->text();
  });
  host.ShowErrorReportDialog(report);
  EXPECT_EQ(code, "145");
  QWidget* second = nullptr;
  // Only the address matters here. The host is still alive and owns the dialog, so equal pointers
  // mean that the first one was shown again, after having been closed with Return.
  OnNextDialog([&](QWidget& dialog) { second = &dialog; }, Qt::Key_Escape);
  host.ShowErrorReportDialog(report);
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(first, second);
}

// With the dialog log set nothing is shown (a shown box would wait for ever here): each box is
// one line, answered as its default button would.
TEST(QtHostTest, DialogLogRecordsEveryBoxAndAnswersWithTheDefault) {
  TempFolder tmp;
  const std::string log = tmp / "dialogs.txt";
  // Declared after tmp, so the variable is removed before the folder holding the log is.
  ScopedEnvironment seam("LOOM_TEST_DIALOGS", QByteArray::fromStdString(log));
  QtHost host;
  // Covers the characters that need escaping in a log of one line per box: the separator, the
  // backslash, the tab and the line ends. The 0x97 byte comes out as UTF-8.
  host.ShowPlainMessage("LoomTool", "one\r\ntwo | a\\b\tc \x97");
  host.ShowMessage("LoomTool", "Folder created   \r\r/tmp/x", MessageIcon::kInformation);
  EXPECT_FALSE(host.AskOkCancel("LoomTool", " \r\nYou are about to overwrite", MessageIcon::kWarning,
                                DefaultButton::kReject));
  EXPECT_TRUE(host.AskOkCancel("Dataloom Script Scrambling", "About to scramble", MessageIcon::kNone,
                               DefaultButton::kAccept));
  EXPECT_TRUE(host.AskYesNo("LoomTool", "Create it?", MessageIcon::kQuestion, DefaultButton::kAccept));
  EXPECT_FALSE(host.AskYesNo("LoomTool", "Really?", MessageIcon::kQuestion, DefaultButton::kReject));
  // The result is an empty string and not nullopt: log mode acts as if OK had been pressed on the
  // default text.
  EXPECT_EQ(host.InputBox("Script Unscrambling", "Please enter the code", "", true), "");
  EXPECT_EQ(host.InputBox("Name", "Which?", "pre|set", false), "pre|set");
  host.ShowErrorReportDialog({"LoomTool - Error Report", "Headline\r\n\r\nDetail", "Script error", "Desc|x",
                              "145", "Main, line 3\n"});
  // Neither the answers nor the default texts are logged, so "pre|set" does not appear. The last
  // entry ends with an escaped line feed from the report, followed by the real end of the line.
  EXPECT_EQ(ReadFile(log),
            "message|LoomTool|one\\r\\ntwo \\| a\\\\b\\tc \xE2\x80\x94\n"
            "message|LoomTool|Folder created   \\r\\r/tmp/x\n"
            "okcancel|LoomTool| \\r\\nYou are about to overwrite\n"
            "okcancel|Dataloom Script Scrambling|About to scramble\n"
            "yesno|LoomTool|Create it?\n"
            "yesno|LoomTool|Really?\n"
            "input|Script Unscrambling|Please enter the code\n"
            "input|Name|Which?\n"
            "report|LoomTool - Error Report|Headline\\r\\n\\r\\nDetail|Script error|Desc\\|x|145|Main, line 3\\n\n");
}

TEST(QtHostTest, ClipboardHoldsWindows1252Text) {
  QtHost host;
  // Windows-1252 assigns no character to 0x81. It travels as U+0081, C2 81 in UTF-8, and must
  // return as the same byte; CR LF must also survive both ways.
  const std::string text = "caf\xE9 \x80 \x81\r\nline";
  host.SetClipboardText(text);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("caf\xC3\xA9 \xE2\x82\xAC \xC2\x81\r\nline"));
  EXPECT_EQ(host.GetClipboardText(), text);
}

// Stands in for the desktop's link handler. Qt calls the slot by its name, so the class needs
// Q_OBJECT and the moc include at the end of the file.
class UrlRecorder : public QObject {
  Q_OBJECT

 public:
  QStringList opened;

 public slots:
  // The fully encoded form writes a blank as %20, which makes the comparison exact.
  void Open(const QUrl& url) { opened << url.toString(QUrl::FullyEncoded); }
};

TEST(QtHostTest, LinksAreOpenedAsWritten) {
  UrlRecorder recorder;
  // Each scheme needs its own handler; without one, openUrl would pass the link on to the desktop.
  for (const char* scheme : {"http", "mailto", "file"}) QDesktopServices::setUrlHandler(scheme, &recorder, "Open");
  QtHost host;
  EXPECT_TRUE(host.OpenUrl("http://Example.COM/Docs/Read%20Me.html?Q=A#Top"));
  EXPECT_TRUE(host.OpenUrl("mailto:Someone@Example.com"));
  // A plain path has no scheme, so it must arrive as a file link with its blank encoded.
  EXPECT_TRUE(host.OpenUrl("/tmp/Some Folder/Help-Intro.txt"));
  EXPECT_TRUE(host.OpenUrl("file:///tmp/A.txt"));
  // The handlers belong to the whole process, so they are taken out while recorder still exists.
  for (const char* scheme : {"http", "mailto", "file"}) QDesktopServices::unsetUrlHandler(scheme);
  // Only the host name, which ignores case anyway, comes out in lower case.
  EXPECT_EQ(recorder.opened, (QStringList{"http://example.com/Docs/Read%20Me.html?Q=A#Top",
                                          "mailto:Someone@Example.com", "file:///tmp/Some%20Folder/Help-Intro.txt",
                                          "file:///tmp/A.txt"}));
}

// The program gets every argument whole and literally, in the folder it was given: nothing is
// evaluated by a shell on the way.
TEST(QtHostTest, StartProgramPassesArgumentsLiterallyInTheWorkingFolder) {
  TempFolder tmp;
  // The folder name itself holds a blank, a semicolon and a command substitution, so a shell on
  // the way would not find it.
  const std::string folder = tmp / "work dir; $(x)";
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  // Each of these would be split, expanded, run or dropped by a shell; the empty last one must
  // still arrive as an argument.
  const std::vector<std::string> args = {"a b", "$(touch pwned)", "`touch pwned`", "q\"uote'", "x;y&&z", "*", ""};
  // The word after the script becomes $0, so "$@" holds exactly args. The output is written to
  // out.tmp and then renamed, so the loop below cannot read a half-written file.
  std::vector<std::string> call = {"-c", "pwd > out.tmp; printf '%s|' \"$@\" >> out.tmp; mv out.tmp out", "sh"};
  call.insert(call.end(), args.begin(), args.end());
  QtHost host;
  ASSERT_TRUE(host.StartProgram("/bin/sh", call, folder));
  std::string out;
  // The program runs detached, so there is no end to wait for. The loop looks up to 500 times, 10
  // ms apart, about five seconds in all.
  for (int i = 0; i < 500 && out.empty(); ++i) {
    out = ReadFile(folder + "/out");
    if (out.empty()) ::usleep(10000);
  }
  // First the working folder, then each argument followed by a bar; the empty last argument shows
  // as the second of the two closing bars.
  EXPECT_EQ(out, folder + "\na b|$(touch pwned)|`touch pwned`|q\"uote'|x;y&&z|*||");
  // Had one of the touch commands been run, this file would now exist in the working folder.
  EXPECT_NE(::access((folder + "/pwned").c_str(), F_OK), 0);
  EXPECT_FALSE(host.StartProgram(tmp / "no such program", {}, ""));
  // The same call with an existing folder could start, so this failure tests the folder rather
  // than the program.
  EXPECT_FALSE(host.StartProgram("/bin/true", {}, tmp / "no such folder"));
}

TEST(QtHostTest, ProcessMessagesRunsPendingEvents) {
  QtHost host;
  bool ran = false;
  // A timer of zero still needs the event loop, so ran stays false until the host handles events.
  QTimer::singleShot(0, [&] { ran = true; });
  // The five second limit makes a host that handles no events fail the test instead of hanging it.
  QElapsedTimer clock;
  clock.start();
  while (!ran && clock.elapsed() < 5000) host.ProcessMessages();
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace loom

#include "qt_host_test.moc"
