// The error file and the error report: layout, sections, names, silence and write failures.
#include "engine/error_report.h"

#include <gtest/gtest.h>

#include "common/messages.h"
#include "engine/engine_info.h"
#include "engine/engine_state.h"
#include "engine/errors.h"
#include "platform/clock.h"
#include "platform/home.h"
#include "platform/temp_folder.h"
#include "platform/test_host.h"

namespace loom {
namespace {

// Checks the error file byte for byte and what the test host was asked to show. The expected text
// is built by Section and Row, separately from the code under test, so a change of layout there
// fails here. Each test sets the engine records, calls ShowErrorReport, then reads the file from a
// temporary home folder and the calls from host_->shown. The fixed clock makes the time stamp
// predictable.
const std::string kRule(80, '-');

// Leaves out the blank line that separates sections; the tests add "\r\n" in front of every
// section but the first.
std::string Section(const std::string& title) { return kRule + "\r\n" + title + "\r\n" + kRule + "\r\n\r\n"; }

// A labelled row: the label, a blank, the dots, a blank and the value.
std::string Row(const std::string& label, int dots, const std::string& value) {
  // Label, blank, dots and blank fill 26 columns, so dots is 24 minus the label length: 17 for
  // "Project", 9 for "Program Version".
  return label + " " + std::string(static_cast<size_t>(dots), '.') + " " + value + "\r\n";
}

class ErrorReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come before the EngineInfo assignments below, which it would otherwise wipe out. It
    // does not touch the home folder, close mode or message caption, so those are set here and put
    // back in TearDown.
    ResetEngineRecords();
    SetHomeFolder(home_.Path());
    SetCloseMode(TCloseMode::None);
    SetMessageCaption("LoomTool");
    EngineInfo.ProjectName = "LoomTool";
    EngineInfo.Version = "2.10.00";
    // 5 March 2024, 14:07:09. The one-digit month, day, minute and second exercise the padding of
    // the stamp.
    host_->now = LocalDateTime{2024, 3, 5, 14, 7, 9, 0};
  }
  void TearDown() override {
    SetHomeFolder("");
    SetCloseMode(TCloseMode::None);
    SetMessageCaption("");
  }

  // Uses the same formatting functions as the report, so these tests pin where the stamp stands,
  // not how a date is written.
  std::string Stamp() { return ShortDateText(host_->now) + " " + LongTimeText(host_->now); }
  std::string ErrorFile() const { return home_.Read("LoomTool-Error.txt"); }

  // Starts with the separating blank line and ends with the blank line that closes the file. The
  // engine versions are literals, so raising one of them means changing this text too.
  std::string ProgramInformation() const {
    return "\r\n" + Section("Program Information") + Row("Project", 17, "LoomTool") +
           Row("Program Version", 9, "2.10.00") + Row("Dataloom Engine", 9, "4.58.01") +
           Row("Scripting Engine", 8, "4.53.00") + Row("User Interface", 10, "3.30.01 (QI)") + "\r\n";
  }

  TempFolder home_;
  ScopedTestHost host_;
};

