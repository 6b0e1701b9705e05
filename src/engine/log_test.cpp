// Tests of the processing log and the message commands.
#include "engine/log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/command_table.h"
#include "engine/files_test_support.h"
#include "platform/clock.h"

namespace loom {
namespace {

using namespace std::string_literals;

// Runs whole sequences of log calls and then compares the finished file with a list of expected
// lines, or looks for a phrase in it. SetUp fixes the host's clock so that Stamp can rebuild the
// date and time in the header and footer. Lines gives each expected line its CR LF, and LogText
// reads the log under its default name. The file is read after CloseLog, when the footer is in
// place and nothing is left in the buffer.
class LogTest : public EngineFilesTest {
 protected:
  void SetUp() override {
    EngineFilesTest::SetUp();
    host->now = LocalDateTime{2024, 3, 5, 14, 7, 9, 0};
    EngineInfo.ErrorLogFileName = "LoomTool-Error.txt";
  }

  // Built with the same helpers as the log itself, so these tests check where the stamp stands,
  // not how it is formatted.
  std::string Stamp() { return ShortDateText(host->now) + " " + LongTimeText(host->now); }
  std::string LogText() const { return home.Read("LoomTool-Log.txt"); }

  static std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
  }

  // The width is written out instead of using kLogRuleWidth, so a change to that constant makes
  // these tests fail.
  const std::string equals = std::string(76, '=');
  const std::string pluses = std::string(76, '+');
};

TEST_F(LogTest, CompleteLogWithHeaderScriptLinesAndFooter) {
  OpenLog();
  EXPECT_EQ(EngineInfo.LogFileName, home / "LoomTool-Log.txt");
  LogMsgLF();  // right after the header: nothing
  // The NUL and the byte 233 have to reach the file unchanged, joined without separators.
  const std::vector<std::string> parts = {"a", "\0b"s, "\xe9"};
  LogMsg(parts);
  LogMsgLF();
  LogMsgLF();  // twice in a row: one empty line
  LogDb(std::vector<std::string>{"a", "b"});
  LogDb(std::vector<std::string>{""});
  // A rule counts as a non-empty line, so the footer puts an empty line in front of its own first
  // rule.
  WriteLogRule('-');
  CloseLog();
  EXPECT_FALSE(EngineState.LogOpen);
  EXPECT_EQ(LogText(), Lines({equals, "Processing started " + Stamp(), equals, "", "a\0b\xe9"s, "", "|a|b|", "||",
                              std::string(76, '-'), "", equals, "Processing ended " + Stamp(), equals}));
}

TEST_F(LogTest, ErrorFooterNamesTheErrorFile) {
  OpenLog();
  WriteLogLine("work");
  // CloseLog looks at this flag only when it writes the footer, so setting it after the log lines
  // is enough.
  EngineState.ErrorRaised = true;
  CloseLog();
  EXPECT_EQ(LogText(), Lines({equals, "Processing started " + Stamp(), equals, "", "work", "", equals,
                              "Processing ended " + Stamp(), equals, "", pluses,
                              "Processing ended with an error condition -- see LoomTool-Error.txt", pluses}));
}

TEST_F(LogTest, FooterAfterAnEmptyLastLineAddsNoSecondEmptyLine) {
  OpenLog();
  // The header ends with an empty line, so the footer follows it directly.
  CloseLog();
  EXPECT_EQ(LogText(), Lines({equals, "Processing started " + Stamp(), equals, "", equals,
                              "Processing ended " + Stamp(), equals}));
}

TEST_F(LogTest, EachTaskRewritesTheLogAndOpeningTwiceChangesNothing) {
  OpenLog();
  WriteLogLine("first task");
  // Creating the file again here would lose "first task", which the check after CloseLog would
  // notice.
  OpenLog();  // already open: nothing
  CloseLog();
  EXPECT_NE(LogText().find("first task"), std::string::npos);
  OpenLog();
  CloseLog();
  EXPECT_EQ(LogText().find("first task"), std::string::npos);
  CloseLog();  // closed: nothing
}

TEST_F(LogTest, LogFileNameWithAndWithoutFolder) {
  EngineInfo.LogFileName = "Custom.log";
  OpenLog();
  CloseLog();
  EXPECT_NE(home.Read("Custom.log").find("Processing started"), std::string::npos);
  // The backslash must be turned into the platform's separator for the log to land in the folder
  // sub.
  EngineInfo.LogFileName = home / "sub\\Other.log";
  // Creates the folder first, since OpenLog fails when the folder of the log is missing.
  home.Write("sub/keep", "");
  OpenLog();
  CloseLog();
  EXPECT_NE(home.Read("sub/Other.log").find("Processing ended"), std::string::npos);
}

TEST_F(LogTest, WritingWhileClosedIsAnInternalError) {
  EngineState.CurrentCommand = kCmdLogMsg;
  // The detail of the report is the line that could not be logged, already joined: "ab" here and
  // "|x|" for LogDb.
  EXPECT_EQ(ReportOf([] { LogMsg(std::vector<std::string>{"a", "b"}); }, kCatInternal),
            "LogMsg file not open\r\n\r\nab");
  EXPECT_EQ(ReportOf([] { LogDb(std::vector<std::string>{"x"}); }, kCatInternal), "LogMsg file not open\r\n\r\n|x|");
  // LogMsgLF fails only when the last line written was not empty.
  LogMsgLF();
  OpenLog();
  WriteLogLine("text");
  EngineState.ErrorRaised = false;
  CloseLog();
  // The footer ended with a rule, and CloseLog keeps the note that the last line was not empty.
  // LogMsgLF therefore tries to write and raises, with an empty detail because the line itself is
  // empty.
  EXPECT_EQ(ReportOf([] { LogMsgLF(); }, kCatInternal), "LogMsg file not open\r\n\r\n");
}

TEST_F(LogTest, CommandsNameThemselves) {
  OpenLog();
  struct Case {
    void (*run)();
    uint8_t code;
  };
  const Case cases[] = {
      {[] { LogMsg(std::vector<std::string>{"m"}); }, kCmdLogMsg},
      {[] { LogMsgLF(); }, kCmdLogMsgLF},
      {[] { LogDb(std::vector<std::string>{"d"}); }, kCmdLogDb},
      {[] { ShowNote(std::vector<std::string>{"n"}); }, kCmdShowNote},
  };
  for (const Case& c : cases) {
    // Cleared before each run, so a command that did not set its code could not pass on the value
    // left by the previous one.
    EngineState.CurrentCommand = 0;
    c.run();
    EXPECT_EQ(EngineState.CurrentCommand, c.code) << CommandName(c.code);
  }
}

TEST_F(LogTest, ShowNoteJoinsItsParameters) {
  ShowNote(std::vector<std::string>{"Record ", "12", " of ", "\0x"s});
  EXPECT_EQ(EngineState.Note, "Record 12 of \0x"s);
}

TEST_F(LogTest, LogThatCannotBeCreatedOrWritten) {
  EngineInfo.LogFileName = home / "missing/Log.txt";
  EXPECT_EQ(ReportOf([] { OpenLog(); }, kCatFileProblem),
            "Could not create " + (home / "missing/Log.txt") + "\r\n\r\nFile not found");
  EXPECT_FALSE(EngineState.LogOpen);

  // The header is written out at once, so a log that cannot be written fails when it opens.
  EngineInfo.LogFileName = "/dev/full";
  EXPECT_EQ(ReportOf([] { OpenLog(); }, kCatFileProblem),
            "Could not write to /dev/full\r\n\r\nDisk write error (may be full)");
  EXPECT_FALSE(EngineState.LogOpen);
}

}  // namespace
}  // namespace loom
