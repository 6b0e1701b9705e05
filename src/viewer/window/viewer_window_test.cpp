// The viewer window offscreen: its controls, what it shows of the model, keys, loading a block at
// a time (Esc, closing while loading), links and the back history, find, go to line, options,
// printing, the viewer's help and a viewer that must work beside a modal dialog.
#include "viewer/window/viewer_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QWindow>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "common/settings.h"
#include "desktop/qt_test_support.h"
#include "desktop/text_encoding.h"
#include "platform/home.h"
#include "platform/temp_folder.h"
#include "platform/test_host.h"
#include "viewer/window/viewer_dialogs.h"

namespace loom {
namespace {

// Each test gets its own home folder, settings file and host. The tests act through keys, clicks
// and the public methods. They read results back from named child widgets, the settings and what
// the host recorded.
class ViewerWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetHomeFolder(home.Path());
    SetSettingsFile(home / "Test.ini");
    // Without this, closing the last viewer would ask the application to quit in the middle of the
    // test run, as Qt does by default.
    qApp->setQuitOnLastWindowClosed(false);
    SetCurrentHost(&host);
  }
  // The order matters. The viewers are closed and really deleted while the host, the home folder
  // and the settings file are still set, so a viewer that goes away can still use them. The host
  // is unset last of all users because it is a member and dies with the fixture.
  void TearDown() override {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (qobject_cast<TfrmVevoZavura*>(window) != nullptr) window->close();
    }
    DeleteLater();
    SetCurrentHost(nullptr);
    SetHomeFolder("");
    SetSettingsFile("");
  }
  // A widget that deletes itself on close only posts a deferred delete. A test body never returns
  // to the event loop that would run it, so the events are sent here by hand, for all objects at
  // once.
  static void DeleteLater() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  // Opens a viewer and waits until it has loaded.
  QPointer<TfrmVevoZavura> Open(TViewerParams params, QWidget* owner = nullptr) {
    // Tests that look up a stored value rely on this key; the display width, for example, is then
    // found under "frmTest.DisplayWidth".
    if (params.settingsKey.empty()) params.settingsKey = "frmTest";
    QPointer<TfrmVevoZavura> viewer = TfrmVevoZavura::Open(std::move(params), owner);
    WaitLoaded(viewer);
    return viewer;
  }
  // Both conditions are needed: a viewer loads only when first shown, so Loading() is also false
  // before the load has begun. A viewer that is already deleted ends the wait, which works because
  // the QPointer is captured by reference. A timeout after 10 seconds isn't reported here; the
  // checks that follow then fail. The short wait at the end lets events that are still queued run.
  static void WaitLoaded(const QPointer<TfrmVevoZavura>& viewer) {
    (void)QTest::qWaitFor([&] { return !viewer || (!viewer->Loading() && viewer->Document().Loaded()); }, 10000);
    QTest::qWait(20);
  }
  TViewerParams File(std::string_view name, std::string_view content, bool markup = false) {
    TViewerParams params;
    params.fileName = home.Write(name, content);
    params.markup = markup;
    return params;
  }
  static QPlainTextEdit* Text(QWidget* viewer) { return viewer->findChild<QPlainTextEdit*>("redVevoZavura"); }
  static QString Panel(QWidget* viewer, int n) {
    return viewer->findChild<QLabel*>(QString("sbrBotPanel%1").arg(n))->text();
  }
  static QString Line(QWidget* viewer, int n) { return Text(viewer)->document()->findBlockByNumber(n).text(); }
  // The key goes straight to the text widget and not through its window, so neither activation nor
  // a modal dialog elsewhere matters. Tests about blocked input must send keys to the window
  // handle instead.
  static void Key(QWidget* viewer, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(Text(viewer), key, mods);
  }
  // The modal dialog of a viewer, once it is shown.
  template <typename T>
  static T* Dialog(QWidget* viewer, const char* name) {
    // The search is repeated on each poll because the dialog may not exist yet when the wait
    // starts. After a timeout the result is null, or a dialog that isn't visible, so callers that
    // use it should check for null first. This works only because the key or click that opens the
    // dialog returns while the dialog is still open.
    T* dialog = nullptr;
    (void)QTest::qWaitFor([&] {
      dialog = viewer->findChild<T*>(name);
      return dialog != nullptr && dialog->isVisible();
    });
    return dialog;
  }
  // A line has 44 bytes plus the digits of its number, so 200000 lines make about 9.9 million
  // bytes, enough for the tests to catch the viewer in the middle of a load.
  std::string BigFile(int lines) {
    std::string bytes;
    for (int i = 0; i < lines; ++i) bytes += "Line " + std::to_string(i) + " of a file that takes a while to load\r\n";
    return home.Write("Big.txt", bytes);
  }

  TempFolder home;
  TestHost host;
};

