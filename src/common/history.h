// Combo-box histories kept in the settings file (the current section), against a plain model.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace loom {

// A combo box as the history functions see it: its component name (the key prefix), its text,
// its list (most recent first) and its drop-down count (the history depth).
struct HistoryBox {
  std::string name;
  std::string text;
  std::vector<std::string> items;
  int dropDownCount = 8;
};

// Reads name.1 .. name.depth from the current section into the list (empty values and missing
// keys are skipped), and the text from name.Text, or defaultText when that key is missing.
void LoadHistory(HistoryBox& box, std::string_view defaultText, int depth);

// Writes the text to name.Text and the first min(list length, drop-down count) entries to
// name.1 and on. Keys beyond are left as they are.
void SaveHistory(const HistoryBox& box);

// Puts the box's text at the top of its list: an empty text becomes defaultText (still empty:
// nothing happens); an entry equal to the text (upper-cased comparison with ignoreCase) moves to
// the top, replaced by the text as it is; a new text is inserted at the top. The list is then cut
// to the drop-down count.
void AddToHistory(HistoryBox& box, std::string_view defaultText, bool ignoreCase);

}  // namespace loom
