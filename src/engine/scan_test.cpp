// ScanPosn and ScanFollow.
#include "engine/scan.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/command_table.h"
#include "engine/engine_state.h"
#include "engine/errors.h"
#include "engine/failure_testlib.h"

namespace loom {
namespace {

// Checks both list searches through their results, the error reports they raise and the current
// command they record. Each test starts from freshly reset engine records, because the searches
// read Nested and write CurrentCommand. The two table-driven tests run rows of inputs and expected
// results, and the others cover rejected controls, a variable that is also the input, and a run as
// a sub-step. Errors are caught with FailureOf, which hands back the category and message for
// comparison.
class ScanTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetEngineRecords(); }
};

// One ScanPosn call and its outcome. The expected positions are decimal texts, since that is how
// ScanPosn writes them.
struct ScanCase {
  const char* name;
  std::string text;
  std::string list;
  std::string controls;
  std::string start;
  std::string end;
  bool success;
};

// The rows pair items that tie on one end with lists in either order, so a winner chosen by list
// order alone would show up. In the suffix row all three items start at the blank in position 11
// and end at 12, 13 and 14, so III wins by its larger end. In the "regexp last" row the rightmost
// start is the final digit, so the match is 12 to 12 and not the whole number.
TEST_F(ScanTest, ScanPosnFindsTheWinnerOfEachMode) {
  const ScanCase cases[] = {
      {"first: smallest start", "the cat sat", "/SAT/CAT", "First", "5", "7", true},
      {"last: largest end", "the cat sat", "/SAT/CAT", "Last", "9", "11", true},
      {"any: first item in list order", "the cat sat", "/SAT/CAT", "Any", "9", "11", true},
      {"empty controls mean Any IgnoreCase", "the cat sat", "/SAT/CAT", "", "9", "11", true},
      {"first: larger end on equal starts", "Mrs Smith", "/MR/MRS", "First", "1", "3", true},
      {"first: a later equal match does not win", "abcd", "/ABC/ABC", "First", "1", "3", true},
      {"last: smaller start on equal ends", "xabc", "/BC/ABC", "Last", "2", "4", true},
      {"last: a shorter later item does not win", "xabc", "/ABC/BC", "Last", "2", "4", true},
      {"last: each item at its rightmost occurrence", "abab", "/AB", "Last", "3", "4", true},
      {"first: each item at its first occurrence", "abab", "/AB", "First", "1", "2", true},
      {"last: overlapping occurrences", "aaaa", "/AA", "Last", "3", "4", true},
      {"suffix tie: III beats II and I", "JOHN SMITH III", "/ I/ II/ III", "Last", "11", "14", true},
      {"empty items are skipped", "the cat", "///CAT/", "Any", "5", "7", true},
      {"any separator character", "the cat sat", ",SAT,CAT", "First", "5", "7", true},
      {"match case misses other case", "the cat sat", "/SAT/CAT", "First MatchCase", "0", "0", false},
      {"match case finds same case", "the cat sat", "/sat/cat", "first matchcase", "5", "7", true},
      {"ignore case folds Windows-1252 letters", "caf\xE9 au lait", "/CAF\xC9", "Any IgnoreCase", "1", "4", true},
      {"bytes NUL and 255 are ordinary", std::string("a\0b\xFF", 4), std::string("/\0B\xFF", 4), "Any", "2", "4",
       true},
      {"nothing matches", "the dog", "/SAT/CAT", "Any", "0", "0", false},
      {"empty text", "", "/SAT", "Any", "0", "0", false},
      {"empty list", "the cat", "", "Any", "0", "0", false},
      {"separator alone", "the cat", "/", "Any", "0", "0", false},
      {"regexp first", "abc123def456", "/[0-9][0-9]*", "First RegExp", "4", "6", true},
      {"regexp last: the rightmost start", "abc123def456", "/[0-9][0-9]*", "Last RegExp", "12", "12", true},
      {"regexp ignore case keeps escapes", "a\tb", "/\\tB", "RegExp", "2", "3", true},
      {"regexp match case", "abc", "/B", "RegExp MatchCase", "0", "0", false},
      {"regexp class ignores case", "xyz", "/[a-z][a-z]*", "RegExp First", "1", "3", true},
      {"regexp anchors", "abcabc", "/^abc/abc$", "Last RegExp", "4", "6", true},
      {"regexp empty match ends before its start", "abc", "/x*", "RegExp", "1", "0", true},
  };
  for (const ScanCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A value that is no position, so the rows expecting "0" prove that both variables are written
    // even when nothing matches.
    std::string start = "old";
    std::string end = "old";
    EXPECT_EQ(ScanPosn(start, end, c.text, c.list, c.controls), c.success);
    EXPECT_EQ(start, c.start);
    EXPECT_EQ(end, c.end);
  }
}

