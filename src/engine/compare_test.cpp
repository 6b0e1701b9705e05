// Conditions: the comparator table, every operation group of the evaluator, its error reports,
// Que and the case-control setting.
#include "engine/compare.h"

#include <gtest/gtest.h>

#include "engine/command_table.h"
#include "engine/engine_state.h"
#include "engine/errors.h"
#include "platform/codepage.h"
#include "platform/collation.h"

namespace loom {
namespace {

using namespace std::string_literals;

// Each test here reads and changes the global EngineState, so the fixture resets it first. Tests
// count on what the reset leaves: the case control at "IgnoreCase" and no outer command nested
// around the evaluator.
class CompareTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEngineRecords();
    // Fixes the text order, so that outcomes such as "a" before "B" and "\xE9" before "f" do not
    // depend on the locale of the machine running the tests.
    SetCollationLocale("C");  // root collation
  }
  // The collation locale is not part of the fixture object; without this call the root collation
  // would stay in force for later tests in the same process.
  void TearDown() override { SetCollationLocale(""); }
};

// Runs the callable at once and hands back the text of the EParse it raises, so that a whole
// report can be compared as one string. An exception of another type is not caught and fails the
// test through the framework.
template <typename F>
std::string MessageOf(F&& raise) {
  try {
    raise();
  } catch (const EParse& error) {
    return error.what();
  }
  // FAIL() contains a bare return and does not compile in a function that returns a value;
  // ADD_FAILURE records the failure and lets the empty text go back to the caller.
  ADD_FAILURE() << "no EParse raised";
  return {};
}

TEST_F(CompareTest, TableOrderAndLookup) {
  const char* words[kComparisonCount] = {
      "#<",   "#<=",  "#<>",  "#=",    "#=<",  "#=>",  "#>",    "#>=",    "^",       "~",       "=",
      "<>",   "<",    ">",    "<=",    "=<",   "=>",   ">=",    "IS",     "LEN<",    "LEN<=",   "LEN<>",
      "LEN=", "LEN=<", "LEN=>", "LEN>", "LEN>=", "LONGER", "SAMELEN", "SHORTER", "MATCHES", "COMPRISES"};
  // The codes are written as numbers, not enumerators, so that renumbering ComparisonCode fails
  // here. For example, 13 for "#<" splits into relation 13 / 3 = 4 (less) and kind 13 % 3 = 1
  // (numeric).
  const uint8_t codes[kComparisonCount] = {13, 16, 4,  1,  16, 10, 7,  10, 19, 20, 2,  5,  14, 8,  17, 17,
                                           11, 11, 18, 12, 15, 3,  0,  15, 9,  6,  9,  21, 23, 22, 24, 25};
  for (int i = 0; i < kComparisonCount; ++i) {
    SCOPED_TRACE(words[i]);
    EXPECT_EQ(TComparisons[i].Word, words[i]);
    EXPECT_EQ(TComparisons[i].Code, codes[i]);
    // Comparing addresses rather than contents shows that the search stops at this very row; an
    // equal word placed earlier in the table would be returned instead and fail the check.
    EXPECT_EQ(FindComparison(words[i]), &TComparisons[i]);
  }
  EXPECT_EQ(FindComparison("len >="), FindComparison("LEN>="));
  EXPECT_EQ(FindComparison(" # < "), FindComparison("#<"));
  EXPECT_EQ(FindComparison("Matches")->Code, kCmpMatches);
  EXPECT_EQ(FindComparison("=="), nullptr);
  EXPECT_EQ(FindComparison(""), nullptr);
  EXPECT_EQ(FindComparison("LEN\t="), nullptr);  // only blanks are removed
}