TEST_F(ViewerWindowTest, ControlsAndTheHelpMarkupAsTheModelGivesIt) {
  // Five source lines become six display lines, since the heading brings a rule with it: 0 rule, 1
  // heading, 2 bold and italic, 3 link, 4 marked text, 5 the line with the anchor. The line
  // numbers used below and the "6 lines" of the status bar follow from this.
  TViewerParams params = File("Help-Test.txt",
                              "<H2>Heading</H2>\r\n<B>bold</B> <I>italic</I> plain\r\n"
                              "<A HREF=\"#there\">a link</A>\r\n<HL>marked</HL>\r\n<A NAME=\"there\">",
                              true);
  params.title = "The title";
  params.caption = "Caption";
  // Differs from the default 0xFFFFFF, so the palette check below shows that the parameter is
  // really used.
  params.background = 0xFEFEFE;
  QPointer<TfrmVevoZavura> viewer = Open(params);
  ASSERT_TRUE(viewer);
  for (const char* name : {"lblFileName", "redVevoZavura", "lblLoading", "barLoading", "cboWidth", "btnOptions",
                           "btnClose", "btnHelp", "btnFind", "btnFindAgain", "sbrBot"}) {
    EXPECT_NE(viewer->findChild<QWidget*>(name), nullptr) << name;
  }
  EXPECT_EQ(viewer->windowTitle(), "Caption");
  EXPECT_EQ(viewer->findChild<QLabel*>("lblFileName")->text(), "The title");
  EXPECT_EQ(viewer->findChild<QLabel*>("lblLoading")->text(), "Loading  (Esc = Stop)  ");
  QComboBox* widths = viewer->findChild<QComboBox*>("cboWidth");
  ASSERT_EQ(widths->count(), 10);
  EXPECT_EQ(widths->itemText(9), "10000");
  EXPECT_EQ(widths->currentText(), "80");
  // No help file in the home folder: no Help.
  EXPECT_FALSE(viewer->findChild<QPushButton*>("btnHelp")->isEnabled());
  EXPECT_TRUE(viewer->findChild<QPushButton*>("btnFind")->isEnabled());

  QPlainTextEdit* text = Text(viewer);
  EXPECT_EQ(text->lineWrapMode(), QPlainTextEdit::NoWrap);
  EXPECT_TRUE(text->isReadOnly());
  EXPECT_TRUE(text->font().fixedPitch() || QFontInfo(text->font()).fixedPitch());
  // Background and text colour are both set.
  EXPECT_EQ(text->palette().color(QPalette::Base), QColor(0xFE, 0xFE, 0xFE));
  EXPECT_EQ(text->palette().color(QPalette::Text), QColor(0, 0, 0));

  // The rule above the heading as wide as the display, the heading in its format.
  EXPECT_EQ(Line(viewer, 0), QString(80, QChar(0x2014)));
  EXPECT_EQ(Line(viewer, 1), "Heading");
  // Returns the format of the run that covers a column, counting a run's start in and its end out.
  // In "bold italic plain" the italic run covers columns 5 to 10, so column 6 is italic and column
  // 13 is not. Text outside every run gives a default format.
  auto formatAt = [&](int line, int column) {
    QTextBlock block = text->document()->findBlockByNumber(line);
    for (const QTextLayout::FormatRange& range : block.textFormats()) {
      if (column >= range.start && column < range.start + range.length) return range.format;
    }
    return QTextCharFormat();
  };
  EXPECT_EQ(formatAt(1, 0).fontWeight(), QFont::Bold);
  EXPECT_EQ(formatAt(1, 0).foreground().color(), QColor(0x00, 0x20, 0x60));
  // Compared with the widget's own font size and not with a fixed number, so the check holds
  // whatever size the text area uses.
  EXPECT_DOUBLE_EQ(formatAt(1, 0).fontPointSize(), text->font().pointSizeF() * 2);
  EXPECT_EQ(Line(viewer, 2), "bold italic plain");
  EXPECT_EQ(formatAt(2, 0).fontWeight(), QFont::Bold);
  EXPECT_TRUE(formatAt(2, 6).fontItalic());
  EXPECT_FALSE(formatAt(2, 13).fontItalic());
  EXPECT_EQ(formatAt(3, 0).foreground().color(), QColor(0x01, 0x01, 0xFF));
  EXPECT_EQ(formatAt(4, 0).foreground().color(), QColor(0x80, 0x00, 0x00));

  // The status bar once loaded: caret, flags, the line count and the file's date.
  EXPECT_EQ(Panel(viewer, 1), "1:1");
  EXPECT_EQ(Panel(viewer, 2), "");
  EXPECT_TRUE(Panel(viewer, 3).startsWith("  6 lines, saved ")) << Panel(viewer, 3).toStdString();
  // With a selection the caret panel shows more than the plain "1:1" form; the slash is the sign
  // of it.
  text->selectAll();
  EXPECT_TRUE(Panel(viewer, 1).contains('/'));
}

