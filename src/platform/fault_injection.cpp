// The armed faults of the file layer and the test for each file operation.
#include "platform/fault_injection.h"

#include <atomic>
#include <utility>

namespace loom {

namespace {

// Keeps the armed faults in process-wide state that file operations consult through
// InjectedFileError. A ScopedFileFaults object fills the list with fresh counters and then raises
// the flag; its destructor lowers the flag and empties the list. While the flag is down the list
// is not touched.
struct ArmedFault {
  FileFault fault;
  int seen = 0;  // matching calls so far
};

std::atomic<bool> g_armed{false};
std::vector<ArmedFault> g_faults;
int g_injected = 0;

bool NameMatches(const std::string& wanted, std::string_view name) {
  if (wanted.empty() || name == wanted) return true;
  // "out.txt" matches "sub/out.txt" but not "about.txt", where a 'b' and not a slash precedes the
  // ending.
  return name.size() > wanted.size() && name.ends_with(wanted) && name[name.size() - wanted.size() - 1] == '/';
}

}  // namespace

ScopedFileFaults::ScopedFileFaults(std::vector<FileFault> faults) {
  g_faults.clear();
  for (FileFault& fault : faults) g_faults.push_back({std::move(fault), 0});
  g_injected = 0;
  g_armed = true;
}

ScopedFileFaults::~ScopedFileFaults() {
  g_armed = false;
  g_faults.clear();
}

int ScopedFileFaults::Injected() const { return g_injected; }

int InjectedFileError(FileOperation operation, std::string_view name) {
  if (!g_armed.load(std::memory_order_relaxed)) return 0;
  for (ArmedFault& armed : g_faults) {
    const FileFault& fault = armed.fault;
    if (fault.operation != operation || !NameMatches(fault.name, name)) continue;
    const int call = armed.seen++;
    // With skip 1 and count 2, call 0 passes, calls 1 and 2 fail and call 3 passes again.
    if (call < fault.skip || (fault.count >= 0 && call >= fault.skip + fault.count)) continue;
    ++g_injected;
    return fault.error;
  }
  return 0;
}

}  // namespace loom
