// Shared pieces of the fuzz targets.
#include "fuzz_support.h"

#include <sanitizer/allocator_interface.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

#include "common/search_path.h"
#include "common/value_length.h"
#include "engine/engine.h"
#include "engine/engine_info.h"
#include "engine/engine_state.h"
#include "engine/error_report.h"
#include "engine/lookup.h"
#include "engine/text_edit.h"
#include "platform/files.h"
#include "platform/home.h"
#include "platform/host.h"
#include "runner/host_customisation.h"
#include "script/compiler.h"
#include "script/script_state.h"

namespace loom::fuzz {

namespace {

// Values may hold 1 MB here: scripts that double a value stop at that, rather than at gigabytes.
constexpr size_t kMaxFuzzValueLength = 1 << 20;
constexpr size_t kMemoryBudget = size_t{512} << 20;

// Shows nothing, answers Cancel and No, has no clipboard and never starts anything.
class SilentHost : public Host {
 public:
  void ShowPlainMessage(std::string_view, std::string_view) override { ++shown; }
  void ShowMessage(std::string_view, std::string_view, MessageIcon) override { ++shown; }
  bool AskOkCancel(std::string_view, std::string_view, MessageIcon, DefaultButton) override { return false; }
  bool AskYesNo(std::string_view, std::string_view, MessageIcon, DefaultButton) override { return false; }
  std::optional<std::string> InputBox(std::string_view, std::string_view, std::string_view, bool) override {
    return std::nullopt;
  }
  void ShowErrorReportDialog(const ErrorReportView&) override { ++shown; }
  std::string GetClipboardText() override { return {}; }
  void SetClipboardText(std::string_view) override {}
  bool OpenUrl(std::string_view) override { return false; }
  bool StartProgram(std::string_view, const std::vector<std::string>&, std::string_view) override {
    return false;
  }

  // The clock moves on with every look at it, so that events are pumped every few hundred
  // lines or records; after the budget of pumps the host asks for a stop, as a Cancel would.
  uint32_t TickCount() override { return tick += kPumpPeriodMs; }
  void PumpEvents() override {
    if (pumpBudget != 0 && ++pumps >= pumpBudget) EngineState.StopRequested = true;
    // A script that fills array after array with values near the limit is stopped before it
    // takes the memory libFuzzer allows.
    if (__sanitizer_get_current_allocated_bytes() > kMemoryBudget) EngineState.StopRequested = true;
  }

  size_t shown = 0;
  uint32_t tick = 0;
  size_t pumps = 0;
  size_t pumpBudget = 0;
};

// The scratch folder lives in memory where it can: truncating a file on a disk file system
// can wait for the disk, which would slow every input down to a few hundred a second.
std::string MakeScratchFolder() {
  char memoryPattern[] = "/dev/shm/loom-fuzz-XXXXXX";
  char diskPattern[] = "/tmp/loom-fuzz-XXXXXX";
  const char* made = ::mkdtemp(memoryPattern);
  if (made == nullptr) made = ::mkdtemp(diskPattern);
  if (made == nullptr) {
    std::perror("mkdtemp");
    std::abort();
  }
  return std::string(made) + "/";
}

struct Environment {
  Environment() : folder(MakeScratchFolder()) {
    // Names without a folder are taken in the current folder: keep them in the scratch folder.
    if (::chdir(folder.c_str()) != 0) {
      std::perror("chdir");
      std::abort();
    }
    SetCurrentHost(&host);
    SetHomeFolder(folder);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(Env().folder, ignored);
    });
  }
  static Environment& Env();

  std::string folder;
  SilentHost host;
};

Environment& Environment::Env() {
  static Environment* environment = new Environment();  // lives to the end of the process
  return *environment;
}

Environment& Env() { return Environment::Env(); }

// Every input starts from an empty scratch folder, so that a finding replays on its own and
// name lookups never wade through the files of thousands of earlier inputs.
void EmptyScratchFolder(const std::string& folder) {
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
    std::filesystem::remove_all(entry.path(), ignored);
  }
}

}  // namespace

std::vector<std::string> SplitFields(std::string_view data, size_t count) {
  std::vector<std::string> fields;
  fields.reserve(count);
  while (fields.size() + 1 < count) {
    size_t separator = data.find(kFieldSeparator);
    if (separator == std::string_view::npos) break;
    fields.emplace_back(data.substr(0, separator));
    data.remove_prefix(separator + 1);
  }
  fields.emplace_back(data);
  fields.resize(count);
  return fields;
}

void StartRun() {
  Environment& env = Env();
  env.host.pumps = 0;
  SetMaxValueLength(kMaxFuzzValueLength);
  EmptyScratchFolder(env.folder);
  ResetEngineFiles();
  ReleaseLookupTables();
  FreeBookmarks();
  ResetScriptState();
  ResetEngineRecords();
  ApplyHostCustomisation();
  SetCloseMode(TCloseMode::None);
  EngineInfo.DefaultOutputFolder = env.folder;
  SetSearchPath({env.folder});
}

const std::string& Scratch() { return Env().folder; }

std::string WriteScratchFile(std::string_view name, std::string_view content) {
  std::string fullName = Scratch() + std::string(name);
  if (WriteWholeFile(fullName, content) != 0) {
    std::fprintf(stderr, "cannot write the scratch file %s\n", fullName.c_str());
    std::abort();
  }
  return fullName;
}

size_t MessagesShown() { return Env().host.shown; }

void SetPumpBudget(size_t pumps) { Env().host.pumpBudget = pumps; }

}  // namespace loom::fuzz
