// Tests of the widget dump and the escapes of the seam files.
#include "desktop/test_seams.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/temp_folder.h"

#include "desktop/qt_test_support.h"

namespace loom {
namespace {

// A class of the program: the dump names its Qt base.
class TCaptionLabel : public QLabel {
  Q_OBJECT

 public:
  using QLabel::QLabel;
};

// Makes a named child that its parent owns, so the tests delete nothing. The widget joins a layout
// only when the parent already has one, so the layout must be installed before the first call.
template <class W>
W* Add(QWidget& parent, const char* name) {
  auto* widget = new W(&parent);
  widget->setObjectName(QString::fromLatin1(name));
  if (parent.layout() != nullptr) parent.layout()->addWidget(widget);
  return widget;
}

TEST(TestSeamsTest, EscapesBackslashBarAndLineBreaks) {
  // The input holds each of the five escaped characters once.
  EXPECT_EQ(EscapeSeamText("a\\b|c\r\nd\te"), "a\\\\b\\|c\\r\\nd\\te");
  EXPECT_EQ(EscapeSeamText(""), "");
  // A character outside ASCII passes through unchanged.
  EXPECT_EQ(EscapeSeamText(QString::fromUtf8("\xE2\x80\x94")), QString::fromUtf8("\xE2\x80\x94"));
}

TEST(TestSeamsTest, WidgetDumpListsNamedWidgetsDepthFirst) {
  QWidget window;
  // The root has a name, yet the expected text has no line for it, because the dump starts at its
  // children.
  window.setObjectName("frmStartUp");
  new QVBoxLayout(&window);
  auto* caption = Add<TCaptionLabel>(window, "lblInputFile");
  caption->setText("&Input file");
  caption->setToolTip("The file to read\r\n(or a list|pattern)");
  auto* combo = Add<QComboBox>(window, "cboInputFile");
  // An editable combo box has an inner line edit, which must not add a line to the dump.
  combo->setEditable(true);
  combo->addItems({"first.txt", "second.txt"});
  // Index 1 selects second.txt, the only item of the two that the dump shows.
  combo->setCurrentIndex(1);
  // An unnamed container: not listed, its named children are.
  auto* group = Add<QGroupBox>(window, "");
  new QVBoxLayout(group);
  auto* append = Add<QCheckBox>(*group, "chkAppend");
  append->setText("&Append");
  append->setChecked(true);
  auto* radio = Add<QRadioButton>(*group, "rbNew");
  radio->setText("New");
  auto* start = Add<QPushButton>(*group, "btnStart");
  start->setText("&Start");
  start->setEnabled(false);
  auto* list = Add<QListWidget>(window, "lstFolders");
  // The TAB inside the second item must come out as "\t", while the TABs between the items stay
  // bare.
  list->addItems({"/a", "/b\tc", "/d\\e"});
  auto* hidden = Add<QLineEdit>(window, "edtHidden");
  hidden->setText("x|y");
  // An explicit hide outlasts the window's show() below, so this line alone has visible 0.
  hidden->hide();
  auto* progress = Add<QProgressBar>(window, "pbProgress");
  progress->setValue(42);
  Add<QScrollArea>(window, "scrArea");  // its viewport is Qt's own "qt_scrollarea_viewport"
  // Without this every visible field would be 0, since a child is visible only when its window is.
  window.show();

  // One comparison of the whole text checks order, separators and line ends too. The group's three
  // children stand between the combo box and the list, where the unnamed group was added. Empty
  // tooltip and checked fields still keep their bars, hence the "||" at the end of most lines.
  EXPECT_EQ(WidgetDumpText(window),
            "lblInputFile|QLabel|1|1|&Input file|The file to read\\r\\n(or a list\\|pattern)|\n"
            "cboInputFile|QComboBox|1|1|second.txt||\n"
            "chkAppend|QCheckBox|1|1|&Append||1\n"
            "rbNew|QRadioButton|1|1|New||0\n"
            "btnStart|QPushButton|1|0|&Start||\n"
            "lstFolders|QListWidget|1|1|/a\t/b\\tc\t/d\\\\e||\n"
            "edtHidden|QLineEdit|0|1|x\\|y||\n"
            "pbProgress|QProgressBar|1|1|42||\n"
            "scrArea|QScrollArea|1|1|||\n");
}

TEST(TestSeamsTest, WidgetDumpIsWrittenAnewInUtf8) {
  TempFolder tmp;
  QWidget window;
  auto* label = new QLabel(QString::fromUtf8("Caf\xC3\xA9"), &window);
  label->setObjectName("lblName");
  const QString path = QString::fromStdString(tmp / "widgets.txt");
  // The old content is longer than the new line, so a write without truncation would leave its
  // tail behind.
  tmp.Write("widgets.txt", "old content that is longer than the new one\n");
  ASSERT_TRUE(WriteWidgetDump(window, path));
  // The window was never shown, so visible is 0 while enabled is 1.
  EXPECT_EQ(tmp.Read("widgets.txt"), "lblName|QLabel|0|1|Caf\xC3\xA9||\n");
  // Opening fails because the folder does not exist and QFile does not create it.
  EXPECT_FALSE(WriteWidgetDump(window, QString::fromStdString(tmp / "no folder/widgets.txt")));
}

TEST(TestSeamsTest, SeamsAreInertUnlessSet) {
  qunsetenv("LOOM_TEST_DIALOGS");
  // One variable is unset and the other is set but empty: both must count as inactive.
  qputenv("LOOM_TEST_WIDGETS", "");
  EXPECT_FALSE(DialogSeamActive());
  EXPECT_EQ(WidgetDumpPath(), std::nullopt);
  LogDialog("message", "caption", "text");  // writes nothing anywhere
  qputenv("LOOM_TEST_WIDGETS", "/tmp/w.txt");
  EXPECT_EQ(WidgetDumpPath(), QString("/tmp/w.txt"));
  // The environment belongs to the whole process, so the variable is removed again for the tests
  // that follow.
  qunsetenv("LOOM_TEST_WIDGETS");
}

}  // namespace
}  // namespace loom

#include "test_seams_test.moc"
