// Small text routines shared by every subsystem: flags, counts, slices, searches, padding,
// labelled values, replacing, hexadecimal and bit texts, lists, time stamps and day numbers.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"

namespace loom {

// Texts are byte strings (Windows-1252); NUL is ordinary data. Positions count from 1 and 0
// means "not found".

// "Y" for true, "N" for false.
std::string YesNoText(bool value);

// Looks only at the first byte, upper-cased: "Y" sets value to true, "N" to false, and the
// result is true. An empty text or any other first byte returns false and leaves value as it was.
bool ParseYesNo(std::string_view text, bool& value);

// Reads a count. An empty text is valid (value 0) only when emptyMeansZero is set; otherwise the
// whole text must be a whole number by the one rule of common/numbers.h (leading blanks and a
// sign allowed, nothing after the digits), and a negative number is valid only when
// allowNegative is set. Returns false, leaving value as it was, when the text is not valid.
bool ParseCount(std::string_view text, bool allowNegative, bool emptyMeansZero, int64_t& value);

// Characters from..to inclusive. A from below 1 counts as 1 and a to beyond the end counts as
// the end. Empty when the text is empty, when to < from, or when the text is shorter than from.
std::string ColumnSlice(std::string_view text, int64_t from, int64_t to);

// First position at or after start (below 1 counts as 1) where needle occurs, byte for byte.
// 0 when the needle is empty, longer than the text, not found, or start lies beyond the text.
size_t PosFrom(int64_t start, std::string_view needle, std::string_view text);

// Position of the last occurrence of needle, occurrences may overlap (the last "aa" in "aaa" is
// at 2). 0 when there is none or the needle is empty.
size_t LastPos(std::string_view needle, std::string_view text);

// Pads text to width with fill. A text already at least width long comes back unchanged. side
// is upper-cased first: 'L' fills on the left, 'R' on the right, 'C' puts the smaller half,
// (width - length) / 2, on the left; any other side returns the text unchanged.
std::string Pad(std::string_view text, char side, char fill, int64_t width);

// The layout used by LabelledValue: label width (default 40), fill character (default '.') and
// indent (default 0). Stays in force until set again.
void SetLabelLayout(int width, char fill, int indent);

// Indent blanks, the label and one blank padded on the right with the fill character to
// width - 1 characters, one blank, then the value (or emptyText when the value is empty).
// A label of width - 1 characters or more is not cut.
std::string LabelledValue(std::string_view label, std::string_view value, std::string_view emptyText);

// Replaces every occurrence of find in text, scanning once from the left and resuming right after
// each inserted replacement (non-overlapping). With mode 'M' and a replacement that does not
// itself contain find, passes repeat until find no longer occurs; otherwise exactly one pass.
// An empty find changes nothing. Between passes keepGoing (when given) is asked whether to go
// on: passes need not end (ab -> bbaa makes a new ab beside every one it replaces).
void ReplaceAll(std::string& text, std::string_view find, std::string_view replacement, char mode,
                bool (*keepGoing)() = nullptr);

// Two upper-case hexadecimal digits.
std::string HexByte(unsigned char byte);

// Every byte as HexByte, separated by one blank; with dollar each byte is preceded by "$".
// "AB" gives "41 42" or "$41 $42".
std::string HexBytes(std::string_view text, bool dollar);

// Every byte as eight binary digits, high nibble first. Without compact the nibbles are joined by
// "_" and bytes separated by a blank ("AB" gives "0100_0001 0100_0010"); with compact the digits
// follow each other.
std::string BitString(std::string_view text, bool compact);

// Empty when count is 1, else "s".
std::string PluralSuffix(int64_t count);

// "yymmdd-hhnn" of a local date and time.
std::string TimeStamp(const LocalDateTime& when);

// The items joined by separator; lead puts a separator in front, trail one at the end. Without
// keepDuplicates an item is left out when separator + item + separator already occurs in the
// list built so far (with separators around it), compared byte for byte.
std::string JoinList(const std::vector<std::string>& items, std::string_view separator, bool lead,
                     bool trail, bool keepDuplicates);

// The text without any of the bytes in chars; then optionally upper-cased (Windows-1252 table)
// and optionally trimmed of blanks at both ends.
std::string RemoveChars(std::string_view text, std::string_view chars, bool upperCase, bool trim);

// Overwrites every byte with 0xF0, then with 0x0F, then empties the text. For codes and other
// texts that must not linger in memory.
void WipeString(std::string& text);

// Days counted from 1 January 1988 (day 1). A year below 100 is an offset from 1900; offsets 66
// to 87 (1966 to 1987) give 1; offsets below 66 mean 2000 to 2065. Months outside 1..12 are
// clamped into that range.
int64_t DayNumber(int year, int month, int day);

// Blanks (byte 32 only) removed at both ends, at the start, or at the end. The result views the
// argument's bytes: keep the argument alive while the result is used.
std::string_view TrimBlanks(std::string_view text);
std::string_view TrimLeftBlanks(std::string_view text);
std::string_view TrimRightBlanks(std::string_view text);

// Blanks and control characters (every byte up to 32, tab and NUL included) removed at both ends.
std::string_view TrimBlanksAndControls(std::string_view text);

// Copies the bytes of part to `to`. Parts of output lines and pieces of Parse are mostly a few
// bytes long: those are copied by overlapping words (never reading or writing past either end)
// rather than by a call.
inline void CopyShortBytes(char* to, std::string_view part) {
  const size_t n = part.size();
  const char* from = part.data();
  if (n > 16) {
    std::memcpy(to, from, n);
  } else if (n >= 8) {
    uint64_t head;
    uint64_t tail;
    std::memcpy(&head, from, 8);
    std::memcpy(&tail, from + n - 8, 8);
    std::memcpy(to, &head, 8);
    std::memcpy(to + n - 8, &tail, 8);
  } else if (n >= 4) {
    uint32_t head;
    uint32_t tail;
    std::memcpy(&head, from, 4);
    std::memcpy(&tail, from + n - 4, 4);
    std::memcpy(to, &head, 4);
    std::memcpy(to + n - 4, &tail, 4);
  } else {
    // Up to three bytes: a pair at the start, and the last byte when the count is odd.
    if (n & 2) {
      uint16_t pair;
      std::memcpy(&pair, from, 2);
      std::memcpy(to, &pair, 2);
    }
    if (n & 1) to[n - 1] = from[n - 1];
  }
}

// Whether a and b hold the same bytes. Inline and read a word at a time, so that comparing the
// short texts of a script line (find strings, option words) with what a memo kept costs a few
// instructions rather than a library call.
inline bool SameBytes(std::string_view a, std::string_view b) {
  const size_t n = a.size();
  if (n != b.size()) return false;
  const char* p = a.data();
  const char* q = b.data();
  auto word = [](const char* at) {
    uint64_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
  };
  auto half = [](const char* at) {
    uint32_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
  };
  if (n >= 8) {
    if (n > 32) return std::memcmp(p, q, n) == 0;
    for (size_t i = 0; i + 8 < n; i += 8) {
      if (word(p + i) != word(q + i)) return false;
    }
    return word(p + n - 8) == word(q + n - 8);  // the last eight bytes, overlapping the others
  }
  if (n >= 4) return half(p) == half(q) && half(p + n - 4) == half(q + n - 4);
  for (size_t i = 0; i < n; ++i) {
    if (p[i] != q[i]) return false;
  }
  return true;
}

}  // namespace loom
