// The engine's self-checks.
#include "engine/self_checks.h"

#include <string>

#include "common/numbers.h"
#include "engine/engine_info.h"
#include "engine/engine_state.h"
#include "platform/host.h"

namespace loom {

namespace {

// Checks the engine's built-in tables for consistency and reports each fault as a message through
// the current host. RunSelfChecks passes the program's own version and tables to three checks that
// take their data as arguments. None of them stops at a fault, so one run can show several
// messages.
constexpr uint8_t kLastNamedCode = 77;  // codes 0 "(undetermined)" and 78 "(unknown)" are not checked

void ShowSelfCheckError(std::string_view code) {
  CurrentHost().ShowPlainMessage(kSelfCheckCaption, "Parse engine self-test error " + std::string(code));
}

}  // namespace

void CheckProgramVersion(std::string_view version) {
  if (version.empty()) ShowSelfCheckError("VPV");
}

void CheckErrorTable(std::span<const TEngineErrorInfo> rows) {
  EngineState.Nested = false;
  // Lets a first code of 0 pass, since each code must be strictly greater than the one before:
  // codes 0, 5, 5 report "VEM-2/5/5".
  int64_t previous = -1;
  for (size_t i = 0; i < rows.size(); ++i) {
    const TEngineErrorInfo& row = rows[i];
    if (row.Number != i || row.ErrorCode <= previous) {
      ShowSelfCheckError("VEM-" + IntegerText(static_cast<int64_t>(i)) + "/" + IntegerText(row.ErrorCode) + "/" +
                         IntegerText(previous));
    }
    previous = row.ErrorCode;
  }
}

void CheckCommandNames(std::span<const TCommandInfo> table) {
  std::string_view previous;
  // Equal neighbouring names pass, and the size test keeps a short table from being read past its
  // end.
  for (size_t code = 1; code <= kLastNamedCode && code < table.size(); ++code) {
    std::string_view name = table[code].Name;
    // string_view compares bytes as unsigned characters, case-sensitively.
    if (name < previous) {
      ShowSelfCheckError("VPCN-" + IntegerText(static_cast<int64_t>(code)) + " '" + std::string(previous) + "'  '" +
                         std::string(name) + "'");
    }
    previous = name;
  }
}

void RunSelfChecks() {
  CheckProgramVersion(EngineInfo.Version);
  CheckErrorTable(EngineErrors);
  CheckCommandNames(CommandTable);
}

}  // namespace loom
