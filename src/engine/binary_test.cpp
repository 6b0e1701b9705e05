// BinaryToText and TextToBinary: every type code, the messages, and round trips.
#include "engine/binary.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/command_table.h"
#include "engine/engine_state.h"
#include "engine/errors.h"
#include "engine/failure_testlib.h"

namespace loom {
namespace {

// A byte string from a list of byte values (NUL included).
std::string Bytes(std::initializer_list<int> values) {
  std::string text;
  // Values run from 0 to 255; the cast keeps the bit pattern of 0x80 and above where char is
  // signed. A list is used because a plain C string would end at the first NUL.
  for (int value : values) text.push_back(static_cast<char>(value));
  return text;
}

// The tests change CurrentCommand, Rounding and Nested in the global EngineState and do not put
// them back, so each one starts from ResetEngineRecords.
class BinaryTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetEngineRecords(); }
};

// The same bytes appear under signed and unsigned types to pin down the cast: 255, 255 is -1 as
// I2S, while its first byte alone is 255 as I1U. The limits with only the top bit set check sign
// handling at each width.
TEST_F(BinaryTest, BinaryToTextIntegers) {
  struct Case {
    std::string bytes;
    const char* type;
    const char* result;
  } cases[] = {
      {Bytes({1, 2}), "I2U", "513"},
      {Bytes({255, 255}), "I2S", "-1"},
      {Bytes({255, 255}), "I1U", "255"},  // only the first byte counts
      {Bytes({255}), "I1S", "-1"},
      {Bytes({0x80}), "I1S", "-128"},
      {Bytes({0x7F}), "i1s", "127"},
      {Bytes({0, 0x80}), "I2S", "-32768"},
      {Bytes({0xFF, 0xFF, 0xFF, 0xFF}), "I4U", "4294967295"},
      {Bytes({0xFF, 0xFF, 0xFF, 0xFF}), "I4S", "-1"},
      {Bytes({0, 0, 0, 0x80}), "I4S", "-2147483648"},
      {Bytes({0x40, 0xE2, 0x01, 0}), "I4S", "123456"},
      {Bytes({0, 0, 0, 0, 0, 0, 0, 0x80}), "I8S", "-9223372036854775808"},
      {Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}), "I8S", "9223372036854775807"},
      {Bytes({0, 0, 0, 0, 0, 0, 0, 0, 'x'}), "I8Signed", "0"},  // NUL bytes are data
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // Integers never look at the places.
    EXPECT_EQ(BinaryToText(c.bytes, c.type, "nonsense"), c.result);
  }
  // Nested is not set here, so the calls must have recorded their own command.
  EXPECT_EQ(EngineState.CurrentCommand, kCmdBinaryToText);
}

