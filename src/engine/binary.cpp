// BinaryToText and TextToBinary: integers, the IEEE, 48-bit and 80-bit reals, currency, and
// hexadecimal and binary digit texts.
#include "engine/binary.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <type_traits>

#include "common/numbers.h"
#include "common/text.h"
#include "engine/arithmetic.h"
#include "engine/command_table.h"
#include "engine/engine_state.h"
#include "engine/errors.h"
#include "engine/options.h"

namespace loom {

namespace {

// The code is stored only when Nested is false, so a conversion run as a sub-step leaves the outer
// command's code in place for error reports.
void EnterCommand(uint8_t code) {
  if (!EngineState.Nested) EngineState.CurrentCommand = code;
}

// Size in bytes of the machine type of a type letter; 0 for the digit texts.
size_t TypeSize(char letter) {
  // The 0 for other letters lets them pass the length test in BinaryToTextByLetter, so an
  // unexpected letter ends in the internal error there and not in a report about a short text.
  switch (letter) {
    case 'A':
    case 'B':
      return 1;
    case 'C':
    case 'D':
      return 2;
    case 'E':
    case 'F':
    case 'Q':
      return 4;
    case 'R':
      return 6;
    case 'G':
    case 'S':
    case '$':
      return 8;
    case 'T':
      return 10;
    default:
      return 0;
  }
}

// The first size bytes, least significant first, as an unsigned number.
uint64_t LittleEndian(std::string_view bytes, size_t size) {
  uint64_t value = 0;
  // Walking down from the last byte leaves byte 0 in the lowest bits: the bytes 34 12 with size 2
  // give 0x1234. The cast stops bytes from 0x80 up being sign-extended into the bits above them.
  // bytes must hold at least size bytes, and size may not exceed 8.
  for (size_t i = size; i-- > 0;) value = (value << 8) | static_cast<unsigned char>(bytes[i]);
  return value;
}

std::string LittleEndianBytes(uint64_t value, size_t size) {
  std::string bytes(size, '\0');
  // Bits above the requested size are dropped, which is how TextToBinary narrows a 64-bit value to
  // a smaller type. size may not exceed 8, since a shift by 64 is undefined.
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  return bytes;
}

// The 48-bit real: exponent byte e biased by 129 (0 means zero), a 39-bit fraction f below the
// implied leading 1, and the sign in the top bit of the last byte.
long double DecodeReal48(std::string_view bytes) {
  const unsigned exponent = static_cast<unsigned char>(bytes[0]);
  if (exponent == 0) return 0;
  // The five bytes after the exponent form one 40-bit number: the fraction in bits 0 to 38 and the
  // sign in bit 39.
  const uint64_t high = LittleEndian(bytes.substr(1), 5);
  const bool negative = (high >> 39) & 1;
  const uint64_t fraction = high & ((uint64_t{1} << 39) - 1);
  // The implied one is put back at bit 39, so the scale takes off both the bias and those 39
  // places. Exponent 130 with only the top fraction bit set gives 1.5 * 2 = 3.
  long double value = std::ldexp(static_cast<long double>((uint64_t{1} << 39) | fraction),
                                 static_cast<int>(exponent) - 129 - 39);
  return negative ? -value : value;
}

// The x87 extended format: a 64-bit mantissa with its integer bit, a 15-bit exponent biased by
// 16383 and the sign.
long double DecodeExtended(std::string_view bytes) {
  // The caller has checked that ten bytes are there. The integer bit is stored in this format, so
  // no implied one is added: 1.0 is the mantissa 2^63 with exponent 16383, scaled by 2^-63.
  const uint64_t mantissa = LittleEndian(bytes, 8);
  const unsigned top = static_cast<unsigned>(LittleEndian(bytes.substr(8), 2));
  const bool negative = (top & 0x8000) != 0;
  const int exponent = static_cast<int>(top & 0x7FFF);
  long double value;
  if (exponent == 0x7FFF) {
    // The shift pushes out the integer bit, so the fraction alone decides: all zero is an
    // infinity, anything else a NaN.
    value = (mantissa << 1) == 0 ? HUGE_VALL : std::nanl("");
  } else {
    // Denormals share the exponent of the smallest normal number.
    value = std::ldexp(static_cast<long double>(mantissa), (exponent == 0 ? 1 : exponent) - 16383 - 63);
  }
  return negative ? -value : value;
}

std::string EncodeExtended(long double value) {
  // signbit is used because a comparison with 0 would miss the sign of -0.0, which ReadDecimal
  // gives for "-0" and this format can hold.
  const bool negative = std::signbit(value);
  const long double magnitude = std::fabs(value);
  uint64_t mantissa = 0;
  int exponent = 0;
  if (magnitude != 0) {
    int power = 0;
    const long double fraction = std::frexp(magnitude, &power);  // magnitude = fraction * 2^power
    // frexp gives a fraction from 0.5 up to but not including 1, half of the 1.f form, so the bias
    // is one less than 16383. For 1.0 it gives 0.5 and power 1, hence exponent 16383 and mantissa
    // 2^63.
    exponent = power + 16382;
    if (exponent > 0) {
      mantissa = static_cast<uint64_t>(std::ldexp(fraction, 64));
    } else {
      // Below the normal range the stored exponent must be 0, so the mantissa carries the whole
      // scale. The factor 2^16445 is the exact reverse of what DecodeExtended applies for exponent
      // 0.
      mantissa = static_cast<uint64_t>(std::ldexp(magnitude, 16383 + 63 - 1));
      exponent = 0;
    }
  }
  std::string bytes = LittleEndianBytes(mantissa, 8);
  bytes += LittleEndianBytes(static_cast<uint64_t>(exponent) | (negative ? 0x8000u : 0u), 2);
  return bytes;
}

// The 48-bit real nearest to a finite value; nothing when it is too large for the type.
std::optional<std::string> EncodeReal48(long double value) {
  const std::string zero(6, '\0');
  // This test also catches -0.0, so a negative zero loses its sign in this type.
  if (value == 0) return zero;
  int power = 0;
  const long double fraction = std::frexp(std::fabs(value), &power);
  // The fraction is at least 0.5, so bit 63 of the scaled number is set and the top 40 bits begin
  // with the leading one.
  const uint64_t mantissa = static_cast<uint64_t>(std::ldexp(fraction, 64));
  uint64_t kept = mantissa >> 24;  // 40 bits, the leading one included
  // Bit 23 is the highest of the 24 dropped bits, so it alone tells whether the dropped part is
  // half a unit or more.
  if ((mantissa >> 23) & 1) ++kept;
  // Rounding up forty one-bits carries into bit 40. Halving puts the leading one back at bit 39,
  // and the power takes over the factor of two.
  if (kept >> 40) {
    kept >>= 1;
    ++power;
  }
  const int exponent = power + 128;  // value = 1.f * 2^(power - 1), biased by 129
  // The range is tested after the carry, because rounding can raise the power by one and move a
  // value just under the limit beyond it. An exponent byte of 0 would be read back as zero, so
  // anything below 1 becomes a plain zero.
  if (exponent < 1) return zero;
  if (exponent > 255) return std::nullopt;
  // The mask removes the leading one, which the format implies, and frees bit 39 for the sign.
  uint64_t high = kept & ((uint64_t{1} << 39) - 1);
  if (value < 0) high |= uint64_t{1} << 39;
  return std::string(1, static_cast<char>(exponent)) + LittleEndianBytes(high, 5);
}

template <typename T>
T ReadMachineValue(std::string_view bytes) {
  static_assert(sizeof(T) == 4 || sizeof(T) == 8);
  using Bits = std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>;
  // The number is assembled from byte values, so the result does not depend on the byte order of
  // the machine. memcpy then reinterprets the bits without breaking the aliasing rules.
  Bits bits = static_cast<Bits>(LittleEndian(bytes, sizeof(T)));
  T value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

template <typename T>
std::string MachineBytes(T value) {
  using Bits = std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>;
  Bits bits;
  std::memcpy(&bits, &value, sizeof bits);
  return LittleEndianBytes(bits, sizeof bits);
}

// A decimal number: leading blanks, an optional sign, digits with at most one ".", at least one
// digit, an optional exponent. Nothing when the text is not one or is beyond extended
// precision; a value too small for it reads as 0.
std::optional<long double> ReadDecimal(std::string_view text) {
  // The whole syntax is checked by hand before from_chars runs, because from_chars stops without
  // an error at the first character that does not fit. The counts kept on the way serve the range
  // decision at the end.
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // from_chars does not accept a leading "+", so it starts after the sign, which is applied to the
  // result at the end.
  const size_t start = i;
  size_t digits = 0;
  long leadingPlaces = 0;   // decimal places before the first significant digit
  long integerDigits = 0;   // significant digits before the point
  bool point = false;
  bool significant = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      ++digits;
      if (c != '0') significant = true;
      // These two counts place the first significant digit: "12.5" has two integer digits, while
      // "0.0025" has none and two leading places.
      if (!point && significant) ++integerDigits;
      if (point && !significant) ++leadingPlaces;
    } else {
      break;
    }
  }
  if (digits == 0) return std::nullopt;
  long exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negativeExponent = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
      negativeExponent = text[i] == '-';
      ++i;
    }
    const size_t exponentStart = i;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
      // The cap keeps the exponent from overflowing however many digits follow. Later digits are
      // still consumed, so the end-of-text test holds, and the value stays below one million.
      if (exponent < 100000) exponent = exponent * 10 + (text[i] - '0');
    }
    // An "e" without digits after it, as in "1e" or "1e+", makes the whole text unreadable.
    if (i == exponentStart) return std::nullopt;
    if (negativeExponent) exponent = -exponent;
  }
  if (i != text.size()) return std::nullopt;
  // A zero returns before from_chars, whatever its exponent, and the range decision below can
  // count on a significant digit.
  if (!significant) return negative ? -0.0L : 0.0L;

  long double value = 0;
  const char* first = text.data() + start;
  auto [end, error] = std::from_chars(first, text.data() + text.size(), value);
  if (error == std::errc::result_out_of_range) {
    // The decimal exponent of the first significant digit tells overflow from underflow.
    const long magnitude = exponent + (integerDigits > 0 ? integerDigits - 1 : -leadingPlaces - 1);
    // The sign is enough, as range errors occur far from 1. "1e5000" gives 5000 and is refused;
    // "0.001e-5000" gives -5000 - 2 - 1 = -5003 and becomes 0.
    if (magnitude > 0) return std::nullopt;
    value = 0;
  } else if (error != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

// It never returns, so TextToBinary can dereference its optional straight after the test that
// calls this.
[[noreturn]] void RaiseCannotConvert(std::string_view number, std::string_view type) {
  std::string message = "Type code ";
  message.append(type).append(" cannot convert the value ").append(number);
  message.append("The value is either invalid or outside the range for ").append(type);
  RaiseCommandError(kCatParameter, message, {number, type});
}

[[noreturn]] void RaiseTooLarge(std::string_view number, std::string_view type) {
  std::string message = "Floating-point overflow: the value ";
  message.append(number).append(" is too large for type code ").append(type);
  RaiseCommandError(kCatArithmetic, message, {number, type});
}

}  // namespace

