// Matching control settings against option lists.
#include "engine/options.h"

#include <gtest/gtest.h>

#include "engine/command_table.h"
#include "engine/engine_state.h"
#include "engine/errors.h"

namespace loom {
namespace {

// Returns the message of the error raised, or "(no error)" when the setting matches; the matched
// letters are dropped, as only failures matter here.
std::string ErrorOf(std::string_view setting, const OptionList& list, bool single) {
  try {
    if (single) {
      MatchSingleOption(setting, list);
    } else {
      MatchOptionWords(setting, list);
    }
  } catch (const EParse& error) {
    EXPECT_EQ(EngineState.LastErrorCategory, kCatParameter);
    return error.what();
  }
  return "(no error)";
}

// Three letters decide a match, so "Ign" and "Incxyz" both name an option. Letters come back in
// the order of the setting, repeats included, and extra blanks add nothing.
TEST(OptionsTest, ParseSettings) {
  struct Case {
    std::string setting;
    std::string letters;
  } cases[] = {
      {"include matchcase", "IM"}, {"  Exc   Ign ", "EG"}, {"Relaxed Include", "RI"},
      {"Cut Cut", "CC"},           {"Incxyz", "I"},        {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    EXPECT_EQ(MatchOptionWords(c.setting, kParseOptions), c.letters);
  }
}

// The lists are packed when the program is compiled.
static_assert(kBinaryTypeOptions.Count == 15 && kBinaryTypeOptions.IndexOf("r10") == 10);
// A two-letter word is compared as a whole, in any letter case; a single letter names nothing.
static_assert(kCalcBinaryOptions.IndexOf("Or") == 2 && kCalcBinaryOptions.IndexOf("o") == std::string_view::npos);

// "Appendix" packs to the same three letters as Append. The third character separates "r8$" from
// R8S.
TEST(OptionsTest, TwoLetterAndLongerWords) {
  EXPECT_EQ(MatchSingleOption("or", kCalcBinaryOptions), 'O');
  EXPECT_EQ(MatchSingleOption("xor", kCalcBinaryOptions), 'X');
  EXPECT_EQ(MatchSingleOption("Appendix", kOutputModeOptions), '+');
  EXPECT_EQ(MatchSingleOption("r8$", kBinaryTypeOptions), '$');
}

// The messages name the command in CurrentCommand, so it is set before each group.
TEST(OptionsTest, Errors) {
  ResetEngineRecords();
  EngineState.CurrentCommand = kCmdParse;
  // Two letters do not shorten a longer option: "In" is not Include.
  EXPECT_EQ(ErrorOf("In", kParseOptions, false),
            "Unrecognized word (IN) in Parse control setting:  'In'\r\n\r\nAvailable options are:  "
            "Include Exclude IgnoreCase MatchCase Cut Relaxed");
  EXPECT_EQ(ErrorOf("I M", kParseOptions, false).substr(0, 23), "Unrecognized word (I) i");
  EngineState.CurrentCommand = kCmdCalcBinary;
  EXPECT_EQ(ErrorOf("orx", kCalcBinaryOptions, true).substr(0, 25), "Unrecognized word (ORX) i");
  // SHL and SHR have no two-letter key, so "Sh" is unknown rather than ambiguous.
  EXPECT_EQ(ErrorOf("Sh", kCalcBinaryOptions, true).substr(0, 24), "Unrecognized word (SH) i");
  // Both words are known, so the complaint is about their number.
  EXPECT_EQ(ErrorOf("SHL SHR", kCalcBinaryOptions, true),
            "A single option was expected for the CalcBinary control setting\r\n\r\nThe option specified was: "
            "'SHL SHR'\r\nAvailable options are:  AND NAND OR SHL SHR XOR ROL ROR");
  EXPECT_EQ(ErrorOf("", kCalcBinaryOptions, true).find("The option specified was: ''\r\n") != std::string::npos, true);
  // A word that names no option is reported before the count of words, wherever it stands.
  EXPECT_EQ(ErrorOf("SHL xyz", kCalcBinaryOptions, true).substr(0, 25), "Unrecognized word (XYZ) i");
  // Blanks alone hold no word and count as an empty setting, but the message quotes them
  // unchanged.
  EXPECT_EQ(ErrorOf("   ", kCalcBinaryOptions, true).find("The option specified was: '   '\r\n") != std::string::npos,
            true);
  EXPECT_EQ(ErrorOf("a", kCalcBinaryOptions, true).substr(0, 23), "Unrecognized word (A) i");
}

}  // namespace
}  // namespace loom
