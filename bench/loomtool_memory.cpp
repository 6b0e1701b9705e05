// The resident memory of one LoomTool process over a thousand tasks: the main window offscreen,
// every task started through its presenter as Start does, the sample script on the sample data.
//
//   loom_bench_loomtool_memory [TASKS]     (default 1000)
//
// Prints the resident size after the first ten tasks and after the last one, and the growth.
// Only the figures of an optimised build mean anything.
#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "common/search_path.h"
#include "desktop/qt_host.h"
#include "engine/engine_state.h"
#include "frontend/main_window.h"
#include "platform/home.h"
#include "platform/temp_folder.h"

namespace {

long ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace

int main(int argc, char** argv) {
  const int tasks = argc > 1 ? std::atoi(argv[1]) : 1000;
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  loom::TempFolder home;
  std::string data;
  for (int i = 0; i < 200; ++i) {
    data += "2026-01-" + std::to_string(10 + i % 20) + " | " + (i % 3 == 0 ? "High" : "Low") + " | Task number " +
            std::to_string(i) + " | " + (i % 2 == 0 ? "Ann" : "Bob") + "\r\n";
  }
  home.Write("ThingsToDo.txt", data);
  home.Write("ScriptSample01.txt",
             "Config\r\n  $CfgCaptionX = 'Who'\r\nEnd\r\n"
             "Who = Parse $Data '' '|' 'Exclude Cut'\r\nOutCSV '' 'Init'\r\nOutCSV Who 'Quoted'\r\n"
             "OutCSV $Data\r\nOutCSV '' 'Done'\r\n");
  setenv("LOOM_HOME", home.Path().c_str(), 1);
  setenv("LOOM_TEST_DIALOGS", (home.Path() + "dialogs.txt").c_str(), 1);
  loom::SetHomeFolder(home.Path());
  loom::SetSearchPath({home.Path()});

  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  loom::ResetEngineRecords();
  loom::QtHost host;
  loom::SetCurrentHost(&host);
  long afterTen = 0;
  long atEnd = 0;
  int failures = 0;
  {
    loom::TfrmStartUp window(std::vector<std::string>{"/AN"});
    window.FirstShow();
    window.show();
    QApplication::processEvents();
    loom::MainWindowPresenter& presenter = window.Presenter();
    presenter.OnActivated();
    presenter.OnTimer(loom::MainTimer::kRunConfig);
    for (int task = 1; task <= tasks; ++task) {
      presenter.OnStart();
      presenter.OnTimer(loom::MainTimer::kAutoStart);
      QApplication::processEvents();
      if (loom::EngineState.LastErrorCategory != 0) ++failures;
      if (task == 10) afterTen = ResidentKiB();
      if (task == tasks) atEnd = ResidentKiB();
    }
    presenter.OnExit();
  }
  loom::SetCurrentHost(nullptr);
  std::printf("tasks: %d (failed: %d)\n", tasks, failures);
  std::printf("resident after 10 tasks: %ld KiB\n", afterTen);
  std::printf("resident after %d tasks: %ld KiB\n", tasks, atEnd);
  std::printf("growth: %ld KiB (%.2f MB)\n", atEnd - afterTen, (atEnd - afterTen) / 1024.0);
  return failures == 0 ? 0 : 1;
}
