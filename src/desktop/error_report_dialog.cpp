// The error report dialog.
#include "desktop/error_report_dialog.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "desktop/test_seams.h"
#include "desktop/text_encoding.h"
#include "desktop/widget_style.h"

namespace loom {
namespace {

// Builds a fixed-size window once, in the constructor, and refills it for each report. ShowReport
// is the way in: with the dialog log active it hands over the raw fields and returns; otherwise it
// fills the widgets through SetReport, restores the placement, blocks in exec and saves the
// placement. The widget pointers stored by the constructor are what SetReport writes through, so
// the same dialog can show one report after another.
constexpr QSize kClientSize(625, 482);
const QColor kBannerColour(254, 165, 181);

// Both labels start without a parent. The grid is already installed on the group box, so adding
// them makes that box their owner, and the returned pointer is only borrowed.
QLabel* AddValueRow(QGridLayout& grid, int row, const char* labelName, const char* caption, const char* valueName) {
  auto* label = new QLabel(QString::fromLatin1(caption));
  label->setObjectName(QString::fromLatin1(labelName));
  label->setFont(SansFont(13));
  auto* value = new QLabel;
  value->setObjectName(QString::fromLatin1(valueName));
  value->setFont(SansFont(13));
  // QLabel guesses the format by default, so a value holding something like <b> would be drawn as
  // markup instead of being shown literally.
  value->setTextFormat(Qt::PlainText);
  value->setTextInteractionFlags(Qt::TextSelectableByMouse);
  value->setWordWrap(true);
  grid.addWidget(label, row, 0, Qt::AlignLeft | Qt::AlignTop);
  grid.addWidget(value, row, 1, Qt::AlignTop);
  return value;
}

}  // namespace

// CustomizeWindowHint drops the default decorations, so the title, system menu and close button
// have to be named one by one.
TfrmCrashAndStop::TfrmCrashAndStop(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("frmCrashAndStop"));

  auto* banner = new QFrame;
  banner->setObjectName(QStringLiteral("pnlBanner"));
  banner->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  SetColours(*banner, kBannerColour, Qt::black);
  auto* bannerText = new QLabel(QStringLiteral("Processing Halted"));
  bannerText->setObjectName(QStringLiteral("lblBanner"));
  bannerText->setFont(SansFont(16, true));
  bannerText->setAlignment(Qt::AlignCenter);
  SetColours(*bannerText, kBannerColour, Qt::black);
  auto* bannerLayout = new QVBoxLayout(banner);
  bannerLayout->addWidget(bannerText);

  message_ = new QPlainTextEdit;
  message_->setObjectName(QStringLiteral("memMessage"));
  message_->setReadOnly(true);
  message_->setFont(MonospaceFont(12));
  message_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  message_->setLineWrapMode(QPlainTextEdit::WidgetWidth);

  auto* group = new QGroupBox;
  group->setObjectName(QStringLiteral("grpDetails"));
  auto* grid = new QGridLayout(group);
  grid->setColumnStretch(1, 1);
  category_ = AddValueRow(*grid, 0, "lblCategory", "Error category", "lblCategoryValue");
  description_ = AddValueRow(*grid, 1, "lblDescription", "Description", "lblDescriptionValue");
  errorCode_ = AddValueRow(*grid, 2, "lblErrorCode", "Error code", "lblErrorCodeValue");
  processingStep_ = AddValueRow(*grid, 3, "lblProcessingStep", "Processing step", "lblProcessingStepValue");

  auto* ok = new QPushButton(QStringLiteral("OK"));
  ok->setObjectName(QStringLiteral("btnOK"));
  ok->setDefault(true);
  ok->setAutoDefault(true);
  // Escape and the close button take QDialog's own reject path. ShowReport ignores the result of
  // exec, so every way of closing counts the same.
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addStretch();

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(banner);
  // The stretch of 1 gives the message box the spare height.
  layout->addWidget(message_, 1);
  layout->addWidget(group);
  layout->addLayout(buttons);

  // A dialog border: the size is fixed, but never smaller than the system font needs.
  setFixedSize(sizeHint().expandedTo(kClientSize));
}

// Every field is overwritten, so nothing of an earlier report remains and an empty value clears
// its label.
void TfrmCrashAndStop::SetReport(const ErrorReportView& report) {
  setWindowTitle(FromWindows1252(report.caption));
  message_->setPlainText(MessageText(report.message));
  category_->setText(FromWindows1252(report.category));
  description_->setText(FromWindows1252(report.description));
  errorCode_->setText(FromWindows1252(report.errorCode));
  processingStep_->setText(FromWindows1252(report.processingStep));
}

void TfrmCrashAndStop::ShowReport(const ErrorReportView& report) {
  // Tested before any widget is touched. The log gets the message without MessageText, so its CR
  // and LF are kept as given.
  if (DialogSeamActive()) {
    LogDialog("report", {FromWindows1252(report.caption), FromWindows1252(report.message),
                         FromWindows1252(report.category), FromWindows1252(report.description),
                         FromWindows1252(report.errorCode), FromWindows1252(report.processingStep)});
    return;
  }
  SetReport(report);
  RestoreWindowPlacement(*this, false);
  exec();
  SaveWindowPlacement(*this, false);
}

}  // namespace loom
