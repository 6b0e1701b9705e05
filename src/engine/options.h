// Control settings: option words matched on their first three letters, each giving a letter.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace loom {

// An option word as it is matched: the key that a setting word of three or more letters must
// have to name it (its first three letters, a to z folded, packed into one number), and the key
// of a two-letter setting word (the whole word, when it has two letters). kNoOptionKey where no
// setting word can match: no packed word reaches it.
inline constexpr uint32_t kNoOptionKey = 0xFFFFFFFF;
struct PackedOptionWord {
  uint32_t LongKey = kNoOptionKey;
  uint32_t TwoLetterKey = kNoOptionKey;
};

inline constexpr size_t kMaxOptionWords = 16;

constexpr char UpperOptionLetter(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The first count bytes of word, a to z folded, packed into one number.
constexpr uint32_t PackOptionLetters(std::string_view word, size_t count) {
  uint32_t packed = 0;
  for (size_t k = 0; k < count; ++k) packed = packed << 8 | static_cast<unsigned char>(UpperOptionLetter(word[k]));
  return packed;
}

// An option list: words separated by single blanks, and one letter per word in order. The words
// are packed when the list is built (at compile time for the lists below), so that matching a
// setting reads no list text. A list has at most kMaxOptionWords words and a letter for each.
struct OptionList {
  constexpr OptionList(std::string_view words, std::string_view letters) : Words(words), Letters(letters) {
    std::string_view rest = words;
    while (!rest.empty()) {
      const size_t blank = rest.find(' ');
      const std::string_view word = rest.substr(0, blank);
      rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
      if (Count == kMaxOptionWords || Count == letters.size()) throw "an option list needs a letter for each word";
      PackedOptionWord& packed = Packed[Count++];
      if (word.size() >= 3) packed.LongKey = PackOptionLetters(word, 3);
      if (word.size() == 2) packed.TwoLetterKey = PackOptionLetters(word, 2);
    }
  }

  std::string_view Words;
  std::string_view Letters;
  std::array<PackedOptionWord, kMaxOptionWords> Packed{};
  size_t Count = 0;

  // The position of the first option that a setting word names: by its first three letters when
  // it has three or more, by the whole word when it has two (a to z folded on both sides; a
  // one-letter word names nothing). npos when there is none.
  constexpr size_t IndexOf(std::string_view word) const {
    if (word.size() < 2) return std::string_view::npos;
    if (word.size() == 2) {
      const uint32_t key = PackOptionLetters(word, 2);
      for (size_t i = 0; i < Count; ++i) {
        if (Packed[i].TwoLetterKey == key) return i;
      }
      return std::string_view::npos;
    }
    const uint32_t key = PackOptionLetters(word, 3);
    for (size_t i = 0; i < Count; ++i) {
      if (Packed[i].LongKey == key) return i;
    }
    return std::string_view::npos;
  }
};

inline constexpr OptionList kOutputModeOptions{"New Append", "N+"};
inline constexpr OptionList kBinaryTypeOptions{"I1U I1S I2U I2S I4U I4S I8S R4S R6S R8S R10S R8$ HEX BIN BIC",
                                               "ABCDEFGQRST$XYZ"};
inline constexpr OptionList kBookmarkOptions{"Save Goto", "SG"};
inline constexpr OptionList kCalcBinaryOptions{"AND NAND OR SHL SHR XOR ROL ROR", "ANOLRX<>"};
inline constexpr OptionList kChangeOptions{"MultiPass OnePass", "MO"};
inline constexpr OptionList kChangeCaseOptions{"HardCaps Uppercase Lowercase Capitalize NoChange", "HULCN"};
inline constexpr OptionList kLookupOptions{"IgnoreCase MatchCase", "GM"};
inline constexpr OptionList kLookupFileOptions{"Decode NoDecode", "DN"};
inline constexpr OptionList kMassChangeOptions{"IgnoreCase MatchCase", "GM"};
inline constexpr OptionList kNumericOptions{"Yes No", "YN"};
inline constexpr OptionList kRoundingOptions{"Yes No", "YN"};
inline constexpr OptionList kOutCsvOptions{"Control Done Init Nulls Quoted Stop Unquoted", "CDINQSU"};
inline constexpr OptionList kOutCsvControlOptions{"Separator MaxWidth MinWidth QuoteChar SetWidth", ",ANQS"};
inline constexpr OptionList kPaddedOptions{"Left Right Center", "LRC"};
inline constexpr OptionList kParseOptions{"Include Exclude IgnoreCase MatchCase Cut Relaxed", "IEGMCR"};
inline constexpr OptionList kParseNameOptions{"Yes No", "YN"};
inline constexpr OptionList kCompareOptions{"IgnoreCase MatchCase", "GM"};
inline constexpr OptionList kReadForOptions{"Strict Relaxed", "SR"};
inline constexpr OptionList kReadUntilOptions{"Include Exclude Strict Relaxed", "IESR"};
inline constexpr OptionList kScanFollowOptions{"IgnoreCase MatchCase", "GM"};
inline constexpr OptionList kScanPosnOptions{"Any First Last IgnoreCase MatchCase RegExp", "AFLGMR"};
inline constexpr OptionList kSetFromFileOptions{"Text Binary Clean", "TBC"};

// One letter for each word of the setting, in the setting's order; empty for an empty
// setting. Raises category 7 ("Unrecognized word ...") for a word that matches no option,
// naming the command in CurrentCommand.
std::string MatchOptionWords(std::string_view setting, const OptionList& list);

// Exactly one option: raises category 7 ("A single option was expected ...") for an empty
// setting or for two or more words.
char MatchSingleOption(std::string_view setting, const OptionList& list);

}  // namespace loom
