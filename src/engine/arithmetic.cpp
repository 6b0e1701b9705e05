// Arithmetic commands: Calc, CalcReal with its decimal formatting, CalcBinary, Numeric, Inc,
// Dec and Rounding.
#include "engine/arithmetic.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "common/numbers.h"
#include "common/text.h"
#include "engine/command_table.h"
#include "engine/engine_state.h"
#include "engine/errors.h"
#include "engine/options.h"
#include "engine/text_edit.h"

namespace loom {

namespace {

// While Nested is set, the code of the outer command stays in place, so a command run as a
// sub-step does not take over CurrentCommand.
void EnterCommand(uint8_t code) {
  if (!EngineState.Nested) EngineState.CurrentCommand = code;
}

// The operand reduced by KeepChar "/09/-" (or "/09/-/." with keepPoint), run as a sub-step of the
// current command; the mark is cleared however it ends. An operand that holds nothing else is
// used as it is, without running KeepChar. storage holds a reduced copy.
std::string_view Reduced(std::string_view text, bool keepPoint, std::string& storage) {
  // When the mark is already set the scan is skipped, so even a text of plain digits goes through
  // KeepChar and the mark is cleared afterwards.
  if (!EngineState.Nested) {
    bool kept = true;
    for (char c : text) {
      if (!((c >= '0' && c <= '9') || c == '-' || (keepPoint && c == '.'))) {
        kept = false;
        break;
      }
    }
    // Here the result views the caller's text, otherwise it views storage; both must outlive it.
    if (kept) return text;
  }
  storage.assign(text);
  SetNested(true);
  struct Clear {
    ~Clear() { EngineState.Nested = false; }
  } clear;
  KeepChar(storage, keepPoint ? "/09/-/." : "/09/-");
  return storage;
}

// The operation letter of a Calc or CalcReal op: the character itself, 'H' or 'L'.
char DecodeOperation(std::string_view op, std::string_view oneCharacterOps, std::string_view a,
                     std::string_view b) {
  std::string_view trimmed = TrimBlanks(op);
  std::string message;
  if (trimmed.empty()) {
    message = "Operation may not be null";
  } else if (trimmed.size() == 1) {
    // A lone "H" or "L" is in neither caller's list and is refused: those two operations need at
    // least three letters.
    if (oneCharacterOps.find(trimmed[0]) != std::string_view::npos) return trimmed[0];
    message = "Unrecognized operation (" + std::string(trimmed) + ")";
  } else if (trimmed.size() == 2) {
    message = "Unrecognized operation: " + std::string(trimmed);
  } else {
    // Only the first three letters count, in upper or lower case, so "high" and "Highest" both
    // give 'H'.
    std::string head(trimmed.substr(0, 3));
    for (char& c : head) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    if (head == "HIG") return 'H';
    if (head == "LOW") return 'L';
    message = "Unknown operation: " + std::string(trimmed);
  }
  RaiseCommandError(kCatParameter, message, {a, op, b});
}

// Reads an operand reduced to digits, "-" and ".". An empty text is 0. Returns false when the
// text is not a decimal number; sets tooLarge when it is one beyond extended precision.
bool ReadReal(std::string_view text, long double& value, bool& tooLarge) {
  tooLarge = false;
  value = 0;
  if (text.empty()) return true;
  // The quick reading handles up to 19 digits; longer texts, and those it refuses, go on to the
  // library.
  if (ReadShortDecimal(text, value)) return true;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // This is checked before the error code, because a number out of range also reports where it
  // ended. "5-3" stops at the "-" and is refused.
  if (end != text.data() + text.size()) return false;
  if (error == std::errc::result_out_of_range) {
    // Too small rounds to 0; too large needs a non-zero digit before the point.
    std::string_view whole = text.substr(0, text.find('.'));
    // A 1 followed by 5000 zeros is too large, while "0." followed by 5000 zeros and a 1 has only
    // "0" before the point and is read as 0.
    tooLarge = whole.find_first_of("123456789") != std::string_view::npos;
    value = 0;
    return true;
  }
  return error == std::errc();
}

[[noreturn]] void RaiseOverflow(std::string_view message, std::string_view a, std::string_view op,
                                std::string_view b) {
  RaiseCommandError(kCatArithmetic, message, {a, op, b});
}

// One bit shift (SHL, SHR) of a big-endian bit string by count bits; vacated bits are 0.
std::string ShiftBits(std::string_view a, bool left, uint64_t count) {
  const size_t size = a.size();
  std::string result(size, '\0');
  // Every bit has been moved out. Returning here also keeps the byte offset below the size of the
  // string.
  if (count >= static_cast<uint64_t>(size) * 8) return result;
  // The shift is split into whole bytes and 0 to 7 remaining bits: 12 is one byte and 4 bits.
  const size_t bytes = static_cast<size_t>(count / 8);
  const unsigned bits = static_cast<unsigned>(count % 8);
  // Reading outside the string gives 0, which is what fills the vacated places.
  auto at = [&](int64_t i) -> unsigned {
    return i >= 0 && i < static_cast<int64_t>(size) ? static_cast<unsigned char>(a[i]) : 0u;
  };
  for (size_t i = 0; i < size; ++i) {
    // The index is signed because a shift right reaches before the first byte.
    int64_t source = left ? static_cast<int64_t>(i + bytes) : static_cast<int64_t>(i) - static_cast<int64_t>(bytes);
    unsigned value;
    if (left) {
      // Each byte takes its high part from its source and its low part from the byte after it. For
      // 12 34 (hexadecimal) shifted left by 4, the first byte is 120 | 3 = 123, cut to 23, and the
      // second is 40.
      value = (at(source) << bits) | (bits ? at(source + 1) >> (8 - bits) : 0u);
    } else {
      value = (at(source) >> bits) | (bits ? at(source - 1) << (8 - bits) : 0u);
    }
    result[i] = static_cast<char>(value & 0xFF);
  }
  return result;
}

__extension__ typedef unsigned __int128 uint128;

// Both routines that write fixed text share these numbers: 20 decimals, and 0 for every place
// after the 18th significant digit.
constexpr int kFixedDecimals = 20;
constexpr int kFixedSignificant = 18;

// 10^k for k = 0..19.
constexpr std::array<uint64_t, 20> kPowersOfTen = [] {
  std::array<uint64_t, 20> powers{};
  uint64_t power = 1;
  for (uint64_t& p : powers) {
    p = power;
    // After the last entry, 10^19, this product wraps; that is defined for unsigned numbers, and
    // the wrapped value is not stored.
    power *= 10;
  }
  return powers;
}();

// The same powers in extended precision, all exact.
constexpr std::array<long double, 20> kPowersOfTenReal = [] {
  std::array<long double, 20> powers{};
  for (size_t k = 0; k < powers.size(); ++k) powers[k] = static_cast<long double>(kPowersOfTen[k]);
  return powers;
}();

// What FormatReal adds for rounding to d places, 5 / 10^(d+1), computed the same way for every d.
long double RoundingHalf(int digits) {
  // The table is built on the first call and covers 0 to 31 places; others are computed on the
  // spot by the same formula. For 2 places the result is 0.005.
  constexpr int kKept = 32;
  static const std::array<long double, kKept> halves = [] {
    std::array<long double, kKept> built{};
    for (int d = 0; d < kKept; ++d) built[static_cast<size_t>(d)] = 5.0L / std::pow(10.0L, static_cast<long double>(d) + 1);
    return built;
  }();
  if (digits >= 0 && digits < kKept) return halves[static_cast<size_t>(digits)];
  return 5.0L / std::pow(10.0L, static_cast<long double>(digits) + 1);
}

}  // namespace

// Lets the library round to 18 significant digits in scientific form, then places the point by
// hand. 1234.5 comes as 1.23450000000000000e+03; exponent 3 puts four digits, "1234", before the
// point, and the rest is filled with zeros to 20 decimals.
std::string FixedTextByLibrary(long double value) {
  constexpr int kDecimals = kFixedDecimals;
  constexpr int kSignificant = kFixedSignificant;
  // Negative zero also compares equal to 0, so it is written without a sign.
  if (value == 0) return "0." + std::string(kDecimals, '0');

  char buffer[64];
  // The precision counts digits after the point, and one more stands before it.
  std::snprintf(buffer, sizeof buffer, "%.*Le", kSignificant - 1, value);
  std::string_view scientific(buffer);
  bool negative = scientific[0] == '-';
  if (negative) scientific.remove_prefix(1);
  size_t ePos = scientific.find('e');
  // atoi needs the closing NUL of buffer, which a view does not promise. The sign was cut from the
  // view only, so it has to be added back to the offset.
  int exponent = std::atoi(buffer + (negative ? 1 : 0) + ePos + 1);

  std::string text;
  // True for exponents of -4 and below: at -4 the 18th digit would fall on the 21st decimal.
  if (kSignificant - 1 - exponent > kDecimals) {
    // Small values: fewer than 18 significant digits fit in 20 decimals, so the library's own
    // rounding at the 20th decimal is exact.
    std::snprintf(buffer, sizeof buffer, "%.*Lf", kDecimals, std::fabs(value));
    text = buffer;
  } else {
    std::string digits;
    digits.push_back(scientific[0]);
    digits.append(scientific.substr(2, kSignificant - 1));
    if (exponent >= 0) {
      std::string whole = digits.substr(0, std::min<size_t>(digits.size(), exponent + 1));
      // From 1e18 on the whole part has more than 18 digits, and those beyond the 18th are written
      // as 0.
      whole.resize(exponent + 1, '0');
      std::string fraction = exponent + 1 < kSignificant ? digits.substr(exponent + 1) : std::string();
      fraction.resize(kDecimals, '0');
      text = whole + "." + fraction;
    } else {
      // An exponent of -2, as in 0.012, needs one zero between the point and the first significant
      // digit.
      std::string fraction(-exponent - 1, '0');
      fraction += digits;
      fraction.resize(kDecimals, '0');
      text = "0." + fraction;
    }
  }
  // A small negative value can round to zeros only; it then gets no sign.
  if (negative && text.find_first_not_of("0.") != std::string::npos) text.insert(0, "-");
  return text;
}

// Writes the fixed text with whole-number arithmetic and returns its length, or 0 when the value
// is outside its range and the library must do the work. It writes no closing NUL and at most 41
// characters: a sign, 19 whole digits, the point and 20 decimals.
size_t FixedTextByIntegers(long double value, char* text) {
  // A NaN fails the comparisons below and so leaves by the same way as a value out of range.
  const long double magnitude = std::fabs(value);
  // 0.1L lies just above a tenth, so every value it admits is more than a tenth; 1e18L is exact.
  if (!(magnitude >= 0.1L && magnitude < 1e18L)) return 0;

  // The decimal exponent: magnitude lies in [10^exponent, 10^(exponent+1)).
  int exponent = -1;
  if (magnitude >= 1) {
    const uint64_t whole = static_cast<uint64_t>(magnitude);
    exponent = 0;
    while (exponent + 1 < static_cast<int>(kPowersOfTen.size()) && whole >= kPowersOfTen[static_cast<size_t>(exponent + 1)]) {
      ++exponent;
    }
  }
  // magnitude = mantissa / 2^shift exactly, with a 64-bit mantissa; shift is 4 to 67 here.
  int binaryExponent = 0;
  // frexp gives a fraction from 0.5 up to but not including 1. For 1.5 it is 0.75 with exponent 1,
  // so the mantissa is 0.75 * 2^64 and shift is 63.
  const long double fraction = std::frexp(magnitude, &binaryExponent);
  const uint64_t mantissa = static_cast<uint64_t>(std::ldexp(fraction, 64));
  const int shift = 64 - binaryExponent;
  // The 18 significant digits: magnitude * 10^(17 - exponent), rounded half to even.
  const uint128 scaled = static_cast<uint128>(mantissa) * kPowersOfTen[static_cast<size_t>(kFixedSignificant - 1 - exponent)];
  // The product fits in 128 bits: the mantissa is below 2^64 and the power, at most 10^18, is
  // below 2^60.
  uint128 digits = scaled >> shift;
  const uint128 rest = scaled - (digits << shift);
  const uint128 half = static_cast<uint128>(1) << (shift - 1);
  if (rest > half || (rest == half && (digits & 1) != 0)) ++digits;
  // Rounding up a row of nines gives a 19th digit. The number goes back to 10^17 and the exponent
  // rises by one, so a value just below 10 is written as 10.
  if (digits == kPowersOfTen[kFixedSignificant]) {
    digits = kPowersOfTen[kFixedSignificant - 1];
    ++exponent;
  }
  char significant[kFixedSignificant];
  // At most 18 digits are left, so 64 bits are enough, and the digits are taken from the right.
  uint64_t rest64 = static_cast<uint64_t>(digits);
  for (int i = kFixedSignificant - 1; i >= 0; --i) {
    significant[i] = static_cast<char>('0' + rest64 % 10);
    rest64 /= 10;
  }

  size_t size = 0;
  if (value < 0) text[size++] = '-';  // the value shows a digit other than 0
  int next = 0;  // the next significant digit to write
  // Once the 18 digits are used up it writes zeros, which fills the remaining decimals.
  auto put = [&] { text[size++] = next < kFixedSignificant ? significant[next++] : '0'; };
  // A negative exponent can only be -1 here, so the first significant digit follows the point
  // directly.
  if (exponent < 0) {
    text[size++] = '0';
  } else {
    for (int i = 0; i <= exponent; ++i) put();
  }
  text[size++] = '.';
  for (int i = 0; i < kFixedDecimals; ++i) put();
  return size;
}

// Takes an optional "-", at least one digit and, after a point, at least one more; otherwise it
// returns false and leaves value alone. "3.14" is gathered as 314 with 2 decimals and then divided
// by 100.
bool ReadShortDecimal(std::string_view text, long double& value) {
  size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) ++i;
  uint64_t number = 0;
  size_t digits = 0;
  size_t decimals = 0;
  const size_t wholeStart = i;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) number = number * 10 + static_cast<uint64_t>(text[i] - '0');
  if (i == wholeStart) return false;
  if (i < text.size() && text[i] == '.') {
    const size_t fractionStart = ++i;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
      number = number * 10 + static_cast<uint64_t>(text[i] - '0');
    }
    decimals = i - fractionStart;
    if (decimals == 0) return false;
  }
  // The digits are counted only here. In a longer text number may have wrapped by now, but it is
  // dropped. Leading zeros count towards the 19.
  if (i != text.size() || digits > 19) return false;
  // Both the number (below 10^19 < 2^64) and the power of ten are exact in extended precision,
  // so the one division is rounded once, as the library's reading rounds.
  value = static_cast<long double>(number);
  if (decimals != 0) value /= kPowersOfTenReal[decimals];
  if (negative) value = -value;
  return true;
}

