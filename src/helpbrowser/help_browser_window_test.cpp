// LoomScan's window offscreen: the controls under their names, both orders, F1 and F5, a click on
// a title opening its viewer, the link to LoomScan itself, the widget dump and the settings kept.
#include "helpbrowser/help_browser_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>

#include "common/messages.h"
#include "common/settings.h"
#include "desktop/desktop_application.h"
#include "desktop/qt_test_support.h"
#include "helpbrowser/help_viewer.h"
#include "helpbrowser/loomscan_program.h"
#include "platform/collation.h"
#include "platform/home.h"
#include "platform/temp_folder.h"

namespace loom::scan {
namespace {

// Drives a real list window with simulated clicks and keys over a temporary home folder. It checks
// the controls, the stored settings and two text files named by environment variables, one for
// messages and one for the widget dump. Open constructs the window, calls FirstShow and only then
// shows it, which is the order the window needs. The host answers a link to LoomScan by raising
// the window held in current, so a test that follows such a link sets current first.
class LoomScanWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetCollationLocale("C");
    SetHomeFolder(home.Path());
    SetMessageCaption("LoomScan");
    home.Write("Help-Zulu.txt", "<H1>Zulu</H1>\r\nThe last.\r\n");
    // The small a matters: compared by bytes, "alpha" would come after "Middle" and "Zulu".
    home.Write("Help-Alpha.txt", "<H1>alpha</H1>\r\nThe first.\r\n");
    home.Write("docs/Help-Middle.txt", "<H1>Middle</H1>\r\n<A HREF=\"EXEC:LOOMSCAN\">the list</A>\r\n");
    qputenv("LOOM_TEST_DIALOGS", Dialogs().c_str());
    qunsetenv("LOOM_TEST_WIDGETS");
    // The tests close their windows while the one QApplication must go on serving the tests after
    // them.
    qApp->setQuitOnLastWindowClosed(false);
    SetCurrentHost(&host);
  }
  void TearDown() override {
    // The host is a member of the fixture, so the pointer to it must be withdrawn before the
    // fixture is destroyed.
    SetCurrentHost(nullptr);
    qunsetenv("LOOM_TEST_DIALOGS");
    qunsetenv("LOOM_TEST_WIDGETS");
    for (QWidget* window : QApplication::topLevelWidgets()) window->close();
    // Lets the events caused by closing run while the home folder and settings are still those of
    // the test.
    QTest::qWait(20);
    SetHomeFolder("");
    SetSettingsFile("");
    SetCollationLocale("");
  }

  std::string Dialogs() const { return home / "dialogs.txt"; }

  std::unique_ptr<TfrmStartUp> Open(std::vector<std::string> args) {
    auto window = std::make_unique<TfrmStartUp>(std::move(args));
    window->FirstShow();
    ShowAndActivate(*window);
    // An EXPECT, because the ASSERT macros return without a value and cannot stand in a function
    // that returns the window.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QTest::qWait(100);
    return window;
  }
  static QStringList Items(QListWidget* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
    return items;
  }
  static void ClickRow(QListWidget* list, int row) {
    // Item views take mouse events on their viewport, and visualItemRect gives its rectangle in
    // viewport coordinates.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
  }

  TempFolder home;
  TfrmStartUp* current = nullptr;
  // The callback uses broughtToFront, which is declared after the host. That works because it runs
  // when a link is followed, long after all members are set.
  TLoomScanHost host{[this] {
    ++broughtToFront;
    if (current != nullptr) current->BringToFront();
  }};
  int broughtToFront = 0;
};

