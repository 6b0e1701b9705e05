// Calc, CalcReal and its formatting, CalcBinary, Numeric, Inc, Dec and Rounding.
#include "engine/arithmetic.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>

#include "engine/command_table.h"
#include "engine/engine_state.h"
#include "engine/errors.h"
#include "engine/failure_testlib.h"

namespace loom {
namespace {

// EngineState outlives a single test, and the commands both read it and write to it, so each test
// of this suite begins with a reset instead of depending on the order in which tests run. The
// FixedText and ReadShortDecimal tests are plain TESTs because the functions they call take what
// they need as arguments.
class ArithmeticTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetEngineRecords(); }
};

TEST_F(ArithmeticTest, CalcResults) {
  struct Case {
    const char* a;
    const char* op;
    const char* b;
    const char* result;
  } cases[] = {
      {"1,234", "+", "1", "1235"},
      {"1.5", "+", "1", "16"},  // the point is removed, not read
      {"abc", "+", "2", "2"},
      {"$12", "*", "3", "36"},
      {"", "-", "", "0"},
      {"7", "/", "2", "3"},
      {"-7", "/", "2", "-3"},
      {"6", " * ", "7", "42"},
      {"007", "HIGHEST", "5", "007"},
      {"5", "HIGHEST", "05", "05"},  // a tie returns the second text
      {"5", "LOWEST", "05", "05"},
      {"3", "lowest", "9", "3"},
      {"3", "Higher", "9", "9"},
      {"30", "hig", "9", "30"},
      {"", "HIGHEST", "-5", ""},  // the empty text counts as 0 and wins as it is
      {"-9223372036854775808", "+", "9223372036854775807", "-1"},
      {"9223372036854775807", "-", "1", "9223372036854775806"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " " + c.op + " " + c.b);
    EXPECT_EQ(Calc(c.a, c.op, c.b), c.result);
    EXPECT_EQ(EngineState.CurrentCommand, kCmdCalc);
    // The flag has to read false after a command returns; CalcErrors makes the same check after
    // one that raised.
    EXPECT_FALSE(EngineState.Nested);
  }
}

// Two reports are compared in full to pin the layout and the parameter list; the table then checks
// only heading, message and category. Its operations go by length: "%" is one character, "Hi" two
// (one letter short of HIG), "Mid" three, and each length has its own wording. A number of 20
// digits is refused as non-numeric, not as an overflow.
TEST_F(ArithmeticTest, CalcErrors) {
  Failure division = FailureOf([] { Calc("10", "/", "0"); });
  EXPECT_EQ(division.message,
            "Error in Calc command\r\n\r\nDivision by zero\r\n\r\nParameters:\r\nParm1: '10'\r\nParm2: '/'\r\nParm3: '0'");
  EXPECT_EQ(division.category, kCatParameter);

  // The report shows the numbers as reduced.
  Failure first = FailureOf([] { Calc("-", "+", "1"); });
  // Reduction keeps "-", so this operand is not empty and does not count as 0; it reaches the
  // number check as a lone sign and fails there.
  EXPECT_EQ(first.message,
            "Error in Calc command\r\n\r\nNon-numeric or non-integer value for first number\r\n\r\n"
            "Parameters:\r\nParm1: '-'\r\nParm2: '+'\r\nParm3: '1'");
  EXPECT_FALSE(EngineState.Nested);

  struct Case {
    const char* a;
    const char* op;
    const char* b;
    const char* message;
  } cases[] = {
      {"1", "+", "2-", "Non-numeric or non-integer value for second number"},
      {"99999999999999999999", "+", "1", "Non-numeric or non-integer value for first number"},
      {"1", "Hi", "2", "Unrecognized operation: Hi"},
      {"1", "%", "2", "Unrecognized operation (%)"},
      {"1", "^", "2", "Unrecognized operation (^)"},
      {"1", "  ", "2", "Operation may not be null"},
      {"1", "Mid", "2", "Unknown operation: Mid"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " " + c.op + " " + c.b);
    Failure failure = FailureOf([&] { Calc(c.a, c.op, c.b); });
    // The 27 is the 21 characters of "Error in Calc command", the 4 of the blank line after it and
    // the 2 of the line break that ends the message. Including that last break makes a longer
    // message with the same beginning fail.
    EXPECT_EQ(failure.message.substr(0, 27 + std::strlen(c.message)),
              std::string("Error in Calc command\r\n\r\n") + c.message + "\r\n");
    EXPECT_EQ(failure.category, kCatParameter);
  }
}

