// The CSV builder (OutCSV) and SplitCSV.
#include "engine/output_csv.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/command_table.h"
#include "engine/engine_state.h"
#include "engine/engine_info.h"
#include "engine/errors.h"
#include "engine/output.h"
#include "platform/home.h"
#include "platform/temp_folder.h"

namespace loom {
namespace {

// Checks how OutCSV builds a record and how SplitCSV takes one apart, mostly through tables of
// cases. A case for the builder is a list of data and control pairs fed to OutCSV in order; the
// record, separators, widths and flags gather in the global EngineState, so the tests start from a
// reset and the tables reset again for each case. Failures arrive as EParse exceptions whose text
// is compared. The Done tests also need an open output file in a temporary folder. SplitCSV is
// judged by its result alone, against fixed cases and against a plain reference loop on random
// text.
struct Call {
  std::string data;
  std::string control;
};

class OutputCsvTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetEngineRecords(); }

  // Does not reset anything, so a second Build in the same test goes on with the record and
  // settings the first one left. The tests of Done and of engine opens depend on that.
  static std::string Build(const std::vector<Call>& calls) {
    for (const Call& call : calls) OutCSV(call.data, call.control);
    return EngineState.OutCSVRec;
  }

  // The report of the last call; the calls before it must succeed.
  static std::string ErrorOf(const std::vector<Call>& calls) {
    // Only EParse is turned into text; any other exception leaves the function and fails the test.
    // The category is checked here, so every error case covers it without naming it.
    try {
      Build(calls);
    } catch (const EParse& error) {
      EXPECT_EQ(EngineState.LastErrorCategory, kCatParameter);
      return error.what();
    }
    return "(no error)";
  }
};