TEST_F(ViewerWindowTest, KeysOfTheViewerAndThoseOfCopyingPassing) {
  // The blank at index 70 makes the two ways of cutting differ at width 80. Without word wrap the
  // first piece is 80 characters long; with it the cut falls after the blank, which leaves 71.
  std::string longLine(120, 'a');
  longLine[70] = ' ';
  QPointer<TfrmVevoZavura> viewer = Open(File("Keys.txt", longLine + "\r\nsecond\r\n"));
  ASSERT_TRUE(viewer);
  EXPECT_EQ(Line(viewer, 0).size(), 80);
  Key(viewer, Qt::Key_W);
  WaitLoaded(viewer);
  EXPECT_EQ(Panel(viewer, 2), "W");
  EXPECT_EQ(Line(viewer, 0).size(), 71);  // cut after the blank
  Key(viewer, Qt::Key_B);
  WaitLoaded(viewer);
  EXPECT_EQ(Panel(viewer, 2), "BW");

  // A character key does nothing; Ctrl+A and Ctrl+C select and copy as everywhere.
  Key(viewer, Qt::Key_X);
  EXPECT_FALSE(Text(viewer)->textCursor().hasSelection());
  Key(viewer, Qt::Key_A, Qt::ControlModifier);
  EXPECT_TRUE(Text(viewer)->textCursor().hasSelection());
  QApplication::clipboard()->clear();
  Key(viewer, Qt::Key_C, Qt::ControlModifier);
  EXPECT_TRUE(QApplication::clipboard()->text().contains("second"));

  // Esc closes an idle viewer; the flags fall back to their values when it was shown.
  Key(viewer, Qt::Key_Escape);
  // Closing only hides the viewer and posts its deletion, so the object can still be asked for its
  // flags here. It is gone only after DeleteLater().
  EXPECT_FALSE(viewer->isVisible());
  EXPECT_FALSE(viewer->WordWrap());
  EXPECT_FALSE(viewer->NoiseSuppression());
  DeleteLater();
  EXPECT_FALSE(viewer);
}

TEST_F(ViewerWindowTest, LoadingLetsTheWindowWorkAndEscStopsIt) {
  TViewerParams params;
  params.fileName = BigFile(200000);
  // A high limit keeps the load running long enough to be stopped by Esc. The check further down
  // that fewer than 99999 lines were taken shows that Esc ended the load and not this limit.
  WriteSettingInt("MaxAddLines", 99999);
  // Opened directly, because the fixture's Open would wait until the load is over.
  QPointer<TfrmVevoZavura> viewer = TfrmVevoZavura::Open(params);
  (void)QTest::qWaitFor([&] { return viewer->Loading() && viewer->Document().Lines().size() > 1000; });
  ASSERT_TRUE(viewer->Loading());
  EXPECT_TRUE(viewer->findChild<QProgressBar*>("barLoading")->isVisible());
  EXPECT_FALSE(viewer->findChild<QPushButton*>("btnClose")->isEnabled());
  EXPECT_TRUE(Panel(viewer, 3).startsWith(" Reading Big.txt (Esc = Stop)"));
  // While loading, the text area is grey; the background from the parameters applies only once the
  // load has ended. The text colour is set along with it, so the text stays readable under any
  // desktop theme.
  EXPECT_EQ(Text(viewer)->palette().color(QPalette::Base), QColor(240, 240, 240));
  EXPECT_EQ(Text(viewer)->palette().color(QPalette::Text), QColor(0, 0, 0));
  Key(viewer, Qt::Key_Escape);
  WaitLoaded(viewer);
  ASSERT_TRUE(viewer);
  EXPECT_TRUE(viewer->isVisible());
  EXPECT_TRUE(viewer->Document().Incomplete());
  // The marker is the last line of the text. It is kept as Windows-1252 bytes, so the displayed
  // line is converted back before comparing.
  EXPECT_EQ(ToWindows1252(Line(viewer, Text(viewer)->document()->blockCount() - 1)),
            MarkerText(kInterruptedMarker));
  EXPECT_LT(viewer->Document().Lines().size(), 99999u);
  EXPECT_TRUE(Panel(viewer, 3).contains(" shown (incomplete), saved "));
  EXPECT_FALSE(viewer->findChild<QProgressBar*>("barLoading")->isVisible());
  EXPECT_TRUE(viewer->findChild<QPushButton*>("btnClose")->isEnabled());
}

