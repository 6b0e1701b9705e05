// What every desktop program does at start: keep its arguments away from Qt, and activate its
// windows when they are first shown.
#pragma once

#include <QApplication>
#include <QObject>
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace loom {

// The program's QApplication, given only the program name, and the program's own arguments,
// copied as given before Qt could read them: Qt never eats or misreads a switch ("-style",
// "-session", "/S..."). QT_QPA_PLATFORM still chooses the platform.
class DesktopApplication {
 public:
  DesktopApplication(int argc, char** argv);
  DesktopApplication(const DesktopApplication&) = delete;
  DesktopApplication& operator=(const DesktopApplication&) = delete;

  QApplication& App() { return app_; }
  // The arguments after the program name, as given.
  const std::vector<std::string>& Arguments() const { return arguments_; }

 private:
  std::vector<std::string> arguments_;
  std::string programName_;
  int qtArgc_ = 1;
  char* qtArgv_[2];
  QApplication app_;  // last: it keeps qtArgc_ and qtArgv_
};

// Shows the window and asks for it to be activated. A display without a window
// manager (Xvfb) activates a window only when asked.
void ShowAndActivate(QWidget& window);

// Calls onActivated every time window becomes active, the first showing counting as the first
// activation (the activation that follows that showing is the same one and is not counted again).
// The call for the first showing comes from the event loop, just after the showing. Lives as long
// as the window.
class ActivationWatcher : public QObject {
  Q_OBJECT

 public:
  ActivationWatcher(QWidget& window, std::function<void()> onActivated);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void()> onActivated_;
  bool shown_ = false;
  bool active_ = false;
};

}  // namespace loom