TEST_F(LoomScanWindowTest, ListsSortsRebuildsAndRemembers) {
  auto window = Open({"/D" + home.Path() + "docs"});
  EXPECT_EQ(window->windowTitle(), "LoomScan");
  EXPECT_EQ(Child<QLabel>(*window, "lblClickBelow")->text(), "Click below to select the file to view");
  auto* list = Child<QListWidget>(*window, "lstTitles");
  auto* byFolder = Child<QRadioButton>(*window, "radSortByFolder");
  auto* byName = Child<QRadioButton>(*window, "radSortByName");
  EXPECT_EQ(byFolder->text(), "Group by &Folder");
  EXPECT_EQ(byName->text(), "Sort by &Name");
  EXPECT_EQ(Child<QPushButton>(*window, "btnClose")->text(), "&Close");
  EXPECT_TRUE(byName->isChecked());
  EXPECT_EQ(Items(list), (QStringList{"alpha", "Middle", "Zulu"}));

  QTest::mouseClick(byFolder, Qt::LeftButton);
  EXPECT_TRUE(byFolder->isChecked());
  // The docs folder comes from "/D" and so precedes home: Middle first, then home's files by name.
  EXPECT_EQ(Items(list), (QStringList{"Middle", "alpha", "Zulu"}));

  home.Write("Help-New.txt", "no title\r\n");
  // The key goes to the list, yet the shortcut belongs to the window and must work while the list
  // has the focus.
  QTest::keyClick(list, Qt::Key_F5);
  EXPECT_EQ(Items(list), (QStringList{"Middle", "alpha", "Help-New.txt", "Zulu"}));

  QTest::keyClick(list, Qt::Key_F1);
  const std::string log = home.Read("dialogs.txt");
  // The log holds the line breaks of a message as written-out \r\n, hence the doubled backslashes
  // here.
  EXPECT_NE(log.find("message|LoomScan|LoomScan Version 1.11.00\\r\\n"), std::string::npos) << log;
  EXPECT_NE(log.find("Search path:\\r\\n" + home.Path() + "docs/\\r\\n" + home.Path() + "\n"), std::string::npos) << log;

  QTest::mouseClick(Child<QPushButton>(*window, "btnClose"), Qt::LeftButton);
  EXPECT_FALSE(window->isVisible());
  SetSettingsFile(home / "LoomScan.ini");
  EXPECT_EQ(ReadSetting("SortListBy", ""), "F");
  EXPECT_NE(ReadSetting("Window", "frmStartUp.Width", ""), "");
  EXPECT_NE(ReadSetting("Information", "FirstRun", ""), "");

  // The next start groups by folder.
  auto again = Open({});
  EXPECT_TRUE(Child<QRadioButton>(*again, "radSortByFolder")->isChecked());
  // Started without "/D", the window lists home alone, so Middle is absent.
  EXPECT_EQ(Items(Child<QListWidget>(*again, "lstTitles")), (QStringList{"alpha", "Help-New.txt", "Zulu"}));
}

TEST_F(LoomScanWindowTest, ClickingATitleOpensItsViewer) {
  auto window = Open({"/D" + home.Path() + "docs"});
  current = window.get();
  auto* list = Child<QListWidget>(*window, "lstTitles");
  // By name the rows are alpha, Middle and Zulu, so row 1 is Middle.
  ClickRow(list, 1);
  // A QPointer, since closing may destroy the viewer; the check after the second click accepts a
  // null pointer as well as a hidden window.
  QPointer<QWidget> viewer = window->LastViewer();
  ASSERT_NE(viewer, nullptr);
  EXPECT_TRUE(QTest::qWaitForWindowExposed(viewer.data()));
  EXPECT_EQ(viewer->windowTitle(), QString::fromStdString(home.Path() + "docs/Help-Middle.txt"));
  auto* title = viewer->findChild<QLabel*>("lblFileName");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text(), "Middle");

  // A second title closes the first viewer.
  ClickRow(list, 2);
  QTest::qWait(50);
  EXPECT_TRUE(viewer.isNull() || !viewer->isVisible());
  ASSERT_NE(window->LastViewer(), nullptr);
  EXPECT_EQ(window->LastViewer()->findChild<QLabel*>("lblFileName")->text(), "Zulu");
}

TEST_F(LoomScanWindowTest, ALinkToLoomScanBringsTheListToTheFront) {
  auto window = Open({});
  current = window.get();
  window->showMinimized();
  QTest::qWait(50);
  // The host recognises LoomScan's own program file, reports success and calls back to the open
  // window.
  EXPECT_TRUE(host.StartProgram(LoomScanProgramFile(), {"/D" + home.Path()}, home.Path()));
  EXPECT_EQ(broughtToFront, 1);
  EXPECT_FALSE(window->isMinimized());
  // Any other program is started as usual (this one does not exist).
  EXPECT_FALSE(host.StartProgram(home / "NoSuchProgram", {}, home.Path()));
  EXPECT_EQ(broughtToFront, 1);
}

TEST_F(LoomScanWindowTest, OwnHelpAtFirstActivationThenTheWidgetDump) {
  home.Write("Help-LoomScan.txt", "<H1>LoomScan Help</H1>\r\n");
  const std::string dump = home / "widgets.txt";
  // Set before Open, because the window asks for the dump path at its first activation.
  qputenv("LOOM_TEST_WIDGETS", dump.c_str());
  auto window = Open({"/?", "/Q"});
  // The dump and the closing run from a timer, so the event loop needs time before the window is
  // found closed.
  QTest::qWait(200);
  EXPECT_FALSE(window->isVisible());
  const std::string text = home.Read("widgets.txt");
  // The own help file lies in the home folder and fits the mask, so its title also stands in the
  // list, between alpha and Zulu.
  EXPECT_NE(text.find("lstTitles|QListWidget|1|1|alpha\tLoomScan Help\tZulu||\n"), std::string::npos) << text;
  EXPECT_NE(text.find("radSortByName|QRadioButton|1|1|Sort by &Name||1\n"), std::string::npos) << text;
  EXPECT_NE(home.Read("dialogs.txt").find("You used:  /Q "), std::string::npos);
  // Closing the list also closes the help viewer that the activation opened; its pointer may be
  // null or still name a hidden window.
  EXPECT_TRUE(window->LastViewer() == nullptr || !window->LastViewer()->isVisible());
}

}  // namespace
}  // namespace loom::scan