// Covers separators, embedded NULs, empty input, and type words in other cases or longer than
// three letters.
TEST_F(BinaryTest, BinaryToTextDigitTexts) {
  struct Case {
    std::string bytes;
    const char* type;
    const char* result;
  } cases[] = {
      {"AB", "HEX", "41 42"},
      {"AB", "BIN", "0100_0001 0100_0010"},
      {"AB", "BIC", "0100000101000010"},
      {Bytes({0, 0xFF, 0x0D}), "hex", "00 FF 0D"},
      {Bytes({0, 0xFF}), "Binary", "0000_0000 1111_1111"},
      {"", "HEX", ""},
      {"", "BIC", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // The places text "x" would be refused for a real type. It passes here because digit texts
    // return before places is read.
    EXPECT_EQ(BinaryToText(c.bytes, c.type, "x"), c.result);
  }
}

TEST_F(BinaryTest, BinaryToTextReals) {
  // 2.5 is 1.25 * 2^1, so the biased exponent is 1024 and the top two bytes, read high to low, are
  // 0x40 and 0x04.
  const std::string twoAndAHalf = Bytes({0, 0, 0, 0, 0, 0, 4, 0x40});  // R8S 2.5
  const std::string currency = Bytes({0x40, 0xE2, 0x01, 0, 0, 0, 0, 0});  // 123456 / 10000
  // Rounding is part of each case because it changes the last digit: 2.5 with no decimals is "3."
  // when rounding and "2." when cutting, and 12.3456 with two is "12.35" or "12.34". The currency
  // bytes starting with C0 BD F0 are -1000000 ten-thousandths, so they also check the signed
  // reading.
  struct Case {
    std::string bytes;
    const char* type;
    const char* places;
    bool rounding;
    const char* result;
  } cases[] = {
      {twoAndAHalf, "R8S", "2", true, "2.50"},
      {twoAndAHalf, "R8S", "Float", true, "2.5"},
      {twoAndAHalf, "R8S", " 0 ", true, "3."},
      {twoAndAHalf, "R8S", "0", false, "2."},
      {twoAndAHalf + "tail", "R8S", "1", true, "2.5"},
      {currency, "R8$", "2", true, "12.35"},
      {currency, "R8$", "2", false, "12.34"},
      {currency, "R8$", "flo", true, "12.3456"},
      {Bytes({0xC0, 0xBD, 0xF0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), "R8$", "4", true, "-100.0000"},
      {Bytes({0, 0, 0xC0, 0x3F}), "R4S", "2", true, "1.50"},
      {Bytes({0, 0, 0xC0, 0xBF}), "R4S", "Float", true, "-1.5"},
      {Bytes({0, 0, 0, 0}), "R4S", "Float", true, "0.0"},
      {Bytes({0x81, 0, 0, 0, 0, 0}), "R6S", "2", true, "1.00"},
      {Bytes({0x82, 0, 0, 0, 0, 0xA0}), "R6S", "Float", true, "-2.5"},
      {Bytes({0, 0x12, 0x34, 0x56, 0x78, 0x9A}), "R6S", "Float", true, "0.0"},  // exponent 0 is zero
      {Bytes({0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}), "R10S", "2", true, "1.00"},
      {Bytes({0, 0, 0, 0, 0, 0, 0, 0xC0, 0x00, 0xC0}), "R10", "Float", true, "-3.0"},
      {Bytes({0, 0, 0, 0, 0, 0, 0xF0, 0x7F}), "R8S", "2", true, "INF"},
      {Bytes({0, 0, 0, 0, 0, 0, 0xF8, 0x7F}), "R8S", "2", true, "NAN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " places " + c.places);
    // FormatReal is handed this flag at the time of the call, so it must be set before each
    // conversion.
    EngineState.Rounding = c.rounding;
    EXPECT_EQ(BinaryToText(c.bytes, c.type, c.places), c.result);
  }
}

TEST_F(BinaryTest, BinaryToTextErrors) {
  // Compares the whole message, so the frame around it is checked as well: the command name, the
  // blank lines and the numbered parameters, with the bytes shown as they were given.
  Failure shortText = FailureOf([] { BinaryToText("abc", "I4S", "2"); });
  EXPECT_EQ(shortText.category, kCatParameter);
  EXPECT_EQ(shortText.message,
            "Error in BinaryToText command\r\n\r\n"
            "The string being converted needs to be 4 bytes long\r\nIt contains: 61 62 63\r\n\r\n"
            "Parameters:\r\nParm1: 'abc'\r\nParm2: 'I4S'\r\nParm3: '2'");

  // An empty text has no bytes to list, so the message ends in "It is null" instead of hexadecimal
  // digits.
  Failure empty = FailureOf([] { BinaryToText("", "R10S", "Float"); });
  EXPECT_NE(empty.message.find("needs to be 10 bytes long\r\nIt is null\r\n"), std::string::npos) << empty.message;

  // The size check comes before the places are read.
  Failure shortReal = FailureOf([] { BinaryToText(Bytes({1, 2, 3, 4, 5}), "R6S", "x"); });
  EXPECT_NE(shortReal.message.find("needs to be 6 bytes long\r\nIt contains: 01 02 03 04 05"), std::string::npos);

  // The four bytes are enough for R4S, so the places text is reached. It is shown as '-1' without
  // its blanks because it is trimmed on entry, and the bytes are shown as hexadecimal.
  Failure places = FailureOf([] { BinaryToText(Bytes({0, 0, 0xC0, 0x3F}), "R4S", " -1 "); });
  EXPECT_EQ(places.category, kCatParameter);
  EXPECT_EQ(places.message,
            "Error in BinaryToText command\r\n\r\n"
            "Incorrect decimal places value:  '-1'\r\n"
            "It must be 0, a positive integer or the word 'Float'\r\n"
            "For example, specify '2' for results like '3.14' (2 decimal places)\r\n"
            "'Float' means no fixed decimal places\r\n\r\n"
            "Parameters:\r\nParm1: '00 00 C0 3F'\r\nParm2: 'R4S'\r\nParm3: '-1'");

  // "Fl" is one letter short of the three that select floating output, so it is refused like any
  // other word.
  Failure currencyPlaces = FailureOf([] { BinaryToText(std::string(8, '\0'), "R8$", "Fl"); });
  EXPECT_NE(currencyPlaces.message.find("Incorrect decimal places value:  'Fl'"), std::string::npos);

  // The type word is matched before any length is checked, so an unknown one is reported first.
  Failure unknownType = FailureOf([] { BinaryToText("ab", "I3U", "2"); });
  EXPECT_EQ(unknownType.category, kCatParameter);
  EXPECT_NE(unknownType.message.find("Unrecognized word (I3U) in BinaryToText control setting"), std::string::npos);
}

// The integer cases show that bits are cut without a range check: 70000 is 0x11170, whose low 16
// bits are stored as 0x70, 0x11, and 4294967296 as I4U leaves four zero bytes. The real cases
// cover the accepted spellings, such as a missing digit on one side of the point, and "+-1.5",
// where only the "+" is dropped.
TEST_F(BinaryTest, TextToBinaryResults) {
  struct Case {
    const char* number;
    const char* type;
    std::string bytes;
  } cases[] = {
      {"-1", "I2S", Bytes({255, 255})},
      {"+7", "I1U", Bytes({7})},
      {"300", "I1U", Bytes({44})},   // the low 8 bits, no range check
      {"200", "I1S", Bytes({200})},
      {"70000", "I2U", Bytes({0x70, 0x11})},
      {"$FF", "I1U", Bytes({255})},
      {"  0x10", "I2S", Bytes({16, 0})},
      {"4294967295", "I4U", Bytes({255, 255, 255, 255})},
      {"4294967296", "I4U", Bytes({0, 0, 0, 0})},
      {"-2147483648", "I4S", Bytes({0, 0, 0, 0x80})},
      {"-9223372036854775808", "I8S", Bytes({0, 0, 0, 0, 0, 0, 0, 0x80})},
      {"1.5", "R4S", Bytes({0, 0, 192, 63})},
      {"+-1.5", "R4S", Bytes({0, 0, 192, 191})},
      {"2.5", "R8S", Bytes({0, 0, 0, 0, 0, 0, 4, 0x40})},
      {"25e-1", "R8S", Bytes({0, 0, 0, 0, 0, 0, 4, 0x40})},
      {".5", "R8S", Bytes({0, 0, 0, 0, 0, 0, 0xE0, 0x3F})},
      {"5.", "R8S", Bytes({0, 0, 0, 0, 0, 0, 0x14, 0x40})},
      {"  -0.5E+1", "R8S", Bytes({0, 0, 0, 0, 0, 0, 0x14, 0xC0})},
      {"1", "R6S", Bytes({0x81, 0, 0, 0, 0, 0})},
      {"-2.5", "R6S", Bytes({0x82, 0, 0, 0, 0, 0xA0})},
      {"0", "R6S", Bytes({0, 0, 0, 0, 0, 0})},
      {"1e-40", "R6S", Bytes({0, 0, 0, 0, 0, 0})},  // below the range
      // 1 + 2^-40: the bit below the 40 kept ones rounds the fraction up.
      {"1.0000000000009094947017729282379150390625", "R6S", Bytes({0x81, 1, 0, 0, 0, 0})},
      // 1 + 2^-41: the bit below is clear, the fraction is cut.
      {"1.00000000000045474735088646411895751953125", "R6S", Bytes({0x81, 0, 0, 0, 0, 0})},
      // 2 - 2^-41: rounding up carries into the exponent.
      {"1.99999999999954525264911353588104248046875", "R6S", Bytes({0x82, 0, 0, 0, 0, 0})},
      {"1", "R10S", Bytes({0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F})},
      {"-3", "R10", Bytes({0, 0, 0, 0, 0, 0, 0, 0xC0, 0x00, 0xC0})},
      {"1e-5000", "R10S", std::string(10, '\0')},  // too small for extended precision reads as 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.number) + " as " + c.type);
    // Both sides are std::string, so NUL bytes and the length take part in the comparison.
    EXPECT_EQ(TextToBinary(c.number, c.type), c.bytes);
  }
  EXPECT_EQ(EngineState.CurrentCommand, kCmdTextToBinary);
}

// The category separates two kinds of failure. 1e39 reads well but does not fit R4S, so it is
// arithmetic; 1e5000 is already beyond the reading itself, so it is a parameter error. Likewise
// 3000000000 fails as I2S only because it exceeds the 32-bit reading, not because it exceeds 16
// bits.
TEST_F(BinaryTest, TextToBinaryErrors) {
  struct Case {
    const char* number;
    const char* type;
    int category;
    const char* fragment;
  } cases[] = {
      {"12", "Hex", kCatParameter, "Conversion to type code Hex is not currently supported"},
      {"12", "R8$", kCatParameter, "Conversion to type code R8$ is not currently supported"},
      {"12", "bic", kCatParameter, "Conversion to type code bic is not currently supported"},
      {"", "I4S", kCatParameter, "Null data - nothing to convert"},
      {"+", "R8S", kCatParameter, "Null data - nothing to convert"},
      {"-1", "I2U", kCatParameter, "Type code I2U cannot represent negative numbers"},
      {" -1", "i4u", kCatParameter, "Type code i4u cannot represent negative numbers"},
      {"1.5", "I4S", kCatParameter, "Type code I4S can only represent integers"},
      {"1.0", "I8S", kCatParameter, "Type code I8S can only represent integers"},
      {"abc", "I4S", kCatParameter, "cannot convert the value abcThe value is either invalid"},
      {"3000000000", "I2S", kCatParameter, "Type code I2S cannot convert the value 3000000000"},
      {"9223372036854775808", "I8S", kCatParameter, "cannot convert the value 9223372036854775808"},
      {"12 ", "I1U", kCatParameter, "cannot convert the value 12 The value"},
      {"1.5x", "R4S", kCatParameter, "cannot convert the value 1.5x"},
      {"inf", "R8S", kCatParameter, "cannot convert the value inf"},
      {"1e", "R8S", kCatParameter, "cannot convert the value 1e"},
      {".", "R8S", kCatParameter, "cannot convert the value ."},
      {"1e5000", "R10S", kCatParameter, "Type code R10S cannot convert the value 1e5000"},
      {"1e39", "R4S", kCatArithmetic, "Floating-point overflow: the value 1e39 is too large for type code R4S"},
      {"-1e39", "R6S", kCatArithmetic, "Floating-point overflow: the value -1e39 is too large for type code R6S"},
      {"1e309", "R8S", kCatArithmetic, "Floating-point overflow: the value 1e309 is too large for type code R8S"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.number) + " as " + c.type);
    Failure failure = FailureOf([&] { TextToBinary(c.number, c.type); });
    EXPECT_EQ(failure.category, c.category);
    // Only a fragment is compared, since the parameters that follow differ from case to case; the
    // next check covers the fixed opening with the command name.
    EXPECT_NE(failure.message.find(c.fragment), std::string::npos) << failure.message;
    EXPECT_TRUE(failure.message.starts_with("Error in TextToBinary command\r\n\r\n")) << failure.message;
  }

  // TextToBinary matches types against the same options as BinaryToText, but the message must
  // carry its own command name.
  EXPECT_TRUE(FailureOf([] { TextToBinary("12", "I5S"); })
                  .message.starts_with("Unrecognized word (I5S) in TextToBinary control setting"));

  // The values shown are the number without its "+" and the type as written.
  EXPECT_EQ(FailureOf([] { TextToBinary("+1e39", "r4s"); }).message,
            "Error in TextToBinary command\r\n\r\n"
            "Floating-point overflow: the value 1e39 is too large for type code r4s\r\n\r\n"
            "Parameters:\r\nParm1: '1e39'\r\nParm2: 'r4s'");
  // The "x" announces hexadecimal and "G" is not such a digit, so the reading fails after the "+"
  // has gone. The missing separator after x1G is part of the expected text.
  EXPECT_EQ(FailureOf([] { TextToBinary("+x1G", "I2U"); }).message,
            "Error in TextToBinary command\r\n\r\n"
            "Type code I2U cannot convert the value x1GThe value is either invalid or outside the range for I2U"
            "\r\n\r\nParameters:\r\nParm1: 'x1G'\r\nParm2: 'I2U'");
  // Here the "+" is still shown, because the check for nothing to convert comes before its
  // removal.
  EXPECT_EQ(FailureOf([] { TextToBinary("+", "I2U"); }).message,
            "Error in TextToBinary command\r\n\r\nNull data - nothing to convert\r\n\r\n"
            "Parameters:\r\nParm1: '+'\r\nParm2: 'I2U'");
}

TEST_F(BinaryTest, LargestRealsStillFit) {
  // This decimal lies slightly above the largest single, 2^128 - 2^104, and must round down to it
  // instead of raising an overflow.
  EXPECT_EQ(TextToBinary("3.4028234663852886e38", "R4S"), Bytes({0xFF, 0xFF, 0x7F, 0x7F}));
  EXPECT_EQ(TextToBinary("1.7976931348623157e308", "R8S"), Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xEF, 0x7F}));
  // The largest 48-bit real: exponent byte 255, every fraction bit set.
  const std::string largest48 = Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F});
  // Goes through text and back, so the floating output has to carry enough digits for all 40 bits.
  // If rounding carried upward, the exponent would become 256 and the call would raise an
  // overflow.
  EXPECT_EQ(TextToBinary(BinaryToText(largest48, "R6S", "Float"), "R6S"), largest48);
}