std::string BinaryToText(std::string_view bytes, std::string_view type, std::string_view places) {
  EnterCommand(kCmdBinaryToText);
  return BinaryToTextByLetter(bytes, type, places, MatchSingleOption(type, kBinaryTypeOptions));
}

std::string BinaryToTextByLetter(std::string_view bytes, std::string_view type, std::string_view places, char letter) {
  // This is repeated for callers that come here directly with a letter. On the way through
  // BinaryToText it stores the same code again.
  EnterCommand(kCmdBinaryToText);
  places = TrimBlanks(places);
  switch (letter) {
    // The digit texts return before the length test and before places is read, so neither can
    // raise an error for them.
    case 'X':
      return HexBytes(bytes, false);
    case 'Y':
      return BitString(bytes, false);
    case 'Z':
      return BitString(bytes, true);
    default:
      break;
  }

  const size_t size = TypeSize(letter);
  if (bytes.size() < size) {
    std::string message = "The string being converted needs to be " + IntegerText(static_cast<int64_t>(size)) +
                          " bytes long" + kCrLf;
    message += bytes.empty() ? std::string("It is null") : "It contains: " + HexBytes(bytes, false);
    RaiseCommandError(kCatParameter, message, {bytes, type, places});
  }

  // The ten bytes of the extended format do not fit in raw; it stays 0 there and DecodeExtended
  // reads the bytes itself.
  const uint64_t raw = size <= 8 ? LittleEndian(bytes, size) : 0;
  switch (letter) {
    case 'A':
      // The cast picks both width and sign: the byte FF reads as 255 for 'A' and as -1 for 'B'.
      return IntegerText(static_cast<uint8_t>(raw));
    case 'B':
      return IntegerText(static_cast<int8_t>(raw));
    case 'C':
      return IntegerText(static_cast<uint16_t>(raw));
    case 'D':
      return IntegerText(static_cast<int16_t>(raw));
    case 'E':
      return IntegerText(static_cast<uint32_t>(raw));
    case 'F':
      return IntegerText(static_cast<int32_t>(raw));
    case 'G':
      return IntegerText(static_cast<int64_t>(raw));
    default:
      break;
  }

  // places is read after the integer types have returned, so a bad value goes unnoticed for them.
  const std::optional<RealPlaces> format = ReadRealPlaces(places);
  if (!format) RaiseCommandError(kCatParameter, DecimalPlacesMessage(places), {HexBytes(bytes, false), type, places});

  long double value = 0;
  switch (letter) {
    case 'Q':
      value = ReadMachineValue<float>(bytes);
      break;
    case 'R':
      value = DecodeReal48(bytes);
      break;
    case 'S':
      value = ReadMachineValue<double>(bytes);
      break;
    case 'T':
      value = DecodeExtended(bytes);
      break;
    case '$':
      // The count is taken as signed before the division: 12345 gives 1.2345.
      value = static_cast<long double>(static_cast<int64_t>(raw)) / 10000.0L;
      break;
    default:
      RaiseInternalError("QE-BTT-TCU", std::string(1, letter) + " " + std::string(type));
  }
  return FormatReal(value, *format, EngineState.Rounding);
}

