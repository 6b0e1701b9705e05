// Error reports: layouts, value descriptions, integer checks and flow-control guards.
#include "engine/errors.h"

#include <gtest/gtest.h>

#include "engine/command_table.h"
#include "engine/engine_state.h"

namespace loom {
namespace {

// EngineState is shared by the whole program, so it is reset before each test; ErrorLocation, for
// one, relies on starting with an empty Phase and no script line.
class ErrorsTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetEngineRecords(); }
};

// Catches EParse only, so a flow exception such as ENextFile escapes and fails the test. When
// nothing is raised, the failure is recorded and an empty text returned, letting the caller's
// comparison still run.
template <typename F>
std::string MessageOf(F&& raise) {
  try {
    raise();
  } catch (const EParse& error) {
    return error.Message();
  }
  ADD_FAILURE() << "no EParse raised";
  return {};
}

TEST_F(ErrorsTest, CommandErrorLayout) {
  EngineState.CurrentCommand = kCmdCalc;
  std::string message = MessageOf([] { RaiseCommandError(kCatArithmetic, "Division by zero", {"10", "/", "0"}); });
  EXPECT_EQ(message,
            "Error in Calc command\r\n\r\nDivision by zero\r\n\r\nParameters:\r\nParm1: '10'\r\nParm2: '/'\r\nParm3: '0'");
  EXPECT_EQ(EngineState.LastErrorCategory, kCatArithmetic);
  EXPECT_TRUE(EngineState.ErrorRaised);
}

TEST_F(ErrorsTest, ReportKeepsWhatFollowsANulByteInAValue) {
  using namespace std::string_literals;
  EngineState.CurrentCommand = kCmdParse;
  // The s suffix keeps all three bytes of the value. As a plain literal it would go through the
  // const char* constructor and end at the NUL.
  std::string message = MessageOf([] { RaiseCommandError(kCatParameter, "m", {"a\0b"s, "c"}); });
  EXPECT_EQ(message, "Error in Parse command\r\n\r\nm\r\n\r\nParameters:\r\nParm1: 'a\0b'\r\nParm2: 'c'"s);
}

TEST_F(ErrorsTest, CommandErrorBeforeAnyCommandIsUndetermined) {
  EngineState.CurrentCommand = 0;
  // The two values take the int64_t and bool constructors of ReportValue; true must show as 'Y',
  // not as the number 1.
  std::string message = MessageOf([] { RaiseCommandError(kCatParameter, "m", {int64_t{42}, true}); });
  EXPECT_EQ(message, "Error in (undetermined) command\r\n\r\nm\r\n\r\nParameters:\r\nParm1: '42'\r\nParm2: 'Y'");
}

