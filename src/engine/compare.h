// Conditions: the comparator table, the one comparison evaluator behind If lines, loops, Que
// and internal callers, and the case control that CompareCtrl sets.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/text.h"
#include "engine/command_table.h"
#include "engine/engine_state.h"
#include "platform/codepage.h"

namespace loom {

// Operation codes. For each relation the length, numeric and text tests follow each other, so
// code / 3 is the relation and code % 3 the kind for the codes below kCmpIs.
enum ComparisonCode : uint8_t {
  kCmpLenEqual = 0, kCmpNumEqual, kCmpTextEqual,
  kCmpLenNotEqual, kCmpNumNotEqual, kCmpTextNotEqual,
  kCmpLenGreater, kCmpNumGreater, kCmpTextGreater,
  kCmpLenGreaterEqual, kCmpNumGreaterEqual, kCmpTextGreaterEqual,
  kCmpLenLess, kCmpNumLess, kCmpTextLess,
  kCmpLenLessEqual, kCmpNumLessEqual, kCmpTextLessEqual,
  kCmpIs,          // equal after trimming blanks and control characters
  kCmpContains,    // "^"
  kCmpNotContains, // "~"
  kCmpLonger,
  kCmpShorter,
  kCmpSameLen,
  kCmpMatches,     // the pattern on the right matches the whole left value
  kCmpComprises,   // the pattern on the right matches somewhere in the left value
};

// One comparator word (upper case, without blanks) and its operation.
struct TComparison {
  std::string_view Word;
  uint8_t Code;
};

inline constexpr int kComparisonCount = 32;

// Searched in this order; the first equal word wins. Keep the order.
extern const TComparison TComparisons[kComparisonCount];

// The comparator as the table holds its words: every blank removed and a-z upper-cased
// ("len >=" gives "LEN>=").
std::string NormalizeComparator(std::string_view comparator);

// The row of a comparator written in a script, in any letter case and with any blanks ("=",
// "#>=", "len >=", "Matches"); nullptr when it is none. The script compiler uses it to tell a
// comparator word from other items; it raises nothing.
const TComparison* FindComparison(std::string_view comparator);

// True for the operations that read the case control: text equality and order, IS, the
// containment tests and the pattern tests. Length, numeric, LONGER, SHORTER and SAMELEN ignore
// it, so their case-control text is never checked.
bool HonoursCaseControl(uint8_t code);

// Decides a condition: left, the comparator as written, right, and the case control
// ("IgnoreCase" or "MatchCase", read as a single option word). Unless a command runs the
// evaluator as a sub-step (EngineState.Nested), CurrentCommand becomes Que, so that errors while
// testing If, Begin and Again lines are reported as Que errors. With IgnoreCase both values are
// upper-cased by the Windows-1252 table before an operation that honours it. Text order uses the
// locale collation (platform/collation.h; '10' > '9' is false), numeric tests read both values as
// decimal numbers when either holds a "." and as 32-bit whole numbers otherwise (an empty value is
// 0), length tests read the right value as a whole number.
// Raises, with the left value (upper-cased when it was), the comparator as written and the right
// value as the report's parameters:
//   category 7 "Unrecognized comparison (check parm2)" for a word not in TComparisons;
//   category 7, the single-option error, for a bad case control (only where it is read);
//   category 2 "The second parm in a comparison must be a number" CR LF "Non-numeric character
//     found at position N of parm3" for a length test with a non-number on the right;
//   category 2 "Non-numeric parm in numeric comparison" for a numeric test on a non-number.
// Changes nothing but CurrentCommand.
bool EvaluateComparison(std::string_view left, std::string_view comparator, std::string_view right,
                        std::string_view caseControl);

// The same for a comparator whose row the caller has already found (row is
// FindComparison(comparator)), so that a line tested for every record looks it up once.
bool EvaluateComparison(std::string_view left, const TComparison& row, std::string_view comparator,
                        std::string_view right, std::string_view caseControl);

// Whether two bytes that differ are one letter in its two cases by the Windows-1252 table. ASCII
// bytes are decided here: their only pairs are a-z with A-Z.
inline bool SameLetterOtherCase(char a, char b) {
  const unsigned char x = static_cast<unsigned char>(a);
  const unsigned char y = static_cast<unsigned char>(b);
  if ((x | y) < 0x80) {
    const unsigned char lower = x | 0x20;
    return (x ^ y) == 0x20 && lower >= 'a' && lower <= 'z';
  }
  return ToUpper1252(a) == ToUpper1252(b);
}

// Equal after upper-casing both by the Windows-1252 table (no upper-case copies are made).
inline bool EqualIgnoringCase(std::string_view left, std::string_view right) {
  if (left.size() != right.size()) return false;
  for (size_t i = 0; i < left.size(); ++i) {
    if (left[i] != right[i] && !SameLetterOtherCase(left[i], right[i])) return false;
  }
  return true;
}

// EvaluateComparison of a row found beforehand under the CompareCtrl setting, for If lines. The
// text tests "=" and "<>" with the setting spelled "IgnoreCase" or "MatchCase", which is what a
// condition tested for every record mostly is, are decided here without a call; everything else
// goes to EvaluateComparison. Outcome, errors and CurrentCommand are the same.
inline bool EvaluateCondition(std::string_view left, const TComparison& row, std::string_view comparator,
                              std::string_view right) {
  const uint8_t code = row.Code;
  const std::string& control = EngineState.CompareControl;
  if (code == kCmpTextEqual || code == kCmpTextNotEqual) {
    const bool ignoreCase = SameBytes(control, "IgnoreCase");
    if (ignoreCase || SameBytes(control, "MatchCase")) {
      if (!EngineState.Nested) EngineState.CurrentCommand = kCmdQue;
      const bool equal = ignoreCase ? EqualIgnoringCase(left, right) : SameBytes(left, right);
      return equal == (code == kCmpTextEqual);
    }
  }
  return EvaluateComparison(left, row, comparator, right, control);
}

// The Que command. parms are: the stored value of parameter 1, parameters 2 and 3, and the case
// control when given (else the CompareCtrl setting is used). With more than four parameters the
// result is "Y" without any comparison. Returns "Y" or "N"; raises as EvaluateComparison.
std::string Que(const std::vector<std::string>& parms);

// The current case-control setting of conditions (EngineState.CompareControl).
inline const std::string& CompareControl() { return EngineState.CompareControl; }

// Puts the case-control setting back to "IgnoreCase"; the script compiler calls it for every
// compile.
void ResetCompareControl();

// Empty when the text, trimmed of blanks, is "IgnoreCase" or "MatchCase" in any letter case (the
// whole word); otherwise the detail of the script error: "Unrecognized CompareCtrl parameter (" +
// text + ")" CR LF "Valid choices are IgnoreCase and MatchCase".
std::string CompareCtrlProblem(std::string_view parm);

// The CompareCtrl command: stores the trimmed text as it is written when it is valid, and returns
// the empty text; otherwise leaves the setting alone and returns CompareCtrlProblem's detail,
// which the executor raises as a script error naming the line.
std::string CompareCtrl(std::string_view parm);

}  // namespace loom