std::string TextToBinary(std::string_view number, std::string_view type) {
  EnterCommand(kCmdTextToBinary);
  const char letter = MatchSingleOption(type, kBinaryTypeOptions);
  // The unsupported types are refused before number is looked at, so they are reported even when
  // it is empty.
  if (letter == '$' || letter == 'X' || letter == 'Y' || letter == 'Z') {
    RaiseCommandError(kCatParameter, "Conversion to type code " + std::string(type) + " is not currently supported",
                      {number, type});
  }
  if (number.empty() || number == "+") {
    RaiseCommandError(kCatParameter, "Null data - nothing to convert", {number, type});
  }
  if (number.front() == '+') number.remove_prefix(1);

  const bool isUnsigned = letter == 'A' || letter == 'C' || letter == 'E';
  // Blanks are skipped because the number may start with them. The test looks at the sign and not
  // at the value, so "-0" is refused too.
  if (isUnsigned && TrimLeftBlanks(number).starts_with('-')) {
    RaiseCommandError(kCatParameter, "Type code " + std::string(type) + " cannot represent negative numbers",
                      {number, type});
  }
  const bool isInteger = letter >= 'A' && letter <= 'G';
  if (isInteger && number.find('.') != std::string_view::npos) {
    RaiseCommandError(kCatParameter, "Type code " + std::string(type) + " can only represent integers",
                      {number, type});
  }

  const size_t size = TypeSize(letter);
  // 'E' goes through the 64-bit reading because values from 2^31 up, such as 3000000000, do not
  // fit a signed 32-bit number.
  if (letter == 'E' || letter == 'G') {
    const std::optional<int64_t> value = ReadWholeNumber(number);
    if (!value) RaiseCannotConvert(number, type);
    return LittleEndianBytes(static_cast<uint64_t>(*value), size);
  }
  if (isInteger) {
    const std::optional<int32_t> value = ReadWholeNumber32(number);
    if (!value) RaiseCannotConvert(number, type);
    // Widening through int64_t extends the sign, so the low bytes are the two's complement form:
    // -2 with size 2 gives FE FF.
    return LittleEndianBytes(static_cast<uint64_t>(static_cast<int64_t>(*value)), size);
  }

  const std::optional<long double> value = ReadDecimal(number);
  if (!value) RaiseCannotConvert(number, type);
  switch (letter) {
    case 'Q': {
      // ReadDecimal returns finite values, so an infinity here can come only from the narrowing.
      const float narrowed = static_cast<float>(*value);
      if (std::isinf(narrowed)) RaiseTooLarge(number, type);
      return MachineBytes(narrowed);
    }
    case 'R': {
      const std::optional<std::string> bytes = EncodeReal48(*value);
      if (!bytes) RaiseTooLarge(number, type);
      return *bytes;
    }
    case 'S': {
      const double narrowed = static_cast<double>(*value);
      if (std::isinf(narrowed)) RaiseTooLarge(number, type);
      return MachineBytes(narrowed);
    }
    case 'T':
      // No range test is needed, as ReadDecimal has already refused what extended precision cannot
      // hold.
      return EncodeExtended(*value);
    default:
      RaiseInternalError("QE-TTB-TCU", std::string(1, letter) + " " + std::string(type));
  }
}

}  // namespace loom