// Both operands are first reduced to digits and "-", so "1,234" counts as 1234, and one with
// nothing left counts as 0. Error reports carry the reduced texts.
std::string Calc(std::string_view a, std::string_view op, std::string_view b) {
  EnterCommand(kCmdCalc);
  std::string leftStorage;
  std::string rightStorage;
  const std::string_view left = Reduced(a, false, leftStorage);
  const std::string_view right = Reduced(b, false, rightStorage);
  std::optional<int64_t> x = left.empty() ? 0 : ReadWholeNumber(left);
  if (!x) RaiseCommandError(kCatParameter, "Non-numeric or non-integer value for first number", {left, op, right});
  std::optional<int64_t> y = right.empty() ? 0 : ReadWholeNumber(right);
  if (!y) RaiseCommandError(kCatParameter, "Non-numeric or non-integer value for second number", {left, op, right});

  int64_t result = 0;
  bool overflow = false;
  // The operation is decoded after both numbers have been read, so a bad number is reported before
  // a bad operation.
  char operation = DecodeOperation(op, "+-/*", left, right);
  switch (operation) {
    case '+':
      overflow = __builtin_add_overflow(*x, *y, &result);
      break;
    case '-':
      overflow = __builtin_sub_overflow(*x, *y, &result);
      break;
    case '*':
      overflow = __builtin_mul_overflow(*x, *y, &result);
      break;
    case '/':
      if (*y == 0) RaiseCommandError(kCatParameter, "Division by zero", {left, op, right});
      // The one quotient of two 64-bit numbers that does not fit, apart from division by zero; it
      // must not be computed, as that is undefined. Other quotients are cut towards zero: -7 / 2
      // gives -3.
      overflow = *x == INT64_MIN && *y == -1;
      if (!overflow) result = *x / *y;
      break;
    case 'H':
      // The operand's own text is returned, not a newly written number, so "007" keeps its zeros.
      // When both are equal, the right one is returned.
      return std::string(*x > *y ? left : right);
    case 'L':
      return std::string(*x < *y ? left : right);
    default:
      RaiseInternalError("QE-CALC-C-OPU", std::string(1, operation) + " " + std::string(op));
  }
  if (overflow) {
    RaiseOverflow("Integer overflow: the result is outside the range of whole numbers", left, op, right);
  }
  return IntegerText(result);
}