TEST_F(OutputCsvTest, BuildsRecords) {
  // A count of nulls means empty fields, not separators. 1000 nulls at the start of a record give
  // 999 commas, hence substr(1) in that case; after a field each null needs its own separator, so
  // all 1000 appear.
  const std::string thousandCommas(1000, ',');
  // The width cases show the order of work: a quoted field is cut to width - 2 before its quotes
  // are doubled. With MaxWidth 5, four quote characters are cut to three, doubled to six and
  // enclosed in two more, so eight bytes come out. "nulls 0" adds no field but still uses up the
  // first-field state, which is why x follows a comma.
  struct Case {
    const char* name;
    std::vector<Call> calls;
    std::string expected;
  } cases[] = {
      {"quoted and unquoted",
       {{"", "Init"}, {"a", "Quoted"}, {"b\"c", "Quoted"}, {"5", "Unquoted"}},
       "\"a\",\"b\"\"c\",5"},
      {"default control after Init is Quoted", {{"", "Init"}, {"a", ""}, {"b", ""}}, "\"a\",\"b\""},
      {"nulls first", {{"", "Init"}, {"3", "Nulls"}}, ",,"},
      {"nulls after a field", {{"", "Init"}, {"x", "Unquoted"}, {"3", "Nulls"}}, "x,,,"},
      {"nulls 0 first still ends the first field", {{"", "Init"}, {"0", "Nulls"}, {"x", "Unquoted"}}, ",x"},
      {"nulls 1000 first", {{"", "Init"}, {"1000", "Nulls"}}, thousandCommas.substr(1)},
      {"nulls 1000 after a field", {{"", "Init"}, {"a", "Unquoted"}, {"1000", "Nulls"}}, "a" + thousandCommas},
      {"nulls count with blanks, sign and zeros",
       {{"", "Init"}, {"a", "Unquoted"}, {" +002 ", "Nulls"}, {"", "Nulls"}, {"000", "Nulls"}},
       "a,,"},
      {"unquoted... becomes the default",
       {{"", "Init"}, {"a", "Unquoted..."}, {"b", ""}, {"c", "..."}},
       "a,b,c"},
      {"quoted... after unquoted...",
       {{"", "Init"}, {"a", "Unq..."}, {"b", "Quoted..."}, {"c", ""}},
       "a,\"b\",\"c\""},
      {"nulls... does not change the default", {{"", "Init"}, {"2", "Nulls..."}, {"c", ""}}, ",,\"c\""},
      {"minus disables until plus",
       {{"", "Init"}, {"a", "-"}, {"b", "Unquoted"}, {"3", "Nulls"}, {"c", "+Unquoted"}, {"d", "+"}},
       "c,\"d\""},
      {"minus disables until Init",
       {{"", "Init"}, {"a", "-Quoted"}, {"", "Init"}, {"b", "Quoted"}},
       "\"b\""},
      {"stop starts a new first field", {{"", "Init"}, {"a", "Unquoted"}, {"", "Stop"}, {"b", "Unquoted"}}, "ab"},
      {"init separator words",
       {{"tab", "Init"}, {"a", "Unquoted"}, {"b", "Unquoted"}},
       "a\tb"},
      {"init separator crlf", {{"CrLf", "Init"}, {"a", "Unquoted"}, {"b", "Unquoted"}}, "a\r\nb"},
      {"init separator lfcr", {{"LFCR", "Init"}, {"a", "Unquoted"}, {"b", "Unquoted"}}, "a\n\rb"},
      {"init separator none", {{"none", "Init"}, {"a", "Unquoted"}, {"b", "Unquoted"}}, "ab"},
      {"init separator space", {{"Space", "Init"}, {"a", "Unquoted"}, {"b", "Unquoted"}}, "a b"},
      {"init separator as written", {{" | ", "Init"}, {"a", "Unquoted"}, {"b", "Unquoted"}}, "a | b"},
      {"separator setting keeps blanks",
       {{"Separator  ; ", "Control"}, {"", "Init"}, {"a", "Unquoted"}, {"b", "Unquoted"}},
       "a ; b"},
      {"separator setting is also the current separator",
       {{"", "Init"}, {"a", "Unquoted"}, {"Separator lf", "Control"}, {"b", "Unquoted"}},
       "a\nb"},
      {"separator word must be written in full",
       {{"", "Init"}, {"a", "Unquoted"}, {"Sep ;", "Control"}, {"b", "Unquoted"}},
       "ab"},
      {"setwidth pads unquoted on the left and cuts quoted to width - 2",
       {{"", "Init"}, {"SetWidth 5", "Control"}, {"ab", "Unquoted"}, {"abcdefg", "Quoted"}},
       "   ab,\"abc\""},
      {"minwidth pads quoted on the right to width - 2",
       {{"", "Init"}, {"MinWidth   6", "Control"}, {"ab", "Quoted"}, {"ab", "Unquoted"}},
       "\"ab  \",    ab"},
      {"minwidth 2 or less does not pad quoted fields",
       {{"", "Init"}, {"MinWidth 2", "Control"}, {"", "Quoted"}, {"", "Unquoted"}},
       "\"\",  "},
      {"maxwidth 2 or less empties quoted fields",
       {{"", "Init"}, {"MaxWidth 2", "Control"}, {"abc", "Quoted"}, {"abc", "Unquoted"}},
       "\"\",ab"},
      {"maxwidth with leading zeros; 0 lifts the limit",
       {{"", "Init"}, {"  maxwidth 003 ", "Control"}, {"abcdef", "Unquoted"},
        {"MaxWidth 0", "Control"}, {"abcdef", "Unquoted"}},
       "abc,abcdef"},
      {"negative maxwidth cuts everything",
       {{"", "Init"}, {"MaxWidth -4", "Control"}, {"abc", "Unquoted"}, {"x", "Unquoted"}},
       ","},
      {"doubled quotes may pass the width",
       {{"", "Init"}, {"MaxWidth 5", "Control"}, {"\"\"\"\"", "Quoted"}},
       "\"\"\"\"\"\"\"\""},
      {"nulls padded: the first is the record start",
       {{"", "Init"}, {"MinWidth 2", "Control"}, {"3", "Nulls"}},
       "  ,  ,  "},
      {"quotes at both ends and side by side", {{"", "Init"}, {"\"\"x\"", "Quoted"}}, "\"\"\"\"\"x\"\"\""},
      {"quotechar other", {{"", "Init"}, {"QuoteChar '", "Control"}, {"it's \"x\"", "Quoted"}}, "'it''s \"x\"'"},
      {"quotechar space is not doubled",
       {{"", "Init"}, {"QuoteChar space", "Control"}, {"a b", "Quoted"}},
       " a b "},
      {"quotechar none: no quotes, full widths",
       {{"", "Init"}, {"QuoteChar NULL", "Control"}, {"SetWidth 4", "Control"}, {"a\"b", "Quoted"}, {"abcdef", "Quo"}},
       "a\"b ,abcd"},
      {"quote characters are bytes",
       {{"", "Init"}, {"QuoteChar \xA7", "Control"}, {"\xA7\xE9", "Quoted"}, {std::string("\0", 1), "Unquoted"}},
       std::string("\xA7\xA7\xA7\xE9\xA7,\0", 7)},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A separator set through Control remains the default for later Inits, so without this reset
    // the "; " of one case would show up in the cases after it.
    ResetEngineRecords();
    EXPECT_EQ(Build(c.calls), c.expected);
    // The way of a script line whose control is a literal: a plain word read once, by its
    // letter; every other control through OutCSV.
    ResetEngineRecords();
    for (const Call& call : c.calls) {
      // Letter 0 means the control needs the full reading, as with "", "+" or "Unquoted...". One
      // case can therefore mix both routes, for example "Unquoted..." through OutCSV and a later
      // "Quoted" by letter, and they must share the same state to reach the expected record.
      const char letter = PlainOutCSVLetter(call.control);
      if (letter != 0) {
        OutCSVByLetter(call.data, call.control, letter);
      } else {
        OutCSV(call.data, call.control);
      }
    }
    EXPECT_EQ(EngineState.OutCSVRec, c.expected);
  }
}

