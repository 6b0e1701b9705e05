// The Config section's values: the check at the end of the Config step, the values set before a
// Config-only run, and the checks that copy them into TEngineInfo after it.
#pragma once

namespace loom {

// Before a Config-only run: $CfgRecLen := TEngineInfo.RecLen in decimal, the three
// $CfgEnableOption values := "Y" or "N" from the enabled flags, and $CfgSupportFiles,
// $CfgCopyright, $CfgVersion, $CfgProgrammer, $CfgEmail, $CfgLicense := empty. The option values
// ($OptionX..Z, EngineState.OptionX..Z) are the caller's to set.
void ResetConfigValues();

// The check the executor runs at the End of the Config section. Only when
// TEngineInfo.InpFileType is "BINARY" (any letter case): $CfgRecLen must be a whole number
// (an optional sign, then digits), not negative, and not 0 unless the host supports Manual Read
// Mode; otherwise a script error naming the End line. A valid value becomes TEngineInfo.RecLen.
void CheckConfigAtEndOfConfigStep();

// The checks after a successful Config-only run, in order: $CfgRecLen (a whole number, not
// negative) becomes TEngineInfo.RecLen; the first character of each $CfgEnableOption value must
// be Y or N (either case) and sets the enabled flag; $CfgDelimiter must be one character (a
// message only, the checks still succeed). A failure is reported through ShowErrorReport as a
// plain message and ends the checks with false; values checked before it stay copied.
bool CheckConfigValues();

}  // namespace loom