// Each value lies within its type's own range, as anything outside would come back changed by the
// cut to the low bits. Values such as 128, 32768 and 2147483648 set the top bit of an unsigned
// type and would return negative if read as signed.
TEST_F(BinaryTest, IntegerRoundTripsAtTheLimits) {
  struct Case {
    const char* type;
    std::vector<const char*> values;
  } cases[] = {
      {"I1U", {"0", "1", "127", "128", "255"}},
      {"I1S", {"-128", "-1", "0", "1", "127"}},
      {"I2U", {"0", "256", "32768", "65535"}},
      {"I2S", {"-32768", "-256", "-1", "0", "255", "32767"}},
      {"I4U", {"0", "65536", "2147483648", "4294967295"}},
      {"I4S", {"-2147483648", "-65536", "-1", "0", "16777216", "2147483647"}},
      {"I8S", {"-9223372036854775808", "-4294967296", "-1", "0", "4294967296", "9223372036854775807"}},
  };
  for (const Case& c : cases) {
    for (const char* value : c.values) {
      SCOPED_TRACE(std::string(value) + " as " + c.type);
      EXPECT_EQ(BinaryToText(TextToBinary(value, c.type), c.type), value);
    }
  }
}

// The values are sums of a few powers of two, so even R4S holds them exactly: -65535.75 needs 18
// significant bits of its 24. The text can therefore be compared without any tolerance.
TEST_F(BinaryTest, RealRoundTrips) {
  const char* types[] = {"R4S", "R6S", "R8S", "R10S"};
  const char* values[] = {"0.0", "1.0", "-2.5", "1024.0", "0.125", "-65535.75"};
  for (const char* type : types) {
    for (const char* value : values) {
      SCOPED_TRACE(std::string(value) + " as " + type);
      EXPECT_EQ(BinaryToText(TextToBinary(value, type), type, "Float"), value);
    }
  }
  // Extended precision keeps all 18 digits.
  EngineState.Rounding = false;
  // The integer part takes 27 bits, which leaves 37 of the 64 mantissa bits for the fraction, in
  // steps of about 7e-12. A double would leave 26, in steps of about 1.5e-8, too coarse for the
  // ninth decimal.
  EXPECT_EQ(BinaryToText(TextToBinary("123456789.123456789", "R10S"), "R10S", "9"), "123456789.123456789");
}

// Plays a Parse command that runs conversions as sub-steps. With Nested set, EnterCommand must not
// replace CurrentCommand, so both failures are reported under Parse.
TEST_F(BinaryTest, SubStepsLeaveTheOuterCommandNamed) {
  EngineState.CurrentCommand = kCmdParse;
  EngineState.Nested = true;
  // Empty input makes both calls fail at once, for different reasons: nothing to convert in one,
  // too few bytes in the other.
  EXPECT_TRUE(FailureOf([] { TextToBinary("", "I1U"); }).message.starts_with("Error in Parse command"));
  EXPECT_TRUE(FailureOf([] { BinaryToText("", "I1U"); }).message.starts_with("Error in Parse command"));
}

}  // namespace
}  // namespace loom