// Only a control that OutCSV reads as one option word and nothing else has a letter of its own.
TEST_F(OutputCsvTest, PlainControlLetters) {
  // Three letters in either case are enough and letters after the full word are ignored: "quo" and
  // "QUOTEDX" both give Q, while "Qu" gives 0. A sign, dots, a leading blank or a second word also
  // gives 0.
  const struct {
    const char* control;
    char letter;
  } cases[] = {
      {"Quoted", 'Q'},   {"quo", 'Q'},     {"QUOTEDX", 'Q'}, {"Unquoted", 'U'}, {"Init", 'I'},
      {"Done", 'D'},     {"Nulls", 'N'},   {"Stop", 'S'},    {"Control", 'C'},  {"", 0},
      {"+Quoted", 0},    {"-Quoted", 0},   {"Quoted...", 0}, {"...", 0},        {"Quoted Done", 0},
      {" Quoted", 0},    {"Qu", 0},        {"Bogus", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.control);
    EXPECT_EQ(PlainOutCSVLetter(c.control), c.letter);
  }
}

TEST_F(OutputCsvTest, SettingErrors) {
  EXPECT_EQ(ErrorOf({{"MaxWidth", "Control"}}),
            "Error in OutCSV command\r\n\r\nInvalid parameter in OutCSV control\r\nMissing value\r\n\r\n"
            "Parameters:\r\nParm1: 'MaxWidth'\r\nParm2: 'Control'");
  // Must stay ahead of the next check: no reset happens between these calls, and the Init there
  // switches adding on, after which the same "-1" is an error.
  EXPECT_EQ(ErrorOf({{"-1", "Nulls"}}), "(no error)");  // adding is off before the first Init
  EXPECT_EQ(ErrorOf({{"", "Init"}, {"-1", "Nulls"}}),
            "Non-numeric setting in OutCSV Nulls command\r\n\r\n-1");
  // One above the largest accepted count; 1000 itself is covered in BuildsRecords.
  EXPECT_EQ(ErrorOf({{"", "Init"}, {"1001", "Nulls"}}),
            "Excessively large setting for OutCSV Nulls command\r\n\r\n1001");
  // Most cases run without Init, which shows that the control is checked even while adding is off.
  // An empty control is an error there because Init is what makes Quoted the default. A count too
  // long for an integer is reported as too large, not as non-numeric.
  struct Case {
    std::vector<Call> calls;
    const char* fragment;
  } cases[] = {
      {{{"  MinWidth  ", "+Control"}}, "Invalid parameter in OutCSV control\r\nMissing value\r\n"},
      {{{"MinWidth x1", "Control"}}, "Invalid parameter in OutCSV control\r\nParameter is not numeric\r\n"},
      {{{"MinWidth 1.5", "Control"}}, "Parameter is not numeric"},
      {{{"SetWidth $10", "Control"}}, "Parameter is not numeric"},
      {{{"MaxWidth 1 2", "Control"}}, "Parameter is not numeric\r\n\r\nParameters:\r\nParm1: 'MaxWidth 1 2'"},
      {{{"QuoteChar ab", "Control"}}, "QuoteChar must be one character long, or SPACE, or NONE"},
      {{{"Colour red", "Control"}},
       "Unrecognized word (COLOUR) in OutCSV control setting:  'Colour'\r\n\r\n"
       "Available options are:  Separator MaxWidth MinWidth QuoteChar SetWidth"},
      {{{"a", "Bogus"}}, "Unrecognized word (BOGUS) in OutCSV control setting:  'Bogus'"},
      {{{"a", ""}}, "A single option was expected for the OutCSV control setting"},
      {{{"a", "..."}}, "A single option was expected for the OutCSV control setting"},
      {{{"a", "Quoted Done"}}, "A single option was expected for the OutCSV control setting"},
      {{{"", "Init"}, {"1.5", "Nulls"}}, "Non-numeric setting in OutCSV Nulls command"},
      {{{"", "Init"}, {"x", "Nulls"}}, "Non-numeric setting in OutCSV Nulls command"},
      {{{"", "Init"}, {"-", "Nulls"}}, "Non-numeric setting in OutCSV Nulls command"},
      {{{"", "Init"}, {"99999999999999999999999", "Nulls"}}, "Excessively large setting for OutCSV Nulls command"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.calls.back().data + " / " + c.calls.back().control);
    ResetEngineRecords();
    // The message after << is evaluated only on failure, and then runs the calls a second time on
    // the state the first run left.
    EXPECT_NE(ErrorOf(c.calls).find(c.fragment), std::string::npos) << ErrorOf(c.calls);
  }
}

