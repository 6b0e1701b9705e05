// Tests of the error report dialog's controls, offscreen.
#include "desktop/error_report_dialog.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include "common/settings.h"
#include "platform/temp_folder.h"

#include "desktop/qt_test_support.h"

namespace loom {
namespace {

// Checks the dialog first by filling it and looking up its children by object name, then by
// running it modally while timers move and close it from inside its event loop. Both tests share
// this report, whose message mixes CR LF, a lone CR and a lone LF, and whose last value holds the
// Windows-1252 quotes 0x93 and 0x94. The second test points the settings at a temporary file and
// puts the previous one back at the end.
const ErrorReportView kReport{"LoomTool - Error Report", "Error in Calc command\r\n\r\nParameters:\r1\n2",
                              "Script error",            "Script execution failed",
                              "145",                     "Main, line 12: Calc \x93x\x94"};

TEST(ErrorReportDialogTest, ShowsBannerMessageAndTheFourValues) {
  TfrmCrashAndStop dialog;
  dialog.SetReport(kReport);
  EXPECT_EQ(dialog.objectName(), "frmCrashAndStop");
  EXPECT_EQ(dialog.windowTitle(), "LoomTool - Error Report");
  // A lower bound, not an equality: the dialog grows beyond 625 by 482 when the system font needs
  // more room.
  EXPECT_GE(dialog.width(), 625);
  EXPECT_GE(dialog.height(), 482);
  EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());  // a dialog border: not sizeable

  auto* banner = dialog.findChild<QWidget*>("pnlBanner");
  auto* bannerText = dialog.findChild<QLabel*>("lblBanner");
  ASSERT_NE(banner, nullptr);
  ASSERT_NE(bannerText, nullptr);
  EXPECT_EQ(bannerText->text(), "Processing Halted");
  EXPECT_TRUE(bannerText->font().bold());
  EXPECT_EQ(bannerText->font().pixelSize(), 16);
  // The label is centred both ways; the mask leaves just the horizontal part to compare.
  EXPECT_EQ(bannerText->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
  for (QWidget* w : {banner, static_cast<QWidget*>(bannerText)}) {
    EXPECT_EQ(w->palette().color(QPalette::Window), QColor(254, 165, 181));
    EXPECT_EQ(w->palette().color(QPalette::WindowText), QColor(Qt::black));
  }

  auto* message = dialog.findChild<QPlainTextEdit*>("memMessage");
  ASSERT_NE(message, nullptr);
  EXPECT_TRUE(message->isReadOnly());
  // CR LF CR LF gives two line ends, and the lone CR before 1 and the lone LF before 2 give one
  // each.
  EXPECT_EQ(message->toPlainText(), "Error in Calc command\n\nParameters:\n1\n2");
  // QFontInfo describes the font actually matched, which may differ from the one asked for.
  EXPECT_TRUE(QFontInfo(message->font()).fixedPitch());
  EXPECT_EQ(message->font().pixelSize(), 12);
  EXPECT_EQ(message->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

  ASSERT_NE(dialog.findChild<QGroupBox*>("grpDetails"), nullptr);
  struct Row {
    const char* label;
    const char* caption;
    const char* value;
    // Expected after decoding: byte 0x93 becomes U+201C, which is E2 80 9C in UTF-8, and 0x94
    // becomes U+201D.
    QString text;
  } rows[] = {
      {"lblCategory", "Error category", "lblCategoryValue", "Script error"},
      {"lblDescription", "Description", "lblDescriptionValue", "Script execution failed"},
      {"lblErrorCode", "Error code", "lblErrorCodeValue", "145"},
      {"lblProcessingStep", "Processing step", "lblProcessingStepValue",
       QString::fromUtf8("Main, line 12: Calc \xE2\x80\x9Cx\xE2\x80\x9D")},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    auto* label = dialog.findChild<QLabel*>(row.label);
    auto* value = dialog.findChild<QLabel*>(row.value);
    ASSERT_NE(label, nullptr);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(label->text(), row.caption);
    EXPECT_EQ(label->font().pixelSize(), 13);
    EXPECT_EQ(value->text(), row.text);
    EXPECT_EQ(value->textFormat(), Qt::PlainText);
  }

  auto* ok = dialog.findChild<QPushButton*>("btnOK");
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->text(), "OK");
  EXPECT_TRUE(ok->isDefault());
}

// OK closes, Escape closes (OK is the cancel button too); the placement is kept in the settings
// file under frmCrashAndStop and used again at the next showing.
TEST(ErrorReportDialogTest, ClosesWithOkOrEscapeAndRemembersItsPlace) {
  TempFolder tmp;
  const std::string previousSettings = SettingsFile();
  SetSettingsFile(tmp / "LoomTool.ini");
  TfrmCrashAndStop dialog;
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
    SCOPED_TRACE(key);
    bool wasVisible = false;
    // Started before ShowReport, which blocks until the dialog closes; the timer then fires inside
    // its event loop. The captured locals are still alive at that point.
    QTimer::singleShot(50, [&] {
      wasVisible = dialog.isVisible();
      // Moved before the key closes the dialog, so that 12, 34 is the place that gets saved.
      dialog.move(12, 34);
      QTest::keyClick(&dialog, key);
    });
    dialog.ShowReport(kReport);
    EXPECT_TRUE(wasVisible);
    EXPECT_FALSE(dialog.isVisible());
  }
  const std::string ini = tmp.Read("LoomTool.ini");
  // The CR LF in the pattern keeps a longer number such as 120 from matching.
  EXPECT_NE(ini.find("frmCrashAndStop.Left=12\r\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("frmCrashAndStop.Top=34\r\n"), std::string::npos) << ini;
  EXPECT_EQ(ini.find("frmCrashAndStop.Width"), std::string::npos);  // not sizeable

  QPoint shownAt;
  QTimer::singleShot(50, [&] {
    shownAt = dialog.pos();
    dialog.accept();
  });
  // Moves the reused dialog away first, so that finding it at 12, 34 proves the place came from
  // the settings.
  dialog.move(300, 300);
  dialog.ShowReport(kReport);
  EXPECT_EQ(shownAt, QPoint(12, 34));
  SetSettingsFile(previousSettings);
}

}  // namespace
}  // namespace loom
