// Matching control settings against option lists.
#include "engine/options.h"

#include "engine/errors.h"

namespace loom {

namespace {

// Only the letters a to z are folded; other bytes are part of a word as they are.
char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string UpperWord(std::string_view word) {
  std::string upper(word);
  for (char& c : upper) c = UpperAscii(c);
  return upper;
}

// The next word of text from position i on (words are separated by runs of blanks); empty when
// only blanks are left. i is left after the word.
std::string_view NextWord(std::string_view text, size_t& i) {
  while (i < text.size() && text[i] == ' ') ++i;
  const size_t start = i;
  while (i < text.size() && text[i] != ' ') ++i;
  return text.substr(start, i - start);
}

// Whether a setting word names an option word: the first three letters when the setting word
// has three or more, the whole word when it has two (a to z folded on both sides).
bool WordMatches(std::string_view settingWord, std::string_view optionWord) {
  size_t compared = 0;
  if (settingWord.size() >= 3) {
    if (optionWord.size() < 3) return false;
    compared = 3;
  } else if (settingWord.size() == 2) {
    if (optionWord.size() != 2) return false;
    compared = 2;
  } else {
    return false;
  }
  for (size_t k = 0; k < compared; ++k) {
    if (UpperAscii(settingWord[k]) != UpperAscii(optionWord[k])) return false;
  }
  return true;
}

// The index in words of the first option that settingWord names, or npos when none. Nothing is
// allocated: settings are read for every record.
size_t OptionIndex(std::string_view settingWord, std::string_view words) {
  size_t i = 0;
  size_t index = 0;
  for (std::string_view option = NextWord(words, i); !option.empty(); option = NextWord(words, i), ++index) {
    if (WordMatches(settingWord, option)) return index;
  }
  return std::string_view::npos;
}

[[noreturn]] void RaiseUnrecognizedWord(std::string_view settingWord, std::string_view setting, std::string_view words) {
  std::string headline = "Unrecognized word (" + UpperWord(settingWord) + ") in " + CurrentCommandName() +
                         " control setting:  '" + std::string(setting) + "'";
  RaiseEngineError(kCatParameter, headline, "Available options are:  " + std::string(words));
}

// The letter of one setting word; raises for a word that names no option.
char LetterOf(std::string_view settingWord, std::string_view setting, std::string_view letters,
              std::string_view words) {
  const size_t found = OptionIndex(settingWord, words);
  if (found == std::string_view::npos) RaiseUnrecognizedWord(settingWord, setting, words);
  if (found >= letters.size()) RaiseInternalError("QE-TSFY", letters);
  return letters[found];
}

}  // namespace

std::string MatchOptionWords(std::string_view setting, std::string_view letters, std::string_view words) {
  std::string result;
  size_t i = 0;
  for (std::string_view word = NextWord(setting, i); !word.empty(); word = NextWord(setting, i)) {
    result.push_back(LetterOf(word, setting, letters, words));
  }
  return result;
}

char MatchSingleOption(std::string_view setting, std::string_view letters, std::string_view words) {
  size_t i = 0;
  const std::string_view word = NextWord(setting, i);
  if (!word.empty()) {
    const char letter = LetterOf(word, setting, letters, words);
    if (NextWord(setting, i).empty()) return letter;
    MatchOptionWords(setting, letters, words);  // a later word that names no option is reported first
  }
  RaiseEngineError(kCatParameter, "A single option was expected for the " + CurrentCommandName() + " control setting",
                   "The option specified was: '" + std::string(setting) + "'\r\nAvailable options are:  " +
                       std::string(words));
}

}  // namespace loom
