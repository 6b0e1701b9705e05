// loomshow: opens a viewer window on a file, for trying the viewer and for screenshots.
//
//   loomshow [--markup] [--wrap] [--noise] [--title TEXT] [--key KEY] [--width N]
//            [--folders "a;b"] [--dialog find|goto|options] [--help-viewer] FILE|None
//
// Settings are kept in "loomshow.ini" in the home folder. With LOOM_TEST_SCREENSHOT=<file.png>
// the screen around the program's windows is written to the file LOOM_TEST_SCREENSHOT_DELAY
// milliseconds (default 1500) after the start.
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <string>

#include "common/messages.h"
#include "common/settings.h"
#include "desktop/desktop_application.h"
#include "desktop/qt_host.h"
#include "platform/home.h"
#include "viewer/window/viewer_window.h"

namespace {

// Turns the command line into viewer parameters, sets up the settings file, the message caption
// and a Qt host, then opens one viewer window and runs the event loop. Two timers act inside that
// loop: one polls until the document has lines and then sends the requested key or opens the
// requested dialog, the other, armed through the environment, takes the screenshot and quits.
// Usage errors return 2, a viewer that does not open returns 1, and otherwise the event loop's
// status is returned.
constexpr const char* kUsage =
    "usage: loomshow [--markup] [--wrap] [--noise] [--title TEXT] [--key KEY] [--width N]\n"
    "                [--folders \"a;b\"] [--dialog find|goto|options] [--help-viewer] FILE|None\n";

// Needs the application object to exist, since the timer is tied to qApp; the capture itself runs
// later, from the event loop. The program quits afterwards whether or not the file was written.
void ArmScreenshot() {
  const QString file = qEnvironmentVariable("LOOM_TEST_SCREENSHOT");
  if (file.isEmpty()) return;
  bool ok = false;
  int delay = qEnvironmentVariableIntValue("LOOM_TEST_SCREENSHOT_DELAY", &ok);
  // An unset or non-numeric delay leaves ok false, which selects 1500.
  QTimer::singleShot(ok ? delay : 1500, qApp, [file] {
    // Starts as a null rectangle, so the first visible window's frame replaces it and later ones
    // enlarge it.
    QRect area;
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (window->isVisible()) area = area.united(window->frameGeometry());
    }
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
      // Adds a 12-pixel margin, then clips to the screen: a frame starting at x = 5 gives -7, cut
      // to 0 on a screen that starts at 0.
      area = area.adjusted(-12, -12, 12, 12).intersected(screen->geometry());
      if (!screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()).save(file, "PNG")) {
        std::fprintf(stderr, "loomshow: could not write %s\n", qPrintable(file));
      }
    }
    QApplication::quit();
  });
}

}  // namespace

int main(int argc, char** argv) {
  loom::DesktopApplication application(argc, argv);
  const std::vector<std::string>& args = application.Arguments();
  loom::TViewerParams params;
  params.settingsKey = "frmLoomShow";
  params.caption = "File viewer";
  std::string dialog;
  std::string width;
  bool noise = false;
  bool helpViewer = false;
  bool haveFile = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Advances i past the value so the loop does not read it as an option. The next argument is
    // taken whatever it looks like: "--title --wrap" sets the title to "--wrap".
    auto value = [&](std::string& into) {
      if (i + 1 >= args.size()) return false;
      into = args[++i];
      return true;
    };
    bool ok = true;
    if (arg == "--markup") {
      params.markup = true;
    } else if (arg == "--wrap") {
      params.wordWrap = true;
    } else if (arg == "--noise") {
      noise = true;
    } else if (arg == "--help-viewer") {
      helpViewer = true;
    } else if (arg == "--title") {
      ok = value(params.title);
    } else if (arg == "--key") {
      ok = value(params.settingsKey);
    } else if (arg == "--width") {
      ok = value(width);
    } else if (arg == "--folders") {
      ok = value(params.folderList);
    } else if (arg == "--dialog") {
      ok = value(dialog) && (dialog == "find" || dialog == "goto" || dialog == "options");
    } else if (!arg.starts_with("--") && !haveFile) {
      params.fileName = arg;
      haveFile = true;
    } else {
      // Reached by an unknown option and by a second file name.
      ok = false;
    }
    if (!ok) {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }
  if (!haveFile && !helpViewer) {
    std::fputs(kUsage, stderr);
    return 2;
  }

  loom::SetSettingsFile(loom::HomeFolder() + "loomshow.ini");
  loom::SetMessageCaption("loomshow");
  loom::QtHost host;
  loom::SetCurrentHost(&host);
  // Written after all arguments are parsed, so --key may follow --width, and before the viewer is
  // opened.
  if (!width.empty()) loom::WriteSetting(params.settingsKey + ".DisplayWidth", width);
  ArmScreenshot();
  QPointer<loom::TfrmVevoZavura> viewer =
      helpViewer ? loom::TfrmVevoZavura::ShowViewerHelp() : loom::TfrmVevoZavura::Open(params);
  if (!viewer) {
    std::fputs("loomshow: the viewer's help file is missing from the home folder\n", stderr);
    // The host is a local object, so the global pointer is cleared before it is destroyed.
    loom::SetCurrentHost(nullptr);
    return 1;
  }
  // What a person would do next, once the file has loaded.
  auto next = [viewer, noise, dialog] {
    if (!viewer) return;
    if (noise) {
      QKeyEvent key(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, "b");
      QApplication::sendEvent(viewer->findChild<QWidget*>("redVevoZavura"), &key);
    }
    if (dialog == "find") viewer->RunFindDialog();
    if (dialog == "goto") viewer->GotoLine();
    if (dialog == "options") viewer->RunOptionsDialog();
  };
  // Owned by the viewer, so closing that destroys the window also ends the polling.
  auto* waiter = new QTimer(viewer);
  waiter->setInterval(50);
  QObject::connect(waiter, &QTimer::timeout, viewer, [viewer, waiter, next] {
    if (viewer->Loading() || viewer->Document().Lines().empty()) return;
    // Stopped first so that next runs once, even if a dialog runs its own event loop.
    waiter->stop();
    next();
  });
  waiter->start();
  const int status = application.App().exec();
  loom::SetCurrentHost(nullptr);
  return status;
}