TEST_F(OutputCsvTest, StateAcrossEngineOpens) {
  // Width 3 leaves one character between the quotes, so ab becomes 'a', and x is padded to three.
  // The Control separator replaces the ";" given to Init at once.
  EXPECT_EQ(Build({{";", "Init"},
                   {"SetWidth 3", "Control"},
                   {"QuoteChar '", "Control"},
                   {"Separator |", "Control"},
                   {"ab", "Quoted"},
                   {"x", "Unquoted..."}}),
            "'a'|  x");
  ResetCsvOnOpenEngine();
  // Widths, quote and default separator are back; the separator, the default control, the
  // record and the flags stay.
  EXPECT_EQ(Build({{"abcdef", ""}, {"x", "Quoted"}}), "'a'|  x|abcdef|\"x\"");
  // Init with empty data takes the default separator, so the "|" still in use until here gives way
  // to the comma.
  EXPECT_EQ(Build({{"", "Init"}, {"a", "Unquoted"}, {"b", "Unquoted"}}), "a,b");
}

TEST_F(OutputCsvTest, CommandNameInReports) {
  // Starts from another command, so the check below can only pass if OutCSV sets its own name,
  // even on a call that succeeds.
  EngineState.CurrentCommand = kCmdOutEnd;
  OutCSV("", "Init");
  EXPECT_EQ(EngineState.CurrentCommand, kCmdOutCSV);
}

// Done writes through the output file.
class OutputCsvDoneTest : public OutputCsvTest {
 protected:
  // The base reset comes first so that it cannot undo the output type set here. The output is
  // opened last, once the folder for a name without a path is known.
  void SetUp() override {
    OutputCsvTest::SetUp();
    SetHomeFolder(folder_.Path());
    EngineInfo.DefaultOutputFolder = folder_.Path();
    EngineState.OutputType = 'T';
    OpenOutputFile("out.csv", "New");
  }
  // Closes the output if a test ended before Written did. The fixture's members are destroyed
  // after TearDown, so the file is closed and the home folder let go while folder_ still exists.
  void TearDown() override {
    CloseOutputFileQuietly();
    SetHomeFolder("");
  }
  // The output has to be closed before reading: small writes wait in a buffer, and the file gets
  // its final name only at close. Nothing more can be written in the test afterwards.
  std::string Written() {
    CloseOutputFile();
    return folder_.Read("out.csv");
  }
  TempFolder folder_;
};

TEST_F(OutputCsvDoneTest, DoneWritesTheRecordAndKeepsIt) {
  Build({{"", "Init"}, {"a", "Quoted"}, {"b\"c", "Quoted"}, {"5", "Unquoted"}, {"", "Done"}});
  EXPECT_EQ(EngineState.CurrentCommand, kCmdOutCSV);
  // The record is 12 bytes, 3 for "a", 6 for "b""c", 1 for 5 and 2 commas; the line end adds 2.
  EXPECT_EQ(EngineState.BytesOutCount, "14");
  // The record stays; the next field starts a new first field glued to it.
  Build({{"x", "Unquoted"}, {"", "-"}, {"y", "Unquoted"}, {"", "Done"}});
  // Done writes even while "-" has adding switched off: y is missing from the second line, but the
  // line is there. Init empties the record and switches adding on again.
  Build({{"", "Init"}, {"z", "Unquoted"}, {"", "Done"}});
  EXPECT_EQ(Written(), "\"a\",\"b\"\"c\",5\r\n\"a\",\"b\"\"c\",5x\r\nz\r\n");
}

