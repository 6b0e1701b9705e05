// TfrmHelpWindow: a caption line, a fixed-pitch text with headings, and OK.
#include "frontend/help_window.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "desktop/test_seams.h"
#include "desktop/text_encoding.h"
#include "desktop/widget_style.h"
#include "runner/command_line.h"

namespace loom {

namespace {

// The window's text is built line by line at the end of a QTextEdit document and then shown
// modally or, under the dialog test seam, only logged. PrepareHelpWindow comes first and resets
// the text and both counters of state; headings, lines and blanks are then appended, and ShowModal
// ends the sequence. Headings and blanks both go through AddHelpWindowLine for their empty lines,
// so lines_ counts these too. ShowSwitchSummary runs the whole sequence for the command line's
// switches.
constexpr int kTextPixels = 12;
const QColor kHeadingColour(0, 0, 112);

}  // namespace

TfrmHelpWindow::TfrmHelpWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
  setObjectName("frmHelpWindow");
  setWindowTitle("Help");
  auto* layout = new QVBoxLayout(this);
  caption_ = new QLabel(this);
  caption_->setObjectName("lblCaption");
  caption_->setAlignment(Qt::AlignCenter);
  QFont captionFont = font();  // the system's user-interface font
  captionFont.setPixelSize(13);
  captionFont.setBold(true);
  caption_->setFont(captionFont);
  text_ = new QTextEdit(this);
  text_->setObjectName("redHelpText");
  text_->setReadOnly(true);
  text_->setLineWrapMode(QTextEdit::NoWrap);
  text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  text_->setFont(MonospaceFont(kTextPixels));
  text_->setCurrentFont(MonospaceFont(kTextPixels));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
  ok->setObjectName("btnOK");
  ok->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(caption_);
  layout->addWidget(text_, 1);
  layout->addWidget(buttons);
  // The summary's 80 columns fit without a horizontal scroll bar.
  const int columns = QFontMetrics(text_->font()).horizontalAdvance(QString(82, QChar('M')));
  // The width is the larger of the text's need and 659. With letters 7 pixels wide, 82 * 7 + 60 =
  // 634 gives 659; with 8 pixels, 716 is used. The height asked for is 0, so it becomes 415.
  resize(QSize(columns + 60, 0).expandedTo(QSize(659, 415)));
}

void TfrmHelpWindow::PrepareHelpWindow() {
  firstHeading_ = true;
  lines_ = 0;
  text_->clear();
  text_->setCurrentFont(MonospaceFont(kTextPixels));
}

void TfrmHelpWindow::SetHelpCaption(std::string_view text) { caption_->setText(FromWindows1252(text)); }

void TfrmHelpWindow::AddHelpWindowHeading(std::string_view text) {
  if (firstHeading_) {
    firstHeading_ = false;
  } else {
    AddHelpWindowBlank();
  }
  QTextCharFormat heading;
  // The size is cut to whole pixels: 12 * 1.4 = 16.8 gives 16.
  QFont font = SansFont(static_cast<int>(kTextPixels * 1.4), true);
  heading.setFont(font);
  heading.setForeground(kHeadingColour);
  QTextCursor cursor(text_->document());
  cursor.movePosition(QTextCursor::End);
  // An empty document already has one block, which the first line uses. Each later line starts a
  // block of its own; without the test on lines_ the text would begin with an empty line.
  if (lines_++ > 0) cursor.insertBlock();
  cursor.insertText(FromWindows1252(text), heading);
  AddHelpWindowBlank();
}

void TfrmHelpWindow::AddHelpWindowLine(std::string_view text) {
  QTextCharFormat plain;
  plain.setFont(MonospaceFont(kTextPixels));
  plain.setForeground(palette().color(QPalette::Text));
  QTextCursor cursor(text_->document());
  cursor.movePosition(QTextCursor::End);
  if (lines_++ > 0) cursor.insertBlock();
  cursor.insertText(FromWindows1252(text), plain);
}

void TfrmHelpWindow::AddHelpWindowBlank() { AddHelpWindowLine(""); }

void TfrmHelpWindow::ShowModal() {
  // The seam returns before the placement is restored or saved, so a logged run leaves the stored
  // placement alone.
  if (DialogSeamActive()) {
    LogDialog("help", caption_->text(), text_->toPlainText());
    return;
  }
  RestoreWindowPlacement(*this, false);
  text_->moveCursor(QTextCursor::Start);
  text_->ensureCursorVisible();
  text_->setFocus();
  // Activated when shown: a display without a window manager activates no window by itself.
  QTimer::singleShot(0, this, [this] {
    raise();
    activateWindow();
  });
  exec();
  // exec returns however the window was closed, so the placement is saved after the close button
  // as well as after OK.
  SaveWindowPlacement(*this, false);
}

void TfrmHelpWindow::ShowSwitchSummary(char letter) {
  // Clearing first lets the same window be filled again without keeping the old text.
  PrepareHelpWindow();
  SetHelpCaption(SwitchSummaryCaption(letter));
  for (const SummaryLine& line : SwitchSummaryLines()) {
    if (line.kind == SummaryLine::kHeading) {
      AddHelpWindowHeading(line.text);
    } else {
      AddHelpWindowLine(line.text);
    }
  }
  ShowModal();
}

}  // namespace loom