// Every row goes through both entries, EvaluateComparison and EvaluateCondition, which must agree.
// Numeric, length and size rows carry an empty or meaningless case control because those
// operations do not read it. The spellings "ign" and "matchcase" are accepted by the evaluator but
// are not the exact words the inline path looks for, so those rows also exercise its fallback.
TEST_F(CompareTest, Outcomes) {
  struct Case {
    std::string left;
    std::string comparator;
    std::string right;
    std::string caseControl;
    bool holds;
  } cases[] = {
      // Text equality and the case control.
      {"abc", "=", "ABC", "IgnoreCase", true},
      {"abc", "=", "ABC", "MatchCase", false},
      {"abc", "<>", "ABC", "matchcase", true},
      {"\xE9t\xE9", "=", "\xC9T\xC9", "ign", true},  // Windows-1252 letters fold too
      {"a\0b"s, "=", "a\0c"s, "MatchCase", false},
      {"\xDF\x9A", "<>", "\xDF\x8A", "IgnoreCase", false},  // ß has no partner, š/Š fold
      {"abc", "=", "ABCD", "IgnoreCase", false},
      {"a\0B"s, "=", "A\0b"s, "IgnoreCase", true},
      {"a[", "=", "A{", "IgnoreCase", false},  // only letters fold
      // Text order by collation, not bytes.
      {"10", ">", "9", "MatchCase", false},
      {"10", "<", "9", "MatchCase", true},
      {"a", "<", "B", "MatchCase", true},
      {"\xE9", "<", "f", "MatchCase", true},
      {"abc", "<=", "ABC", "IgnoreCase", true},
      {"abc", ">=", "ABC", "IgnoreCase", true},
      {"abc", "=<", "abd", "MatchCase", true},
      {"abd", "=>", "abc", "MatchCase", true},
      {"abc", ">", "ABC", "IgnoreCase", false},
      // Numbers.
      {"10", "#>", "9", "x", true},
      {"1.5", "#=", "1.50", "", true},
      {"", "#=", "0", "", true},
      {"", "#=", "0.0", "", true},
      {"-1.5", "#<", "-1.25", "", true},
      {"$10", "#=", "16", "", true},
      {" 7", "#=", "+7", "", true},
      {"1.5e3", "#=", "1500", "", true},
      {"2", "# <>", "3", "", true},
      {"3", "#<=", "3", "", true},
      {"3", "#=<", "2", "", false},
      {"3", "#>=", "3", "", true},
      {"3", "#=>", "4", "", false},
      // Lengths.
      {"abc", "LEN=", "3", "", true},
      {"abc", "len >=", "3", "", true},
      {"abc", "LEN<", " 4", "", true},
      {"abc", "LEN<>", "$3", "", false},
      {"abc", "LEN>", "-1", "", true},
      {"abc", "LEN<=", "2", "", false},
      {"a\0c"s, "LEN=", "3", "", true},
      {"abc", "LONGER", "ab", "", true},
      {"abc", "SHORTER", "abcd", "", true},
      {"abc", "SAMELEN", "xyz", "", true},
      // Trimming, containment.
      {"  x  ", "IS", "x", "MatchCase", true},
      {"\t x \r\n", "IS", "x", "MatchCase", true},
      {"  x  ", "=", "x", "MatchCase", false},
      {"abc", "^", "", "MatchCase", false},
      {"", "^", "", "MatchCase", true},
      {"abc", "~", "", "MatchCase", true},
      {"", "~", "", "MatchCase", false},
      {"xAbc", "^", "ab", "IgnoreCase", true},
      {"xAbc", "^", "ab", "MatchCase", false},
      {"xAbc", "~", "ab", "MatchCase", true},
      // Patterns.
      {"abc", "MATCHES", "a.c", "MatchCase", true},
      {"abcd", "MATCHES", "a.c", "MatchCase", false},
      {"ABC", "matches", "a.c", "IgnoreCase", true},
      {"ABC", "MATCHES", "a.c", "MatchCase", false},
      {"a\tb", "MATCHES", "A\\tB", "IgnoreCase", true},  // the tab escape survives IgnoreCase
      {"aTb", "MATCHES", "A\\tB", "IgnoreCase", false},
      {"", "MATCHES", "x*", "MatchCase", false},         // an empty text never matches
      {"xxabcxx", "COMPRISES", "b.", "MatchCase", true},
      {"xxabcxx", "COMPRISES", "^b", "MatchCase", false},
      {"Caf\xE9", "COMPRISES", "\xC9$", "IgnoreCase", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.left + "' " + c.comparator + " '" + c.right + "' " + c.caseControl);
    EXPECT_EQ(EvaluateComparison(c.left, c.comparator, c.right, c.caseControl), c.holds);
    EXPECT_EQ(EngineState.CurrentCommand, kCmdQue);
    // The If-line form, with the case control as the CompareCtrl setting.
    EngineState.CompareControl = c.caseControl;
    // The call above has already left kCmdQue behind. Setting another command first makes the last
    // check prove that EvaluateCondition sets it itself.
    EngineState.CurrentCommand = kCmdOutEnd;
    EXPECT_EQ(EvaluateCondition(c.left, *FindComparison(c.comparator), c.comparator, c.right), c.holds);
    EXPECT_EQ(EngineState.CurrentCommand, kCmdQue);
  }
}