TEST_F(ViewerWindowTest, AViewerClosedWhileItLoadsIsDeletedFromTheEventLoop) {
  const std::string big = BigFile(100000);
  // Closed by its owner code while loading, and closed after Esc.
  for (bool esc : {false, true}) {
    TViewerParams params;
    params.fileName = big;
    QPointer<TfrmVevoZavura> viewer = TfrmVevoZavura::Open(params);
    (void)QTest::qWaitFor([&] { return viewer->Loading() && viewer->Document().Lines().size() > 100; });
    // With Esc, the close arrives when a stop has been asked for but the load may not have ended
    // yet; without it, the close hits a load in full run. In both cases the viewer must still get
    // deleted.
    if (esc) Key(viewer, Qt::Key_Escape);
    viewer->close();
    (void)QTest::qWaitFor([&] { return viewer.isNull(); });
    EXPECT_TRUE(viewer.isNull());
  }
  // The linked-file slot replaced while its viewer loads: the older one closes and goes.
  home.Write("Links.txt", "<A HREF=\"LOOM://Big.txt\">big</A>\r\n<A HREF=\"FILE://Big.txt|Again\">again</A>\r\n");
  TViewerParams params;
  params.fileName = home / "Links.txt";
  params.markup = true;
  QPointer<TfrmVevoZavura> viewer = Open(params);
  // Column 1 lies inside the link text "big". The LOOM link gives a viewer with markup and word
  // wrap, the FILE link one with neither, and the text after "|" becomes the title.
  viewer->ClickAt(0, 1);
  QPointer<TfrmVevoZavura> first = TfrmVevoZavura::LinkedFileViewer();
  ASSERT_TRUE(first);
  (void)QTest::qWaitFor([&] { return first->Loading() && first->Document().Lines().size() > 100; });
  EXPECT_EQ(first->Params().settingsKey, "frmLinkFile");
  EXPECT_EQ(first->windowTitle(), "Linked file");
  EXPECT_TRUE(first->Params().markup && first->Params().wordWrap);
  // Opening the second link closes the viewer of the first, although that one is still loading.
  // QPointers are needed here because the first viewer disappears while the test holds it.
  viewer->ClickAt(1, 1);
  QPointer<TfrmVevoZavura> second = TfrmVevoZavura::LinkedFileViewer();
  (void)QTest::qWaitFor([&] { return first.isNull(); });
  EXPECT_TRUE(first.isNull());
  ASSERT_TRUE(second);
  EXPECT_EQ(second->Params().title, "Again");
  EXPECT_FALSE(second->Params().markup || second->Params().wordWrap);
}

TEST_F(ViewerWindowTest, AViewerOwnedByAModalDialogStaysUsable) {
  // Created on the heap because the test deletes it itself, to see the owned viewer go with it. An
  // application-modal dialog blocks input to other windows, except those that are its own
  // children.
  auto* dialog = new QDialog;
  dialog->setWindowModality(Qt::ApplicationModal);
  dialog->show();
  (void)QTest::qWaitForWindowExposed(dialog);
  TViewerParams params = File("Plain.txt", "one\r\ntwo\r\n");
  QPointer<TfrmVevoZavura> owned = Open(params, dialog);
  QPointer<TfrmVevoZavura> alone = Open(params);
  ASSERT_TRUE(owned && alone);
  // Keys through the window system, as a user's would come, are blocked for the lone viewer.
  for (TfrmVevoZavura* viewer : {owned.data(), alone.data()}) {
    viewer->activateWindow();
    // Sent to the window handle so that Qt applies the modal block. The Key helper would reach the
    // lone viewer in spite of the dialog.
    QTest::keyClick(viewer->windowHandle(), Qt::Key_W);
    QTest::qWait(50);
    WaitLoaded(viewer);
  }
  EXPECT_TRUE(owned->WordWrap());
  EXPECT_FALSE(alone->WordWrap());
  delete dialog;
  EXPECT_TRUE(owned.isNull());  // it goes with its owner
}