std::optional<RealPlaces> ReadRealPlaces(std::string_view places) {
  if (places.size() >= 3) {
    // Any text that begins with "flo", in upper or lower case, means Float; everything else must
    // be a whole number of 0 or more that fits in 32 bits.
    std::string head(places.substr(0, 3));
    for (char& c : head) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    if (head == "FLO") return RealPlaces{true, 0};
  }
  std::optional<int32_t> count = ReadWholeNumber32(places);
  if (!count || *count < 0) return std::nullopt;
  return RealPlaces{false, *count};
}

std::string DecimalPlacesMessage(std::string_view places) {
  std::string message = "Incorrect decimal places value:  '";
  message.append(places).append("'\r\n");
  message += "It must be 0, a positive integer or the word 'Float'\r\n";
  message += "For example, specify '2' for results like '3.14' (2 decimal places)\r\n";
  message += "'Float' means no fixed decimal places";
  return message;
}

std::string FormatReal(long double value, RealPlaces places, bool rounding) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  // Half a unit of the last place is added away from zero, and the text is then cut. With 2 places
  // 3.146 becomes 3.151 and gives "3.15"; without rounding it is only cut, to "3.14".
  if (rounding && !places.Float) {
    const long double half = RoundingHalf(places.Digits);
    value += value >= 0 ? half : -half;
  }
  char buffer[kFixedTextMax];
  std::string libraryText;
  std::string_view text;
  // The whole-number routine is tried first; its 0 sends the value to the library routine.
  if (const size_t size = FixedTextByIntegers(value, buffer); size != 0) {
    text = std::string_view(buffer, size);
  } else {
    libraryText = FixedTextByLibrary(value);
    text = libraryText;
  }
  std::string result;
  if (places.Float) {
    // The text always holds a point, so removing zeros cannot reach into the whole part: "10.000"
    // stops at "10." and then gets one zero back.
    result.assign(text.substr(0, text.find_last_not_of('0') + 1));
    if (result.back() == '.') result += '0';
    return result;
  }
  const size_t length = text.find('.') + 1 + static_cast<size_t>(places.Digits);
  // Up to 20 places the text is cut; beyond that zeros are added, as the fixed text has no more
  // decimals.
  if (text.size() >= length) {
    result.assign(text.substr(0, length));
  } else {
    result.reserve(length);
    result.assign(text);
    result.append(length - text.size(), '0');
  }
  return result;
}

