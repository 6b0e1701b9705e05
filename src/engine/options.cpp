// Matching control settings against option lists.
#include "engine/options.h"

#include <vector>

#include "engine/errors.h"

namespace loom {

namespace {

// Only the letters a to z are folded; other bytes are part of a word as they are.
char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::vector<std::string> UpperWords(std::string_view text) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    if (i == text.size()) break;
    std::string word;
    while (i < text.size() && text[i] != ' ') word.push_back(UpperAscii(text[i++]));
    words.push_back(std::move(word));
  }
  return words;
}

bool WordMatches(const std::string& settingWord, const std::string& optionWord) {
  if (settingWord.size() >= 3) return optionWord.compare(0, 3, settingWord, 0, 3) == 0 && optionWord.size() >= 3;
  if (settingWord.size() == 2) return optionWord == settingWord;
  return false;
}

}  // namespace

std::string MatchOptionWords(std::string_view setting, std::string_view letters, std::string_view words) {
  std::string result;
  if (setting.empty()) return result;
  std::vector<std::string> options = UpperWords(words);
  if (letters.size() < options.size()) RaiseInternalError("QE-TSFY", letters);
  for (const std::string& settingWord : UpperWords(setting)) {
    size_t found = 0;
    while (found < options.size() && !WordMatches(settingWord, options[found])) ++found;
    if (found == options.size()) {
      std::string headline = "Unrecognized word (" + settingWord + ") in " + CurrentCommandName() +
                             " control setting:  '" + std::string(setting) + "'";
      RaiseEngineError(kCatParameter, headline, "Available options are:  " + std::string(words));
    }
    result.push_back(letters[found]);
  }
  return result;
}

char MatchSingleOption(std::string_view setting, std::string_view letters, std::string_view words) {
  std::string result = MatchOptionWords(setting, letters, words);
  if (result.size() != 1) {
    RaiseEngineError(kCatParameter,
                     "A single option was expected for the " + CurrentCommandName() + " control setting",
                     "The option specified was: '" + std::string(setting) + "'\r\nAvailable options are:  " +
                         std::string(words));
  }
  return result[0];
}

}  // namespace loom