TEST_F(ErrorsTest, DescribeParmValue) {
  struct Case {
    std::string value;
    std::string shown;
  } cases[] = {
      {"", "''"},
      {std::string(kVariableMarker), "(Variable being set)"},
      {std::string(70, 'a'), "'" + std::string(70, 'a') + "'"},
      {std::string(71, 'b'), "'" + std::string(52, 'b') + "...' (71 bytes)  "},
      {std::string("a\0b", 3), std::string("'a\0b'", 5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(DescribeParmValue(c.value), c.shown);
  }
}

TEST_F(ErrorsTest, CheckIntegerValue) {
  EXPECT_EQ(CheckIntegerValue(""), 0);
  EXPECT_EQ(CheckIntegerValue(" -12"), -12);
  // A dollar sign, x or 0x marks hexadecimal: $1F is 16 + 15 = 31, and 0x10 is 16.
  EXPECT_EQ(CheckIntegerValue("$1F"), 31);
  EngineState.CurrentCommand = kCmdLookupFile;
  EXPECT_EQ(CheckIntegerValue("x2"), 2);
  EXPECT_EQ(CheckIntegerValue("0x10"), 16);
  // One above the largest signed 32-bit number.
  EXPECT_THROW(CheckIntegerValue("2147483648"), EParse);
  // An x after the digits is no prefix, so the whole text is refused and quoted in the headline.
  EXPECT_EQ(MessageOf([] { CheckIntegerValue("12x"); }),
            "Error in LookupFile command\r\n\r\nNon-numeric value (12x) specified\r\n\r\nAn integer numeric value was expected");
  EXPECT_EQ(EngineState.LastErrorCategory, kCatNumericExpected);
}

TEST_F(ErrorsTest, AddIntegerTexts) {
  EXPECT_EQ(AddIntegerTexts("", '+', "1"), "1");
  EXPECT_EQ(AddIntegerTexts("10", '-', "25"), "-15");
  EngineState.CurrentCommand = kCmdInc;
  // The two failures report differently: a text that is no number names the command and lists both
  // operands, while an overflow shows only the calculation.
  EXPECT_EQ(MessageOf([] { AddIntegerTexts("a", '+', "1"); }),
            "Error in Inc command\r\n\r\nNon-integer or non-numeric parameter\r\n\r\nParameters:\r\nParm1: 'a'\r\nParm2: '1'");
  EXPECT_EQ(MessageOf([] { AddIntegerTexts("9223372036854775807", '+', "1"); }),
            "Integer overflow\r\n\r\nCould not calculate 9223372036854775807 + 1");
  EXPECT_EQ(EngineState.LastErrorCategory, kCatInternal);
}

// Clearing twice must pass silently before the mark is set; only the second set raises, with the
// current command's name as the detail.
TEST_F(ErrorsTest, NestedTwiceIsInternalError) {
  EngineState.CurrentCommand = kCmdParseName;
  SetNested(false);
  SetNested(false);
  SetNested(true);
  EXPECT_EQ(MessageOf([] { SetNested(true); }), "QE-IC\r\n\r\nParseName");
}

TEST_F(ErrorsTest, FlowCommandsCheckTheStep) {
  // One step outside the list refuses both NextFile and NextRecord; the steps set afterwards let
  // each command reach its own exception type.
  EngineState.StepName = "TaskInit";
  EXPECT_EQ(MessageOf([] { RaiseNextFile(); }),
            "Command out of context\r\n\r\nThe NextFile command may appear only in the FileInit, Main or FileDone "
            "steps.\r\nIt may not be used in the TaskInit step.");
  EXPECT_EQ(MessageOf([] { RaiseNextRecord(); }),
            "Command out of context\r\n\r\nThe NextRecord command may appear only in the Main step");
  EngineState.StepName = "FileDone";
  EXPECT_THROW(RaiseNextFile(), ENextFile);
  EngineState.StepName = "Main";
  EXPECT_THROW(RaiseNextRecord(), ENextRecord);
  // NextStep is accepted in any step, so no refusal is tested for it.
  EngineState.StepName = "TaskDone";
  EXPECT_THROW(RaiseNextStep(), ENextStep);
}

// Each assignment adds to the state without clearing the earlier ones, which shows the precedence:
// script line over phase, phase over step name.
TEST_F(ErrorsTest, ErrorLocation) {
  EngineState.StepName = "Open Parsing Engine";
  EXPECT_EQ(ErrorLocation(), "Open Parsing Engine");
  EngineState.Phase = "Compile Pass 2";
  EXPECT_EQ(ErrorLocation(), "Script Compile Pass 2");
  EngineState.CurrentScriptLine = 17;
  EXPECT_EQ(ErrorLocation(), "Script line 17");
}

TEST(CommandTableTest, NamesOfCodesOneToSeventySevenAreInByteOrder) {
  // Starts at 2 because each name is compared with the one before it; row 0 stays outside the
  // ordering. The strict comparison also rules out duplicate names.
  for (int code = 2; code <= 77; ++code) {
    SCOPED_TRACE(code);
    EXPECT_LT(CommandTable[code - 1].Name, CommandTable[code].Name);
  }
  EXPECT_EQ(CommandName(kCmdYesNo), "YesNo");
  // A code with no command gives "(unknown)", unlike code 0, which gives "(undetermined)".
  EXPECT_EQ(CommandName(200), "(unknown)");
}

}  // namespace
}  // namespace loom
