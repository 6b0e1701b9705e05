// Reading whole numbers from texts.
#include "common/numbers.h"

#include <algorithm>

namespace loom {

namespace {

// Converts between whole numbers and text. Reading goes through ReadWholeNumber, which takes the
// sign and base prefix first and then adds digits under an overflow check; the 32-bit reader only
// narrows its result. Writing goes through AssignIntegerText, which fills a small buffer from its
// end and then copies it out. HexDigitValue returns -1 for a character that is no digit, which
// makes the reader refuse the whole text.
int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<int64_t> ReadWholeNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  int base = 10;
  if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
    base = 16;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  // Refuses a text with no digits left, such as "", "-" or "0x".
  if (i == text.size()) return std::nullopt;

  // Accumulate as a negative number so that the most negative value fits.
  int64_t value = 0;
  for (; i < text.size(); ++i) {
    int digit = base == 16 ? HexDigitValue(text[i]) : (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1);
    if (digit < 0) return std::nullopt;
    // Division rounds toward zero, so the limit is exact: after 922337203685477580 a digit 8 still
    // fits (the most negative value) and a digit 9 is refused.
    if (value < (INT64_MIN + digit) / base) return std::nullopt;
    value = value * base - digit;
  }
  if (!negative) {
    // 9223372036854775808 without a minus has no signed 64-bit form, and negating the value would
    // overflow.
    if (value == INT64_MIN) return std::nullopt;
    value = -value;
  }
  return value;
}

std::optional<int32_t> ReadWholeNumber32(std::string_view text) {
  auto value = ReadWholeNumber(text);
  if (!value || *value < INT32_MIN || *value > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(*value);
}

std::string IntegerText(int64_t value) {
  std::string text;
  AssignIntegerText(text, value);
  return text;
}

void AssignIntegerText(std::string& text, int64_t value) {
  char buffer[24];
  char* const end = buffer + sizeof buffer;
  char* first = end;
  // Unsigned arithmetic gives the most negative value its magnitude of 2^63, which a signed
  // negation cannot hold.
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  // Two digits at a time.
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  while (magnitude >= 100) {
    const size_t pair = static_cast<size_t>(magnitude % 100) * 2;
    magnitude /= 100;
    *--first = kPairs[pair + 1];
    *--first = kPairs[pair];
  }
  // For 12345 the loop has written 45 and 23, leaving 1 for the single-digit branch; zero also
  // ends there and gives "0".
  if (magnitude >= 10) {
    const size_t pair = static_cast<size_t>(magnitude) * 2;
    *--first = kPairs[pair + 1];
    *--first = kPairs[pair];
  } else {
    *--first = static_cast<char>('0' + magnitude);
  }
  if (value < 0) *--first = '-';
  const size_t size = static_cast<size_t>(end - first);
  // A counter keeps its length most of the time: its bytes are overwritten where they are.
  if (text.size() == size) {
    std::copy(first, end, text.begin());
  } else {
    text.assign(first, size);
  }
}

}  // namespace loom