std::string CalcReal(std::string_view a, std::string_view op, std::string_view b, std::string_view places) {
  EnterCommand(kCmdCalcReal);
  std::string_view placesText = TrimBlanks(places);
  std::optional<RealPlaces> format = ReadRealPlaces(placesText);
  // The places are checked before the operands are reduced, so this error comes first and carries
  // a and b as they were given.
  if (!format) RaiseCommandError(kCatParameter, DecimalPlacesMessage(placesText), {a, op, b});

  std::string leftStorage;
  std::string rightStorage;
  const std::string_view left = Reduced(a, true, leftStorage);
  const std::string_view right = Reduced(b, true, rightStorage);
  long double x = 0;
  long double y = 0;
  bool tooLarge = false;
  if (!ReadReal(left, x, tooLarge)) {
    RaiseCommandError(kCatParameter, "Non-numeric value for first number", {left, op, right});
  }
  if (tooLarge) RaiseOverflow("Floating-point overflow: the first number is too large", left, op, right);
  if (!ReadReal(right, y, tooLarge)) {
    RaiseCommandError(kCatParameter, "Non-numeric value for second number", {left, op, right});
  }
  if (tooLarge) RaiseOverflow("Floating-point overflow: the second number is too large", left, op, right);

  long double result = 0;
  char operation = DecodeOperation(op, "+-/*^", left, right);
  switch (operation) {
    case '+':
      result = x + y;
      break;
    case '-':
      result = x - y;
      break;
    case '*':
      result = x * y;
      break;
    case '/':
      // Tested before dividing, so 0 / 0 is also reported as a division by zero and not as an
      // invalid result.
      if (y == 0) RaiseCommandError(kCatParameter, "Division by zero", {left, op, right});
      result = x / y;
      break;
    case '^':
      result = std::pow(x, y);
      break;
    case 'H':
      // Unlike in Calc, the chosen operand is handled as a number and formatted by places like any
      // other result.
      result = x <= y ? y : x;
      break;
    case 'L':
      result = x < y ? x : y;
      break;
    default:
      RaiseInternalError("QE-CR-C-OPU", std::string(1, operation) + " " + std::string(op));
  }
  // A negative base with a fractional exponent ends here, for example -8 ^ 0.5.
  if (std::isnan(result)) {
    RaiseOverflow("Invalid floating-point operation: the result is not a number", left, op, right);
  }
  // This also catches 0 raised to a negative power, for which pow gives infinity.
  if (std::isinf(result)) {
    RaiseOverflow("Floating-point overflow: the result is too large", left, op, right);
  }
  return FormatReal(result, *format, EngineState.Rounding);
}

