// Start of the desktop programs: arguments kept from Qt, windows activated when first shown.
#include "desktop/desktop_application.h"

#include <QEvent>
#include <QWidget>

namespace loom {
namespace {

std::vector<std::string> CopyArguments(int argc, char** argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  return arguments;
}

}  // namespace

DesktopApplication::DesktopApplication(int argc, char** argv)
    : arguments_(CopyArguments(argc, argv)),
      programName_(argc > 0 && argv[0] != nullptr ? argv[0] : ""),
      qtArgv_{programName_.data(), nullptr},
      app_(qtArgc_, qtArgv_) {}

void ShowAndActivate(QWidget& window) {
  window.show();
  window.activateWindow();
}

ActivationWatcher::ActivationWatcher(QWidget& window, std::function<void()> onActivated)
    : QObject(&window), onActivated_(std::move(onActivated)) {
  window.installEventFilter(this);
}

bool ActivationWatcher::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Show:
      // After the showing has finished, so that the window is on the screen before anything
      // the activation does (a message box, a Config step).
      if (!shown_) {
        shown_ = true;
        active_ = true;
        QMetaObject::invokeMethod(this, [this] { onActivated_(); }, Qt::QueuedConnection);
      }
      break;
    case QEvent::WindowActivate:
      if (!active_) {
        active_ = true;
        onActivated_();
      }
      break;
    case QEvent::WindowDeactivate:
      active_ = false;
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace loom
