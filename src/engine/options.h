// Control settings: option words matched on their first three letters, each giving a letter.
#pragma once

#include <string>
#include <string_view>

namespace loom {

// An option list: words separated by single blanks, and one letter per word in order.
struct OptionList {
  std::string_view Words;
  std::string_view Letters;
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
std::string MatchOptionWords(std::string_view setting, std::string_view letters, std::string_view words);
inline std::string MatchOptionWords(std::string_view setting, const OptionList& list) {
  return MatchOptionWords(setting, list.Letters, list.Words);
}

// Exactly one option: raises category 7 ("A single option was expected ...") for an empty
// setting or for two or more words.
char MatchSingleOption(std::string_view setting, std::string_view letters, std::string_view words);
inline char MatchSingleOption(std::string_view setting, const OptionList& list) {
  return MatchSingleOption(setting, list.Letters, list.Words);
}

}  // namespace loom
