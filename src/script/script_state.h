// The script side's process-wide record: the one compiled script, its file, the Config values
// that have no engine field (TCfg) and the special variables that keep a string of their own.
#pragma once

#include <memory>
#include <string>

#include "script/model.h"

namespace loom {

class CommandContext;

// The $Cfg values that have no field in TEngineInfo.
struct TCfg {
  std::string RecLen;         // $CfgRecLen
  std::string EnableOptionX;  // $CfgEnableOptionX
  std::string EnableOptionY;  // $CfgEnableOptionY
  std::string EnableOptionZ;  // $CfgEnableOptionZ
  std::string SupportFiles;   // $CfgSupportFiles
  std::string Copyright;      // $CfgCopyright
  std::string Version;        // $CfgVersion
  std::string Programmer;     // $CfgProgrammer
  std::string Email;          // $CfgEmail
  std::string License;        // $CfgLicense
};

// One script is compiled at a time; the compiler owns it from PrepareScript to ReleaseScript.
// The strings below outlive compilations: special variables bound to them keep their values
// from one compilation to the next unless the compiler writes an initial text.
struct TScriptState {
  TScriptModel Script;               // the compiled script
  std::string FileName = "None";     // full name of the script; "None" when there is none
  bool Present = false;              // PrepareScript compiled a script successfully

  TCfg Cfg;
  std::string OutData;               // $OutData when the host has no Manual Read Mode
  std::string AppParms[3];           // $AppParms(1) to $AppParms(3)
  std::string Compare = "=";         // $Compare
  std::string Ignore;                // $Ignore
  std::string NotDefined = "[ND]";   // $NotDefined
  std::string Success = "N";         // $Success, mirrors SuccessFlag
  std::string Scrambled = "N";       // $Scrambled

  bool SuccessFlag = false;          // outcome of the last command that reports success

  // The executor's command context between step runs, so that its work texts keep their storage
  // from one record to the next; a step run takes it and gives it back.
  std::unique_ptr<CommandContext> IdleContext;

  TScriptState();
  ~TScriptState();
};

extern TScriptState ScriptState;

// Frees the compiled script and puts every field back to its program-start value. For tests.
void ResetScriptState();

// Sets the success flag and $Success ("Y" or "N").
inline void SetSuccess(bool success) {
  ScriptState.SuccessFlag = success;
  // Commands report success every record: a one-letter value is overwritten where it is.
  std::string& text = ScriptState.Success;
  const char letter = success ? 'Y' : 'N';
  if (text.size() == 1) {
    text[0] = letter;
  } else {
    text.assign(1, letter);
  }
}

}  // namespace loom
