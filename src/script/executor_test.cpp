// Tests of the executor: steps and sections, conditions, blocks and loops, Procedures, the
// commands it carries out itself, the command table's defaults, flow exceptions and Cancel.
#include "script/executor.h"

#include <functional>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "common/value_length.h"
#include "engine/command_table.h"
#include "engine/compare.h"
#include "engine/engine.h"
#include "engine/engine_info.h"
#include "engine/engine_state.h"
#include "engine/errors.h"
#include "engine/log.h"
#include "script/compiler.h"
#include "script/config.h"
#include "script/dispatch.h"
#include "script/script_state.h"
#include "script/script_testlib.h"

namespace loom {
namespace {

// Any code that is not one of the five section commands gives "Main", so 0, the code RunStep takes
// for the Main step, needs no case of its own.
const char* StepNameOf(uint8_t step) {
  switch (step) {
    case kCmdConfig: return "Config";
    case kCmdTaskInit: return "TaskInit";
    case kCmdFileInit: return "FileInit";
    case kCmdFileDone: return "FileDone";
    case kCmdTaskDone: return "TaskDone";
    default: return "Main";
  }
}

// How a run ended.
struct RunResult {
  std::string output;  // the output file, CR LF line ends
  std::string error;   // the message of an EParse, or empty
  uint8_t category = 0;
  std::optional<std::string> stop;  // the message of an EParseStop
  std::string flow;                 // "NextFile", "NextRecord" or "NextStep" when one ended the run
};

// Run is the base of most tests here: it compiles, runs the steps and turns each way a run can end
// into a field of RunResult. Output wraps it for scripts that must end without an error. Value and
// ScriptErrorText serve the checks afterwards, on the variables left behind and on the full text
// of a script error.
class ExecutorTest : public ScriptFixture {
 protected:
  // Compiles the script, opens the engine without input and with an output file, runs the
  // steps with StepName set as the task runner sets it (the Main step once per record, with
  // $Data set to the record), closes the engine and returns what happened.
  RunResult Run(std::string_view script, std::vector<uint8_t> steps = {0}, std::vector<std::string> records = {""}) {
    RunResult result;
    std::string compileError = CompileText(script);
    // A script that does not compile fails the test here and returns an empty result before the
    // engine is opened. Errors that tests expect in RunResult::error are therefore errors of the
    // run, not of the compiler.
    if (!compileError.empty()) {
      ADD_FAILURE() << compileError;
      return result;
    }
    OpenEngine("None", folder_ / "Out.txt");
    try {
      for (uint8_t step : steps) {
        EngineState.StepName = StepNameOf(step);
        if (step != 0) {
          RunStep(step);
          continue;
        }
        // NextRecord is caught inside this loop, so the remaining records still run, as they would
        // in a task. The other exceptions leave both loops and end the whole run. flow is not
        // cleared between records: it reads "NextRecord" even when a later record ran to its end.
        for (const std::string& record : records) {
          EngineState.Data = record;
          try {
            RunStep(0);
          } catch (const ENextRecord&) {
            result.flow = "NextRecord";
          }
        }
      }
    } catch (const EParse& error) {
      result.error = error.what();
      result.category = EngineState.LastErrorCategory;
    } catch (const EParseStop& stop) {
      result.stop = stop.what();
    } catch (const ENextFile&) {
      result.flow = "NextFile";
    } catch (const ENextStep&) {
      result.flow = "NextStep";
    } catch (const std::length_error& error) {
      // The error for a value over the length limit arrives as a std::length_error. Only its text
      // is kept; category stays 0, because LastErrorCategory is read for EParse alone.
      result.error = error.what();
    }
    // Every ending caught above comes through here, so the engine is closed before the output file
    // is read and before the next Run opens it again.
    CloseEngine();
    result.output = folder_.Read("Out.txt");
    return result;
  }

  // Only the error text is checked. A run that ended by Stop or by a flow exception passes this
  // check, so a test that cares about those must call Run and look at stop or flow.
  std::string Output(std::string_view script, std::vector<uint8_t> steps = {0}, std::vector<std::string> records = {""}) {
    RunResult result = Run(script, steps, records);
    EXPECT_EQ(result.error, "");
    return result.output;
  }

  // The result of FindVariable is dereferenced unchecked, so the name must be a variable of the
  // script compiled last. The value is the one the last run left, also after a run that ended with
  // an error.
  const std::string& Value(std::string_view name) { return *ScriptState.Script.FindVariable(name)->ValueRef; }

