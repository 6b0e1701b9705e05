// The consistency self-checks run each time the engine opens: the program version, the error
// table and the order of the command names.
#pragma once

#include <span>
#include <string_view>

#include "engine/command_table.h"
#include "engine/errors.h"

namespace loom {

// The caption of the self-check messages: the engine's display name, a blank and its version.
inline constexpr std::string_view kSelfCheckCaption = "Dataloom Engine 4.58.01";

// VPV: shows "Parse engine self-test error VPV" when version is empty.
void CheckProgramVersion(std::string_view version);

// VEM: clears EngineState.Nested, then checks that row i has number i and an error code above
// the previous row's (the first is compared with -1). Each failing row shows one message
// "Parse engine self-test error VEM-<i>/<code>/<previous code>"; the check goes on with the
// failing row's code as the previous one.
void CheckErrorTable(std::span<const TEngineErrorInfo> rows);

// VPCN: the names of the codes 1 to 77 must not sort (byte-wise) before the name of the code
// checked before them (code 1 is compared with the empty text). Each one that does shows
// "Parse engine self-test error VPCN-<code> '<previous>'  '<name>'". Codes beyond the span are
// not checked.
void CheckCommandNames(std::span<const TCommandInfo> table);

// The three checks on the program's own tables (TEngineInfo.Version, the error table, the
// command table). Failures are shown through the current host, titled kSelfCheckCaption, and
// change nothing else: processing goes on.
void RunSelfChecks();

}  // namespace loom
