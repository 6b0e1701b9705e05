// The comparison evaluator, Que and CompareCtrl.
#include "engine/compare.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "common/numbers.h"
#include "common/text.h"
#include "engine/command_table.h"
#include "engine/engine_state.h"
#include "engine/errors.h"
#include "engine/options.h"
#include "engine/regex.h"
#include "platform/codepage.h"
#include "platform/collation.h"

namespace loom {

// Searched in order; the first equal word wins. Keep the order.
const TComparison TComparisons[kComparisonCount] = {
    {"#<", kCmpNumLess},           {"#<=", kCmpNumLessEqual},      {"#<>", kCmpNumNotEqual},
    {"#=", kCmpNumEqual},          {"#=<", kCmpNumLessEqual},      {"#=>", kCmpNumGreaterEqual},
    {"#>", kCmpNumGreater},        {"#>=", kCmpNumGreaterEqual},   {"^", kCmpContains},
    {"~", kCmpNotContains},        {"=", kCmpTextEqual},           {"<>", kCmpTextNotEqual},
    {"<", kCmpTextLess},           {">", kCmpTextGreater},         {"<=", kCmpTextLessEqual},
    {"=<", kCmpTextLessEqual},     {"=>", kCmpTextGreaterEqual},   {">=", kCmpTextGreaterEqual},
    {"IS", kCmpIs},                {"LEN<", kCmpLenLess},          {"LEN<=", kCmpLenLessEqual},
    {"LEN<>", kCmpLenNotEqual},    {"LEN=", kCmpLenEqual},         {"LEN=<", kCmpLenLessEqual},
    {"LEN=>", kCmpLenGreaterEqual}, {"LEN>", kCmpLenGreater},      {"LEN>=", kCmpLenGreaterEqual},
    {"LONGER", kCmpLonger},        {"SAMELEN", kCmpSameLen},       {"SHORTER", kCmpShorter},
    {"MATCHES", kCmpMatches},      {"COMPRISES", kCmpComprises},
};

namespace {

// Only ASCII letters change, which is enough for comparison words and hexadecimal digits. Compared
// values go through UpperCase1252 instead.
char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The letter of a case-control setting; the two usual spellings without a word search.
char CaseControlLetter(std::string_view setting) {
  // The letters returned here must agree with those of kCompareOptions, since EvaluateComparison
  // tests for 'G'.
  if (SameBytes(setting, "IgnoreCase")) return 'G';
  if (SameBytes(setting, "MatchCase")) return 'M';
  return MatchSingleOption(setting, kCompareOptions);
}

// Without the cast, bytes from 128 up would be negative where char is signed and would count as
// control characters.
bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= 32; }

std::string_view TrimBlanksAndControlsHere(std::string_view text) {
  while (!text.empty() && IsBlankOrControl(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlankOrControl(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view TrimBlanksHere(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Where a text stops reading as a whole number by the rule of common/numbers.h: the position
// (from 1) of the first character that does not fit, of the digit at which the value leaves 64
// bits, or one past the end when the digits are missing (1 for an empty text).
size_t UnreadablePosition(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  // The index moves past the sign within the assignment, for "+" as well as "-".
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  bool hex = false;
  if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
    hex = true;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  // Nothing follows the sign or prefix, so the missing digit is reported one past the end: "$"
  // gives 2 and "0x" gives 3.
  if (i == text.size()) return i + 1;
  // The negative range of 64 bits reaches one further than the positive one.
  const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
  uint64_t value = 0;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (hex ? !IsHexDigit(c) : !IsDigit(c)) return i + 1;
    uint64_t digit = IsDigit(c) ? c - '0' : (UpperAscii(c) - 'A' + 10);
    uint64_t base = hex ? 16 : 10;
    // The limit is tested before multiplying, so value itself cannot overflow. For
    // "9223372036854775808" the first 18 digits exceed (limit - 8) / 10 by one, so the last digit,
    // position 19, is reported.
    if (value > (limit - digit) / base) return i + 1;
    value = value * base + digit;
  }
  return text.size() + 1;  // not reached for a text that ReadWholeNumber refused
}

// A decimal number: optional leading blanks, an optional sign, digits with at most one ".",
// at least one digit, and an optional exponent; nothing may follow.
std::optional<long double> ReadDecimalNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // The number is handed to from_chars without its sign, because a leading "+" would be refused
  // there.
  size_t numberStart = i;
  size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  }
  // Digits are counted on both sides of the point, so "5." and ".5" are accepted and "." alone is
  // not.
  if (digits == 0) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t exponentDigits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++exponentDigits;
    if (exponentDigits == 0) return std::nullopt;
  }
  if (i != text.size()) return std::nullopt;
  long double value = 0;
  auto result = std::from_chars(text.data() + numberStart, text.data() + text.size(), value);
  // A value outside the range of long double, too large or too small, also counts as unreadable
  // here.
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  return negative ? -value : value;
}

// The relation of codes 0 to 17 (code / 3) applied to an ordering result.
bool Holds(uint8_t code, int order) {
  // Three consecutive codes share one relation, so the division drops the kind of test and keeps
  // the relation: code 7 gives 2, "greater". The remainder tells EvaluateComparison what to
  // compare.
  switch (code / 3) {
    case 0: return order == 0;
    case 1: return order != 0;
    case 2: return order > 0;
    case 3: return order >= 0;
    case 4: return order < 0;
    default: return order <= 0;
  }
}

template <typename T>
int Order(T a, T b) {
  // Comparing avoids the overflow that subtracting two distant integers could cause, and it serves
  // long double as well.
  return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

std::string NormalizeComparator(std::string_view comparator) {
  std::string word;
  word.reserve(comparator.size());
  // Blanks inside the word go too, so "len <=" becomes "LEN<=". Tabs and other control characters
  // stay.
  for (char c : comparator) {
    if (c != ' ') word.push_back(UpperAscii(c));
  }
  return word;
}

const TComparison* FindComparison(std::string_view comparator) {
  // NormalizeComparator without allocating: every condition of every record comes here. A word
  // longer than the longest in the table matches nothing.
  char word[16];
  size_t size = 0;
  for (char c : comparator) {
    if (c == ' ') continue;
    // The test comes before the store, so sixteen characters fit and the seventeenth ends the
    // search without writing past the array.
    if (size == sizeof word) return nullptr;
    word[size++] = UpperAscii(c);
  }
  for (const TComparison& row : TComparisons) {
    // The sizes are compared first, which keeps std::equal from reading beyond the table word. The
    // pointer returned refers to the constant table, so a caller may keep it and pass the row to
    // the second EvaluateComparison.
    if (row.Word.size() == size && std::equal(word, word + size, row.Word.begin())) return &row;
  }
  return nullptr;
}

bool HonoursCaseControl(uint8_t code) {
  // Numeric and length tests give false, and for those EvaluateComparison does not even read the
  // case setting.
  switch (code) {
    case kCmpTextEqual: case kCmpTextNotEqual: case kCmpTextGreater: case kCmpTextGreaterEqual:
    case kCmpTextLess: case kCmpTextLessEqual: case kCmpIs: case kCmpContains: case kCmpNotContains:
    case kCmpMatches: case kCmpComprises:
      return true;
    default:
      return false;
  }
}

bool EvaluateComparison(std::string_view left, std::string_view comparator, std::string_view right,
                        std::string_view caseControl) {
  if (!EngineState.Nested) EngineState.CurrentCommand = kCmdQue;
  const TComparison* row = FindComparison(comparator);
  if (row == nullptr) {
    RaiseCommandError(kCatParameter, "Unrecognized comparison (check parm2)", {left, comparator, right});
  }
  return EvaluateComparison(left, *row, comparator, right, caseControl);
}

bool EvaluateComparison(std::string_view left, const TComparison& row, std::string_view comparator,
                        std::string_view right, std::string_view caseControl) {
  // Callers that already hold a row come here directly, so the command is recorded again.
  if (!EngineState.Nested) EngineState.CurrentCommand = kCmdQue;
  const uint8_t code = row.Code;
  const std::string_view originalRight = right;
  bool ignoreCase = false;
  // left and right may become views of these two strings, so they must live until the function
  // returns.
  std::string upperLeft;
  std::string upperRight;
  if (HonoursCaseControl(code) && CaseControlLetter(caseControl) == 'G') {
    ignoreCase = true;
    // Equality needs no upper-case copies: the values are compared through the table.
    if (code == kCmpTextEqual) return EqualIgnoringCase(left, right);
    if (code == kCmpTextNotEqual) return !EqualIgnoringCase(left, right);
    upperLeft = UpperCase1252(left);
    upperRight = UpperCase1252(right);
    left = upperLeft;
    right = upperRight;
  }
  // This must come before the tests on code % 3 below, which would otherwise take an unknown code
  // for a length or numeric test.
  if (code > kCmpComprises) {
    RaiseCommandError(kCatInternal, "QE-Q-CMP" + IntegerText(code), {left, comparator, right});
  }

  switch (code) {
    case kCmpTextEqual:
      return SameBytes(left, right);
    case kCmpTextNotEqual:
      return !SameBytes(left, right);
    case kCmpTextGreater: case kCmpTextGreaterEqual: case kCmpTextLess: case kCmpTextLessEqual:
      return Holds(code, CompareTextLocale(left, right, ignoreCase));
    case kCmpIs:
      // Only the ends are trimmed: "ab" followed by CR LF equals "ab", while blanks between
      // characters still count.
      return TrimBlanksAndControlsHere(left) == TrimBlanksAndControlsHere(right);
    case kCmpContains:
      // find reports an empty text at position 0 of any value, so an empty right is handled apart:
      // only an empty left contains it.
      return right.empty() ? left.empty() : left.find(right) != std::string_view::npos;
    case kCmpNotContains:
      return right.empty() ? !left.empty() : left.find(right) == std::string_view::npos;
    case kCmpLonger:
      return left.size() > right.size();
    case kCmpShorter:
      return left.size() < right.size();
    case kCmpSameLen:
      return left.size() == right.size();
    case kCmpMatches:
    case kCmpComprises: {
      // The pattern is compiled from the text as written and then upper-cased, so that the tab
      // escape "\t" survives IgnoreCase.
      std::string compiled = CompilePattern(ignoreCase ? originalRight : right);
      if (ignoreCase) compiled = UpperCaseCompiledPattern(compiled);
      PatternMatch match = FindPatternFirst(compiled, left, 1, true);
      if (code == kCmpComprises) return match.Found();
      // Match positions count from 1. In "abcd", a match of length 3 at position 1 satisfies
      // COMPRISES but not MATCHES, which needs all four characters.
      return match.Start == 1 && match.Length == left.size();
    }
    default:
      break;
  }

  // The text, pattern and relative length tests have returned by now, so the remainder separates a
  // length compared with a number from the numeric tests.
  if (code % 3 == 0) {  // length tests
    std::optional<int64_t> number = ReadWholeNumber(right);
    if (!number) {
      RaiseCommandError(kCatNumericExpected,
                        "The second parm in a comparison must be a number\r\nNon-numeric character found at position " +
                            IntegerText(static_cast<int64_t>(UnreadablePosition(right))) + " of parm3",
                        {left, comparator, right});
    }
    // The length of left is counted in bytes: "abcd" with LEN>= and 3 gives order 1, which holds.
    return Holds(code, Order(static_cast<int64_t>(left.size()), *number));
  }

  // Numeric tests.
  if (left.find('.') != std::string_view::npos || right.find('.') != std::string_view::npos) {
    // A point on either side makes both sides decimal, so "2" can be compared with "1.5". An empty
    // side counts as zero.
    std::optional<long double> a = ReadDecimalNumber(left.empty() ? "0.0" : left);
    std::optional<long double> b = ReadDecimalNumber(right.empty() ? "0.0" : right);
    if (!a || !b) RaiseCommandError(kCatNumericExpected, "Non-numeric parm in numeric comparison", {left, comparator, right});
    return Holds(code, Order(*a, *b));
  }
  // Without a point both sides must be whole numbers within 32 bits: "3000000000" raises the
  // error, while "3000000000.0" takes the decimal path above.
  std::optional<int32_t> a = ReadWholeNumber32(left.empty() ? "0" : left);
  std::optional<int32_t> b = ReadWholeNumber32(right.empty() ? "0" : right);
  if (!a || !b) RaiseCommandError(kCatNumericExpected, "Non-numeric parm in numeric comparison", {left, comparator, right});
  return Holds(code, Order(*a, *b));
}

std::string Que(const std::vector<std::string>& parms) {
  if (!EngineState.Nested) EngineState.CurrentCommand = kCmdQue;
  if (parms.size() > 4) return "Y";
  // Missing parameters read as empty texts, so a call without a comparator ends in the
  // "Unrecognized comparison" error.
  auto parm = [&](size_t i) { return i < parms.size() ? std::string_view(parms[i]) : std::string_view(); };
  // A fourth parameter overrides the standing setting for this one comparison, even when it is
  // empty.
  std::string_view caseControl = parms.size() == 4 ? parm(3) : std::string_view(CompareControl());
  return EvaluateComparison(parm(0), parm(1), parm(2), caseControl) ? "Y" : "N";
}

// The exact spelling matters for speed: CaseControlLetter recognizes it without a word search.
void ResetCompareControl() { EngineState.CompareControl = "IgnoreCase"; }

// The problem is returned as text and not raised; an empty result means the parameter is valid.
// Case is ignored, but the full word is required.
std::string CompareCtrlProblem(std::string_view parm) {
  std::string_view text = TrimBlanksHere(parm);
  std::string upper;
  for (char c : text) upper.push_back(UpperAscii(c));
  if (upper == "IGNORECASE" || upper == "MATCHCASE") return {};
  std::string problem = "Unrecognized CompareCtrl parameter (";
  problem.append(text).append(")\r\nValid choices are IgnoreCase and MatchCase");
  return problem;
}

std::string CompareCtrl(std::string_view parm) {
  if (!EngineState.Nested) EngineState.CurrentCommand = kCmdCompareCtrl;
  std::string problem = CompareCtrlProblem(parm);
  // The setting keeps the spelling of the caller, so "ignorecase" is valid but takes the slower
  // word search in CaseControlLetter. A refused parameter leaves the previous setting in force.
  if (problem.empty()) EngineState.CompareControl = std::string(TrimBlanksHere(parm));
  return problem;
}

}  // namespace loom