// The If-line form decides "=" and "<>" itself: every pair of bytes, against the Windows-1252
// table, in both case controls and after a common prefix.
TEST_F(CompareTest, ConditionEqualityFoldsEveryByteByTheTable) {
  const TComparison& equal = *FindComparison("=");
  const TComparison& differ = *FindComparison("<>");
  // The counters are int because a char cannot reach 256, so the loop would never end.
  for (int a = 0; a < 256; ++a) {
    for (int b = 0; b < 256; ++b) {
      // The shared "x" puts the differing byte at index 1, so the comparison has to step past an
      // equal byte before it decides.
      const std::string left = "x" + std::string(1, static_cast<char>(a));
      const std::string right = "x" + std::string(1, static_cast<char>(b));
      // The expectation comes straight from the table, which checks the ASCII shortcut in
      // SameLetterOtherCase against it. "[" (0x5B) and "{" (0x7B) differ by exactly 0x20, yet 0x7B
      // lies above "z" (0x7A), so they must stay different.
      const bool folded = ToUpper1252(static_cast<char>(a)) == ToUpper1252(static_cast<char>(b));
      EngineState.CompareControl = "IgnoreCase";
      // ASSERT ends the test at the first wrong pair; EXPECT could report up to 65536 pairs for
      // one mistake. The bytes are printed as numbers because many have no visible form.
      ASSERT_EQ(EvaluateCondition(left, equal, "=", right), folded) << a << " " << b;
      ASSERT_EQ(EvaluateCondition(left, differ, "<>", right), !folded) << a << " " << b;
      EngineState.CompareControl = "MatchCase";
      ASSERT_EQ(EvaluateCondition(left, equal, "=", right), a == b) << a << " " << b;
      ASSERT_EQ(EvaluateCondition(left, differ, "<>", right), a != b) << a << " " << b;
    }
  }
}

TEST_F(CompareTest, ErrorReports) {
  // The left value is shown in lower case despite IgnoreCase, because an unknown comparator is
  // refused before any upper-casing takes place.
  EXPECT_EQ(MessageOf([] { EvaluateComparison("abc", "=>=", "x", "IgnoreCase"); }),
            "Error in Que command\r\n\r\nUnrecognized comparison (check parm2)\r\n\r\n"
            "Parameters:\r\nParm1: 'abc'\r\nParm2: '=>='\r\nParm3: 'x'");
  EXPECT_EQ(EngineState.LastErrorCategory, kCatParameter);

  // An empty right value is an error for a length test, at position 1, whereas a numeric test
  // reads an empty value as 0. The comparator is quoted as written, not in its normalized form
  // "LEN=".
  EXPECT_EQ(MessageOf([] { EvaluateComparison("abc", "len =", "", "IgnoreCase"); }),
            "Error in Que command\r\n\r\nThe second parm in a comparison must be a number\r\n"
            "Non-numeric character found at position 1 of parm3\r\n\r\n"
            "Parameters:\r\nParm1: 'abc'\r\nParm2: 'len ='\r\nParm3: ''");
  EXPECT_EQ(EngineState.LastErrorCategory, kCatNumericExpected);

  // Neither value holds a ".", so both are read as whole numbers and the exponent is refused.
  // "1.5e3" passes in Outcomes because its point selects the decimal reading.
  EXPECT_EQ(MessageOf([] { EvaluateComparison("1E3", "#=", "1000", "IgnoreCase"); }),
            "Error in Que command\r\n\r\nNon-numeric parm in numeric comparison\r\n\r\n"
            "Parameters:\r\nParm1: '1E3'\r\nParm2: '#='\r\nParm3: '1000'");
  EXPECT_EQ(EngineState.LastErrorCategory, kCatNumericExpected);

  // This report has its own layout, without the list of three parameters, since the fault lies in
  // the option and not in the compared values.
  EXPECT_EQ(MessageOf([] { EvaluateComparison("abc", "=", "x", ""); }),
            "A single option was expected for the Que control setting\r\n\r\n"
            "The option specified was: ''\r\nAvailable options are:  IgnoreCase MatchCase");
  EXPECT_EQ(EngineState.LastErrorCategory, kCatParameter);
}