TEST_F(ViewerWindowTest, MessagesOfALoadThatFails) {
  TViewerParams missing;
  missing.fileName = home / "Missing.txt";
  // The test waits for the message and not for a finished load, since the message is the result
  // that a failed load gives.
  QPointer<TfrmVevoZavura> viewer = TfrmVevoZavura::Open(missing);
  (void)QTest::qWaitFor([&] { return !host.shown.empty(); });
  EXPECT_EQ(host.PlainMessages(), (std::vector<std::string>{home / "Missing.txt not found"}));
  EXPECT_EQ(Panel(viewer, 3), "");

  // A file that cannot be opened: the system's message, no note of a file held open.
  const std::string name = home / "socket";
  // A bound socket leaves an entry in the folder that exists but can't be opened as a file. This
  // reaches the message for a failed open and not the one for a missing file.
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // At most one byte less than the array is copied, and the structure starts zeroed, so the path
  // always ends in a zero byte.
  name.copy(address.sun_path, sizeof address.sun_path - 1);
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // Drops the message about the missing file, so that the count below covers only the second
  // viewer.
  host.shown.clear();
  TViewerParams params;
  params.fileName = name;
  TfrmVevoZavura::Open(params);
  (void)QTest::qWaitFor([&] { return !host.shown.empty(); });
  close(fd);
  ASSERT_EQ(host.PlainMessages().size(), 1u);
  EXPECT_EQ(host.PlainMessages()[0], "Could not open " + name +
                                         "\r\nError message: Invalid file handle\r\n\r\nThis appears to be an "
                                         "internal program error.\r\nPlease inform the programmer.");
}

TEST_F(ViewerWindowTest, AnchorsLinksAndTheBackHistory) {
  std::string bytes = "<A HREF=\"#end\">to the end</A>\r\n<A HREF=\"#AUTABOUT\">about</A>\r\n"
                      "<A HREF=\"EXEC:tool one x\">run</A>\r\n<A HREF=\"https://Example.com/A\">web</A>\r\n";
  for (int i = 0; i < 200; ++i) bytes += "filler " + std::to_string(i) + "\r\n";
  bytes += "<A NAME=\"end\">The end\r\n";
  QPointer<TfrmVevoZavura> viewer = Open(File("Links.txt", bytes, true));
  ASSERT_TRUE(viewer);
  QPlainTextEdit* text = Text(viewer);
  // A real click on the link.
  const QRect first = text->cursorRect(QTextCursor(text->document()->findBlockByNumber(0)));
  // The rectangle is that of the caret before the first character; 20 pixels to its right lies
  // within the link text. The click goes to the viewport, which is the part of the text widget
  // that receives the mouse.
  QTest::mouseClick(text->viewport(), Qt::LeftButton, {}, first.center() + QPoint(20, 0));
  (void)QTest::qWaitFor([&] { return viewer->CaretPosition().first == 204; });
  EXPECT_EQ(viewer->CaretPosition().first, 204u);
  EXPECT_EQ(Line(viewer, 204), "The end");
  EXPECT_GT(viewer->FirstVisibleLine(), 150);
  Key(viewer, Qt::Key_Backspace);
  EXPECT_EQ(viewer->FirstVisibleLine(), 0);
  Key(viewer, Qt::Key_Backspace);  // an empty history does nothing
  EXPECT_EQ(viewer->FirstVisibleLine(), 0);

  viewer->ClickAt(1, 1);
  ASSERT_EQ(host.PlainMessages().size(), 1u);
  EXPECT_TRUE(host.PlainMessages()[0].starts_with("This \"About\" section"));
  // A program is started only when the user agrees; the question names it and each argument.
  host.QueueAnswer(false);
  viewer->ClickAt(2, 1);
  // Entry 0 is the "About" message from the click before, so the question is entry 1. Its default
  // button refuses, which means that pressing Enter without reading doesn't start the program.
  ASSERT_EQ(host.shown.size(), 2u);
  EXPECT_EQ(host.shown[1].kind, TestHost::Kind::kYesNo);
  EXPECT_EQ(host.shown[1].defaultButton, DefaultButton::kReject);
  EXPECT_NE(host.shown[1].text.find(home / "tool"), std::string::npos);
  EXPECT_NE(host.shown[1].text.find("\"one\""), std::string::npos);
  EXPECT_NE(host.shown[1].text.find("\"x\""), std::string::npos);
  EXPECT_TRUE(host.startedPrograms.empty());
  host.QueueAnswer(true);
  viewer->ClickAt(2, 1);
  ASSERT_EQ(host.startedPrograms.size(), 1u);
  // The program name is taken relative to the home folder, and the rest of the link is split at
  // blanks into separate arguments.
  EXPECT_EQ(host.startedPrograms[0], (std::vector<std::string>{home / "tool", "one", "x"}));
  viewer->ClickAt(3, 1);
  EXPECT_EQ(host.openedUrls, (std::vector<std::string>{"https://Example.com/A"}));
}

