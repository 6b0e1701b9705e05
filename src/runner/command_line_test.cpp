// Reading the command line and the switch summary.
#include "runner/command_line.h"

#include <gtest/gtest.h>

#include "engine/engine_info.h"
#include "engine/engine_state.h"

namespace loom {
namespace {

// Covers a successful reading in one go: lower-case letters, a value with a blank, a repeated
// switch and the flags.
TEST(CommandLineTest, FieldsAndFlags) {
  // "/O" first sets OutputFile to an empty string, which "/Ox.txt" then replaces.
  CommandLineValues values =
      ReadCommandLine({"/iIn put.txt", "/O", "/snone", "/XA b", "/ay", "/EN", "/cs", "/t", "/_", "/r", "/Ox.txt"});
  EXPECT_TRUE(values.ErrorMessage.empty());
  EXPECT_EQ(values.InputFile, "In put.txt");
  EXPECT_EQ(values.OutputFile, "x.txt");  // the later switch wins
  EXPECT_EQ(values.ScriptFile, "none");   // values keep their case
  EXPECT_EQ(values.OptionX, "A b");
  // No /Y was passed, so the field must be unset, not merely empty.
  EXPECT_FALSE(values.OptionY.has_value());
  EXPECT_EQ(values.Autoview, true);
  EXPECT_EQ(values.Append, false);
  EXPECT_EQ(values.CloseMode, 'S');
  EXPECT_TRUE(values.TestMode && values.TimeRun && values.RunAtStart);
}

// Each row ends in an error. The second has a good switch before the bad argument and an input
// file after it; the file must not be picked up.
TEST(CommandLineTest, ErrorsStopTheReading) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"-R"}, "Incorrectly formatted command-line parameter:\r\n-R"},
      {{"/R", "R", "/Ix"}, "Incorrectly formatted command-line parameter:\r\nR"},
      {{"/"}, "Incorrectly formatted command-line parameter:\r\n/"},
      {{"/CX", "/R"},
       "The /C (Close) switch must be set to /CS (Close if successful) or /CA (Close always)"},
      {{"/AYES"}, "The /A (Autoview) switch must be set to /AY (Yes) or /AN (No)"},
      {{"/E"}, "The /E (Append) switch must be set to /EY (Yes) or /EN (No)"},
  };
  for (const Case& c : cases) {
    // Names the failing row, as the expectations below are shared by the whole table.
    SCOPED_TRACE(c.message);
    CommandLineValues values = ReadCommandLine(c.args);
    EXPECT_EQ(values.ErrorMessage, c.message);
    // Holds in the "/Ix" row because the reading ended one argument earlier.
    EXPECT_FALSE(values.InputFile.has_value());
  }
}

// Contrasts the two ways a summary is requested: "/?" lets the following "/R" count, an unknown
// switch does not.
TEST(CommandLineTest, SummaryRequestsAndUnknownSwitches) {
  CommandLineValues asked = ReadCommandLine({"/?", "/R"});
  EXPECT_EQ(asked.SummaryLetters, std::vector<char>{'?'});
  EXPECT_TRUE(asked.RunAtStart);

  CommandLineValues unknown = ReadCommandLine({"/q", "/R"});
  EXPECT_EQ(unknown.SummaryLetters, std::vector<char>{'Q'});
  EXPECT_TRUE(unknown.StoppedAtUnknownSwitch);
  EXPECT_FALSE(unknown.RunAtStart);
  // An unknown switch is signalled by StoppedAtUnknownSwitch, not by an error text.
  EXPECT_TRUE(unknown.ErrorMessage.empty());
}

TEST(CommandLineTest, SwitchSummary) {
  // EngineInfo is shared state, so it is reset before the captions are set. CaptionX is left as
  // the reset makes it, which is where the expected "Option X" comes from.
  ResetEngineRecords();
  EngineInfo.ProjectName = "LoomTool";
  EngineInfo.CaptionY = "";
  EngineInfo.CaptionZ = "Cust&omer";
  EXPECT_EQ(SwitchSummaryCaption('?'), "LoomTool - Command Line Help");
  EXPECT_EQ(SwitchSummaryCaption('Q'), "Unrecognized command-line switch:  /Q");
  std::vector<SummaryLine> lines = SwitchSummaryLines();
  // ASSERT rather than EXPECT, because the indexes below would run past the end of a shorter list.
  ASSERT_EQ(lines.size(), 42u);
  EXPECT_EQ(lines[1].text, std::string(12, '\x97') + "  " + std::string(66, '\x97'));
  EXPECT_EQ(lines[22].text, "/X\"setting\"   Set values for Option X");
  // The empty caption falls back to "Option" plus the letter, without a blank.
  EXPECT_EQ(lines[23].text, "/Y\"setting\"   Set values for OptionY");
  EXPECT_EQ(lines[24].text, "/Z\"setting\"   Set values for Customer");
  // Just the end is compared, which leaves the folder in front open.
  EXPECT_TRUE(lines[34].text.ends_with("/LoomTool-Error.txt"));
  EXPECT_EQ(lines[36].kind, SummaryLine::kHeading);
}

}  // namespace
}  // namespace loom
