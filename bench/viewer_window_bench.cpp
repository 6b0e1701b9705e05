// Benchmark of the viewer window: a file of 99,999 lines of 80 characters (markup and word wrap
// on, the line limit at 99,999) loaded and shown in the real widget, offscreen, from the
// showing of the window to the end of the load. Prints the minimum, median and maximum of
// several runs, the longest time the window's events waited during a load (how responsive the
// window stays: Esc, a click, a repaint), and the memory the process holds. Only an optimised build (build/release) gives
// figures that mean anything.
//
//   loom_bench_viewer_window [runs]      (default 7)
#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "common/settings.h"
#include "platform/home.h"
#include "platform/temp_folder.h"
#include "viewer/window/viewer_window.h"

namespace {

// A line of 80 characters shown, cut from a running text and ended by a full stop (so that word
// wrap keeps it whole); every tenth line begins with a bold word (tags take no width).
std::string BenchLine(size_t number) {
  static const std::string kText =
      "The viewer loads help pages and data files a block at a time and shows them with formats. ";
  std::string shown;
  for (size_t at = (number * 7) % kText.size(); shown.size() < 80; at = 0) shown += kText.substr(at, 80 - shown.size());
  shown.back() = '.';
  if (number % 10 == 0) shown = "<B>" + shown.substr(0, 4) + "</B>" + shown.substr(4);
  return shown + "\r\n";
}

// A figure of /proc/self/status in MB ("VmRSS", "VmHWM").
double StatusMegabytes(const std::string& key) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(key + ":", 0) == 0) return std::atof(line.c_str() + key.size() + 1) / 1024.0;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  app.setQuitOnLastWindowClosed(false);

  loom::TempFolder home;
  loom::SetHomeFolder(home.Path());
  loom::SetSettingsFile(home / "Bench.ini");
  loom::WriteSettingInt("MaxAddLines", 99999);
  std::string bytes;
  for (size_t i = 0; i < 99999; ++i) bytes += BenchLine(i);
  const std::string file = home.Write("Big.txt", bytes);
  const double before = StatusMegabytes("VmRSS");

  std::vector<double> times;
  size_t lines = 0;
  bool incomplete = false;
  double afterLoad = 0;
  double longestWait = 0;
  for (int run = 0; run < runs; ++run) {
    loom::TViewerParams params;
    params.fileName = file;
    params.settingsKey = "frmBench";
    params.markup = params.wordWrap = true;
    QElapsedTimer timer;
    timer.start();
    QPointer<loom::TfrmVevoZavura> viewer = loom::TfrmVevoZavura::Open(params);
    while (viewer && (viewer->Loading() || !viewer->Document().Loaded())) {
      // The load takes its blocks between the events: one pass of the event loop is as long as
      // a waiting event (a key, a click) can wait.
      QElapsedTimer pass;
      pass.start();
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      longestWait = std::max(longestWait, static_cast<double>(pass.nsecsElapsed()) / 1e6);
    }
    times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e9);
    lines = viewer->Document().Lines().size();
    incomplete = viewer->Document().Incomplete();
    afterLoad = std::max(afterLoad, StatusMegabytes("VmRSS"));
    viewer->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }
  std::sort(times.begin(), times.end());
  std::printf("viewer window: %zu display lines%s from %zu bytes (99,999 lines of 80 characters, markup, word wrap)\n",
              lines, incomplete ? " (incomplete)" : "", bytes.size());
  std::printf("load and show, %d runs: min %.3f s, median %.3f s, max %.3f s\n", runs, times.front(),
              times[times.size() / 2], times.back());
  std::printf("longest wait of an event during a load: %.1f ms\n", longestWait);
  std::printf("memory: %.1f MB before the first load (file bytes held by the benchmark: %.1f MB), %.1f MB with a "
              "viewer loaded, peak %.1f MB\n",
              before, bytes.size() / 1048576.0, afterLoad, StatusMegabytes("VmHWM"));
  return 0;
}
