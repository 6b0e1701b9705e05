// The settings file: typed reads and writes of keys in the current section of an INI file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace loom {

// The settings file is opened and closed for every read and write; a missing file, section or key
// reads as the default and a write creates what is missing. Write failures are not reported.

// The full name of the settings file. Until set it is "Temp.ini" in the home folder.
void SetSettingsFile(std::string_view fullName);
std::string SettingsFile();

// The section that the operations without a section name use; initially "Settings".
void SetSettingsSection(std::string_view section);
const std::string& SettingsSection();

// The value of key (in the current section, or in section), or defaultValue when missing.
std::string ReadSetting(std::string_view key, std::string_view defaultValue);
std::string ReadSetting(std::string_view section, std::string_view key, std::string_view defaultValue);

// defaultValue when the key is missing or empty; 0 when the stored text is not a whole number
// (or does not fit an int).
int ReadSettingInt(std::string_view key, int defaultValue);

// defaultValue when the key is missing or empty; otherwise true exactly when the text is "Y".
bool ReadSettingYN(std::string_view key, bool defaultValue);

void WriteSetting(std::string_view key, std::string_view value);
void WriteSetting(std::string_view section, std::string_view key, std::string_view value);
void WriteSettingInt(std::string_view key, int64_t value);
void WriteSettingYN(std::string_view key, bool value);

// A check box's state: only checked is written as "Y".
enum class CheckState { kUnchecked, kChecked, kGrayed };
void WriteSettingYN(std::string_view key, CheckState state);

}  // namespace loom
