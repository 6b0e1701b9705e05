// LoomScan: the help browser's start and end, and its host.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/qt_host.h"

namespace loom::scan {

// The desktop host of LoomScan: a request to start LoomScan itself (the program a help page's
// "EXEC:LOOMSCAN" link names) calls onStartSelf instead of starting a second copy. Every other
// program starts as QtHost starts it.
class TLoomScanHost : public QtHost {
 public:
  explicit TLoomScanHost(std::function<void()> onStartSelf);

  bool StartProgram(std::string_view path, const std::vector<std::string>& args,
                    std::string_view workingFolder) override;

 private:
  std::function<void()> onStartSelf_;
};

// The program file that an "EXEC:LOOMSCAN" link starts.
std::string LoomScanProgramFile();

// Runs LoomScan: --help and --version print and end (no display needed); otherwise the list
// window runs until it closes. Returns the exit status.
int RunLoomScan(int argc, char** argv);

}  // namespace loom::scan
