// Registration of the special variables, in the order scripts and tests rely on.
#include "script/special_variables.h"

#include <string>

#include "common/numbers.h"
#include "engine/engine_info.h"
#include "engine/engine_state.h"
#include "script/script_state.h"

namespace loom {

// Binds by address: each name is tied to a string inside one of three global records, so engine
// code and scripts work on the same text.
void RegisterSpecialVariables(TScriptModel& script) {
  TEngineState& state = EngineState;
  TEngineInfo& info = EngineInfo;
  TScriptState& own = ScriptState;
  // Kept in a named local so that the pointer from c_str() is still valid at the CfgRecLen call
  // below.
  const std::string recLen = IntegerText(info.RecLen);
  // A null initial, the default, means the field keeps the text it has; a non-null one replaces
  // it.
  auto reg = [&script](const char* name, std::string* field, const char* initial = nullptr) {
    script.RegisterSpecialVariable(name, field, initial);
  };

  // Keep this order: it is the order of creation that scripts and reports see.
  reg("Data", &state.Data);
  // When both names share state.Data, a write through one is seen through the other, and
  // own.OutData is not bound at all.
  reg("OutData", info.ManualReadSupported ? &state.Data : &own.OutData);
  reg("PrevData", &state.PrevData);
  reg("ReadLines", &state.ReadLines);
  reg("CfgInpFileType", &info.InpFileType);
  reg("CfgOutFileType", &info.OutFileType);
  reg("CfgCaptionX", &info.CaptionX);
  reg("CfgHintX", &info.HintX);
  reg("CfgCaptionY", &info.CaptionY);
  reg("CfgHintY", &info.HintY);
  reg("CfgCaptionZ", &info.CaptionZ);
  reg("CfgHintZ", &info.HintZ);
  reg("CfgDefaultIFN", &info.DefaultIFN);
  reg("CfgDefaultOFN", &info.DefaultOFN);
  reg("CfgDelimiter", &info.Delimiter);
  reg("CfgOutputFileMask", &info.OutputFileMask);
  reg("CfgRecLen", &own.Cfg.RecLen, recLen.c_str());
  // The engine keeps a bool here, so the script gets a text made from it at registration; a later
  // change of the flag does not reach this text by itself.
  reg("CfgEnableOptionX", &own.Cfg.EnableOptionX, info.EnableOptionX ? "Y" : "N");
  reg("CfgEnableOptionY", &own.Cfg.EnableOptionY, info.EnableOptionY ? "Y" : "N");
  reg("CfgEnableOptionZ", &own.Cfg.EnableOptionZ, info.EnableOptionZ ? "Y" : "N");
  reg("CfgSupportFiles", &own.Cfg.SupportFiles);
  reg("CfgCopyright", &own.Cfg.Copyright);
  reg("CfgVersion", &own.Cfg.Version);
  reg("CfgProgrammer", &own.Cfg.Programmer);
  reg("CfgEmail", &own.Cfg.Email);
  reg("CfgLicense", &own.Cfg.License);
  reg("ActualIFN", &state.ActualIFN);
  reg("ActualOFN", &state.ActualOFN);
  // The parenthesised number is part of the name and counts from 1, while the array counts from 0:
  // AppParms(3) is AppParms[2].
  reg("AppParms(1)", &own.AppParms[0]);
  reg("AppParms(2)", &own.AppParms[1]);
  reg("AppParms(3)", &own.AppParms[2]);
  reg("BytesOutCount", &state.BytesOutCount);
  // The same field as CfgCaptionX above, so the two names always show one text; Y and Z are paired
  // likewise.
  reg("CaptionX", &info.CaptionX);
  reg("CaptionY", &info.CaptionY);
  reg("CaptionZ", &info.CaptionZ);
  reg("Compare", &own.Compare, "=");
  reg("EndOfData", &state.EndOfData);
  reg("IFNMask", &state.IFNMask);
  reg("InputFileBytes", &state.InputFileBytes);
  reg("Ignore", &own.Ignore);
  reg("NotDefined", &own.NotDefined, "[ND]");
  reg("OptionX", &state.OptionX);
  reg("OptionY", &state.OptionY);
  reg("OptionZ", &state.OptionZ);
  reg("OutCSVRec", &state.OutCSVRec);
  reg("StepName", &state.StepName);
  reg("AppendingOutput", &state.AppendingOutput);
  reg("ClipboardOutput", &state.ClipboardOutput);
  reg("Success", &own.Success);
  reg("TestMode", &state.TestMode);
  reg("Wildcarding", &state.Wildcarding);
  // This is call number 52, matching kSpecialVariableCount; change both together.
  reg("Scrambled", &own.Scrambled);
}

}  // namespace loom
