// LoomTool's start: its own options, the application, the host and the main window.
#include "frontend/loomtool_program.h"

#include <cstdio>
#include <string_view>

#include "common/messages.h"
#include "desktop/desktop_application.h"
#include "desktop/qt_host.h"
#include "desktop/screenshot_seam.h"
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
    SetMessageCaption(EngineInfo.ProjectName);
    ShowPlainMessage(problem);
    SetCurrentHost(nullptr);
    return 2;
  }
  int status = 0;
  ArmScreenshot("LoomTool");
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
