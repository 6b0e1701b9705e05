// Output, OutEnd, OutNull, Outruler and OutFile against real files in a temporary home folder.
#include "engine/output_commands.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/command_table.h"
#include "engine/engine_info.h"
#include "engine/engine_state.h"
#include "engine/errors.h"
#include "engine/file_errors.h"
#include "engine/output.h"
#include "platform/files.h"
#include "platform/home.h"
#include "platform/host.h"
#include "platform/temp_folder.h"
#include "platform/test_host.h"

namespace loom {
namespace {

// Runs the output commands against real files in a temporary folder and checks the bytes on disk
// together with the counters and names kept in EngineState. A test picks an output type and opens
// a file through Open, calls the commands, then reads the result back through Written, which has
// to close the output first. Failures are caught by ErrorOf and compared as full message text.
// EngineState and the current host are global, so SetUp resets or installs them for a test and
// TearDown detaches them again.
class OutputCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEngineRecords();
    SetHomeFolder(folder_.Path());
    EngineInfo.DefaultOutputFolder = folder_.Path();
    SetCurrentHost(&host_);
  }
  // Closing comes first, while the folder and the host still exist; the host pointer is then
  // cleared because host_ dies with the fixture.
  void TearDown() override {
    CloseOutputFileQuietly();
    SetCurrentHost(nullptr);
    SetHomeFolder("");
  }

  // The type is stored before the file is opened and stays in force for later OutFile calls, which
  // take no type of their own.
  void Open(char type, std::string_view name = "out.txt") {
    EngineState.OutputType = type;
    OpenOutputFile(name, "New");
  }
  // Closes the output and reads the file back.
  std::string Written(std::string_view name = "out.txt") {
    CloseOutputFile();
    return folder_.Read(name);
  }

  // Gives the message of the EParse that run throws, after checking its category. When nothing is
  // thrown the placeholder text comes back, so a comparison with the expected message fails
  // instead of passing unnoticed. Other exception types go through to the test framework.
  template <typename F>
  static std::string ErrorOf(F&& run, uint8_t category) {
    try {
      run();
    } catch (const EParse& error) {
      EXPECT_EQ(EngineState.LastErrorCategory, category);
      return error.what();
    }
    return "(no error)";
  }

  TempFolder folder_;
  TestHost host_;
};

