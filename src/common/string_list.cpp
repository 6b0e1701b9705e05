// Numbered lists kept in section StringLists of the settings file.
#include "common/string_list.h"

#include "common/messages.h"
#include "common/settings.h"

namespace loom {

void LoadStringList(std::string_view listName, std::vector<std::string>& list) {
  list.clear();
  SetSettingsSection("StringLists");
  for (int n = 0; n <= 500; ++n) {
    // The marker is also passed as the default, so a missing key ends the list just as a stored
    // marker does, while an empty value is kept.
    std::string value = ReadSetting(std::string(listName) + "." + std::to_string(n), kListEndMarker);
    if (value == kListEndMarker) break;
    list.push_back(std::move(value));
  }
  SetSettingsSection("Settings");
}

void SaveStringList(std::string_view listName, const std::vector<std::string>& list) {
  if (list.size() > 450) {
    ShowPlainMessage("Warning: TStringList " + std::string(listName) + " exceeds 450 items\r\nWill truncate at 500");
  }
  SetSettingsSection("StringLists");
  for (size_t i = 0; i < list.size(); ++i) WriteSetting(std::string(listName) + "." + std::to_string(i), list[i]);
  // The marker goes under the number after the last entry, so entries left by a longer earlier
  // save are not read back: two entries put it at .2.
  WriteSetting(std::string(listName) + "." + std::to_string(list.size()), kListEndMarker);
  SetSettingsSection("Settings");
}

}  // namespace loom
