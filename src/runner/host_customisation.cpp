// The task programs' customisation of the host configuration record.
#include "runner/host_customisation.h"

#include "engine/engine_info.h"

namespace loom {

// Writes the program's fixed defaults into the global engine record. Repeated calls assign the
// same values, and fields not named here are left alone, so a caller that wants those cleared has
// to reset the record first, as LoomRun does.
void ApplyHostCustomisation() {
  TEngineInfo& info = EngineInfo;
  info.ProjectName = "LoomTool";
  info.Copyright = "Copyright (c) Dataloom developers";
  info.Programmer = "Dataloom developers";
  info.Email = "support@dataloom.invalid";
  info.Version = kToolVersion;
  info.CustomerDetails = {};
  info.CustomerDetails[0] = "None (general distribution)";
  info.ManualReadSupported = true;
  info.InpFileType = "Text";
  info.OutFileType = "Text";
  info.RecLen = 0;
  info.EnableOptionX = true;
  info.EnableOptionY = true;
  info.EnableOptionZ = true;
  info.DefaultIFN = "ThingsToDo.txt";
  info.DefaultOFN = "Output.txt";
  info.DefaultScript = "ScriptSample01.txt";
  // The adjacent literals join without a separator, so each continued line must start with its own
  // "/".
  info.ConfigSettable =
      "/$CfgCopyright/$CfgVersion/$CfgProgrammer/$CfgEmail/$CfgLicense/$CfgEnableOptionX/$CfgCaptionX/$CfgHintX"
      "/$CfgEnableOptionY/$CfgCaptionY/$CfgHintY/$CfgEnableOptionZ/$CfgCaptionZ/$CfgHintZ/$CfgDefaultIFN"
      "/$CfgDefaultOFN/$CfgOutFileType/$CfgInpFileType/$CfgDelimiter/$CfgRecLen";
}

}  // namespace loom