TEST_F(OutputCommandsTest, RecordEndsAndByteCounts) {
  struct Case {
    char type;
    std::string end;
  } cases[] = {{'T', "\r\n"}, {'L', "\n"}, {'C', "\r"}, {'B', std::string("\0", 1)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // The counters run on from one file to the next, so both forms are zeroed before a case.
    EngineState.BytesOut = 0;
    EngineState.BytesOutCount = "0";
    Open(c.type);
    Output("ab");
    EXPECT_EQ(EngineState.BytesOutCount, "2");
    Output("");
    EXPECT_EQ(EngineState.BytesOutCount, "2");
    // The explicit length keeps the NUL inside the text; a plain literal would end at "c".
    OutEnd(std::string("c\0\xE9", 3));
    OutNull();
    // Output gives 2 bytes, OutEnd 3 and OutNull none, plus two record ends: 9 for TEXT, 7 for the
    // types with a one-byte end.
    const int64_t expected = 5 + 2 * static_cast<int64_t>(c.end.size());
    EXPECT_EQ(EngineState.BytesOut, expected);
    EXPECT_EQ(EngineState.BytesOutCount, std::to_string(expected));
    EXPECT_EQ(Written(), "abc" + std::string("\0\xE9", 2) + c.end + c.end);
  }
}

// A line whose parts go straight into the output buffer is written and counted as OutEnd writes
// it, for every type with a record end; where OutEnd would not simply buffer the line (no record
// end, "None", a line the buffer cannot take as it stands) nothing is written or counted.
TEST_F(OutputCommandsTest, LinePartsWrittenInPlaceAsOutEndWritesThem) {
  struct Case {
    char type;
    std::string end;
  } cases[] = {{'T', "\r\n"}, {'L', "\n"}, {'C', "\r"}, {'B', std::string("\0", 1)}};
  const std::string c1 = "c";
  const std::string c2("\0d", 2);
  const std::string* parts[] = {&c1, &c2};
  const std::string big(70000, 'z');
  const std::string full(65536, 'y');
  const std::string* bigPart[] = {&big};
  const std::string* fullPart[] = {&full};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    EngineState.BytesOut = 0;
    EngineState.BytesOutCount = "0";
    Open(c.type);
    OutEnd("ab");
    // OutEnd has just set kCmdOutEnd, so another command is put in place to show that
    // OutEndInPlace sets it itself.
    EngineState.CurrentCommand = kCmdOutput;
    ASSERT_TRUE(OutEndInPlace(parts, 3));
    EXPECT_EQ(EngineState.CurrentCommand, kCmdOutEnd);
    EXPECT_EQ(EngineState.BytesOutCount, std::to_string(5 + 2 * c.end.size()));
    EXPECT_FALSE(OutEndInPlace(bigPart, big.size()));  // larger than the buffer
    // The refused line is written the ordinary way, as a caller would do; it must be counted once,
    // not twice.
    OutEnd(big);
    EXPECT_FALSE(OutEndInPlace(fullPart, full.size()));  // the record end does not fit beside it
    // No parts at all is still a line: the record end alone, as OutNull writes it.
    ASSERT_TRUE(OutEndInPlace({}, 0));
    // Four lines reached the file: "ab", the 3 bytes in parts, the big one and the empty one. For
    // TEXT that is 5 + 70000 + 8 = 70013; the refused calls add nothing.
    const size_t total = 5 + big.size() + 4 * c.end.size();
    EXPECT_EQ(EngineState.BytesOut, static_cast<int64_t>(total));
    EXPECT_EQ(EngineState.BytesOutCount, std::to_string(total));
    EXPECT_EQ(Written(), "ab" + c.end + std::string("c\0d", 3) + c.end + big + c.end + c.end);
  }
  Open('D');
  EXPECT_FALSE(OutEndInPlace(parts, 3));
  EXPECT_EQ(Written(), "");
  Open('T', "None");
  // Earlier cases have left a count behind, so the check is that it stays unchanged, not that it
  // is zero.
  const std::string countBefore = EngineState.BytesOutCount;
  EXPECT_FALSE(OutEndInPlace(parts, 3));
  EXPECT_EQ(EngineState.BytesOutCount, countBefore);
}

TEST_F(OutputCommandsTest, DelimitedOutputHasNoRecordEnd) {
  Open('D');
  EngineState.CurrentCommand = kCmdOutEnd;
  // The detail 1 is the type number of DELIMITED, which RecordEnd adds to the error.
  EXPECT_EQ(ErrorOf([] { OutEnd("x"); }, kCatInternal), "OutEnd\r\n\r\n1");
  // The text went out before the record end was refused.
  EXPECT_EQ(Written(), "x");
}

TEST_F(OutputCommandsTest, NoneOutputWritesNothing) {
  // The name is matched in any letter case, while ActualOFN holds the fixed spelling "None".
  Open('T', "nOnE");
  Output("abc");
  OutEnd("abc");
  OutNull();
  Outruler("abc");
  EXPECT_EQ(EngineState.BytesOutCount, "0");
  EXPECT_EQ(EngineState.ActualOFN, "None");
}

