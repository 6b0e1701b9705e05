// Small text routines shared by every subsystem.
#include "common/text.h"

#include <algorithm>

#include "common/numbers.h"
#include "common/value_length.h"
#include "platform/codepage.h"

namespace loom {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr const char* kNibbles[16] = {"0000", "0001", "0010", "0011", "0100", "0101", "0110", "0111",
                                      "1000", "1001", "1010", "1011", "1100", "1101", "1110", "1111"};

// The defaults hold until SetLabelLayout is called.
struct LabelLayout {
  int width = 40;
  char fill = '.';
  int indent = 0;
};

// One layout shared by all calls of LabelledValue, so a change made by one caller also shows in
// the lines of the next.
LabelLayout labelLayout;

// Keeps the last two decimal digits, so 2005 gives "05". Adding 100 before the second remainder
// brings a negative value into 0..99: -1 gives "99" instead of characters below '0'.
std::string TwoDigits(int value) {
  value = ((value % 100) + 100) % 100;
  return std::string{static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
}

bool IsLeapYear(int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Leap years from year 1 up to and including year (year >= 1).
int64_t LeapYearsUpTo(int64_t year) { return year / 4 - year / 100 + year / 400; }

}  // namespace

std::string YesNoText(bool value) { return value ? "Y" : "N"; }

bool ParseYesNo(std::string_view text, bool& value) {
  if (text.empty()) return false;
  char first = ToUpper1252(text[0]);
  if (first == 'Y') {
    value = true;
    return true;
  }
  if (first == 'N') {
    value = false;
    return true;
  }
  return false;
}

bool ParseCount(std::string_view text, bool allowNegative, bool emptyMeansZero, int64_t& value) {
  if (text.empty()) {
    if (!emptyMeansZero) return false;
    value = 0;
    return true;
  }
  std::optional<int64_t> number = ReadWholeNumber(text);
  if (!number || (*number < 0 && !allowNegative)) return false;
  value = *number;
  return true;
}

std::string ColumnSlice(std::string_view text, int64_t from, int64_t to) {
  if (from < 1) from = 1;
  int64_t length = static_cast<int64_t>(text.size());
  // This test comes before to is cut to the length, so from is known to lie inside the text and
  // substr cannot throw. For "abcdef" with 4..99, to becomes 6 and substr(3, 3) gives "def".
  if (text.empty() || to < from || length < from) return "";
  if (to > length) to = length;
  return std::string(text.substr(static_cast<size_t>(from - 1), static_cast<size_t>(to - from + 1)));
}

size_t PosFrom(int64_t start, std::string_view needle, std::string_view text) {
  if (start < 1) start = 1;
  // Positions are compared as signed numbers before the cast below, so a start past the end is
  // refused here and start - 1 is a valid offset.
  if (needle.empty() || needle.size() > text.size() || start > static_cast<int64_t>(text.size())) return 0;
  size_t found = text.find(needle, static_cast<size_t>(start - 1));
  return found == std::string_view::npos ? 0 : found + 1;
}

size_t LastPos(std::string_view needle, std::string_view text) {
  if (needle.empty()) return 0;
  // rfind finds the rightmost start, so overlapping occurrences count.
  size_t found = text.rfind(needle);
  return found == std::string_view::npos ? 0 : found + 1;
}

std::string Pad(std::string_view text, char side, char fill, int64_t width) {
  int64_t length = static_cast<int64_t>(text.size());
  // The comparison is signed, so a negative width also returns here and the subtraction below
  // stays above 0.
  if (length >= width) return std::string(text);
  size_t missing = static_cast<size_t>(width - length);
  switch (ToUpper1252(side)) {
    case 'L':
      return std::string(missing, fill) + std::string(text);
    case 'R':
      return std::string(text) + std::string(missing, fill);
    case 'C': {
      size_t left = missing / 2;
      return std::string(left, fill) + std::string(text) + std::string(missing - left, fill);
    }
    default:
      return std::string(text);
  }
}

void SetLabelLayout(int width, char fill, int indent) {
  labelLayout.width = width;
  labelLayout.fill = fill;
  labelLayout.indent = indent;
}

std::string LabelledValue(std::string_view label, std::string_view value, std::string_view emptyText) {
  std::string line(static_cast<size_t>(std::max(labelLayout.indent, 0)), ' ');
  line += label;
  line += ' ';
  // The indent is taken out of the measured length, so it comes on top of the width. With width
  // 20, indent 2 and label "Input", labelEnd is 6 and target 19, which gives 13 fill characters.
  size_t labelEnd = line.size() - static_cast<size_t>(std::max(labelLayout.indent, 0));
  size_t target = static_cast<size_t>(std::max(labelLayout.width - 1, 0));
  if (labelEnd < target) line.append(target - labelEnd, labelLayout.fill);
  line += ' ';
  line += value.empty() ? emptyText : value;
  return line;
}

void ReplaceAll(std::string& text, std::string_view find, std::string_view replacement, char mode,
                bool (*keepGoing)()) {
  if (find.empty()) return;
  // A replacement that holds find would bring it back on every pass, so repeating could not end;
  // mode 'M' then falls back to one pass.
  bool multiPass = mode == 'M' && replacement.find(find) == std::string_view::npos;
  while (true) {
    bool changed = false;
    // Each pass builds its result apart from text, so a length error thrown halfway leaves text as
    // the previous pass left it.
    std::string result;
    size_t pos = 0;
    while (pos + find.size() <= text.size()) {
      if (text.compare(pos, find.size(), find) == 0) {
        // Passes can grow a text exponentially (ab -> bba doubles the b's on every pass).
        CheckValueLength(result.size() + replacement.size());
        result += replacement;
        pos += find.size();
        changed = true;
      } else {
        result += text[pos];
        ++pos;
      }
    }
    // The last pass in mode 'M' is the one that finds nothing; its copy is dropped because text
    // already holds the same bytes.
    if (!changed) return;
    // The loop stops when fewer bytes are left than find has, so this tail has not been copied
    // yet.
    result.append(text, pos, std::string::npos);
    text = std::move(result);
    // keepGoing is asked after text has been updated, so stopping leaves the result of a complete
    // pass.
    if (!multiPass || (keepGoing != nullptr && !keepGoing())) return;
  }
}

std::string HexByte(unsigned char byte) { return std::string{kHexDigits[byte >> 4], kHexDigits[byte & 0x0F]}; }

std::string HexBytes(std::string_view text, bool dollar) {
  std::string result;
  // Two digits and a blank for each byte, plus the "$" when asked for; the first byte needs no
  // blank, so this is one more than is used.
  result.reserve(text.size() * (dollar ? 4 : 3));
  for (size_t i = 0; i < text.size(); ++i) {
    if (i > 0) result += ' ';
    if (dollar) result += '$';
    result += HexByte(static_cast<unsigned char>(text[i]));
  }
  return result;
}

std::string BitString(std::string_view text, bool compact) {
  std::string result;
  result.reserve(text.size() * 10);
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char byte = static_cast<unsigned char>(text[i]);
    if (i > 0 && !compact) result += ' ';
    result += kNibbles[byte >> 4];
    if (!compact) result += '_';
    result += kNibbles[byte & 0x0F];
  }
  return result;
}

std::string PluralSuffix(int64_t count) { return count == 1 ? "" : "s"; }

std::string TimeStamp(const LocalDateTime& when) {
  return TwoDigits(when.year) + TwoDigits(when.month) + TwoDigits(when.day) + "-" + TwoDigits(when.hour) +
         TwoDigits(when.minute);
}

std::string JoinList(const std::vector<std::string>& items, std::string_view separator, bool lead, bool trail,
                     bool keepDuplicates) {
  // An empty list returns before lead and trail are looked at, so it gives no separators at all.
  if (items.empty()) return "";
  std::string body;
  // Holds separator + body + separator while duplicates are looked for.
  std::string framed(separator);
  // A flag rather than a test for an empty body, because the first item may itself be empty: ""
  // and "a" joined by "," give ",a".
  bool first = true;
  for (const std::string& item : items) {
    if (!keepDuplicates) {
      // With separators on both sides only whole items match: ",a," is not found in ",ab,". With
      // an empty separator there is no such border, and "b" is dropped after "ab".
      std::string probe = std::string(separator) + item + std::string(separator);
      if (framed.find(probe) != std::string::npos) continue;
    }
    if (!first) body += separator;
    body += item;
    first = false;
    framed = std::string(separator) + body + std::string(separator);
  }
  std::string result;
  if (lead) result += separator;
  result += body;
  if (trail) result += separator;
  return result;
}

std::string RemoveChars(std::string_view text, std::string_view chars, bool upperCase, bool trim) {
  std::string result;
  result.reserve(text.size());
  for (char c : text) {
    // The bytes are compared before upper-casing, so an "a" in chars does not remove an "A" from
    // the text.
    if (chars.find(c) == std::string_view::npos) result += c;
  }
  if (upperCase) result = UpperCase1252(result);
  if (trim) result = std::string(TrimBlanks(result));
  return result;
}

void WipeString(std::string& text) {
  // Written through a volatile pointer so that the stores are not dropped as dead.
  volatile char* p = text.data();
  for (size_t i = 0; i < text.size(); ++i) p[i] = static_cast<char>(0xF0);
  for (size_t i = 0; i < text.size(); ++i) p[i] = static_cast<char>(0x0F);
  // Emptying has to come last, since both loops take their length from text.size().
  text.clear();
}

int64_t DayNumber(int year, int month, int day) {
  static constexpr int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // 1988 and 88 both become offset 88. A year of 5 becomes 5 and is raised to 105 below, the same
  // offset that 2005 gives directly.
  int64_t offset = year < 100 ? year : static_cast<int64_t>(year) - 1900;
  if (offset >= 66 && offset <= 87) return 1;
  if (offset < 66) offset += 100;
  int64_t fullYear = 1900 + offset;
  month = std::clamp(month, 1, 12);
  int64_t days = 0;
  // Counts the days of the full years before this one. For 1989 that is 365 plus one leap day
  // (1988), so 1 January 1989 is day 367.
  if (fullYear > 1988) days = 365 * (fullYear - 1988) + LeapYearsUpTo(fullYear - 1) - LeapYearsUpTo(1987);
  for (int m = 1; m < month; ++m) days += kMonthDays[m - 1];
  // The leap day of the year itself counts only from March on; in February it is already part of
  // day.
  if (IsLeapYear(fullYear) && month > 2) ++days;
  return days + day;
}

std::string_view TrimLeftBlanks(std::string_view text) {
  size_t start = text.find_first_not_of(' ');
  // Without this test a text of blanks only would pass npos to substr, which throws.
  return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

std::string_view TrimRightBlanks(std::string_view text) {
  size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

std::string_view TrimBlanks(std::string_view text) { return TrimRightBlanks(TrimLeftBlanks(text)); }

std::string_view TrimBlanksAndControls(std::string_view text) {
  // The bytes are compared as unsigned below: where char is signed, 0x80 and above would be
  // negative and would be trimmed like control characters.
  size_t start = 0;
  size_t end = text.size();
  while (start < end && static_cast<unsigned char>(text[start]) <= ' ') ++start;
  while (end > start && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
  return text.substr(start, end - start);
}

}  // namespace loom