  // Builds the complete message, with line number and script path, so that tests using it also pin
  // down which line is blamed.
  std::string ScriptErrorText(int line, std::string_view message) {
    return "Script error\r\n\r\nLine " + std::to_string(line) + " of " + (folder_ / "ScrTest.txt") + "\r\n\r\n" +
           std::string(message);
  }
};

// ---------------------------------------------------------------------------------------------
// Steps and sections

TEST_F(ExecutorTest, StepsRunTheirSectionsAndMainRunsTheRest) {
  const char* script =
      "OutEnd 'main1'\r\n"
      "TaskInit\r\nOutEnd 'init1'\r\nEnd\r\n"
      "Procedure P\r\nOutEnd 'proc'\r\nEnd\r\n"
      "OutEnd 'main2'\r\n"
      "TaskInit\r\nOutEnd 'init2'\r\nEnd\r\n"
      "TaskDone\r\nOutEnd 'done'\r\nEnd\r\n"
      "OutEnd 'main3' $Data\r\n";
  // init2 is missing because only the first TaskInit section runs, and FileInit adds nothing
  // because the script has no such section. Main runs once for each of the two records and passes
  // over the Procedure, which nobody calls.
  EXPECT_EQ(Output(script, {kCmdTaskInit, kCmdFileInit, 0, kCmdTaskDone}, {"a", "b"}),
            "init1\r\nmain1\r\nmain2\r\nmain3a\r\nmain1\r\nmain2\r\nmain3b\r\ndone\r\n");
  EXPECT_EQ(EngineState.Phase, "TaskDone");
}

// The Main step passes over sections without visiting them, except a last one that nothing
// follows: a run still ends on the script line it would have reached line by line.
TEST_F(ExecutorTest, MainPassesOverSectionsAndEndsOnTheSameLine) {
  struct Case {
    const char* name;
    const char* script;
    const char* output;
    int lastLine;  // EngineState.CurrentScriptLine after the last record
  } cases[] = {
      {"sections first", "Config\r\nEnd\r\nTaskInit\r\nOutEnd 'i'\r\nEnd\r\nOutEnd $Data", "a\r\nb\r\n", 6},
      {"sections last", "OutEnd $Data\r\nFileDone\r\nOutEnd 'f'\r\nEnd\r\nTaskDone\r\nEnd", "a\r\nb\r\n", 5},
      {"only sections", "Config\r\nEnd\r\nTaskInit\r\nEnd", "", 3},
      {"between If lines", "If $Data = 'a' OutEnd 'A'\r\nTaskInit\r\nEnd\r\nIf $Data <> 'a' OutEnd $Data",
       "A\r\nb\r\n", 4},
      {"after a block", "Begin\r\nOutEnd $Data\r\nEnd\r\nFileInit\r\nEnd\r\nOutEnd '-'", "a\r\n-\r\nb\r\n-\r\n", 6},
      {"after Done", "If $Data = 'b' Done\r\nOutEnd $Data\r\nTaskDone\r\nEnd", "a\r\n", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Output(c.script, {0}, {"a", "b"}), c.output);
    EXPECT_EQ(EngineState.CurrentScriptLine, c.lastLine);
  }
}

// A line whose parameter count is below its command's minimum (the compiler prevents it) is
// refused when it runs, whatever kind of line it is.
TEST_F(ExecutorTest, ParameterCountBelowTheMinimumIsAnInternalError) {
  for (const char* script : {"OutEnd 'x'", "If $Data = '' OutEnd 'x'", "Call P 'x'\r\nProcedure P\r\nEnd"}) {
    SCOPED_TRACE(script);
    ASSERT_EQ(CompileText(script), "");
    // The count is lowered after compiling, since the compiler would not let such a line through.
    // Each script puts a different kind of line first: a plain command, a condition and a Call.
    ScriptState.Script.FirstLine()->ParmCount = 0;
    try {
      RunStep(0);
      ADD_FAILURE() << "no error";
    } catch (const EParse& error) {
      // The 18 characters include the CR after the 1, so the minimum has to be exactly 1 and not a
      // longer number that starts with 1. The rest of the message is left open.
      EXPECT_EQ(std::string(error.what()).substr(0, 18), "Parm Count: 0 < 1\r");
      EXPECT_EQ(EngineState.LastErrorCategory, kCatInternal);
    }
  }
}

// A MainStep runs record after record with one executor: a record that a NextRecord left inside a
// Procedure call and a block must not leave the next one inside them.
TEST_F(ExecutorTest, MainStepStartsEveryRecordAfresh) {
  MustCompile(
      "If $Data = 'p' Call P\r\n"
      "OutEnd 'main ' $Data\r\n"
      "Procedure P\r\n"
      "  Begin\r\n"
      "    OutEnd 'proc ' $Data\r\n"
      "    If $Data = 'p' NextRecord\r\n"
      "  End\r\n"
      "End\r\n");
  OpenEngine("None", folder_ / "Out.txt");
  EngineState.StepName = "Main";
  {
    // The inner braces end the life of the MainStep before CloseEngine. One object serves all four
    // records, which is what the test is about; Run in the fixture calls RunStep(0) for each
    // record instead.
    MainStep main;
    // Record p calls P and leaves it by NextRecord with the Begin block still open. The q after it
    // must start at the first line at the outermost level and write "main q"; the second p and r
    // repeat this once the executor has already recovered once.
    for (const char* record : {"p", "q", "p", "r"}) {
      EngineState.Data = record;
      try {
        main.Run();
      } catch (const ENextRecord&) {
      }
    }
  }
  CloseEngine();
  EXPECT_EQ(folder_.Read("Out.txt"), "proc p\r\nmain q\r\nproc p\r\nmain r\r\n");
}

TEST_F(ExecutorTest, DoneEndsTheRecordsMainStep) {
  // Done drops only the rest of the step for the current record: b is written without its "after",
  // and c runs in full again.
  EXPECT_EQ(Output("OutEnd $Data\r\nIf $Data = 'b' Done\r\nOutEnd 'after'", {0}, {"a", "b", "c"}),
            "a\r\nafter\r\nb\r\nc\r\nafter\r\n");
}

// An OutEnd line writes what its parts hold on every run, whether they go straight into the
// output (plain parts) or are joined first (a suffix, more parts than go straight in); a count of
// the bytes written shows the count before its own line.
TEST_F(ExecutorTest, OutEndLinesWriteWhatTheirPartsHold) {
  // A range counts from 1 and includes both ends, so [2 3] of abcd is bc. In the byte count case
  // each line is five bytes, "n=0" or "n=5" plus CR LF, so the lines show 0, 5 and 10. A count
  // taken after the line's own bytes would start higher.
  struct Case {
    const char* label;
    const char* script;
    std::vector<std::string> records;
    const char* output;
  } cases[] = {
      {"plain parts", "X = $Data\r\nOutEnd X '-' $Data\r\n", {"a", "bcd", ""}, "a-a\r\nbcd-bcd\r\n-\r\n"},
      {"a range", "OutEnd $Data[2 3] '|' $Data\r\n", {"abcd", "wxyz"}, "bc|abcd\r\nxy|wxyz\r\n"},
      {"nine parts", "OutEnd $Data '1' '2' '3' '4' '5' '6' '7' '8'\r\n", {"a", "b"}, "a12345678\r\nb12345678\r\n"},
      {"the byte count", "OutEnd 'n=' $BytesOutCount\r\n", {"", "", ""}, "n=0\r\nn=5\r\nn=10\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(Output(c.script, {0}, c.records), c.output);
  }
}

// ---------------------------------------------------------------------------------------------
// Conditions

TEST_F(ExecutorTest, IfAndOtherwiseRunExactlyOne) {
  const char* script =
      "If $Data = 'x' OutEnd 'yes'\r\n"
      "Otherwise OutEnd 'no'\r\n"
      "If $Data LONGER 'ab' Then OutEnd 'big'\r\n";
  // X gives yes because case is ignored unless CompareCtrl says otherwise. The record abc fails
  // the first test, so Otherwise writes no, and then passes the separate LONGER test, being three
  // characters against two.
  EXPECT_EQ(Output(script, {0}, {"x", "X", "y", "abc"}), "yes\r\nyes\r\nno\r\nno\r\nbig\r\n");
}

TEST_F(ExecutorTest, CompareVariableAndCaseControl) {
  const char* script =
      "If 'a' $Compare 'A' OutEnd 'equal'\r\n"
      "$Compare = '<>'\r\n"
      "If 'a' $Compare 'b' OutEnd 'differ'\r\n"
      "CompareCtrl ' MatchCase '\r\n"
      "If 'a' = 'A' OutEnd 'same case'\r\n"
      "R1 Que 'a' = 'A'\r\n"
      "R2 Que 'a' = 'A' 'IgnoreCase'\r\n"
      "R3 Que 'a' = 'b' 'IgnoreCase' extra\r\n"
      "X = 'abc'\r\n"
      "R4 Que X[1 1] = 'abc'\r\n";
  // $Compare starts as "=", so the first line is an equality test that ignores case. The third
  // OutEnd stays silent because MatchCase is in force by then.
  EXPECT_EQ(Output(script), "equal\r\ndiffer\r\n");
  EXPECT_EQ(Value("R1"), "N");
  // The fourth parameter of Que overrides the case control for that line only: R2 is Y while
  // MatchCase is set, and the control is still MatchCase afterwards.
  EXPECT_EQ(Value("R2"), "Y");
  EXPECT_EQ(Value("R3"), "Y");  // more than four parameters: no comparison
  EXPECT_EQ(Value("R4"), "Y");  // Que compares the stored value of its first parameter
  // The word was given with spaces around it and is stored without them.
  EXPECT_EQ(CompareControl(), "MatchCase");
  // A new compilation puts $Compare and the case control back.
  MustCompile("X = X");
  EXPECT_EQ(ScriptState.Compare, "=");
  EXPECT_EQ(CompareControl(), "IgnoreCase");
}

TEST_F(ExecutorTest, ConditionLineFollowsAChangedCompare) {
  // The same If line over three records, $Compare changed after the first.
  const char* script =
      "If $Data $Compare 'b' OutEnd 'hit ' $Data\r\n"
      "$Compare = '<>'\r\n";
  // The first b equals 'b' and is a hit; the last line then makes the comparison "<>". The second
  // b fails it and c passes. The change must therefore outlive the record, and the If line may not
  // hold on to the comparator it used first.
  EXPECT_EQ(Output(script, {0}, {"b", "b", "c"}), "hit b\r\nhit c\r\n");
  // An unknown comparator held in $Compare cannot be found by the compiler, so it comes up when
  // the If line runs, and it is reported under the name Que.
  RunResult result = Run("$Compare = '=>='\r\nIf 'a' $Compare 'b' Output 'x'");
  EXPECT_EQ(result.error.substr(0, 61), "Error in Que command\r\n\r\nUnrecognized comparison (check parm2)");
}

// The conditions of command lines tested again for every record: the values, their suffixes and
// the case control are read each time, whatever kind of comparator the line has.
TEST_F(ExecutorTest, ConditionsFollowWhatChangesBetweenRecords) {
  // In "suffixes", 405 gives N = 4, and N+ is 5, which equals the third character; 406 compares 5
  // with 6 and fails. In the $Compare case each record is tested with the comparator the previous
  // record stored: LONGER is tested with "<>", and bb with LONGER.
  struct Case {
    const char* name;
    const char* script;
    std::vector<std::string> records;
    const char* output;
  } cases[] = {
      {"case control changed by a later line",
       "If $Data = 'a' OutEnd 'hit ' $Data\r\nIf $Data = 'go' CompareCtrl 'MatchCase'\r\n",
       {"a", "A", "go", "A", "a"}, "hit a\r\nhit A\r\nhit a\r\n"},
      {"case control spelled otherwise", "CompareCtrl ' matchcase '\r\nIf $Data <> 'a' OutEnd $Data\r\n",
       {"a", "A"}, "A\r\n"},
      {"suffixes", "N = $Data[1 1]\r\nIf N+ = $Data[3 3] OutEnd 'hit ' $Data\r\n", {"405", "406", "899"},
       "hit 405\r\nhit 899\r\n"},
      {"Otherwise after a written comparator", "If $Data #> '9' OutEnd 'big'\r\nOtherwise OutEnd 'small'\r\n",
       {"10", "9", "08"}, "big\r\nsmall\r\nsmall\r\n"},
      {"Otherwise after $Compare",
       "If $Data $Compare 'a' OutEnd 'yes'\r\nOtherwise OutEnd 'no'\r\n$Compare = $Data\r\n",
       {"=", "<>", "LONGER", "bb"}, "no\r\nno\r\nyes\r\nyes\r\n"},
      {"$Compare on a line the executor runs itself",
       "If $Data = 'flip' $Compare = '<>'\r\nIf 'b' $Compare $Data Done\r\nOutEnd $Data\r\n",
       {"b", "c", "flip", "b", "c"}, "c\r\nb\r\n"},
      {"text and number comparators on one value", "If $Data LEN= '2' OutEnd 'two'\r\nIf $Data IS ' x' OutEnd 'x'\r\n",
       {"ab", " x ", "x "}, "two\r\nx\r\ntwo\r\nx\r\n"},
  };
  // The comparator cases differ in what they look at. #> compares numbers, so 10 is above 9
  // although its text sorts lower, and 08 is not. LEN= counts spaces, so " x " is three long,
  // while IS leaves the outer spaces aside and finds both " x " and "x " equal to ' x'.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Output(c.script, {0}, c.records), c.output);
  }
}

TEST_F(ExecutorTest, CompareCtrlRefusesOtherWords) {
  RunResult result = Run("Output 'a'\r\nCompareCtrl 'Ignore'");
  EXPECT_EQ(result.error, ScriptErrorText(2, "Unrecognized CompareCtrl parameter (Ignore)\r\nValid choices are "
                                             "IgnoreCase and MatchCase"));
  EXPECT_EQ(result.category, kCatScript);
}

TEST_F(ExecutorTest, ConditionErrorsNameQue) {
  RunResult result = Run("If 'a' #= 'b' Output 'x'");
  // #= needs numbers on both sides, so 'a' is an error and not merely an unequal value. The test
  // sits in an If line, yet the message speaks of Que.
  EXPECT_EQ(result.category, kCatNumericExpected);
  EXPECT_EQ(result.error.substr(0, 21), "Error in Que command\r");
}

// ---------------------------------------------------------------------------------------------
// Blocks and loops

TEST_F(ExecutorTest, BeginElseEnd) {
  const char* script =
      "Begin $Data = 'a'\r\nOutEnd 'then'\r\nElse\r\nOutEnd 'else'\r\nEnd\r\n"
      "Begin $Data = 'z'\r\nOutEnd 'skipped'\r\nEnd\r\n"
      "Begin\r\nOutEnd 'always'\r\nEnd\r\n";
  // Record a takes the first part and jumps over the Else part; b does the reverse. The second
  // block is false for both and has no Else, so it leaves no trace, and a Begin without a
  // condition runs its body once.
  EXPECT_EQ(Output(script, {0}, {"a", "b"}), "then\r\nalways\r\nelse\r\nalways\r\n");
}

TEST_F(ExecutorTest, ASecondElseTakesOverWithoutEndingTheStep) {
  // The then-part ends at the End whichever Else it reaches; a false test runs after the last Else.
  const char* script =
      "Begin $Data = 'a'\r\nOutEnd 'then'\r\nElse\r\nOutEnd 'first else'\r\nElse\r\nOutEnd 'second else'\r\nEnd\r\n"
      "OutEnd 'after'\r\n";
  EXPECT_EQ(Output(script, {0}, {"a", "b"}), "then\r\nafter\r\nsecond else\r\nafter\r\n");
}

TEST_F(ExecutorTest, Loops) {
  const struct {
    const char* name;
    const char* script;
    const char* output;
  } cases[] = {
      {"tested at Begin", "I = 0\r\nBegin I #< 3\r\nOutput I\r\nInc I\r\nAgain\r\nOutEnd '.'", "012.\r\n"},
      {"tested at Again", "I = 5\r\nBegin\r\nOutput I\r\nInc I\r\nAgain I #< 3\r\nOutEnd '.'", "5.\r\n"},
      {"Break", "I = 0\r\nBegin\r\nInc I\r\nIf I = 4 Break\r\nOutput I\r\nAgain\r\nOutEnd '.'", "123.\r\n"},
      {"Continue", "I = 0\r\nBegin I #< 5\r\nInc I\r\nIf I = 2 Continue\r\nOutput I\r\nAgain\r\nOutEnd '.'",
       "1345.\r\n"},
      {"Break from an inner block",
       "I = 0\r\nBegin\r\nInc I\r\nBegin I = 3\r\nBreak\r\nEnd\r\nOutput I\r\nAgain\r\nOutEnd '.'", "12.\r\n"},
      {"nested loops",
       "I = 0\r\nBegin I #< 2\r\nJ = 0\r\nBegin J #< 2\r\nOutput I J ' '\r\nInc J\r\nAgain\r\nInc I\r\nAgain\r\nOutEnd '.'",
       "00 01 10 11 .\r\n"},
      {"Done in a loop", "Begin\r\nOutput 'x'\r\nDone\r\nAgain\r\nOutput 'never'", "x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Output(c.script), c.output);
  }
}

TEST_F(ExecutorTest, LoopParameterCountsAreScriptErrors) {
  // These lines have two and four parameters. Both compile, since Run would otherwise have failed
  // the test, so the count is checked when the line runs.
  EXPECT_EQ(Run("Begin 'a' = \r\nEnd").error,
            ScriptErrorText(1, "The Begin command must have either three parameters or none"));
  EXPECT_EQ(Run("Begin\r\nAgain 'a' = 'b' 'c'").error,
            ScriptErrorText(2, "The Again command must have either three parameters or none"));
}

// ---------------------------------------------------------------------------------------------
// Procedures

TEST_F(ExecutorTest, CallPassesAValueAndReturns) {
  const char* script =
      "Procedure P\r\nOutEnd 'P=' P\r\nEnd\r\n"
      "Call P 'abc' $Data\r\n"
      "Call P\r\n"
      "OutEnd 'back'\r\n";
  // The values after the name are joined and stored in the variable named like the Procedure, so P
  // holds abc! in the first call. The second Call gives no values and must empty P, not leave abc!
  // in it.
  EXPECT_EQ(Output(script, {0}, {"!"}), "P=abc!\r\nP=\r\nback\r\n");
}

TEST_F(ExecutorTest, ExitFromInsideBlocksRestoresTheDepth) {
  const char* script =
      "TaskInit\r\n"
      "Begin\r\n"
      "Call P\r\n"
      "OutEnd 'after call'\r\n"
      "End\r\n"
      "End\r\n"
      "OutEnd 'main'\r\n"
      "Procedure P\r\n"
      "Begin\r\nBegin 'a' = 'a'\r\nOutEnd 'in P'\r\nExit\r\nEnd\r\nEnd\r\n"
      "OutEnd 'not reached'\r\n"
      "End\r\n";
  // Exit leaves P with two of its blocks still open. The depth has to go back to that of the Call,
  // one block inside TaskInit, or the Ends that follow would be matched to the wrong blocks.
  // "main" is missing because only the TaskInit step was run.
  EXPECT_EQ(Output(script, {kCmdTaskInit}), "in P\r\nafter call\r\n");
}

TEST_F(ExecutorTest, ProcedureWithALoopBrokenFromAnInnerBlockReturns) {
  const char* script =
      "Procedure P\r\n"
      "I = 0\r\n"
      "Begin\r\nInc I\r\nBegin I = 2\r\nBreak\r\nEnd\r\nAgain\r\n"
      "OutEnd 'end of P ' I\r\n"
      "End\r\n"
      "Call P\r\n"
      "OutEnd 'returned'\r\n";
  // At I = 2 Break leaves the inner block and the loop together. Both levels must be taken off, so
  // that the last End is seen as the end of the Procedure and control returns to the line after
  // the Call.
  EXPECT_EQ(Output(script), "end of P 2\r\nreturned\r\n");
}

TEST_F(ExecutorTest, CallsNestFiftyDeep) {
  const char* script =
      "Procedure P\r\n"
      "Inc N\r\n"
      "If N #< Limit Call P\r\n"
      "End\r\n"
      "N = 0\r\n"
      "Call P\r\n"
      "OutEnd N\r\n";
  std::string fifty = std::string(script).replace(std::string(script).find("Limit"), 5, "50");
  EXPECT_EQ(Output(fifty), "50\r\n");
  std::string fiftyOne = std::string(script).replace(std::string(script).find("Limit"), 5, "51");
  EXPECT_EQ(Run(fiftyOne).error, ScriptErrorText(3, "Exceeded maximum nesting of 50 Calls"));
}

// ---------------------------------------------------------------------------------------------
// Commands the executor carries out itself and the parameter ways

TEST_F(ExecutorTest, AssignLenOdbAndParameterWays) {
  const char* script =
      "V = 'abcdefg'\r\n"
      "W = V[2 5]\r\n"
      "J = V '-' W 'x'\r\n"
      "N = '41'\r\n"
      "K = N+ N- N\r\n"
      "L Len V 'xy'\r\n"
      "V = V[3 4]\r\n"
      "Odb 'a' 'b' ''\r\n"
      "S = 'Name: Smith, John'\r\n"
      "P = Parse S[1 3] 'Name: ' ','\r\n"
      "Output S[7 11]\r\n";
  RunResult result = Run(script);
  EXPECT_EQ(result.error, "");
  EXPECT_EQ(Value("W"), "bcde");
  // The suffixes give one more and one less than N, 42 and 40, and leave N at 41 for the third
  // part.
  EXPECT_EQ(Value("K"), "424041");
  // Len adds up all its parameters, 7 + 2. It runs before V is cut down to two characters; moved
  // below that line it would give 4.
  EXPECT_EQ(Value("L"), "9");
  // V is both source and target here, so the range must be taken from the old value before the new
  // one is stored.
  EXPECT_EQ(Value("V"), "cd");
  EXPECT_EQ(Value("P"), "Smith");  // Parse takes the whole stored value of its variable
  EXPECT_EQ(Value("J"), "abcdefg-bcdex");
  // Odb puts a bar before each value and one after the last, so the empty third value shows as two
  // bars side by side.
  EXPECT_EQ(result.output, "|a|b||\r\nSmith");
}

TEST_F(ExecutorTest, IncrementOfANonNumber) {
  RunResult result = Run("J = 'x'\r\nW = J+");
  // This message names the variable and shows its value, without the "Error in ... command"
  // heading that a failing Inc line gets.
  EXPECT_EQ(result.error, "Cannot increment variable J -- it is not numeric:\r\n\r\nx");
  EXPECT_EQ(result.category, kCatNumericExpected);
}

TEST_F(ExecutorTest, IncAndDecNameThemselves) {
  RunResult result = Run("X = '5'\r\nInc X\r\nInc X 10\r\nDec X 3\r\nY = X\r\nInc X 'a'");
  // 5 becomes 6, then 16, then 13. Y takes the value before the last line fails, so the check does
  // not depend on what a failed Inc leaves in X.
  EXPECT_EQ(Value("Y"), "13");
  EXPECT_EQ(result.error.substr(0, 21), "Error in Inc command\r");
}

TEST_F(ExecutorTest, ArrayElementsResolveAtRunTime) {
  const char* script =
      "I = 0\r\n"
      "Begin I #< 3\r\n"
      "X(I) = 'v' I\r\n"
      "Inc I\r\n"
      "Again\r\n"
      "I = 1\r\n"
      "Output X(I) X(2) X(0) ' ' X(J)\r\n"
      "$NotDefined = '?'\r\n"
      "J = 'new'\r\n"
      "Output ' ' X(J)\r\n";
  // The index is looked up on every run of the line, so one line fills X(0) to X(2). An element
  // that was not set reads as $NotDefined, which is [ND] at first and the question mark once the
  // script has changed it.
  EXPECT_EQ(Output(script), "v1v2v0 [ND] ?");
}

TEST_F(ExecutorTest, UnsupportedCommands) {
  // These commands compile and are refused only when their line runs, under a category of their
  // own.
  for (const char* line : {"X = Add 'a'", "X = Sub 'a'", "X YesNo 'a' 'b' 'c'"}) {
    SCOPED_TRACE(line);
    RunResult result = Run(line);
    EXPECT_EQ(result.category, kCatNotSupported);
    EXPECT_EQ(result.error.substr(0, 28), "Command not yet supported\r\n\r");
  }
}

TEST_F(ExecutorTest, UnwiredCommandFailsLoudly) {
  MustCompile("X = 'a'");
  TScriptLine& line = Line(1);
  // The command code is replaced after compiling, so that the context is bound to a line that
  // names ParseName. NotWired is called directly and must take the name for its message from that
  // line.
  line.Command = kCmdParseName;
  CommandContext context;
  context.Bind(line);
  try {
    NotWired(context);
    FAIL() << "no error";
  } catch (const EParse& error) {
    EXPECT_STREQ(error.what(), "SC-ES-NI\r\n\r\nParseName");
    EXPECT_EQ(EngineState.LastErrorCategory, kCatInternal);
  }
  // Every command of the table has its handler now.
  for (int code = 0; code < kCommandCount; ++code) {
    // EXPECT is used instead of ASSERT so that one run lists every code without a handler. A
    // command added to the table without one fails here.
    EXPECT_NE(CommandHandlers[code], nullptr) << code;
    EXPECT_NE(CommandHandlers[code], &NotWired) << CommandName(static_cast<uint8_t>(code));
  }
}

TEST_F(ExecutorTest, DefaultsAndCountsOfTheCommandTable) {
  // The first lines of each group leave out parameters to show the defaults; the lines ending in
  // "extra" go past the highest useful count. What such a line does differs by command: Numeric
  // answers N even for 12, while ChangeCase leaves its variable as it was.
  const char* script =
      "N1 Numeric '12.5'\r\n"
      "N2 Numeric '12.5' 'Yes'\r\n"
      "N3 = 'kept'\r\n"
      "N3 Numeric '12' 'Yes' extra\r\n"
      "C1 ChangeCase 'abc'\r\n"
      "C2 = 'kept'\r\n"
      "C2 ChangeCase 'abc' 'Lowercase' extra\r\n"
      "P1 Padded 'ab' 4\r\n"
      "P2 Padded 'ab' 4 'Left'\r\n"
      "P3 Padded 'ab' 4 'Left' '*'\r\n"
      "K1 Cols 'abcdef' 3\r\n"
      "K2 Cols 'abcdef' 3 4\r\n"
      "F1 FindPosn 'a,b' ','\r\n"
      "T1 = '  x  '\r\n"
      "TrimChar T1\r\n"
      "S1 SplitCSV 'a,\"b,c\"'\r\n"
      "R1 CalcReal 1 / 3\r\n"
      "R2 CalcReal 1 / 3 4\r\n";
  RunResult result = Run(script);
  ASSERT_EQ(result.error, "");
  // Without further words Numeric refuses decimals, ChangeCase gives capitals, Padded adds spaces
  // on the right, Cols takes a single column and CalcReal keeps two decimals. SplitCSV puts a CR
  // between the fields and drops the quotes, and the comma inside them does not split.
  const struct {
    const char* name;
    const char* value;
  } expected[] = {
      {"N1", "N"}, {"N2", "Y"}, {"N3", "N"}, {"C1", "ABC"}, {"C2", "kept"}, {"P1", "ab  "}, {"P2", "  ab"},
      {"P3", "**ab"}, {"K1", "c"}, {"K2", "cd"}, {"F1", "2"}, {"T1", "x"}, {"S1", "a\rb,c"}, {"R1", "0.33"},
      {"R2", "0.3333"},
  };
  for (const auto& e : expected) EXPECT_EQ(Value(e.name), e.value) << e.name;
}

TEST_F(ExecutorTest, CountExceptionsOfSuccessCommands) {
  const char* script =
      "S = 'x'\r\n"
      "E = 'y'\r\n"
      "ScanPosn S2 E2 'abcb' '/b'\r\n"
      "ScanPosn S E 'abc' '/b' 'First' extra\r\n"
      "Ok = $Success\r\n"
      "F = 'kept'\r\n"
      "F = SetFromFile 'no such file' 'Text' extra\r\n";
  RunResult result = Run(script);
  ASSERT_EQ(result.error, "");
  // The letter b stands at positions 2 and 4 of abcb; without a fourth word the first one is
  // taken.
  EXPECT_EQ(Value("S2"), "2");
  EXPECT_EQ(Value("E2"), "2");
  // S and E held x and y, and b does occur in abc. Empty values therefore show that the line with
  // too many parameters does not search, yet still clears both results.
  EXPECT_EQ(Value("S"), "");
  EXPECT_EQ(Value("E"), "");
  EXPECT_EQ(Value("Ok"), "Y");  // left alone by the ScanPosn line of six parameters
  EXPECT_EQ(Value("F"), "");
  // SetFromFile with a parameter too many empties its variable and, unlike that ScanPosn line,
  // sets $Success to N. The text and the flag hold the same fact and must agree.
  EXPECT_EQ(ScriptState.Success, "N");
  EXPECT_FALSE(ScriptState.SuccessFlag);
}

TEST_F(ExecutorTest, ScriptErrorsOfParameterCounts) {
  EXPECT_EQ(Run("X = ReadFor 5 'Strict' extra").error,
            ScriptErrorText(1, "The ReadFor command must have either one parameter or two"));
  EXPECT_EQ(Run("X = ReadUntil ',' 'Include' extra").error,
            ScriptErrorText(1, "The ReadUntil command must have either one parameter or two"));
  EXPECT_EQ(Run("OutFile 'a' 'New' extra").error,
            ScriptErrorText(1, "The Outfile command must have either one parameter or two"));
  // The message shows the value without the spaces it was given with. The line number is 4 because
  // the three assignments come first.
  EXPECT_EQ(Run("Y = '2007'\r\nM = '1'\r\nD = '1'\r\nAddDays Y M D ' x '").error,
            ScriptErrorText(4, "Non-numeric number-of-days value (x)"));
}

TEST_F(ExecutorTest, InPlaceCommandsSeeTheirOwnVariableSafely) {
  const char* script =
      "X = 'aXbX'\r\n"
      "Change X X[2 2] X[1 1]\r\n"
      "Y = 'hello'\r\n"
      "Z = Parse Y Y[2 2] Y[5 5]\r\n";
  RunResult result = Run(script);
  ASSERT_EQ(result.error, "");
  // The search text X and the replacement a are both cut out of the variable being changed, so
  // they must be taken before the first replacement is made. Likewise Parse finds what lies
  // between the e and the o of hello.
  EXPECT_EQ(Value("X"), "aaba");
  EXPECT_EQ(Value("Z"), "ll");
}

// A value that doubles line after line, or a Change whose passes double it, ends with an error
// at the limit instead of taking the machine's memory; an assignment that fails leaves its
// variable as it was.
TEST_F(ExecutorTest, ValuesStopAtTheLongestAllowed) {
  // The limit is shared by the whole test program. The destructor puts it back on every way out of
  // the test, so later tests do not run with 64.
  struct LimitGuard {
    ~LimitGuard() { SetMaxValueLength(kMaxValueLength); }
  } guard;
  SetMaxValueLength(64);
  const struct {
    const char* name;
    const char* script;
    bool fails;
    int lengthOfX;  // -1: not checked
  } cases[] = {
      {"assignment doubling", "X = '12345678'\r\nI = 0\r\nBegin I #< 20\r\nX = X X\r\nInc I\r\nAgain", true, 64},
      {"exactly at the limit", "X = '12345678'\r\nX = X X X X X X X X", false, 64},
      {"a Call's value", "X = '12345678'\r\nX = X X X X X X X X\r\nCall P X 'x'\r\nProcedure P\r\nEnd", true, 64},
      {"Padded", "X = Padded 'x' 65 'Right' ' '", true, 0},
      {"Padded at the limit", "X = Padded 'x' 64 'Right' ' '", false, 64},
      {"Change passes", "X = 'aaaaaaaaaab'\r\nChange X 'ab' 'bba' 'MultiPass'", true, -1},
  };
  // Doubling goes 8, 16, 32, 64; the next assignment would make 128 and fails, so X keeps its 64.
  // Padded fails before X ever had a value, hence 0. In the Change case each a that moves past the
  // b's doubles them, so ten a's would lead to 1024 b's.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RunResult result = Run(c.script);
    EXPECT_EQ(result.error, c.fails ? "the result would be longer than 64 characters" : "");
    if (c.lengthOfX >= 0) {
      EXPECT_EQ(Value("X").size(), static_cast<size_t>(c.lengthOfX));
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Flow exceptions, Stop and Cancel

TEST_F(ExecutorTest, StopEndsTheTask) {
  RunResult result = Run("Output 'a'\r\nStop 'Done ' 'early'\r\nOutput 'b'");
  ASSERT_TRUE(result.stop.has_value());
  EXPECT_EQ(*result.stop, "Done early");
  // Stop with a message counts as an error raised, and a Stop without one further down does not,
  // though both end the run by the same exception. What was written before the Stop stays in the
  // output.
  EXPECT_TRUE(EngineState.ErrorRaised);
  EXPECT_EQ(result.output, "a");

  result = Run("Stop\r\nOutput 'b'");
  ASSERT_TRUE(result.stop.has_value());
  EXPECT_EQ(*result.stop, "");
  EXPECT_FALSE(EngineState.ErrorRaised);
}

TEST_F(ExecutorTest, NextCommandsCheckTheirStep) {
  // Each of the three commands is first run in a step that allows it and must come out as its own
  // exception. The two runs after that use a step that does not, and must give an EParse instead.
  EXPECT_EQ(Run("TaskInit\r\nNextStep\r\nEnd", {kCmdTaskInit}).flow, "NextStep");
  EXPECT_EQ(Run("NextRecord\r\nOutput 'x'", {0}, {"a", "b"}).flow, "NextRecord");
  EXPECT_EQ(Run("FileInit\r\nNextFile\r\nEnd", {kCmdFileInit}).flow, "NextFile");

  RunResult result = Run("TaskInit\r\nNextRecord\r\nEnd", {kCmdTaskInit});
  EXPECT_EQ(result.category, kCatOutOfContext);
  EXPECT_EQ(result.error, "Command out of context\r\n\r\nThe NextRecord command may appear only in the Main step");
  result = Run("TaskDone\r\nNextFile\r\nEnd", {kCmdTaskDone});
  EXPECT_EQ(result.error,
            "Command out of context\r\n\r\nThe NextFile command may appear only in the FileInit, Main or FileDone "
            "steps.\r\nIt may not be used in the TaskDone step.");
}

// A host whose clock runs and whose user presses Cancel at the third event pass.
class CancellingHost : public TestHost {
 public:
  // Each reading moves the clock on by 25, so anything in the executor that waits for time to pass
  // gets there without real waiting.
  uint32_t TickCount() override { return tick += 25; }

 protected:
  void PumpEvents() override {
    // The base class runs first because the test below relies on the pass count it keeps; the
    // request then falls in the third pass itself.
    TestHost::PumpEvents();
    if (pumpCount == 3) EngineState.StopRequested = true;
  }
};

TEST_F(ExecutorTest, CancelStopsAnEndlessLoop) {
  CancellingHost cancelling;
  SetCurrentHost(&cancelling);
  RunResult result = Run("Begin\r\nInc I\r\nAgain");
  // The test host is put back before the local one goes out of scope, or the current host would be
  // left pointing at a dead object. Run catches the cancel error, so this line is reached.
  SetCurrentHost(&host());
  EXPECT_EQ(result.error, "Processing cancelled\r\n\r\nOutput may be incomplete");
  EXPECT_EQ(result.category, kCatCancel);
  // No further event pass may follow the one that set StopRequested.
  EXPECT_EQ(cancelling.pumpCount, 3);
  EXPECT_GT(std::stoi(Value("I")), 200);
}

// ab -> bbaa makes a new ab beside every one it replaces, so the passes of Change never end on
// their own: a Cancel between them ends the command and the task.
TEST_F(ExecutorTest, CancelStopsAChangeWhosePassesNeverEnd) {
  CancellingHost cancelling;
  SetCurrentHost(&cancelling);
  RunResult result = Run("V = 'aab'\r\nChange V 'ab' 'bbaa'\r\nOutEnd 'never'");
  SetCurrentHost(&host());
  EXPECT_EQ(result.error, "Processing cancelled\r\n\r\nOutput may be incomplete");
  EXPECT_EQ(result.output, "");
  // The value has grown from 3 characters to over 500, so many passes ran before the Cancel and
  // their work stays in V. The OutEnd line after the Change is not reached.
  EXPECT_GT(Value("V").size(), 500u);
}

// ---------------------------------------------------------------------------------------------
// Config

TEST_F(ExecutorTest, ConfigCheckAtTheEndOfTheConfigStep) {
  const char* script = "Config\r\n$CfgInpFileType = 'binary'\r\n$CfgRecLen = RecLen\r\nEnd\r\n";
  const struct {
    const char* recLen;
    bool manualRead;
    const char* error;
    int result;
  } cases[] = {
      {"'-1'", true, "$CfgRecLen must be a positive integer value", 0},
      {"'12x'", true, "$CfgRecLen must be an integer value", 0},
      {"''", true, "$CfgRecLen must be an integer value", 0},
      {"'0'", false, "$CfgRecLen = 0 (Manual Read Mode) is not supported by LoomTool", 0},
      {"'0'", true, nullptr, 0},
      {"'+128'", true, nullptr, 128},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.recLen);
    // The values are set again for each case because a run may change them. The 7 is a record
    // length no case expects, so a check that forgot to store its result would show.
    EngineInfo.InpFileType = "Text";
    EngineInfo.RecLen = 7;
    EngineInfo.ManualReadSupported = c.manualRead;
    std::string text = script;
    // The search includes the CR, so it finds the word at the end of the line and not the same
    // letters inside $CfgRecLen. Only the six letters are replaced, and the CR stays.
    text.replace(text.find("RecLen\r"), 6, c.recLen);
    RunResult result = Run(text, {kCmdConfig});
    if (c.error != nullptr) {
      EXPECT_EQ(result.error, ScriptErrorText(4, c.error));
    } else {
      EXPECT_EQ(result.error, "");
      EXPECT_EQ(EngineInfo.RecLen, c.result);
    }
  }
  // Text input: no check at all.
  EngineInfo.InpFileType = "Text";
  EXPECT_EQ(Run("Config\r\n$CfgRecLen = '-1'\r\nEnd", {kCmdConfig}).error, "");
}

TEST_F(ExecutorTest, ChecksAfterTheConfigOnlyRun) {
  const struct {
    const char* assignments;
    const char* message;  // nullptr: the checks succeed without a message
    bool ok;
  } cases[] = {
      {"$CfgRecLen = '-1'", "Invalid $CfgRecLen value (-1) in Config section", false},
      {"$CfgRecLen = ''", "Invalid $CfgRecLen value () in Config section", false},
      {"$CfgEnableOptionX = 'maybe'", "Invalid $CfgEnableOptionX setting (maybe) in Config section -- must be Y or N",
       false},
      {"$CfgEnableOptionZ = ''", "Invalid $CfgEnableOptionZ setting () in Config section -- must be Y or N", false},
      {"$CfgDelimiter = ',,'", "Invalid $CfgDelimiter setting\r\n\r\nThe delimiter must be one character long", true},
      {"$CfgRecLen = '80'\r\n$CfgEnableOptionY = 'no'\r\n$CfgEnableOptionZ = 'yes'\r\n$CfgDelimiter = ','", nullptr,
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.assignments);
    // These values are the opposite of what the last case assigns, so its checks prove that
    // CheckConfigValues carried the settings over into EngineInfo.
    EngineInfo.RecLen = 0;
    EngineInfo.EnableOptionY = true;
    EngineInfo.EnableOptionZ = false;
    EngineInfo.Delimiter = ",";
    // The reset fills the script's settings from EngineInfo, so it has to come after the lines
    // above and before the script runs.
    ResetConfigValues();
    ASSERT_EQ(Run(std::string("Config\r\n") + c.assignments + "\r\nEnd", {kCmdConfig}).error, "");
    // Drops whatever the run itself has shown, so that the count below covers CheckConfigValues
    // alone.
    host().shown.clear();
    // A bad delimiter is reported but does not make the check fail, unlike the other settings.
    // Words such as yes and no are accepted too, although the message asks for Y or N.
    EXPECT_EQ(CheckConfigValues(), c.ok);
    std::vector<std::string> shown;
    for (const auto& s : host().shown) shown.push_back(s.text);
    if (c.message == nullptr) {
      EXPECT_TRUE(shown.empty());
      EXPECT_EQ(EngineInfo.RecLen, 80);
      EXPECT_FALSE(EngineInfo.EnableOptionY);
      EXPECT_TRUE(EngineInfo.EnableOptionZ);
    } else {
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_EQ(shown[0], c.message);
    }
  }
}

TEST_F(ExecutorTest, ResetConfigValuesBeforeAConfigOnlyRun) {
  ScriptState.Cfg.Copyright = "old";
  ScriptState.Cfg.SupportFiles = "old";
  EngineInfo.RecLen = 12;
  EngineInfo.EnableOptionX = false;
  ResetConfigValues();
  // Settings that EngineInfo holds are turned into text, a number or Y and N. The two texts set to
  // "old" above come back empty, so nothing from an earlier script remains.
  EXPECT_EQ(ScriptState.Cfg.RecLen, "12");
  EXPECT_EQ(ScriptState.Cfg.EnableOptionX, "N");
  EXPECT_EQ(ScriptState.Cfg.EnableOptionY, "Y");
  EXPECT_EQ(ScriptState.Cfg.Copyright, "");
  EXPECT_EQ(ScriptState.Cfg.SupportFiles, "");
}

// ---------------------------------------------------------------------------------------------
// Log commands

TEST_F(ExecutorTest, LogCommandsWriteTheProcessingLog) {
  EngineInfo.LogFileName = folder_ / "Log.txt";
  MustCompile("LogMsg 'a' X 'b'\r\nLogMsgLF\r\nLogMsgLF\r\nLogDb 'p' '' 'q'\r\nShowNote 'note ' 'here'");
  OpenEngine("None", "None");
  OpenLog();
  // RunStep is called directly here, so the step name that Run would have set is set by hand.
  EngineState.StepName = "Main";
  RunStep(0);
  CloseLog();
  CloseEngine();
  std::string log = folder_.Read("Log.txt");
  // X has no value and adds nothing between a and b. The two line ends before the bars match the
  // two LogMsgLF lines, and the empty value of LogDb keeps its place between two bars.
  EXPECT_NE(log.find("\r\nab\r\n\r\n|p||q|\r\n"), std::string::npos) << log;
  // ShowNote joins its parts and leaves them in the engine state, where the host can pick them up.
  EXPECT_EQ(EngineState.Note, "note here");
}

}  // namespace
}  // namespace loom