std::string CalcBinary(std::string_view a, std::string_view op, std::string_view b) {
  EnterCommand(kCmdCalcBinary);
  char operation = MatchSingleOption(op, kCalcBinaryOptions);
  // Returning here also keeps bits above 0 for the remainders taken in the rotations below.
  if (a.empty()) return std::string();
  std::string result(a);

  switch (operation) {
    case 'A':
    case 'N':
    case 'O':
    case 'X':
      if (a.size() != b.size()) {
        RaiseCommandError(kCatParameter, "The two binary values must be the same length",
                          {HexBytes(a, true), op, HexBytes(b, true)});
      }
      for (size_t i = 0; i < result.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        // For the bytes 0C and 0A (hexadecimal), 'A' gives 08, 'N' F7, 'O' 0E and 'X' 06.
        unsigned char value = operation == 'A'   ? x & y
                              : operation == 'N' ? static_cast<unsigned char>(~(x & y))
                              : operation == 'O' ? x | y
                                                 : x ^ y;
        result[i] = static_cast<char>(value);
      }
      return result;
    default:
      break;
  }

  // The remaining operations read b as a decimal count of bits, not as a bit string.
  std::optional<int64_t> count = ReadWholeNumber(b);
  if (!count || *count < 0) {
    RaiseCommandError(kCatParameter, "For shift commands, the second value must be a positive integer",
                      {HexBytes(a, true), op, b});
  }
  if (*count == 0) return result;
  const uint64_t bits = static_cast<uint64_t>(a.size()) * 8;
  uint64_t shift = static_cast<uint64_t>(*count);
  switch (operation) {
    case 'L':
      return ShiftBits(a, true, shift);
    case 'R':
      return ShiftBits(a, false, shift);
    case '<':
    case '>': {
      // A rotation by n bits is a rotation by n modulo the string's length in bits; a rotation
      // right is a rotation left by the rest.
      shift %= bits;
      // In one byte, right by 1 is left by 7. The second remainder turns a full length back into
      // 0.
      if (operation == '>') shift = (bits - shift) % bits;
      if (shift == 0) return result;
      // The two parts fill different bit places, so OR joins them. The byte 81 (hexadecimal)
      // rotated left by 1 gives 02 and 01, together 03.
      std::string high = ShiftBits(a, true, shift);
      std::string low = ShiftBits(a, false, bits - shift);
      for (size_t i = 0; i < result.size(); ++i) result[i] = static_cast<char>(high[i] | low[i]);
      return result;
    }
    default:
      RaiseInternalError("QE-CB-C-OPU", std::string(1, operation));
  }
}