// Checks where a bad number is reported. When digits are missing the position is one past the end:
// "0x" has two characters and gives 3. Twenty nines give 19, the digit at which the value passes
// the signed 64-bit maximum of 9223372036854775807. A leading blank is accepted in a number, but
// the trailing one in "1 " is not.
TEST_F(CompareTest, ErrorFragments) {
  struct Case {
    std::string left;
    std::string comparator;
    std::string right;
    std::string fragment;
  } cases[] = {
      {"abc", "LEN=", "12x", "found at position 3 of parm3"},
      {"abc", "LEN=", " +", "found at position 3 of parm3"},
      {"abc", "LEN=", "0x", "found at position 3 of parm3"},
      {"abc", "LEN=", "$1G", "found at position 3 of parm3"},
      {"abc", "LEN=", "99999999999999999999", "found at position 19 of parm3"},
      {"1.5", "#=", "x.5", "Non-numeric parm in numeric comparison"},
      {"1.", "#=", "1.2.", "Non-numeric parm in numeric comparison"},
      {"1 ", "#=", "1", "Non-numeric parm in numeric comparison"},
      {"3000000000", "#>", "1", "Non-numeric parm in numeric comparison"},  // 32-bit reading
      {"a", "=", "b", "A single option was expected for the Que control setting"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.right);
    // "Ign Mat" names two options and is therefore a bad case control. The length and numeric rows
    // must still report their own error, as they never read it; the "=" row is the one that
    // reports the option.
    std::string message = MessageOf([&] { EvaluateComparison(c.left, c.comparator, c.right, "Ign Mat"); });
    EXPECT_NE(message.find(c.fragment), std::string::npos) << message;
  }
}

// Covers both places that test Nested: the unknown comparator goes through EvaluateComparison,
// while "=" under the default "IgnoreCase" setting is decided inside EvaluateCondition.
TEST_F(CompareTest, NestingKeepsTheOuterCommand) {
  EngineState.Nested = true;
  EngineState.CurrentCommand = kCmdParseName;
  // The first 27 characters are the heading up to and including its carriage return, enough to
  // show that the error names the outer command and not Que.
  EXPECT_EQ(MessageOf([] { EvaluateComparison("x", "@@", "y", "IgnoreCase"); }).substr(0, 27),
            "Error in ParseName command\r");
  EXPECT_EQ(EngineState.CurrentCommand, kCmdParseName);
  EXPECT_TRUE(EvaluateCondition("x", *FindComparison("="), "=", "X"));
  EXPECT_EQ(EngineState.CurrentCommand, kCmdParseName);
}

