// The script side's process-wide record.
#include "script/script_state.h"

#include "script/dispatch.h"

namespace loom {

// Defined here, not in the header, because destroying IdleContext needs the complete
// CommandContext, which the header only forward-declares.
TScriptState::TScriptState() = default;
TScriptState::~TScriptState() = default;

TScriptState ScriptState;

void ResetScriptState() {
  TScriptState& s = ScriptState;
  s.Script.Clear();
  s.FileName = "None";
  s.Present = false;
  s.Cfg = TCfg{};
  s.OutData.clear();
  for (std::string& parm : s.AppParms) parm.clear();
  s.Compare = "=";
  s.Ignore.clear();
  s.NotDefined = "[ND]";
  s.Scrambled = "N";
  // Goes through SetSuccess so that SuccessFlag and Success change together.
  SetSuccess(false);
  s.IdleContext.reset();
}

}  // namespace loom