std::string Numeric(std::string_view text, std::string_view allowDecimal) {
  EnterCommand(kCmdNumeric);
  if (allowDecimal.empty()) {
    RaiseCommandError(kCatParameter, "Missing \"allow decimal\" specification", {text, allowDecimal});
  }
  bool decimals = MatchSingleOption(allowDecimal, kNumericOptions) == 'Y';
  // Only one sign is removed, so "--5" fails on its second "-" and a sign alone leaves nothing and
  // gives "N".
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) text.remove_prefix(1);
  if (text.empty()) return "N";
  int points = 0;
  for (char c : text) {
    if (c == '.') {
      ++points;
    } else if (c < '0' || c > '9') {
      return "N";
    }
  }
  // The points are judged after the scan: "1.5" passes only when decimals are allowed, "1.2.3" in
  // neither case.
  return points <= (decimals ? 1 : 0) ? "Y" : "N";
}

void Inc(std::string& variable, std::string_view amount) {
  EngineState.CurrentCommand = kCmdInc;
  // The sum is assigned only after AddIntegerTexts has returned, so if it throws, variable keeps
  // its old text.
  variable = AddIntegerTexts(variable, '+', amount);
}

void Dec(std::string& variable, std::string_view amount) {
  EngineState.CurrentCommand = kCmdDec;
  variable = AddIntegerTexts(variable, '-', amount);
}

void Rounding(std::string_view setting) {
  EnterCommand(kCmdRounding);
  // The setting stays in EngineState and applies to later CalcReal calls until it is set again.
  EngineState.Rounding = MatchSingleOption(setting, kRoundingOptions) == 'Y';
}

}  // namespace loom
