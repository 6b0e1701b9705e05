// Padded, Plural and TrimChar.
#include "engine/pad_trim.h"

#include <gtest/gtest.h>

#include "engine/command_table.h"
#include "engine/engine_state.h"
#include "engine/errors.h"

namespace loom {
namespace {

// Checks the three commands through tables of inputs and expected results, and their failures
// through the text of the raised report. SetUp resets the engine records before each test, because
// the commands write the current command and the error category into shared state. ErrorOf turns a
// raised EParse into its message, so error cases can be compared like ordinary results. The last
// test sets the Nested flag by hand to act as an outer command, and has to clear it again before
// it calls Plural.
class PadTrimTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetEngineRecords(); }
};

// Runs the callable and returns the message of the EParse it raises, checking the category on the
// way so that the callers need not. A run that raises nothing yields "(no error)", which matches
// none of the expected texts, so a missing error fails the test. Other exception types pass
// through to GoogleTest.
template <typename F>
std::string ErrorOf(F&& run) {
  try {
    run();
  } catch (const EParse& error) {
    EXPECT_EQ(EngineState.LastErrorCategory, kCatParameter);
    return error.what();
  }
  return "(no error)";
}

TEST_F(PadTrimTest, PaddedResults) {
  struct Case {
    const char* text;
    const char* size;
    const char* edge;
    const char* padding;
    std::string expected;
  } cases[] = {
      {"abc", "6", "Left", "*", "***abc"},
      {"abc", "6", "Right", "*", "abc***"},
      {"abc", "6", "Center", "*", "*abc**"},
      {"abc", "7", "cen", "*", "**abc**"},
      {"abc", "2", "Left", "*", "abc"},
      {"abc", "3", "Left", "*", "abc"},
      {"abc", "6", "Right", "xyz", "abcxxx"},
      {"", "3", "Left", " ", "   "},
      {"abc", " $6", "left", "-", "---abc"},
  };
  // With size 6, "abc" lacks three characters, and Center splits them into one on the left and two
  // on the right. The rows also show that "cen" is accepted for Center and that " $6" reads as 6.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + "/" + c.size + "/" + c.edge);
    EXPECT_EQ(Padded(c.text, c.size, c.edge, c.padding), c.expected);
  }
  // NUL bytes are ordinary characters, both in the text and as the padding.
  EXPECT_EQ(Padded(std::string("a\0b", 3), "5", "Left", std::string("\0", 1)), std::string("\0\0a\0b", 5));
  // Width counts bytes: the text has three, so size 4 adds a single \xA0.
  EXPECT_EQ(Padded("\xE9t\xE9", "4", "Right", "\xA0"), "\xE9t\xE9\xA0");
}

TEST_F(PadTrimTest, PaddedErrors) {
  EXPECT_EQ(ErrorOf([] { Padded("abc", "0", "Left", "*"); }),
            "Error in Padded command\r\n\r\nSize must be 1 or more\r\n\r\n"
            "Parameters:\r\nParm1: 'abc'\r\nParm2: '0'\r\nParm3: 'Left'\r\nParm4: '*'");
  // Rows with several bad parameters pin the order of the checks: "5" with both edge and padding
  // empty must report the padding. A trailing blank, as in "6 ", makes the size non-numeric.
  struct Case {
    const char* size;
    const char* edge;
    const char* padding;
    const char* fragment;
  } cases[] = {
      {"ten", "Left", "*", "\r\n\r\nSize is not numeric\r\n\r\n"},
      {"6 ", "Left", "*", "\r\n\r\nSize is not numeric\r\n\r\n"},
      {"", "Left", "*", "\r\n\r\nSize is not numeric\r\n\r\n"},
      {"-2", "", "", "\r\n\r\nSize must be 1 or more\r\n\r\n"},
      {"ten", "", "", "\r\n\r\nSize is not numeric\r\n\r\n"},
      {"5", "", "", "\r\n\r\nNo padding character specified\r\n\r\n"},
      {"5", "", "*", "\r\n\r\nEdge specification is null\r\n\r\n"},
      {"5", "Middle", "*", "Unrecognized word (MIDDLE) in Padded control setting:  'Middle'"},
      {"5", "Left Right", "*", "A single option was expected for the Padded control setting"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.size) + "/" + c.edge + "/" + c.padding);
    EXPECT_NE(ErrorOf([&] { Padded("abc", c.size, c.edge, c.padding); }).find(c.fragment), std::string::npos);
  }
}