TEST_F(CompareTest, CaseControlIsReadOnlyWhereItMatters) {
  // "1" on both sides is valid as a number and as a length, so an exception here could come from
  // nothing but the case control.
  for (const char* comparator : {"#=", "LEN=", "LONGER", "SHORTER", "SAMELEN"}) {
    SCOPED_TRACE(comparator);
    EXPECT_NO_THROW(EvaluateComparison("1", comparator, "1", "nonsense"));
  }
  for (const char* comparator : {"=", "<>", "<", "IS", "^", "~", "MATCHES", "COMPRISES"}) {
    SCOPED_TRACE(comparator);
    EXPECT_THROW(EvaluateComparison("1", comparator, "1", "nonsense"), EParse);
    // Neither this setting nor the empty one below is an exact option word, so even "=" and "<>"
    // leave the inline path and the error comes from EvaluateComparison.
    EngineState.CompareControl = "nonsense";
    EXPECT_THROW(EvaluateCondition("1", *FindComparison(comparator), comparator, "1"), EParse);
    EngineState.CompareControl = "";
    EXPECT_THROW(EvaluateCondition("1", *FindComparison(comparator), comparator, "1"), EParse);
  }
}

TEST_F(CompareTest, Que) {
  EXPECT_EQ(Que({"abc", "=", "ABC"}), "Y");  // the setting starts as IgnoreCase
  EXPECT_EQ(Que({"abc", "=", "ABC", "MatchCase"}), "N");
  EXPECT_EQ(Que({"1", "#=", "1", "meaningless"}), "Y");
  // The unknown comparator and the bad option would each raise if they were looked at, so the "Y"
  // shows that the count of parameters is tested first.
  EXPECT_EQ(Que({"a", "no such comparator", "b", "bad", "extra"}), "Y");  // more than four: no test
  EXPECT_EQ(EngineState.CurrentCommand, kCmdQue);

  EXPECT_EQ(CompareCtrl("MatchCase"), "");
  // The same call gave "Y" above; without a fourth parameter the result follows the setting just
  // stored, and the next line shows a given one taking precedence.
  EXPECT_EQ(Que({"abc", "=", "ABC"}), "N");
  EXPECT_EQ(Que({"abc", "=", "ABC", "IgnoreCase"}), "Y");
  // The blank inside makes two words of it, which the single-option reading refuses.
  EXPECT_THROW(Que({"abc", "=", "ABC", "Ignore Case"}), EParse);
}

// The setting is stricter than the case control of a comparison: the abbreviation "Match" is
// refused here, though the evaluator accepts "ign". Blanks around the word are trimmed, but a tab
// is not.
TEST_F(CompareTest, CompareCtrlSetting) {
  EXPECT_EQ(CompareControl(), "IgnoreCase");
  struct Case {
    std::string parm;
    std::string stored;  // empty: refused
  } cases[] = {
      {"MatchCase", "MatchCase"},
      {"  matchCASE  ", "matchCASE"},
      {"IGNORECASE", "IGNORECASE"},
      {"Match", ""},
      {"MatchCase x", ""},
      {"", ""},
      {"\tMatchCase", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parm);
    // Starts each case from "IgnoreCase", so that a refused text can be seen to leave the setting
    // alone instead of showing what an earlier case stored.
    ResetCompareControl();
    std::string problem = CompareCtrl(c.parm);
    // Holds for refused texts too: the command is recorded whether or not the setting changes.
    EXPECT_EQ(EngineState.CurrentCommand, kCmdCompareCtrl);
    if (c.stored.empty()) {
      EXPECT_NE(problem, "");
      EXPECT_EQ(CompareControl(), "IgnoreCase");
    } else {
      EXPECT_EQ(problem, "");
      // The letter case is kept, so "  matchCASE  " is stored as "matchCASE". Such a spelling is
      // valid, but EvaluateCondition then takes the longer way through EvaluateComparison.
      EXPECT_EQ(CompareControl(), c.stored);
    }
  }
  // The message quotes the trimmed text, without the blanks around it.
  EXPECT_EQ(CompareCtrlProblem(" Match "),
            "Unrecognized CompareCtrl parameter (Match)\r\nValid choices are IgnoreCase and MatchCase");
  // Moves the setting off its default first; otherwise the check after the reset would pass even
  // if ResetEngineRecords left it untouched.
  CompareCtrl("MatchCase");
  ResetEngineRecords();
  EXPECT_EQ(CompareControl(), "IgnoreCase");
}

}  // namespace
}  // namespace loom