TEST_F(ViewerWindowTest, FindDialogSearchAndRepeat) {
  std::string bytes;
  for (int i = 0; i < 100; ++i) bytes += (i == 50 || i == 80 ? "a Needle here\r\n" : "hay\r\n");
  QPointer<TfrmVevoZavura> viewer = Open(File("Hay.txt", bytes));
  ASSERT_TRUE(viewer);
  Key(viewer, Qt::Key_F);
  auto* dialog = Dialog<TfrmTBFind>(viewer, "frmTBFind");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->windowTitle(), "File Viewer - Find Text from Top");
  auto* combo = dialog->findChild<QComboBox*>("cboFindText");
  auto* find = dialog->findChild<QPushButton*>("btnFind");
  EXPECT_FALSE(find->isEnabled());  // nothing typed
  QTest::keyClicks(combo->lineEdit(), "needle");
  EXPECT_TRUE(find->isEnabled());
  dialog->findChild<QCheckBox*>("chkWholeWord")->setChecked(true);
  QTest::mouseClick(find, Qt::LeftButton);
  QTest::qWait(20);
  EXPECT_EQ(ReadSetting("cboFindText.Text", ""), "needle");
  EXPECT_EQ(ReadSetting("cboFindText.1", ""), "needle");
  EXPECT_EQ(ReadSetting("frmTBFind.edtFindText", ""), "needle");
  EXPECT_TRUE(ReadSettingYN("frmTBFind.chkWholeWord", false));
  EXPECT_EQ(viewer->CaretPosition().first, 50u);
  EXPECT_EQ(Text(viewer)->textCursor().selectedText(), "Needle");
  EXPECT_EQ(viewer->FirstVisibleLine(), 48);  // two lines of context
  Key(viewer, Qt::Key_F3);
  EXPECT_EQ(viewer->CaretPosition().first, 80u);
  Key(viewer, Qt::Key_R);
  EXPECT_EQ(host.PlainMessages(), (std::vector<std::string>{"\"needle\" not found"}));
  EXPECT_EQ(viewer->CaretPosition().first, 80u);  // the selection stays

  // Another viewer repeats the last search of any viewer.
  QPointer<TfrmVevoZavura> other = Open(File("Hay2.txt", bytes));
  Key(other, Qt::Key_Return);
  EXPECT_EQ(other->CaretPosition().first, 50u);
}

TEST_F(ViewerWindowTest, GoToLine) {
  std::string bytes;
  for (int i = 1; i <= 300; ++i) bytes += "line " + std::to_string(i) + "\r\n";
  QPointer<TfrmVevoZavura> viewer = Open(File("Lines.txt", bytes));
  ASSERT_TRUE(viewer);
  // The typed number counts from 1, the caret line from 0, so 120 gives 119. Numbers out of range
  // are moved to the nearest line: 0 goes to the first line and 99999 to the last, 299. The case
  // "7" must stay last, because the checks after the loop rely on it.
  struct Case {
    const char* typed;
    size_t line;
  } cases[] = {{"120", 119}, {"0", 0}, {"99999", 299}, {"7", 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Key(viewer, Qt::Key_G);
    auto* dialog = Dialog<TfrmTBLineNum>(viewer, "frmTBLineNum");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->findChild<QLabel*>("lblLinesInFile")->text(), "300 lines in file");
    auto* edit = dialog->findChild<QLineEdit*>("medGotoLine");
    edit->setText(c.typed);
    QTest::mouseClick(dialog->findChild<QPushButton*>("OKBtn"), Qt::LeftButton);
    QTest::qWait(10);
    EXPECT_EQ(viewer->CaretPosition(), std::make_pair(c.line, size_t{0}));
    EXPECT_EQ(ReadSetting("frmTBLineNum.medGotoLine", ""), c.typed);
  }
  // The chosen line itself goes to the top, without the two lines of context that a search leaves
  // above its match.
  EXPECT_EQ(viewer->FirstVisibleLine(), 6);
  // Letters cannot be typed; an empty field cancels.
  Key(viewer, Qt::Key_G);
  auto* dialog = Dialog<TfrmTBLineNum>(viewer, "frmTBLineNum");
  auto* edit = dialog->findChild<QLineEdit*>("medGotoLine");
  EXPECT_EQ(edit->text(), "7");
  edit->clear();
  // Typed key by key, since setText would bypass a validator on the field.
  QTest::keyClicks(edit, "ab");
  EXPECT_EQ(edit->text(), "");
  QTest::mouseClick(dialog->findChild<QPushButton*>("OKBtn"), Qt::LeftButton);
  EXPECT_EQ(viewer->CaretPosition().first, 6u);
}

