// The task programs' own values for the host configuration record.
#pragma once

namespace loom {

inline constexpr const char* kToolVersion = "4.03.03";

// Puts the program's own values back into TEngineInfo, so that what one script's Config
// section set does not carry over to the next script. Other fields keep what they hold.
void ApplyHostCustomisation();

}  // namespace loom