// The fullest case: a message, both file names, a record count and an error category, so no
// section or row is left out.
TEST_F(ErrorReportTest, ScriptErrorWritesAllSectionsAndShowsTheDialog) {
  EngineState.LastErrorCategory = kCatScript;
  EngineState.Phase = "Main";
  EngineState.StepName = "Main";
  EngineState.CurrentScriptLine = 12;
  EngineState.ActualIFN = "/data/in.txt";
  EngineState.ReadLines = "42";
  EngineState.ActualOFN = "/data/out.txt";
  SetTestMode(true);
  const std::string message = "Error in Calc command\r\n\r\nDivision by zero";

  ShowErrorReport(message, true);

  // The message ends with its own "\r\n"; the second one is the blank line before the next
  // section.
  EXPECT_EQ(ErrorFile(), Section("Error Details (" + Stamp() + ")") + message + "\r\n" + "\r\n" +
                             Section("File Information") + Row("Input File Name", 9, "/data/in.txt") +
                             Row("Records Read", 12, "42") + Row("Output File Name", 8, "/data/out.txt") + "\r\n" +
                             Section("Diagnostic Description") + Row("Error category", 10, "Script") +
                             Row("Description", 13, "Script error") + Row("Error code", 14, "145") +
                             Row("Processing step", 9, "Script line 12") + Row("Test mode", 15, "On") +
                             ProgramInformation());
  ASSERT_EQ(host_->shown.size(), 1u);
  const TestHost::Shown& shown = host_->shown[0];
  EXPECT_EQ(shown.kind, TestHost::Kind::kErrorReport);
  EXPECT_EQ(shown.report.caption, "LoomTool - Error Report");
  EXPECT_EQ(shown.report.message, message);
  EXPECT_EQ(shown.report.category, "Script");
  EXPECT_EQ(shown.report.description, "Script error");
  EXPECT_EQ(shown.report.errorCode, "145");
  EXPECT_EQ(shown.report.processingStep, "Script line 12");
}

// Category 0 drops the whole diagnostic section, and a ReadLines of "0" drops the records row.
// ActualIFN is still empty after the reset, so its row shows "[Null]".
TEST_F(ErrorReportTest, RefusedStartHasNoDiagnosticsAndShowsAPlainMessage) {
  EngineState.LastErrorCategory = kCatSuccess;
  EngineState.ReadLines = "0";
  EngineState.ActualOFN = "/data/out.txt";
  ShowErrorReport("Input and output file names must be different", false);

  EXPECT_EQ(ErrorFile(), Section("Error Details (" + Stamp() + ")") +
                             "Input and output file names must be different\r\n\r\n" + Section("File Information") +
                             Row("Input File Name", 9, "[Null]") + Row("Output File Name", 8, "/data/out.txt") +
                             ProgramInformation());
  ASSERT_EQ(host_->shown.size(), 1u);
  EXPECT_EQ(host_->shown[0].kind, TestHost::Kind::kPlainMessage);
  // The caption of a plain message comes from SetMessageCaption, not from the report.
  EXPECT_EQ(host_->shown[0].caption, "LoomTool");
  EXPECT_EQ(host_->shown[0].text, "Input and output file names must be different");
}

// Without a message the file opens with "File Information" and no leading blank line. Empty file
// names still get a row with "[Null]", while the empty version, record count and location lose
// theirs.
TEST_F(ErrorReportTest, EmptyMessageAndEmptyValues) {
  EngineState.LastErrorCategory = kCatFileProblem;
  EngineState.Phase.clear();
  EngineState.StepName.clear();  // no location: the row is left out
  EngineInfo.Version.clear();
  ShowErrorReport("", false);
  EXPECT_EQ(ErrorFile(), Section("File Information") + Row("Input File Name", 9, "[Null]") +
                             Row("Output File Name", 8, "[Null]") + "\r\n" + Section("Diagnostic Description") +
                             Row("Error category", 10, "External errors") + Row("Description", 13, "File problem") +
                             Row("Error code", 14, "220") + Row("Test mode", 15, "Off") + "\r\n" +
                             Section("Program Information") + Row("Project", 17, "LoomTool") +
                             Row("Dataloom Engine", 9, "4.58.01") + Row("Scripting Engine", 8, "4.53.00") +
                             Row("User Interface", 10, "3.30.01 (QI)") + "\r\n");
}

// withDialog is true in both calls, so it is the cancel category that turns the dialog into a
// plain message.
TEST_F(ErrorReportTest, CancelIsAPlainMessageNeverTheDialog) {
  EngineState.LastErrorCategory = kCatCancel;
  ShowErrorReport("Processing cancelled\r\n\r\nOutput may be incomplete", true);
  EXPECT_EQ(host_->PlainMessages(), std::vector<std::string>{"Processing cancelled\r\n\r\nOutput may be incomplete"});
  // The diagnostic section is written for a cancel too; only the way it is shown differs.
  EXPECT_NE(ErrorFile().find(Row("Error category", 10, "User action") + Row("Description", 13, "Cancel")),
            std::string::npos);

  // Drops the first message, so that the check below sees only what the empty cancel adds.
  host_->shown.clear();
  ShowErrorReport("", true);
  EXPECT_TRUE(host_->shown.empty());
}