TEST_F(ViewerWindowTest, OptionsDialog) {
  std::string bytes;
  for (int i = 1; i <= 50; ++i) bytes += "line " + std::to_string(i) + "\r\n";
  TViewerParams params = File("Options.txt", bytes);
  QPointer<TfrmVevoZavura> viewer = Open(params);
  ASSERT_TRUE(viewer);
  // Runs the dialog once with the given values and waits for a reload that may follow. The warning
  // about large files is switched off in each run, which takes effect only when the dialog is
  // accepted.
  auto run = [&](const QString& maxLines, bool wrap, bool accept) {
    viewer->findChild<QPushButton*>("btnOptions")->click();
    auto* dialog = Dialog<TfrmTBOpts>(viewer, "frmTBOpts");
    EXPECT_EQ(dialog->findChild<QLabel*>("lblCurrentFName")->text(), FromFileName(params.fileName));
    EXPECT_NE(dialog->findChild<QLabel*>("lblPermanent")->text().indexOf("permanently change"), -1);
    dialog->findChild<QLineEdit*>("medMaxAddLines")->setText(maxLines);
    dialog->findChild<QCheckBox*>("chkWordWrap")->setChecked(wrap);
    dialog->findChild<QCheckBox*>("chkTooLarging")->setChecked(false);
    QTest::mouseClick(dialog->findChild<QPushButton*>(accept ? "btnOK" : "btnCancel"), Qt::LeftButton);
    WaitLoaded(viewer);
  };
  run("10", true, false);  // cancelled: nothing changes
  // The default "none" comes back, which shows that cancelling wrote no value at all.
  EXPECT_EQ(ReadSetting("MaxAddLines", "none"), "none");
  EXPECT_FALSE(viewer->WordWrap());
  EXPECT_EQ(viewer->Document().Lines().size(), 51u);

  run("0", true, true);  // refused with a message; the other options are taken
  EXPECT_EQ(host.PlainMessages().size(), 1u);
  EXPECT_EQ(ReadSetting("MaxAddLines", "none"), "none");
  EXPECT_TRUE(viewer->WordWrap());
  EXPECT_EQ(ReadSetting("TooLarging", ""), "N");

  run("10", false, true);
  EXPECT_EQ(ReadSettingInt("MaxAddLines", 0), 10);
  EXPECT_TRUE(viewer->Document().Incomplete());
  // The ten lines allowed, plus the marker at index 10. The dialog for going to a line counts only
  // the ten.
  EXPECT_EQ(viewer->Document().Lines().size(), 11u);
  EXPECT_EQ(ToWindows1252(Line(viewer, 10)), MarkerText(kTooLargeMarker));
  EXPECT_EQ(host.PlainMessages().size(), 1u);  // the warning is off

  Key(viewer, Qt::Key_G);
  auto* lines = Dialog<TfrmTBLineNum>(viewer, "frmTBLineNum");
  EXPECT_EQ(lines->findChild<QLabel*>("lblLinesInFile")->text(), "10 lines available");
  lines->reject();
}

