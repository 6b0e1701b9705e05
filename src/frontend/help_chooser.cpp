// TfrmShowMyHelp: three topic buttons in a frame, Cancel and the auto-close timer.
#include "frontend/help_chooser.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "common/settings.h"
#include "desktop/test_seams.h"
#include "desktop/text_encoding.h"
#include "desktop/widget_style.h"

namespace loom {

namespace {

constexpr int kClientWidth = 354;
constexpr int kClientHeight = 233;
constexpr int kButtonWidth = 280;
// In the order of HelpTopic and of the layout's buttons: one index selects the name, the layout
// entry, the topic and the place in buttons_.
constexpr const char* kButtonNames[3] = {"btnProject", "btnScript", "btnHelpIndex"};

}  // namespace

TfrmShowMyHelp::TfrmShowMyHelp(const HelpChooserLayout& layout, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
  setObjectName("frmShowMyHelp");
  setWindowTitle("Help Options");
  // Placed by hand at the designed positions; the client area is never smaller than designed.
  setFixedSize(kClientWidth, kClientHeight);

  auto* heading = new QLabel("Select a help topic", this);
  heading->setObjectName("lblSelectTopic");
  QFont bold = heading->font();
  bold.setBold(true);
  heading->setFont(bold);
  heading->setAlignment(Qt::AlignCenter);
  heading->setGeometry(0, 16, kClientWidth, 24);

  auto* frame = new QFrame(this);
  frame->setObjectName("pnlTopics");
  frame->setFrameShape(QFrame::StyledPanel);
  frame->setFrameShadow(QFrame::Sunken);
  const int left = (kClientWidth - kButtonWidth) / 2;
  // With left at (354 - 280) / 2 = 37, the frame starts at 25 and is 304 wide, 12 beyond the
  // buttons on each side.
  frame->setGeometry(left - 12, 48, kButtonWidth + 24, 130);
  // The buttons are children of the dialog, not of the frame, so their tops count from the
  // dialog's edge and the frame has to lie behind them.
  frame->lower();

  for (int i = 0; i < 3; ++i) {
    const HelpChooserButton& shown = layout.buttons[i];
    auto* button = new QPushButton(FromWindows1252(shown.caption), this);
    button->setObjectName(kButtonNames[i]);
    button->setGeometry(left, shown.top, kButtonWidth, shown.height);
    button->setEnabled(shown.enabled);
    button->setVisible(shown.visible);
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter would then follow
    // the focus. Only the layout's choice is to be the default.
    button->setAutoDefault(false);
    const auto topic = static_cast<HelpTopic>(i);
    connect(button, &QPushButton::clicked, this, [this, topic] { Choose(topic); });
    buttons_[i] = button;
  }
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("btnCancel");
  cancel->setAutoDefault(false);
  cancel->setGeometry(kClientWidth - 16 - 88, kClientHeight - 16 - 25, 88, 25);
  // Ask stops the timer once the dialog has closed, however it closed.
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // A negative index means no default button; any other must be 0 to 2.
  if (layout.defaultButton >= 0) {
    QPushButton* chosen = buttons_[layout.defaultButton];
    chosen->setDefault(true);
    chosen->setFocus();
  }

  autoClose_ = new QTimer(this);
  autoClose_->setObjectName("tmrAutoClose");
  autoClose_->setInterval(kAutoCloseMs);
  autoClose_->setSingleShot(true);
  connect(autoClose_, &QTimer::timeout, this, &QDialog::reject);
}

void TfrmShowMyHelp::Choose(HelpTopic topic) {
  // The section is selected before the write, and the topic is stored before the dialog closes, so
  // it is already in the settings when Ask returns true.
  SetSettingsSection("Settings");
  WriteSetting(kHelpTopicKey, kHelpTopicWords[static_cast<int>(topic)]);
  accept();
}

bool TfrmShowMyHelp::Ask() {
  if (DialogSeamActive()) {
    QStringList fields{windowTitle()};
    for (QPushButton* button : buttons_) {
      // isHidden is used because the dialog is not shown on this path: isVisible would be false
      // for all the buttons.
      if (button->isEnabled() && !button->isHidden()) fields << button->text();
    }
    LogDialog("chooser", fields);
    return false;
  }
  RestoreWindowPlacement(*this, false);
  autoClose_->start();
  // Activated when shown: a display without a window manager activates no window by itself.
  QTimer::singleShot(0, this, [this] {
    raise();
    activateWindow();
  });
  const bool chosen = exec() == QDialog::Accepted;
  // The dialog object lives on after exec, so a timer still running would later call reject on a
  // closed dialog.
  autoClose_->stop();
  SaveWindowPlacement(*this, false);
  return chosen;
}

}  // namespace loom
