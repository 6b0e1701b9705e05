// TfrmShowMyHelp, the main window's help chooser: the application help, the script's help or the
// help index, closed by itself after 30 seconds.
#pragma once

#include <QDialog>
#include <array>

#include "frontend/help_topics.h"

class QPushButton;
class QTimer;

namespace loom {

class TfrmShowMyHelp : public QDialog {
 public:
  static constexpr int kAutoCloseMs = 30000;

  // Builds the chooser (object name frmShowMyHelp, title "Help Options"): the line "Select a
  // help topic", the topic buttons btnProject, btnScript and btnHelpIndex placed and captioned
  // by layout, Cancel (btnCancel) and the timer tmrAutoClose.
  explicit TfrmShowMyHelp(const HelpChooserLayout& layout, QWidget* parent = nullptr);

  // Shows the chooser modally with its placement restored (and saved when it closes) and the
  // timer running: true when a topic button was pressed, which writes its topic to
  // frmShowMyHelp.Topic; false for Cancel, the close box or the timer. With LOOM_TEST_DIALOGS it
  // is logged as "chooser" (title, then the enabled buttons' captions) and answers Cancel.
  bool Ask();

 private:
  void Choose(HelpTopic topic);

  std::array<QPushButton*, 3> buttons_{};
  QTimer* autoClose_ = nullptr;
};

}  // namespace loom