// The count is compared as text, so "01" and "1.0" take the s although they equal one. With
// keepWidth "Yes", the count "1" gives "file ", as wide as "files".
TEST_F(PadTrimTest, PluralSuffixes) {
  struct Case {
    const char* count;
    std::optional<std::string_view> keepWidth;
    const char* expected;
  } cases[] = {
      {"1", std::nullopt, "file"},   {"2", std::nullopt, "files"},  {"0", std::nullopt, "files"},
      {"01", std::nullopt, "files"}, {"1.0", std::nullopt, "files"}, {" 1 ", std::nullopt, "file"},
      {"", std::nullopt, "files"},   {"1", "Yes", "file "},          {"1", " y", "file "},
      {"1", "No", "file"},           {"1", "", "file"},              {"2", "Yes", "files"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.count) + "/" + std::string(c.keepWidth.value_or("(none)")));
    EXPECT_EQ(Plural("file", c.count, c.keepWidth), c.expected);
  }
  // The word is used untrimmed.
  EXPECT_EQ(Plural(" box ", "3", std::nullopt), " box s");
}

TEST_F(PadTrimTest, TrimCharResults) {
  // The fields are std::string because some rows hold NUL bytes, which would end a plain C string
  // early.
  struct Case {
    std::string value;
    std::string spec;
    std::string expected;
  } cases[] = {
      {"  a  b  ", "B ", "a  b"},
      {"  a  b  ", "M ", " a b "},
      {"  a  b  ", "B M ", "a b"},
      {"  a  b  ", "b m ", "a b"},
      {"  a  b  ", "L ", "a  b  "},
      {"  a  b  ", "R ", "  a  b"},
      {",,a,b,,", "L,", "a,b,,"},
      {",,a,b,,", "A,", "ab"},
      {",,a,b,,", "R,", ",,a,b"},
      {" ,a", "A,L ", "a"},
      // The blank did not lead the value before the command, so L does not reach it.
      {", a", "A,L ", " a"},
      {"a, ", "A,R ", "a"},
      {"a ,", "A,R ", "a "},
      {"12.500", "R0", "12.5"},
      {"000", "L0", ""},
      {"   ", "B ", ""},
      {"aaa", "Ma", "a"},
      {"abc", "", "abc"},
      {"", "B ", ""},
      {std::string("\0\0a\0\0", 5), std::string("B\0", 2), "a"},
      {std::string("a\0\0b", 4), std::string("M\0", 2), std::string("a\0b", 3)},
      {"\xA0\xA0x\xA0", "B\xA0", "x"},
      // Each end pair also judges the untouched value: the dots are not at the ends before.
      {" .x. ", "B B.", ".x."},
      {"..  x", "L.L ", "  x"},
      {"x..", "l.R.", "x"},
      {"..x..", "L.r.b.", "x"},
      {"aaaa", "LaRa", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.value + "' / '" + c.spec + "'");
    // TrimChar edits its argument in place, so the row is copied and its own value stays as it
    // was.
    std::string value = c.value;
    TrimChar(value, c.spec);
    EXPECT_EQ(value, c.expected);
  }
}

TEST_F(PadTrimTest, TrimCharErrors) {
  std::string value = "abc";
  EXPECT_EQ(ErrorOf([&] { TrimChar(value, "B"); }),
            "Error in TrimChar command\r\n\r\n"
            "The remove list should have one or more pairs of characters\r\n"
            "Example:  'B A,' means \"Spaces on both sides, and all commas\"\r\n\r\n"
            "Parameters:\r\nParm1: 'abc'\r\nParm2: 'B'");
  // "X " has an even length, so it passes the pair check and fails on the letter instead.
  EXPECT_EQ(ErrorOf([&] { TrimChar(value, "X "); }),
            "Error in TrimChar command\r\n\r\n"
            "Unrecognized TrimChar specification\r\nValid options are: ABLRM\r\n\r\n"
            "Parameters:\r\nParm1: 'abc'\r\nParm2: 'X '");
  // The report shows the specification from the offending pair on; nothing was changed.
  value = " abc ";
  // The B pair at index 0 is valid and only Q at index 2 is refused. The blanks that B had marked
  // must still be there, since marks alone do not change the value.
  EXPECT_NE(ErrorOf([&] { TrimChar(value, "B Q,A,"); }).find("Parm2: 'Q,A,'"), std::string::npos);
  EXPECT_EQ(value, " abc ");
  // An empty value is left alone before the specification is looked at.
  value = "";
  // The same "B" raises for a non-empty value, as the first case of this test shows.
  TrimChar(value, "B");
  EXPECT_EQ(value, "");
}

TEST_F(PadTrimTest, NestedCallsKeepTheOuterCommand) {
  // ParseName stands in as the outer command; with Nested on, TrimChar must leave this code in
  // place.
  EngineState.CurrentCommand = kCmdParseName;
  SetNested(true);
  std::string value = "x";
  std::string report = ErrorOf([&] { TrimChar(value, "Z,"); });
  // ErrorOf has caught the exception, so this line is reached. If the flag stayed on, Plural below
  // would not record its own code.
  SetNested(false);
  // Searching backwards from position 0 can match only there, so this tests how the report begins.
  EXPECT_EQ(report.rfind("Error in ParseName command", 0), 0u);
  EXPECT_EQ(EngineState.CurrentCommand, kCmdParseName);

  Plural("a", "2", std::nullopt);
  EXPECT_EQ(EngineState.CurrentCommand, kCmdPlural);
}

}  // namespace
}  // namespace loom
