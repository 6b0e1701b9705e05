// Matching control settings against option lists.
#include "engine/options.h"

#include "engine/errors.h"

namespace loom {

namespace {

std::string UpperWord(std::string_view word) {
  std::string upper(word);
  for (char& c : upper) c = UpperOptionLetter(c);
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

// The letter of one setting word; raises for a word that names no option.
char LetterOf(std::string_view settingWord, std::string_view setting, const OptionList& list) {
  const size_t found = list.IndexOf(settingWord);
  if (found == std::string_view::npos) {
    std::string headline = "Unrecognized word (" + UpperWord(settingWord) + ") in " + CurrentCommandName() +
                           " control setting:  '" + std::string(setting) + "'";
    RaiseEngineError(kCatParameter, headline, "Available options are:  " + std::string(list.Words));
  }
  return list.Letters[found];
}

}  // namespace

std::string MatchOptionWords(std::string_view setting, const OptionList& list) {
  std::string result;
  size_t i = 0;
  for (std::string_view word = NextWord(setting, i); !word.empty(); word = NextWord(setting, i)) {
    result.push_back(LetterOf(word, setting, list));
  }
  return result;
}

char MatchSingleOption(std::string_view setting, const OptionList& list) {
  // The usual setting is one word without blanks that names an option.
  if (setting.find(' ') == std::string_view::npos) {
    const size_t found = list.IndexOf(setting);
    if (found != std::string_view::npos) return list.Letters[found];
  }
  size_t i = 0;
  const std::string_view word = NextWord(setting, i);
  if (!word.empty()) {
    const char letter = LetterOf(word, setting, list);
    if (NextWord(setting, i).empty()) return letter;
    MatchOptionWords(setting, list);  // a later word that names no option is reported first
  }
  RaiseEngineError(kCatParameter, "A single option was expected for the " + CurrentCommandName() + " control setting",
                   "The option specified was: '" + std::string(setting) + "'\r\nAvailable options are:  " +
                       std::string(list.Words));
}

}  // namespace loom
