// The special variables: the names through which scripts read and write engine fields.
#pragma once

#include "script/model.h"

namespace loom {

inline constexpr int kSpecialVariableCount = 52;

// Registers the 52 special variables in their fixed order, bound to the fields of EngineState,
// EngineInfo and ScriptState, and writes the initial texts of a compilation: $CfgRecLen from
// EngineInfo.RecLen, the three $CfgEnableOption values from the enabled flags, $Compare "=" and
// $NotDefined "[ND]". Every other bound field keeps its value. $OutData is the same field as
// $Data when the host supports Manual Read Mode, else a string of its own.
void RegisterSpecialVariables(TScriptModel& script);

}  // namespace loom