// Covers both values of withDialog, since Always has to silence the dialog and the plain message
// alike.
TEST_F(ErrorReportTest, CloseAlwaysWritesTheFileAndShowsNothing) {
  SetCloseMode(TCloseMode::Always);
  EngineState.LastErrorCategory = kCatFileProblem;
  ShowErrorReport("Could not open x.txt", true);
  ShowErrorReport("Bad switch", false);
  EXPECT_TRUE(host_->shown.empty());
  // Finds the text of the second call, which shows that the file is written even though nothing is
  // displayed.
  EXPECT_NE(ErrorFile().find("Bad switch\r\n"), std::string::npos);

  // IfSuccessful does not silence reports. The host list was empty until here, so the count of 1
  // belongs to this call.
  SetCloseMode(TCloseMode::IfSuccessful);
  ShowErrorReport("Bad switch", false);
  EXPECT_EQ(host_->PlainMessages().size(), 1u);
}

TEST_F(ErrorReportTest, EveryReportReplacesTheFile) {
  EngineState.LastErrorCategory = kCatSuccess;
  ShowErrorReport("first report", false);
  ShowErrorReport("second report", false);
  std::string content = ErrorFile();
  EXPECT_EQ(content.find("first report"), std::string::npos);
  // rfind with position 0 can match only at the start, so this checks that the file begins with
  // the second report.
  EXPECT_EQ(content.rfind(Section("Error Details (" + Stamp() + ")") + "second report\r\n", 0), 0u);
}

// Three cases: the default built from ProjectName, a bare name placed in the home folder, and a
// name with its own folder kept as it is. No file is written, so "sub" need not exist.
TEST_F(ErrorReportTest, ErrorFileName) {
  EXPECT_EQ(ErrorFileName(), home_.Path() + "LoomTool-Error.txt");
  EngineInfo.ErrorLogFileName = "Errors.txt";
  EXPECT_EQ(ErrorFileName(), home_.Path() + "Errors.txt");
  EngineInfo.ErrorLogFileName = home_.Path() + "sub/E.txt";
  EXPECT_EQ(ErrorFileName(), home_.Path() + "sub/E.txt");
}

TEST_F(ErrorReportTest, UnwritableErrorFileStillShowsTheReport) {
  // The folder "missing" is never created, so the write fails and the report has to carry the
  // reason itself.
  EngineInfo.ErrorLogFileName = home_.Path() + "missing/E.txt";
  EngineState.LastErrorCategory = kCatSuccess;
  ShowErrorReport("Input and output file names must be different", false);
  const std::string note = "The error file " + home_.Path() + "missing/E.txt could not be written: ";
  ASSERT_EQ(host_->shown.size(), 1u);
  EXPECT_EQ(host_->shown[0].text, "Input and output file names must be different\r\n\r\n" + note + "File not found");

  // In the dialog too, and even when the close mode asks for silence.
  host_->shown.clear();
  SetCloseMode(TCloseMode::Always);
  EngineState.LastErrorCategory = kCatScript;
  ShowErrorReport("Script error", true);
  ASSERT_EQ(host_->shown.size(), 1u);
  EXPECT_EQ(host_->shown[0].kind, TestHost::Kind::kErrorReport);
  // Compares only the start of the message: the original text, a blank line and the note. The
  // reason after it is checked in the plain message above.
  EXPECT_EQ(host_->shown[0].report.message.rfind("Script error\r\n\r\n" + note, 0), 0u);
}

}  // namespace
}  // namespace loom