// The ruler is cut to the length of the text: 12 bytes give "----+----1--", and 230 give two full
// patterns of 100 and the first 30 of a third. Bytes 0x7F and 0xE9 stay as they are, since the
// comparison with 32 is made on unsigned values.
TEST_F(OutputCommandsTest, Rulers) {
  const std::string longText(230, 'x');
  const std::string pattern =
      "----+----1----+----2----+----3----+----4----+----5----+----6----+----7----+----8----+----9----+----0";
  struct Case {
    std::string text;
    std::string expected;
  } cases[] = {
      {"Hello world!", "----+----1--\r\nHello world!\r\n"},
      {"a\tb\x1F\x7F\xE9", "----+-\r\na^b^\x7F\xE9\r\n"},
      {std::string("\0", 1), "-\r\n^\r\n"},
      {"", "----+-- OutRuler Null --+----\r\n\r\n"},
      {longText, pattern + pattern + pattern.substr(0, 30) + "\r\n" + longText + "\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 12));
    Open('T');
    Outruler(c.text);
    EXPECT_EQ(EngineState.CurrentCommand, kCmdOutruler);
    EXPECT_EQ(Written(), c.expected);
  }
}

TEST_F(OutputCommandsTest, OutFileSwitchesAndAppends) {
  Open('T');
  OutEnd("first");
  OutFile("second.txt", "New");
  EXPECT_EQ(EngineState.ActualOFN, folder_ / "second.txt");
  OutEnd("second");
  // The leading "+" wins over the mode "New", so the first line of out.txt survives.
  OutFile("+out.txt", "New");
  EXPECT_EQ(EngineState.AppendingOutput, "Y");
  OutEnd("again");
  OutFile("second.txt", "append");
  OutEnd("more");
  EXPECT_EQ(Written("second.txt"), "second\r\nmore\r\n");
  EXPECT_EQ(folder_.Read("out.txt"), "first\r\nagain\r\n");
  // The byte count runs on across the files of a task.
  EXPECT_EQ(EngineState.BytesOutCount, "28");
  // A replaced file keeps one backup copy.
  OutFile("out.txt", "New");
  EXPECT_EQ(Written(), "");
  EXPECT_EQ(folder_.Read("out.bak"), "first\r\nagain\r\n");
}

// Both refusals come before CloseOutputFile, the empty name ahead of the look at the mode, so the
// line written afterwards still lands in out.txt.
TEST_F(OutputCommandsTest, OutFileErrors) {
  Open('T');
  EngineState.CurrentCommand = kCmdOutFile;
  EXPECT_EQ(ErrorOf([] { OutFile("", "New"); }, kCatParameter),
            "Error in OutFile command\r\n\r\nFile name cannot be null\r\n\r\n"
            "Parameters:\r\nParm1: ''\r\nParm2: 'New'");
  EXPECT_NE(ErrorOf([] { OutFile("b.txt", "Sideways"); }, kCatParameter)
                .find("Unrecognized word (SIDEWAYS) in OutFile control setting:  'Sideways'"),
            std::string::npos);
  // The refused mode closed nothing: the output still takes writes.
  OutEnd("still here");
  EXPECT_EQ(Written(), "still here\r\n");
  EXPECT_FALSE(FileExists(folder_ / "b.txt"));
}

TEST_F(OutputCommandsTest, FallbackOutputRemovedOnlyWhenEmpty) {
  const std::string fallback = folder_ / "ParseOut.txt";
  // "*.txt", and below "a;b" and "?", cannot be opened as named and end up in the fallback file.
  Open('T', "*.txt");
  EXPECT_EQ(EngineState.ActualOFN, fallback);
  OutFile("a.txt", "New");
  EXPECT_FALSE(FileExists(fallback));

  Open('T', "a;b");
  // One line makes the size nonzero, which is what keeps the file when OutFile switches away.
  OutEnd("kept");
  OutFile("a.txt", "New");
  EXPECT_EQ(folder_.Read("ParseOut.txt"), "kept\r\n");

  // A fallback file whose temporary file vanished while it was written cannot be put in place.
  Open('T', "?");
  // With the temporary file gone, the rename during closing fails. That error leaves OutFile
  // before the emptiness test is reached, hence the rename message and not "Could not test
  // fallback output file".
  ASSERT_EQ(RemoveFile(TemporaryOutputName(fallback)), 0);
  EXPECT_EQ(ErrorOf([] { OutFile("a.txt", "New"); }, kCatFileProblem),
            "Could not rename " + TemporaryOutputName(fallback) + " to " + fallback + "\r\n\r\n" +
                FileErrorText(kIoFileNotFound));
}

TEST_F(OutputCommandsTest, OutFileHandsClipboardOutputOver) {
  Open('T', "Clipboard");
  OutEnd("to the clipboard");
  OutFile("a.txt", "New");
  // The clipboard is filled by OutFile itself, before the new output has been written or closed.
  EXPECT_EQ(host_.clipboard, "to the clipboard\r\n");
  EXPECT_EQ(EngineState.ClipboardOutput, "N");
  OutEnd("to the file");
  EXPECT_EQ(Written("a.txt"), "to the file\r\n");
  // Closing the later file must not hand anything to the clipboard again.
  EXPECT_EQ(host_.clipboard, "to the clipboard\r\n");
}

}  // namespace
}  // namespace loom
