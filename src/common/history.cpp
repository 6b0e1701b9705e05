// Combo-box histories kept in the settings file.
#include "common/history.h"

#include <algorithm>

#include "common/settings.h"
#include "platform/codepage.h"

namespace loom {

// Moves a combo box's text and recent entries between memory and the settings. A box named "Find"
// uses the keys Find.Text, Find.1, Find.2 and so on. AddToHistory changes only the box in memory;
// the change lasts once SaveHistory is called.
void LoadHistory(HistoryBox& box, std::string_view defaultText, int depth) {
  box.items.clear();
  for (int n = 1; n <= depth; ++n) {
    std::string value = ReadSetting(box.name + "." + std::to_string(n), "");
    // Skipped values leave no gap: with only .1 and .3 set, .3 becomes the second item.
    if (!value.empty()) box.items.push_back(std::move(value));
  }
  box.text = ReadSetting(box.name + ".Text", defaultText);
}

void SaveHistory(const HistoryBox& box) {
  WriteSetting(box.name + ".Text", box.text);
  // A negative count is raised to 0 before the cast, which would otherwise make it huge.
  size_t count = std::min(box.items.size(), static_cast<size_t>(std::max(box.dropDownCount, 0)));
  for (size_t i = 0; i < count; ++i) WriteSetting(box.name + "." + std::to_string(i + 1), box.items[i]);
}

void AddToHistory(HistoryBox& box, std::string_view defaultText, bool ignoreCase) {
  if (box.text.empty()) box.text = std::string(defaultText);
  if (box.text.empty()) return;
  std::string wanted = ignoreCase ? UpperCase1252(box.text) : box.text;
  auto found = std::find_if(box.items.begin(), box.items.end(), [&](const std::string& item) {
    return (ignoreCase ? UpperCase1252(item) : item) == wanted;
  });
  if (found == box.items.end()) {
    box.items.insert(box.items.begin(), box.text);
  } else if (found != box.items.begin()) {
    box.items.erase(found);
    // The erase invalidated found, so begin() is taken anew; a, b, c with the text "c" becomes c,
    // a, b.
    box.items.insert(box.items.begin(), box.text);
  }
  size_t limit = static_cast<size_t>(std::max(box.dropDownCount, 0));
  if (box.items.size() > limit) box.items.resize(limit);
}

}  // namespace loom
