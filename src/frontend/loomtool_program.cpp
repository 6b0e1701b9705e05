// LoomTool's start: its own options, the application, the host and the main window.
#include "frontend/loomtool_program.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <string_view>

#include "common/messages.h"
#include "desktop/desktop_application.h"
#include "desktop/qt_host.h"
#include "engine/engine_info.h"
#include "engine/engine_state.h"
#include "frontend/main_window.h"
#include "platform/home.h"
#include "runner/command_line.h"
#include "runner/host_customisation.h"

namespace loom {

namespace {

const char* kUsage =
    "Usage: LoomTool [/I\"input\"] [/O\"output\"] [/S\"script\"] [/U\"support\"] [/X\"x\"] [/Y\"y\"] [/Z\"z\"]\n"
    "                [/AY|/AN] [/EY|/EN] [/R] [/CS|/CA] [/T] [/_] [/?] [--help] [--version]\n"
    "Opens the Dataloom window with its fields filled from the switches; /R starts the task.\n"
    "Closing itself after a task (/CS, /CA), it ends with the task's status, as LoomRun does.\n\n";

// The screenshot seam: with LOOM_TEST_SCREENSHOT=<file.png> set, the program grabs from the
// screen, LOOM_TEST_SCREENSHOT_DELAY milliseconds (default 1500) after it started, the area of
// its visible windows (a margin around them) into the file, and runs on. The timer fires in
// modal dialogs and during a task too, since both handle events.
void ArmScreenshot() {
  const QString file = qEnvironmentVariable("LOOM_TEST_SCREENSHOT");
  if (file.isEmpty()) return;
  bool ok = false;
  int delay = qEnvironmentVariableIntValue("LOOM_TEST_SCREENSHOT_DELAY", &ok);
  if (!ok) delay = 1500;
  QTimer::singleShot(delay, qApp, [file] {
    QRect area;
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (window->isVisible()) area = area.united(window->frameGeometry());
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    area = area.adjusted(-16, -16, 16, 16).intersected(screen->geometry());
    QPixmap picture = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    if (!picture.save(file, "PNG")) std::fprintf(stderr, "LoomTool: could not write %s\n", qPrintable(file));
  });
}

}  // namespace

int RunLoomTool(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg != "--help" && arg != "--version") continue;
    ResetEngineRecords();
    ApplyHostCustomisation();
    if (arg == "--help") {
      EngineInfo.ErrorLogFileName = EngineInfo.ProjectName + "-Error.txt";
      std::fputs(kUsage, stdout);
      std::fputs(SwitchSummaryText('?').c_str(), stdout);
    } else {
      std::printf("%s %s, %s %s\n", EngineInfo.ProjectName.c_str(), kToolVersion,
                  TEngineIdentity::DisplayName, TEngineIdentity::Version);
    }
    return 0;
  }

  DesktopApplication application(argc, argv);
  application.App().setApplicationName("LoomTool");
  ResetEngineRecords();
  QtHost host;
  SetCurrentHost(&host);
  // A LOOM_HOME that names no folder: the program says so and ends, rather than keeping its
  // settings, log and error file where nobody looks for them.
  if (std::string problem = HomeFolderProblem(); !problem.empty()) {
    ApplyHostCustomisation();
    ShowPlainMessage(problem);
    SetCurrentHost(nullptr);
    return 2;
  }
  int status = 0;
  ArmScreenshot();
  {
    TfrmStartUp window(application.Arguments());
    // The switch summary of /? may close before the window is first shown: that is not the
    // last window closing.
    application.App().setQuitOnLastWindowClosed(false);
    window.FirstShow();
    application.App().setQuitOnLastWindowClosed(true);
    ShowAndActivate(window);
    application.App().exec();
    status = window.ExitStatus();
  }
  SetCurrentHost(nullptr);
  return status;
}

}  // namespace loom
