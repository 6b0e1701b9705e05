// The engine's identity and the host program's configuration record.
#pragma once

#include <array>
#include <string>

namespace loom {

// The engine's own identity; never changed.
struct TEngineIdentity {
  static constexpr const char* InitIdentifier = "EngineInit";
  static constexpr const char* Abbreviation = "QE";
  static constexpr const char* DisplayName = "Dataloom Engine";
  static constexpr const char* VersionLabel = "Version";
  static constexpr const char* Version = "4.58.01";
  static constexpr const char* Copyright = "Copyright (c) Dataloom developers";
  static constexpr const char* WebSiteLabel = "Web site";
  static constexpr const char* WebAddress = "https://dataloom.invalid/";
  static constexpr const char* SupportEmail = "support@dataloom.invalid";
};
inline constexpr TEngineIdentity EngineIdentity{};

// The host program's identity and configuration: one per process. The host overwrites most
// fields at start-up and a script's Config section may change those with a $Cfg variable.
struct TEngineInfo {
  std::string ProjectName = TEngineIdentity::InitIdentifier;
  std::string Copyright = TEngineIdentity::Copyright;
  std::string Programmer = "Dataloom developers";
  std::string Email = TEngineIdentity::SupportEmail;
  std::string Version = TEngineIdentity::Version;
  std::array<std::string, 12> CustomerDetails{};
  bool ManualReadSupported = false;
  std::string InpFileType = "Text";
  std::string Delimiter = std::string(1, '\0');
  int RecLen = 0;
  std::string OutFileType = "Text";
  bool EnableOptionX = true;
  std::string CaptionX = "Option &X";
  std::string HintX;
  bool EnableOptionY = true;
  std::string CaptionY = "Option &Y";
  std::string HintY;
  bool EnableOptionZ = true;
  std::string CaptionZ = "Option &Z";
  std::string HintZ;
  std::string DefaultIFN = "Input.txt";
  std::string DefaultOFN = "Output.txt";
  std::string DefaultScript = "None";
  std::string DefaultOutputFolder;
  bool UseDefaultOutputFolder = true;
  std::string OutputFileMask;
  std::string LogFileName;
  std::string ErrorLogFileName;
  std::string SupportFiles;
  std::string ConfigSettable;
};

extern TEngineInfo EngineInfo;

}  // namespace loom
