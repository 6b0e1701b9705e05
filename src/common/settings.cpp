// The settings file: typed reads and writes of keys.
#include "common/settings.h"

#include <climits>
#include <optional>

#include "common/numbers.h"
#include "platform/home.h"
#include "platform/profile.h"

namespace loom {

namespace {

// Reads and writes typed values in an INI file through the platform's profile calls. Two
// process-wide values steer this, the file name and the current section, both held as function
// statics and so constructed on first use. The typed functions convert to or from text and go
// through the string overloads, so they follow the current section; the overloads that take a
// section leave it unused and unchanged.
std::optional<std::string>& SettingsFileName() {
  static std::optional<std::string> name;
  return name;
}

std::string& CurrentSection() {
  static std::string section = "Settings";
  return section;
}

}  // namespace

void SetSettingsFile(std::string_view fullName) { SettingsFileName() = std::string(fullName); }

std::string SettingsFile() {
  const auto& name = SettingsFileName();
  // Worked out at each call, so until a name is set the default follows a later change of the home
  // folder.
  return name ? *name : HomeFolder() + "Temp.ini";
}

void SetSettingsSection(std::string_view section) { CurrentSection() = std::string(section); }

const std::string& SettingsSection() { return CurrentSection(); }

std::string ReadSetting(std::string_view key, std::string_view defaultValue) {
  return ReadProfileString(SettingsFile(), CurrentSection(), key, defaultValue);
}

std::string ReadSetting(std::string_view section, std::string_view key, std::string_view defaultValue) {
  return ReadProfileString(SettingsFile(), section, key, defaultValue);
}

int ReadSettingInt(std::string_view key, int defaultValue) {
  // With "" as the default, a missing key and an empty one look the same.
  std::string text = ReadSetting(key, "");
  if (text.empty()) return defaultValue;
  std::optional<int64_t> number = ReadWholeNumber(text);
  // Checked in 64 bits before the cast: 99999999999 is read in full but does not fit an int, so it
  // gives 0.
  if (!number || *number < INT_MIN || *number > INT_MAX) return 0;
  return static_cast<int>(*number);
}

bool ReadSettingYN(std::string_view key, bool defaultValue) {
  std::string text = ReadSetting(key, "");
  if (text.empty()) return defaultValue;
  return text == "Y";
}

void WriteSetting(std::string_view key, std::string_view value) {
  WriteProfileString(SettingsFile(), CurrentSection(), key, value);
}

void WriteSetting(std::string_view section, std::string_view key, std::string_view value) {
  WriteProfileString(SettingsFile(), section, key, value);
}

void WriteSettingInt(std::string_view key, int64_t value) { WriteSetting(key, IntegerText(value)); }

void WriteSettingYN(std::string_view key, bool value) { WriteSetting(key, value ? "Y" : "N"); }

void WriteSettingYN(std::string_view key, CheckState state) { WriteSettingYN(key, state == CheckState::kChecked); }

}  // namespace loom