// Each operand fits in 64 bits and only the result does not: 4294967296 is 2^32, so its square is
// 2^64, and -2^63 / -1 is 2^63, one above the largest value. That division is undefined in C++ and
// stops the process on x86, so it has to be caught before it is carried out.
TEST_F(ArithmeticTest, CalcOverflowIsAnArithmeticError) {
  struct Case {
    const char* a;
    const char* op;
    const char* b;
  } cases[] = {
      {"9223372036854775807", "+", "1"},
      {"-9223372036854775808", "-", "1"},
      {"4294967296", "*", "4294967296"},
      {"-9223372036854775808", "/", "-1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " " + c.op + " " + c.b);
    Failure failure = FailureOf([&] { Calc(c.a, c.op, c.b); });
    EXPECT_EQ(failure.category, kCatArithmetic);
    EXPECT_EQ(failure.message, std::string("Error in Calc command\r\n\r\nInteger overflow: the result is outside the "
                                           "range of whole numbers\r\n\r\nParameters:\r\nParm1: '") +
                                   c.a + "'\r\nParm2: '" + c.op + "'\r\nParm3: '" + c.b + "'");
  }
}

// With 0 places and rounding, 10 / 4 becomes 2.5 + 0.5 = 3.0 and is cut to "3."; without rounding
// the cut alone gives "2.". For 1 / 3 with 25 places, 18 digits come from the value, two zeros
// fill the 20 written places and five more are padding. The sign is decided before the cut, so
// -0.001 still shows as "-0.00".
TEST_F(ArithmeticTest, CalcRealResults) {
  struct Case {
    const char* a;
    const char* op;
    const char* b;
    const char* places;
    bool rounding;
    const char* result;
  } cases[] = {
      {"10", "/", "4", "2", true, "2.50"},
      {"10", "/", "4", "Float", true, "2.5"},
      {"10", "/", "4", "Floating", true, "2.5"},
      {"10", "/", "4", "0", true, "3."},
      {"10", "/", "4", "0", false, "2."},
      {"2", "^", "10", "0", true, "1024."},
      {"2", "^", "-1", "Float", true, "0.5"},
      {"-2.5", "+", "0", "0", true, "-3."},  // half away from zero
      {"-2.5", "+", "0", "0", false, "-2."},
      {"2.675", "+", "0", "2", true, "2.68"},
      {"2.675", "+", "0", "2", false, "2.67"},
      {"3", "+", "0", "Float", true, "3.0"},
      {"0", "*", "-1", "2", true, "0.00"},  // no negative zero
      {"0.1", "+", "0.2", "Float", true, "0.3"},
      {"1", "/", "3", "Float", true, "0.333333333333333333"},  // 18 significant digits
      {"1", "/", "3", "25", true, "0.3333333333333333330000000"},
      {"1", "/", "8000", "Float", true, "0.000125"},
      {"1", "/", "100000000000000000000000000", "Float", true, "0.0"},
      {"123456789012345678901", "+", "0", "0", false, "123456789012345679000."},
      {"1,234.5", "*", "2", " 2 ", true, "2469.00"},
      {"abc", "+", "1", "2", true, "1.00"},
      {"", "-", "1.25", "Float", true, "-1.25"},
      {"5", "HIGHEST", "3", "1", true, "5.0"},
      {"5", "LOWEST", "3", "1", true, "3.0"},
      {"-0.001", "*", "1", "2", false, "-0.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " " + c.op + " " + c.b + " places " + c.places + (c.rounding ? "" : " no rounding"));
    // CalcReal has no rounding parameter and reads this field, so it must be set before every
    // call; otherwise a case would run with the setting of the one before it.
    EngineState.Rounding = c.rounding;
    EXPECT_EQ(CalcReal(c.a, c.op, c.b, c.places), c.result);
    EXPECT_EQ(EngineState.CurrentCommand, kCmdCalcReal);
  }
}

TEST_F(ArithmeticTest, CalcRealErrors) {
  // The first operand appears as '1,0', not '10', because places is checked before the operands
  // are reduced. The refused places text stands only in the message, not among the parameters.
  const std::string placesMessage =
      "Error in CalcReal command\r\n\r\nIncorrect decimal places value:  '-1'\r\n"
      "It must be 0, a positive integer or the word 'Float'\r\n"
      "For example, specify '2' for results like '3.14' (2 decimal places)\r\n"
      "'Float' means no fixed decimal places\r\n\r\nParameters:\r\nParm1: '1,0'\r\nParm2: '+'\r\nParm3: '2'";
  Failure places = FailureOf([] { CalcReal("1,0", "+", "2", "-1"); });
  EXPECT_EQ(places.message, placesMessage);
  EXPECT_EQ(places.category, kCatParameter);
  EXPECT_NE(FailureOf([] { CalcReal("1", "+", "2", "x"); }).message.find("value:  'x'"), std::string::npos);
  // Two letters are not enough for Float: the first three must be FLO.
  EXPECT_NE(FailureOf([] { CalcReal("1", "+", "2", "Fl"); }).message.find("value:  'Fl'"), std::string::npos);

  // Here the category varies by row. A zero divisor is a parameter error, while 0 ^ -1 is an
  // infinite power and is reported as an overflow. 10 ^ 5000 lies beyond extended precision, whose
  // largest value is about 1.19 * 10^4932.
  struct Case {
    const char* a;
    const char* op;
    const char* b;
    const char* message;
    int category;
  } cases[] = {
      {"1.2.3", "+", "1", "Non-numeric value for first number", kCatParameter},
      {"1", "+", "-", "Non-numeric value for second number", kCatParameter},
      {"1", "/", "0.0", "Division by zero", kCatParameter},
      {"1", "%", "2", "Unrecognized operation (%)", kCatParameter},
      {"10", "^", "5000", "Floating-point overflow: the result is too large", kCatArithmetic},
      {"0", "^", "-1", "Floating-point overflow: the result is too large", kCatArithmetic},
      {"-8", "^", "0.5", "Invalid floating-point operation: the result is not a number", kCatArithmetic},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " " + c.op + " " + c.b);
    Failure failure = FailureOf([&] { CalcReal(c.a, c.op, c.b, "2"); });
    // As in CalcErrors, but "CalcReal" is four letters longer than "Calc", hence 31 instead of 27.
    EXPECT_EQ(failure.message.substr(0, 31 + std::strlen(c.message)),
              std::string("Error in CalcReal command\r\n\r\n") + c.message + "\r\n");
    EXPECT_EQ(failure.category, c.category);
    EXPECT_FALSE(EngineState.Nested);
  }

  // The text is a well-formed number, so the failure must be the arithmetic one and not
  // "Non-numeric". The two ends of the range differ: an operand that is too large raises, one that
  // is too small does not.
  std::string huge(5000, '9');
  Failure tooLarge = FailureOf([&] { CalcReal(huge, "+", "1", "2"); });
  EXPECT_EQ(tooLarge.category, kCatArithmetic);
  EXPECT_NE(tooLarge.message.find("the first number is too large"), std::string::npos);
  // A number too small for extended precision is 0.
  EXPECT_EQ(CalcReal("0." + std::string(5000, '0') + "1", "+", "1", "Float"), "1.0");
}

TEST_F(ArithmeticTest, FormatRealForOtherCommands) {
  EXPECT_EQ(ReadRealPlaces("flo").has_value(), true);
  EXPECT_TRUE(ReadRealPlaces("FLOAT")->Float);
  EXPECT_EQ(ReadRealPlaces("0")->Digits, 0);
  EXPECT_FALSE(ReadRealPlaces("").has_value());
  EXPECT_FALSE(ReadRealPlaces("-1").has_value());
  // Above 2147483647, the largest count accepted, so the text is refused rather than wrapped or
  // clamped.
  EXPECT_FALSE(ReadRealPlaces("3000000000").has_value());

  // 12.3456 + 0.005 = 12.3506, cut to 12.35; the next check cuts 12.3456 itself to 12.34.
  EXPECT_EQ(FormatReal(12.3456L, RealPlaces{false, 2}, true), "12.35");
  EXPECT_EQ(FormatReal(12.3456L, RealPlaces{false, 2}, false), "12.34");
  EXPECT_EQ(FormatReal(2.5L, RealPlaces{true, 0}, true), "2.5");
  EXPECT_EQ(FormatReal(-1.0L / 0.0L, RealPlaces{false, 2}, true), "-INF");
  EXPECT_EQ(FormatReal(1.0L / 0.0L, RealPlaces{true, 0}, true), "INF");
  EXPECT_EQ(FormatReal(std::numeric_limits<long double>::quiet_NaN(), RealPlaces{false, 2}, true), "NAN");
  // 10^20 is above the range of FixedTextByIntegers, so this text has to come from the library
  // conversion.
  EXPECT_EQ(FormatReal(1e20L, RealPlaces{false, 1}, false), "100000000000000000000.0");
}

// The fixed-point text FormatReal takes from the value's binary digits must be the library's,
// byte for byte: random values of every size the integer path takes and around it, values one
// step away from powers of ten, values whose 19th significant digit is an exact 5 (ties, rounded
// to even) and the sums FormatReal forms when it rounds.
TEST(FixedTextTest, IntegerPathMatchesLibrary) {
  // The fixed seed makes a failing value come up again on the next run with the same standard
  // library.
  std::mt19937_64 random(20240611);
  int compared = 0;
  // Checks both sides of the contract: inside the range the text must equal the library's, outside
  // it the size must be 0. The buffer is read by the returned size, not up to a terminator. An
  // ASSERT leaves only this lambda, so the loops carry on and one run can report several values.
  auto check = [&](long double value) {
    char text[kFixedTextMax];
    const size_t size = FixedTextByIntegers(value, text);
    const long double magnitude = value < 0 ? -value : value;
    if (magnitude >= 0.1L && magnitude < 1e18L) {
      ASSERT_NE(size, 0u) << static_cast<double>(value);
    } else {
      ASSERT_EQ(size, 0u) << static_cast<double>(value);
      return;
    }
    ASSERT_EQ(std::string(text, size), FixedTextByLibrary(value)) << std::hexfloat << static_cast<double>(value);
    ++compared;
  };
  // Exponents from -5 to 19 give magnitudes from 0.00001 to just under 10^20, so the samples pass
  // both limits of the integer path, 0.1 and 10^18.
  std::uniform_int_distribution<int> exponents(-5, 19);
  std::uniform_real_distribution<long double> unit(1.0L, 10.0L);
  for (int i = 0; i < 60000; ++i) {
    long double value = unit(random) * std::pow(10.0L, static_cast<long double>(exponents(random)));
    if (i % 2 != 0) value = -value;
    check(value);
    // The value with random low bits, and its neighbours.
    check(std::nextafter(value, 0.0L));
    // 2 * value lies farther from zero for either sign, so this is the next larger magnitude, as
    // the call before it gives the next smaller one.
    check(std::nextafter(value, 2 * value));
  }
  // Just below a power of ten, rounding to 18 digits can carry through every digit and lengthen
  // the number: the neighbour under 10^18 is 999999999999999999.9375, which is written as
  // 1000000000000000000. The range of k also puts values on both sides of 0.1 and 10^18.
  for (int k = -2; k <= 19; ++k) {
    const long double power = std::pow(10.0L, static_cast<long double>(k));
    for (long double v : {power, std::nextafter(power, 0.0L), std::nextafter(power, 2 * power)}) {
      check(v);
      check(-v);
    }
  }
  // Ties: an odd 19-digit whole number halved has a 5 after its 18 significant digits.
  for (int i = 0; i < 40000; ++i) {
    // Setting the low bit makes the number odd, so its half ends in .5. It stays below 2^61 and
    // fits the 64-bit significand, which keeps the conversion and the halving exact.
    // 1000000000000000001 gives 500000000000000000.5, which rounds down to the even 0;
    // 1000000000000000003 gives ...001.5, which rounds up to 2.
    const uint64_t whole = (std::uniform_int_distribution<uint64_t>(1000000000000000000ull, 1999999999999999999ull)(random)) | 1;
    long double tie = static_cast<long double>(whole) / 2;
    check(tie);
    check(-tie);
    check(tie / std::pow(10.0L, static_cast<long double>(i % 18)));  // rounded to 64 bits: rarely a tie
  }
  // Cents and money-like sums with the rounding half added, as CalcReal forms them.
  for (int i = 0; i < 20000; ++i) {
    const long double cents = static_cast<long double>(std::uniform_int_distribution<int64_t>(1, 10000000000)(random)) / 100;
    const long double times = static_cast<long double>(std::uniform_int_distribution<int>(1, 100)(random));
    // The added term is the one FormatReal uses for d places, for example 0.005 for d = 2.
    for (int d = 0; d < 6; ++d) check(cents * times + 5.0L / std::pow(10.0L, static_cast<long double>(d) + 1));
  }
  // Guards against a run in which most values were refused and nothing was compared. About 137,000
  // random values, 120,000 from the tie loop and nearly 120,000 sums are expected to count.
  EXPECT_GT(compared, 300000);
}

// The path depends on the value after the rounding half is added: 0.09999 is below 0.1, but with
// three places it becomes 0.10049 and is inside the range. In the other direction
// 999999999999999999.6 + 0.5 passes 10^18. With 123456789012345678.9 the 18 digits are used up
// before the point, so the .9 rounds into the last of them even with rounding off.
TEST(FixedTextTest, FormatRealAroundTheIntegerPath) {
  EXPECT_EQ(FormatReal(0.1L, RealPlaces{true, 0}, true), "0.1");
  EXPECT_EQ(FormatReal(0.09999L, RealPlaces{false, 4}, false), "0.0999");
  EXPECT_EQ(FormatReal(0.09999L, RealPlaces{false, 3}, true), "0.100");
  EXPECT_EQ(FormatReal(-37.5L, RealPlaces{false, 2}, true), "-37.50");
  EXPECT_EQ(FormatReal(999999999999999999.6L, RealPlaces{false, 0}, true), "1000000000000000000.");
  EXPECT_EQ(FormatReal(123456789012345678.9L, RealPlaces{false, 25}, false), "123456789012345679.0000000000000000000000000");
  EXPECT_EQ(FormatReal(0.25L, RealPlaces{false, 1}, true), "0.3");
}

// A short operand read with one division must be the library's reading of it.
TEST(ReadShortDecimalTest, MatchesLibraryReading) {
  std::mt19937_64 random(7);
  auto library = [](const std::string& text) {
    long double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
  };
  for (int i = 0; i < 100000; ++i) {
    const int digits = std::uniform_int_distribution<int>(1, 19)(random);
    std::string text;
    if (i % 3 == 0) text = "-";
    // Leading zeros are allowed, so texts such as "007" and "-0" occur as well.
    for (int d = 0; d < digits; ++d) text.push_back(static_cast<char>('0' + random() % 10));
    // Counts the digits after the point, with 0 meaning no point. It stays below digits, so at
    // least one digit precedes the point: "-1234" with 2 becomes "-12.34".
    const int point = std::uniform_int_distribution<int>(0, digits - 1)(random);
    if (point != 0) text.insert(text.size() - static_cast<size_t>(point), ".");
    long double value = 0;
    ASSERT_TRUE(ReadShortDecimal(text, value)) << text;
    const long double expected = library(text);
    // An x87 extended value occupies 10 bytes and the rest of the object is padding with no
    // defined content, so only those 10 are compared. Comparing with == would treat -0 and 0 as
    // equal.
    ASSERT_EQ(std::memcmp(&value, &expected, 10), 0) << text;  // -0 included
  }
  long double value = 0;
  // A refusal means only that the short form does not apply, not that the text is no number: the
  // one with 20 digits is a valid CalcReal operand.
  for (const char* refused : {"", "-", ".5", "5.", "1.2.3", "1-2", "--1", "12345678901234567890", "1e5", " 1"}) {
    EXPECT_FALSE(ReadShortDecimal(refused, value)) << refused;
  }
}

// One bit at a time, as the operation is defined.
std::string NaiveShift(std::string bytes, char operation, int count) {
  for (int n = 0; n < count; ++n) {
    if (operation == 'L' || operation == '<') {
      unsigned carry = (static_cast<unsigned char>(bytes[0]) >> 7) & 1;
      // Goes upward so that bytes[i + 1] still holds its old value when its top bit is taken; the
      // right-hand branch goes downward for the same reason.
      for (size_t i = 0; i < bytes.size(); ++i) {
        unsigned next = i + 1 < bytes.size() ? (static_cast<unsigned char>(bytes[i + 1]) >> 7) : 0;
        bytes[i] = static_cast<char>((static_cast<unsigned char>(bytes[i]) << 1) | next);
      }
      if (operation == '<') bytes.back() = static_cast<char>(bytes.back() | carry);
    } else {
      unsigned carry = static_cast<unsigned char>(bytes.back()) & 1;
      for (size_t i = bytes.size(); i-- > 0;) {
        unsigned previous = i > 0 ? (static_cast<unsigned char>(bytes[i - 1]) & 1) : 0;
        bytes[i] = static_cast<char>((static_cast<unsigned char>(bytes[i]) >> 1) | (previous << 7));
      }
      if (operation == '>') bytes[0] = static_cast<char>(bytes[0] | (carry << 7));
    }
  }
  return bytes;
}

// The s suffix keeps zero bytes, which a plain literal would end at. The string is 16 bits wide,
// so rotating by 16 changes nothing, $11 (17) acts as 1, and ROR 15 equals ROL 1. Shifts are not
// reduced this way: 16 or more leaves only zeros. The last two rows show that an empty a returns
// before the length of b or the count is checked.
TEST_F(ArithmeticTest, CalcBinaryResults) {
  using namespace std::string_literals;
  struct Case {
    std::string a;
    const char* op;
    std::string b;
    std::string result;
  } cases[] = {
      {"\x80\x01"s, "SHL", "1", "\x00\x02"s},
      {"\x80\x01"s, "ROL", "1", "\x00\x03"s},
      {"\x01\x80"s, "SHR", "1", "\x00\xC0"s},
      {"\x01\x81"s, "ROR", "1", "\x80\xC0"s},
      {"\x80\x01"s, "shl", "9", "\x02\x00"s},
      {"\x80\x01"s, "SHL", "16", "\x00\x00"s},
      {"\x80\x01"s, "SHR", "1000000000000", "\x00\x00"s},
      {"\x80\x01"s, "ROL", "16", "\x80\x01"s},
      {"\x80\x01"s, "ROL", "$11", "\x00\x03"s},
      {"\x80\x01"s, "ROR", "15", "\x00\x03"s},
      {"\x80\x01"s, "SHL", "0", "\x80\x01"s},
      {"\xF0\x0F"s, "AND", "\xFF\x00"s, "\xF0\x00"s},
      {"\xF0\x0F"s, "NAND", "\xFF\x00"s, "\x0F\xFF"s},
      {"\xF0\x0F"s, "or", "\xFF\x00"s, "\xFF\x0F"s},
      {"\xF0\x0F"s, "XOR", "\xFF\x00"s, "\x0F\x0F"s},
      {"", "AND", "\x01"s, ""},
      {"", "SHL", "x", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.op) + " " + c.b);
    EXPECT_EQ(CalcBinary(c.a, c.op, c.b), c.result);
  }

  std::mt19937 random(7);
  const char* names[] = {"SHL", "SHR", "ROL", "ROR"};
  // Runs parallel to names: kind picks the command and the matching NaiveShift letter, so the two
  // arrays must keep the same order.
  const char letters[] = {'L', 'R', '<', '>'};
  for (int round = 0; round < 200; ++round) {
    // One to five bytes, never none, as NaiveShift requires. Counts go up to 49, beyond the 40
    // bits of the longest string, so full shifts and wrapped rotations are covered.
    std::string bytes(1 + random() % 5, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    int kind = static_cast<int>(random() % 4);
    int count = static_cast<int>(random() % 50);
    SCOPED_TRACE(std::string(names[kind]) + " " + std::to_string(count) + " of " + std::to_string(bytes.size()));
    EXPECT_EQ(CalcBinary(bytes, names[kind], std::to_string(count)), NaiveShift(bytes, letters[kind], count));
  }
}

TEST_F(ArithmeticTest, CalcBinaryErrors) {
  Failure length = FailureOf([] { CalcBinary("AB", "AND", "A"); });
  EXPECT_EQ(length.message,
            "Error in CalcBinary command\r\n\r\nThe two binary values must be the same length\r\n\r\n"
            "Parameters:\r\nParm1: '$41 $42'\r\nParm2: 'AND'\r\nParm3: '$41'");
  EXPECT_EQ(length.category, kCatParameter);
  // An empty count is an error here, although an empty operand of Calc counts as 0.
  for (const char* count : {"-1", "x", "", "1.5"}) {
    SCOPED_TRACE(count);
    EXPECT_EQ(FailureOf([&] { CalcBinary("A", "SHL", count); }).message,
              std::string("Error in CalcBinary command\r\n\r\nFor shift commands, the second value must be a positive "
                          "integer\r\n\r\nParameters:\r\nParm1: '$41'\r\nParm2: 'SHL'\r\nParm3: '") +
                  count + "'");
  }
  EXPECT_EQ(FailureOf([] { CalcBinary("A", "Sh", "1"); }).message.substr(0, 46),
            "Unrecognized word (SH) in CalcBinary control s");
}

// A lone "." passes, because the test asks for permitted characters and not for a digit. A lone
// "-" fails, since nothing is left once the sign is taken off, and "+-1" fails because only one
// sign is removed.
TEST_F(ArithmeticTest, Numeric) {
  struct Case {
    const char* text;
    const char* allow;
    const char* result;
  } cases[] = {
      {"-12", "No", "Y"},  {"12.5", "No", "N"}, {"12.5", "Yes", "Y"}, {"1.2.3", "Yes", "N"},
      {"", "Yes", "N"},    {"+-1", "Yes", "N"}, {"+7", "no", "Y"},    {".", "Yes", "Y"},
      {"1.", "Yes", "Y"},  {".5", "Yes", "Y"},  {"-", "Yes", "N"},    {" 1", "Yes", "N"},
      {"1e5", "Yes", "N"}, {"1,000", "No", "N"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " " + c.allow);
    EXPECT_EQ(Numeric(c.text, c.allow), c.result);
  }
  EXPECT_EQ(FailureOf([] { Numeric("12", ""); }).message,
            "Error in Numeric command\r\n\r\nMissing \"allow decimal\" specification\r\n\r\n"
            "Parameters:\r\nParm1: '12'\r\nParm2: ''");
  EXPECT_EQ(FailureOf([] { Numeric("12", "Maybe"); }).category, kCatParameter);
}

TEST_F(ArithmeticTest, IncAndDec) {
  std::string value;
  Inc(value, "1");
  EXPECT_EQ(value, "1");
  EXPECT_EQ(EngineState.CurrentCommand, kCmdInc);
  // "$10" is read as hexadecimal 16, so 1 becomes 17. Calc differs: its reduction drops the "$",
  // and "$12" there means 12.
  Inc(value, "$10");
  EXPECT_EQ(value, "17");
  value = "0";
  Dec(value, "1");
  EXPECT_EQ(value, "-1");
  EXPECT_EQ(EngineState.CurrentCommand, kCmdDec);

  value = "9223372036854775807";
  Failure overflow = FailureOf([&] { Inc(value, "1"); });
  // This report has no "Error in Inc command" heading and is of the internal category, unlike the
  // arithmetic category Calc uses for an overflow.
  EXPECT_EQ(overflow.message, "Integer overflow\r\n\r\nCould not calculate 9223372036854775807 + 1");
  EXPECT_EQ(overflow.category, kCatInternal);
  EXPECT_EQ(value, "9223372036854775807");

  value = "1,000";
  Failure comma = FailureOf([&] { Inc(value, "1"); });
  EXPECT_EQ(comma.message,
            "Error in Inc command\r\n\r\nNon-integer or non-numeric parameter\r\n\r\n"
            "Parameters:\r\nParm1: '1,000'\r\nParm2: '1'");
  EXPECT_EQ(value, "1,000");
}

TEST_F(ArithmeticTest, RoundingSetting) {
  Rounding("No");
  EXPECT_FALSE(EngineState.Rounding);
  EXPECT_EQ(CalcReal("10", "/", "4", "0"), "2.");
  Rounding("yes");
  EXPECT_TRUE(EngineState.Rounding);
  EXPECT_EQ(FailureOf([] { Rounding(""); }).message.substr(0, 61),
            "A single option was expected for the Rounding control setting");
  EXPECT_EQ(FailureOf([] { Rounding("Off"); }).category, kCatParameter);
  // Two refused settings came after "yes", so this shows that a failing call leaves the earlier
  // value in place.
  EXPECT_TRUE(EngineState.Rounding);
}

}  // namespace
}  // namespace loom