TEST_F(ViewerWindowTest, PrintsTheWholeTextToPdf) {
  std::string bytes;
  for (int i = 1; i <= 400; ++i) bytes += "printed line " + std::to_string(i) + "\r\n";
  TViewerParams params = File("Print.txt", bytes);
  params.title = "Printed title";
  QPointer<TfrmVevoZavura> viewer = Open(params);
  ASSERT_TRUE(viewer);
  // P asks first; Cancel prints nothing.
  host.QueueAnswer(false);
  Key(viewer, Qt::Key_P);
  ASSERT_EQ(host.shown.size(), 1u);
  EXPECT_EQ(host.shown[0].kind, TestHost::Kind::kOkCancel);
  EXPECT_EQ(host.shown[0].caption, "Print");
  EXPECT_EQ(host.shown[0].text, "Print \"Printed title\"?    ");

  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  const QString pdf = QString::fromStdString(home / "out.pdf");
  printer.setOutputFileName(pdf);
  // Called directly to get past the question and the print dialog. The margins checked below are 1
  // inch, or 25.4 mm, and 0.75 inch, or 19.05 mm.
  viewer->PrintTo(printer);
  EXPECT_EQ(printer.docName(), "Printed title");
  const QMarginsF margins = printer.pageLayout().margins(QPageLayout::Millimeter);
  EXPECT_NEAR(margins.left(), 25.4, 0.1);
  EXPECT_NEAR(margins.right(), 25.4, 0.1);
  EXPECT_NEAR(margins.top(), 19.05, 0.1);
  EXPECT_NEAR(margins.bottom(), 19.05, 0.1);
  QFile file(pdf);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The page count is read from the PDF's page objects; the line break in the pattern keeps "/Type
  // /Pages" from being counted. An A4 page is 842 points high, and 108 points of margins leave
  // room for 73 lines of 10 points, so 400 lines need 6 pages.
  const QByteArray content = file.readAll();
  EXPECT_TRUE(content.startsWith("%PDF"));
  // 400 lines of 10 points fill several pages.
  EXPECT_GE(content.count("/Type /Page\n"), 6);
}

TEST_F(ViewerWindowTest, ReloadsWhenTheFileChangedKeepingThePlace) {
  std::string bytes;
  for (int i = 0; i < 300; ++i) bytes += "old " + std::to_string(i) + "\r\n";
  TViewerParams params = File("Changing.txt", bytes);
  QPointer<TfrmVevoZavura> viewer = Open(params);
  ASSERT_TRUE(viewer);
  viewer->ShowLineAtTop(100);
  EXPECT_EQ(viewer->FirstVisibleLine(), 100);
  Key(viewer, Qt::Key_F5);  // unchanged: nothing happens
  EXPECT_FALSE(viewer->Loading());
  std::string changed;
  for (int i = 0; i < 300; ++i) changed += "new " + std::to_string(i) + "\r\n";
  home.Write("Changing.txt", changed);
  QFile(FromFileName(params.fileName)).setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
  Key(viewer, Qt::Key_F5);
  WaitLoaded(viewer);
  EXPECT_EQ(Line(viewer, 0), "new 0");
  EXPECT_EQ(viewer->FirstVisibleLine(), 100);
  // The display width chosen is stored under the viewer's key.
  QComboBox* widths = viewer->findChild<QComboBox*>("cboWidth");
  widths->setCurrentIndex(2);
  // Setting the index from code doesn't emit activated, which Qt sends only for a user's choice,
  // so the test emits it. Index 2 is the width 150.
  emit widths->activated(2);
  WaitLoaded(viewer);
  EXPECT_EQ(ReadSettingInt("frmTest.DisplayWidth", 0), 150);
}

TEST_F(ViewerWindowTest, TheViewersHelpIsOneSharedViewer) {
  // The help must be in the test's home folder before the call, since without the file no viewer
  // is opened.
  QFile::copy(LOOM_SOURCE_DIR "/samples/Help-VevoZavura.txt", QString::fromStdString(home / "Help-VevoZavura.txt"));
  QPointer<TfrmVevoZavura> help = TfrmVevoZavura::ShowViewerHelp();
  ASSERT_TRUE(help);
  WaitLoaded(help);
  EXPECT_EQ(help->windowTitle(), "File Viewer Help");
  EXPECT_EQ(help->Params().settingsKey, "frmTBHelp");
  EXPECT_TRUE(help->Params().markup && help->Params().wordWrap);
  // The help file exists here, so the button is disabled because this viewer is the help itself.
  EXPECT_FALSE(help->findChild<QPushButton*>("btnHelp")->isEnabled());
  EXPECT_GT(help->Document().Lines().size(), 20u);
  EXPECT_EQ(TfrmVevoZavura::ShowViewerHelp(), help);
}

}  // namespace
}  // namespace loom