TEST_F(ScanTest, ScanPosnRejectsContradictoryOrRepeatedControls) {
  std::string start = "old";
  std::string end = "old";
  // The two variables appear in the report as markers, not by value, while text, list and controls
  // are quoted as passed.
  Failure failure = FailureOf([&] { ScanPosn(start, end, "the cat sat", "/SAT/CAT", "First Last"); });
  EXPECT_EQ(failure.category, kCatParameter);
  EXPECT_EQ(failure.message,
            "Error in ScanPosn command\r\n\r\nAmbiguous or redundant control setting (First Last).\r\n\r\n"
            "Parameters:\r\nParm1: (Variable being set)\r\nParm2: (Variable being set)\r\nParm3: 'the cat sat'\r\n"
            "Parm4: '/SAT/CAT'\r\nParm5: 'First Last'");
  // Both were "old" before the call, so the zeros were written before the error was raised.
  EXPECT_EQ(start, "0");
  EXPECT_EQ(end, "0");

  // Doubled words must fail like contradictory ones, in the case pair as well as among the modes.
  for (const char* controls : {"Any Any", "IgnoreCase MatchCase", "Any Last", "MatchCase MatchCase"}) {
    SCOPED_TRACE(controls);
    Failure repeated = FailureOf([&] { ScanPosn(start, end, "x", "/X", controls); });
    EXPECT_NE(repeated.message.find("Ambiguous or redundant control setting (" + std::string(controls) + ")."),
              std::string::npos);
  }
  // An unknown word fails while the words are being matched, before the check for conflicts, and
  // is reported in upper case.
  Failure unknown = FailureOf([&] { ScanPosn(start, end, "x", "/X", "Fast"); });
  EXPECT_EQ(unknown.category, kCatParameter);
  EXPECT_NE(unknown.message.find("Unrecognized word (FAST) in ScanPosn control setting"), std::string::npos);
}

TEST_F(ScanTest, ScanPosnReadsItsTextBeforeSettingTheVariables) {
  std::string text = "the cat sat";
  std::string end;
  // The same string is both the searched text and the start variable. Without the copy inside
  // ScanPosn the search would run on "0" and miss SAT at 9 to 11.
  EXPECT_TRUE(ScanPosn(text, end, text, "/SAT", "Any"));
  EXPECT_EQ(text, "9");
  EXPECT_EQ(end, "11");
  EXPECT_EQ(EngineState.CurrentCommand, kCmdScanPosn);
}

TEST_F(ScanTest, ScanPosnAsASubStepLeavesTheCurrentCommand) {
  // Stands in for an outer command: the report must name ParseName although the error comes from
  // ScanPosn.
  EngineState.CurrentCommand = kCmdParseName;
  EngineState.Nested = true;
  std::string start;
  std::string end;
  Failure failure = FailureOf([&] { ScanPosn(start, end, "x", "/X", "Any First"); });
  // rfind with position 0 can match only at the very start, so this tests the beginning of the
  // message.
  EXPECT_EQ(failure.message.rfind("Error in ParseName command", 0), 0u);
  EngineState.Nested = false;
}

// One ScanFollow call; expected is either the following item or the default text the test passes.
struct FollowCase {
  const char* name;
  std::string item;
  std::string list;
  std::string caseControl;
  std::string expected;
};

// The default is a visible text, so the row with an empty next item can tell an empty result from
// a missing one. "Mo" fails because the search is for "/MO/", which "/MON/TUE/" does not contain.
TEST_F(ScanTest, ScanFollowGivesTheNextItemOrTheDefault) {
  const FollowCase cases[] = {
      {"next item", "Tue", "/Mon/Tue/Wed", "IgnoreCase", "Wed"},
      {"last item", "Wed", "/Mon/Tue/Wed", "IgnoreCase", "(default)"},
      {"last item before a final separator", "Wed", "/Mon/Tue/Wed/", "IgnoreCase", "(default)"},
      {"ignoring case", "tue", "/Mon/Tue/Wed", "IgnoreCase", "Wed"},
      {"result keeps the list's case", "MON", "/Mon/tUe/Wed", "IgnoreCase", "tUe"},
      {"matching case", "tue", "/Mon/Tue/Wed", "MatchCase", "(default)"},
      {"an empty control matches case", "tue", "/Mon/Tue/Wed", "", "(default)"},
      {"whole items only", "Mo", "/Mon/Tue", "IgnoreCase", "(default)"},
      {"not in the list", "Fri", "/Mon/Tue", "IgnoreCase", "(default)"},
      {"empty next item", "a", "/a//c", "IgnoreCase", ""},
      {"first of repeated items", "a", "/a/b/a/c", "IgnoreCase", "b"},
      {"other separator", "2", ",1,2,3", "IgnoreCase", "3"},
      {"empty item", "", "/Mon/Tue", "IgnoreCase", "(default)"},
      {"list too short", "x", "/", "IgnoreCase", "(default)"},
      {"accented letters", "\xE9t\xE9", "/\xC9T\xC9/hiver", "IgnoreCase", "hiver"},
  };
  for (const FollowCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ScanFollow(c.item, c.list, "(default)", c.caseControl), c.expected);
  }
  // The records were reset before the test, so this code comes from the calls above.
  EXPECT_EQ(EngineState.CurrentCommand, kCmdScanFollow);
}

TEST_F(ScanTest, ScanFollowRejectsUnknownCaseWords) {
  // Item and list would give a result, so only the control word can cause the failure.
  Failure failure = FailureOf([] { ScanFollow("Tue", "/Mon/Tue", "", "Fuzzy"); });
  EXPECT_EQ(failure.category, kCatParameter);
  EXPECT_NE(failure.message.find("Unrecognized word (FUZZY) in ScanFollow control setting"), std::string::npos);
}

}  // namespace
}  // namespace loom