TEST_F(OutputCsvDoneTest, StopWritesNothing) {
  Build({{"", "Init"}, {"a", "Unquoted"}, {"", "Stop"}, {"", "Init"}, {"", "Done"}});
  // The lone line end comes from Done on the record Init emptied. An "a" here would mean that Stop
  // wrote or that Init kept the old record.
  EXPECT_EQ(Written(), "\r\n");
}

TEST_F(OutputCsvTest, SplitCsv) {
  struct Case {
    // These are std::string rather than const char* because some cases hold zero bytes, which
    // would end a C string early.
    std::string text;
    std::string replacement;
    std::string separator;
    std::string expected;
  } cases[] = {
      {"a,\"b,c\",\"\"\"\"", "\r", ",", "a\rb,c\r\""},
      {"", "\r", ",", ""},
      {"a,b,,c", "|", ",", "a|b||c"},
      {"a;b,c", "\n", ";", "a\nb,c"},
      {"a,b", "\r", ",;", "a,b"},  // a longer separator never matches
      {"a,b", "\r", "", "a,b"},
      {"\"", "\r", ",", ""},
      {"x\"", "\r", ",", "x"},          // a closing quote at the very end only toggles
      {"\"a,b", "\r", ",", "a,b"},      // unclosed quote: the rest is quoted
      {"a\"\"b,c", "\r", ",", "ab\rc"},  // outside quotes a pair opens and closes
      {"\"a\"\"\",b", "--", ",", "a\"--b"},
      {std::string("a\0,\xE9", 4), "\r", ",", std::string("a\0\r\xE9", 4)},
      {std::string("a\0b", 3), "|", std::string("\0", 1), "a|b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(SplitCSV(c.text, c.replacement, c.separator), c.expected);
  }
}

// SplitCSV as its rule reads, one byte at a time.
std::string SplitCsvByteByByte(std::string_view text, std::string_view replacement, std::string_view separator) {
  std::string result;
  // Quotes toggle this wherever they stand, not just at the start of a field, so a"b,c"d keeps its
  // comma.
  bool inQuotes = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      // A pair stands for one quote only inside quotes; outside, the first opens and the second
      // closes. For """" the first opens, the next two give one quote and the last closes. The
      // length test lets a quote at the very end merely toggle.
      if (inQuotes && i + 1 < text.size() && text[i + 1] == '"') {
        result.push_back('"');
        // Skips the second quote of the pair, which would otherwise close the quoted part.
        ++i;
      } else {
        inQuotes = !inQuotes;
      }
    } else if (!inQuotes && separator.size() == 1 && c == separator[0]) {
      // Quotes are handled before this branch, so a separator that is itself a quote never
      // matches. The size test also keeps separator[0] from being read when the separator is
      // empty.
      result.append(replacement);
    } else {
      result.push_back(c);
    }
  }
  return result;
}

TEST_F(OutputCsvTest, SplitCsvMatchesTheByteRule) {
  // A fixed seed repeats the same texts on every run, so a failure can be reproduced.
  std::mt19937 random(11);
  // Five bytes and at most 11 per text make doubled quotes, unclosed quotes and separators at the
  // ends frequent. The 5 and 6 in the draws below are the sizes of these two arrays and must
  // change with them.
  const char bytes[] = {'a', ',', '"', ';', '\0'};
  const std::string separators[] = {",", ";", "\"", std::string("\0", 1), ",;", ""};
  for (int i = 0; i < 20000; ++i) {
    std::string text(random() % 12, 'a');
    for (char& c : text) c = bytes[random() % 5];
    const std::string& separator = separators[random() % 6];
    // PrintToString escapes zero bytes, which would be hard to see in a plain trace.
    SCOPED_TRACE(testing::PrintToString(text) + " " + testing::PrintToString(separator));
    EXPECT_EQ(SplitCSV(text, "|", separator), SplitCsvByteByByte(text, "|", separator));
  }
}

}  // namespace
}  // namespace loom
