// The values a task is started with.
#pragma once

#include <string>

namespace loom {

inline constexpr const char* kAutomaticOutputName = "(File name generated automatically)";
inline constexpr const char* kOptionNotUsed = "(Not used by this application)";

struct TaskSettings {
  std::string InputSpec;   // a name, wildcard, ";" list, "None" or "Clipboard"
  std::string OutputName;  // a name, "None", "Clipboard" or kAutomaticOutputName
  std::string ScriptName;  // a script file name, or "None"
  std::string OptionX, OptionY, OptionZ;
  std::string CaptionX, CaptionY, CaptionZ;
  bool Append = false;
  bool Autoview = false;
  char CloseMode = 'N';  // 'N' none, 'S' close if successful, 'A' close always
  bool TestMode = false;
  bool TimeRun = false;
};

}  // namespace loom
