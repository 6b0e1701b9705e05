// Manual reading (ReadEOF, ReadNext, ReadFor, ReadUntil, Rewind) on real files, mixed with
// records and bookmarks, and SetFromFile.
#include "engine/manual_read.h"

#include <gtest/gtest.h>

#include <functional>

#include "common/search_path.h"
#include "engine/command_table.h"
#include "engine/engine_info.h"
#include "engine/engine_state.h"
#include "engine/errors.h"
#include "engine/input.h"
#include "engine/record_reader.h"
#include "engine/text_edit.h"
#include "engine/failure_testlib.h"
#include "platform/home.h"
#include "platform/temp_folder.h"
#include "platform/test_host.h"

namespace loom {
namespace {

using namespace std::string_literals;


// Gives each test reset engine records and a folder of its own, which serves as home folder and as
// the only search path. Tests call Open to write a file and make it the current input, then run
// commands and compare their results with the shared EngineState. Because that state is global,
// TearDown has to undo what SetUp and the test changed.
class ManualReadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEngineRecords();
    SetHomeFolder(folder.Path());
    SetSearchPath({folder.Path()});
  }
  void TearDown() override {
    // TearDown runs before the fixture's members are destroyed, so the input is closed while its
    // folder object still exists.
    CloseInputFile();
    SetSearchPath({});
    SetHomeFolder("");
  }

  // Makes a file with content the current input, of the given type and record length.
  void Open(const std::string& content, InputKind type = InputKind::Binary, int recLen = 0) {
    // Type, record length and line count are set before the file is opened. The defaults, Binary
    // with length 0, give the mode in which records are not cut and the script takes the bytes
    // itself.
    EngineState.InputType = type;
    EngineInfo.RecLen = recLen;
    EngineState.ReadLines = "0";
    OpenInputFile(folder.Write("input.dat", content));
  }

  TempFolder folder;
  // Supplies the current host. A test that installs another host must put this one back before its
  // own host goes out of scope.
  ScopedTestHost host;
};

TEST_F(ManualReadTest, ReadForTakesCountedBytes) {
  // Twelve bytes: eight letters, a NUL, a high byte, CR and LF, so a read that stopped at NUL or
  // at a line end would show.
  Open("abcdefgh"s + '\0' + "\xFF\r\n");
  EXPECT_EQ(ReadFor("3", "Strict"), "abc");
  EXPECT_EQ(EngineState.CurrentCommand, kCmdReadFor);
  EXPECT_EQ(ReadFor("0", "Strict"), "");
  // Zero and negative counts take nothing: the next read still starts at "d".
  EXPECT_EQ(ReadFor("-4", "Strict"), "");
  // The count may have a leading space and a $ prefix, and the mode may be in lower case. Six more
  // bytes bring BytesIn from 3 to 9.
  EXPECT_EQ(ReadFor(" $6", "relaxed"), "defgh"s + '\0');
  EXPECT_EQ(EngineState.BytesIn, 9);
  EXPECT_EQ(EngineState.EndOfData, "N");
  // Three bytes are left.
  EXPECT_EQ(ReadFor("5", "Relaxed"), "\xFF\r\n");
  EXPECT_EQ(EngineState.BytesIn, 12);
  EXPECT_EQ(EngineState.EndOfData, "N");  // ReadFor never changes the end flag
  EXPECT_EQ(ReadEOF(), "N");
}

TEST_F(ManualReadTest, ReadForStrictFailsAtTheEndOfTheFile) {
  Open("abcdefgh");
  ReadFor("5", "Strict");
  // The first read took 5 of 8 bytes, so this one finds 3. FailureOf runs the lambda and returns
  // the failure it raised, whose message shows both counts and both parameters.
  Failure failure = FailureOf([] { ReadFor("5", "Strict"); });
  EXPECT_EQ(failure.category, kCatUnexpectedEof2);
  EXPECT_EQ(failure.message,
            "Error in ReadFor command\r\n\r\nReached end of file before reading 5 bytes\r\n3 bytes were actually "
            "read\r\n\r\nParameters:\r\nParm1: '5'\r\nParm2: 'Strict'");
}

TEST_F(ManualReadTest, ReadForChecksItsParameters) {
  Open("abc");
  // Each fragment is looked for inside the full message. The one for the empty count ends in CR LF
  // to show that nothing follows the colon.
  struct Case {
    const char* count;
    const char* mode;
    const char* fragment;
  } cases[] = {
      {"5y", "Strict", "Non-numeric byte count: 5y"},  // "x5" would be hexadecimal
      {"", "Strict", "Non-numeric byte count: \r\n"},
      {"2048000001", "Strict", "Byte count (2048000001) exceeds maximum of 2048000000 characters"},
      {"3", "Strict Relaxed", "A single option was expected for the ReadFor control setting"},
      {"3", "", "A single option was expected for the ReadFor control setting"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count + std::string(" / ") + c.mode);
    Failure failure = FailureOf([&] { ReadFor(c.count, c.mode); });
    EXPECT_EQ(failure.category, kCatParameter);
    EXPECT_NE(failure.message.find(c.fragment), std::string::npos) << failure.message;
  }
  // All the checks come before any byte is taken, so the position is still 0 after five failures.
  EXPECT_EQ(EngineState.BytesIn, 0);  // nothing was taken
}

struct UntilCase {
  const char* name;
  std::string content;
  std::string delimiter;
  std::string controls;
  // The results are expected in order from successive calls on one open file. Together the calls
  // must use up the whole content, since the test compares BytesIn with its size at the end.
  std::vector<std::string> results;  // one ReadUntil each
};

TEST_F(ManualReadTest, ReadUntilTakesBytesUpToTheDelimiter) {
  // In "abab|ab|" with delimiter "ab|", the third byte breaks a match of two and is not tried as a
  // new "a". The next "b" and "|" therefore match nothing, and the delimiter is found only at the
  // end. A search that retried the byte would return "abab|".
  const UntilCase cases[] = {
      {"CR LF lines without their ends", "one\r\ntwo\r\n", "\r\n", "Exclude Strict", {"one", "two"}},
      {"Include keeps the delimiter", "one\r\ntwo\r\n", "\r\n", "Include", {"one\r\n", "two\r\n"}},
      {"empty controls exclude", "a|b|", "|", "", {"a", "b"}},
      {"empty pieces", "||x|", "|", "Exclude", {"", "", "x"}},
      {"a differing byte is not retried as the first", "aabxab", "ab", "", {"aabx"}},
      {"a differing byte ends a partial match", "abab|ab|", "ab|", "Include", {"abab|ab|"}},
      {"NUL and high bytes", "\xE9\xFF"s + '\0' + "z" + '\0', std::string(1, '\0'), "", {"\xE9\xFF", "z"}},
      {"Exclude Relaxed returns the rest at the end", "one\r\nrest", "\r\n", "Exclude Relaxed", {"one", "rest"}},
      {"delimiter at the very end", "abc;", ";", "", {"abc"}},
  };
  for (const UntilCase& c : cases) {
    SCOPED_TRACE(c.name);
    Open(c.content);
    for (const std::string& expected : c.results) EXPECT_EQ(ReadUntil(c.delimiter, c.controls), expected);
    // BytesIn counts delimiters too, even when they are cut from the result: two lines of three
    // letters with CR LF make 10.
    EXPECT_EQ(EngineState.BytesIn, static_cast<int64_t>(c.content.size()));
    // The next case writes input.dat again, so the file is closed first.
    CloseInputFile();
  }
}

TEST_F(ManualReadTest, ReadUntilAtTheEndOfTheFile) {
  Open("one\r\nrest");
  EXPECT_EQ(ReadUntil("\r\n", "Exclude Strict"), "one");
  EXPECT_EQ(ReadEOF(), "N");
  // Four bytes, "rest", are left. They are taken in the search before it raises, which is why the
  // Relaxed call below returns the empty text.
  Failure failure = FailureOf([] { ReadUntil("\r\n", "Exclude Strict"); });
  EXPECT_EQ(failure.category, kCatUnexpectedEof);
  EXPECT_EQ(failure.message,
            "Error in ReadUntil command\r\n\r\nReached end of file before finding delimiter\r\n\r\nParameters:\r\n"
            "Parm1: '\r\n'\r\nParm2: 'Exclude Strict'");
  // The end flag is set although the command failed.
  EXPECT_EQ(EngineState.EndOfData, "Y");
  EXPECT_EQ(ReadEOF(), "Y");
  EXPECT_EQ(ReadUntil("\r\n", "Relaxed"), "");  // nothing left, no error
}

TEST_F(ManualReadTest, ReadUntilChecksItsParameters) {
  Open("abc");
  Failure empty = FailureOf([] { ReadUntil("", "Include"); });
  EXPECT_EQ(empty.category, kCatParameter);
  EXPECT_EQ(empty.message,
            "Error in ReadUntil command\r\n\r\nNo delimiter specified\r\n\r\nParameters:\r\nParm1: ''\r\nParm2: "
            "'Include'");
  // The word is reported in upper case, and the error names "Loose", not "Inclusive".
  Failure unknown = FailureOf([] { ReadUntil("c", "Inclusive Loose"); });
  EXPECT_EQ(unknown.category, kCatParameter);
  EXPECT_NE(unknown.message.find("Unrecognized word (LOOSE) in ReadUntil control setting"), std::string::npos);
  EXPECT_EQ(EngineState.BytesIn, 0);
}

TEST_F(ManualReadTest, ReadUntilCrossesBufferBlocks) {
  // The text is longer than two read buffers, so one ReadUntil has to refill the buffer on its way
  // to the delimiter.
  std::string line(kReadBufferSize * 2 + 100, 'x');
  Open(line + "<END>tail");
  ReadFor("7", "Strict");  // so that the delimiter straddles a block boundary
  EXPECT_EQ(ReadUntil("<END>", ""), line.substr(7));
  // The sum is 7 bytes from ReadFor, the rest of the line, and 5 for "<END>".
  EXPECT_EQ(EngineState.BytesIn, static_cast<int64_t>(line.size() + 5));
  EXPECT_EQ(ReadFor("4", "Strict"), "tail");
}

// A host whose clock runs, and whose event pump asks the task to stop.
class CancellingHost : public TestHost {
 public:
  // Each call moves the clock on by 100, so code that measures elapsed time sees time pass without
  // any real waiting.
  uint32_t TickCount() override { return tick += 100; }

 protected:
  void PumpEvents() override {
    ++pumpCount;
    // ReadUntil looks at this flag right after it lets the host process messages, so the request
    // takes effect between two bytes.
    EngineState.StopRequested = true;
  }
};

TEST_F(ManualReadTest, ReadUntilStopsBetweenBytesWhenCancelled) {
  CancellingHost cancelling;
  SetCurrentHost(&cancelling);
  // The delimiter comes only after 100000 bytes, so a shorter result proves that the stop ended
  // the read, not a match.
  Open(std::string(100000, 'x') + "|");
  std::string taken = ReadUntil("|", "Strict");
  // The fixture's host is put back before cancelling is destroyed at the end of the test;
  // otherwise the current host would be a dangling pointer.
  SetCurrentHost(&*host);
  EXPECT_GT(cancelling.pumpCount, 0);
  EXPECT_FALSE(taken.empty());
  EXPECT_LT(taken.size(), 100000u);
  // The bytes returned and the bytes counted agree, so a stop loses none and a later read can
  // carry on from there.
  EXPECT_EQ(EngineState.BytesIn, static_cast<int64_t>(taken.size()));
  EXPECT_EQ(EngineState.EndOfData, "N");
}

TEST_F(ManualReadTest, RewindMovesBackFromTheInputPosition) {
  Open("0123456789");
  // The steps depend on each other: each starts two bytes past the position of the step before,
  // because of the ReadFor in the loop. Thus the second step goes from 8 back to 5, and the last
  // one from 2 back to 1.
  struct Step {
    const char* rewind;
    int64_t position;
    const char* next;  // the two bytes then read
  } steps[] = {
      {"4", 6, "67"},     // from 10 after the first ReadFor
      {"-3", 5, "56"},    // a negative count is the same as a positive one
      {"0", 0, "01"},     // 0 goes back to the start
      {"100", 0, "01"},   // past the start is the start
      {"2", 0, "01"},     // exactly back to the start
      {" 0x1", 1, "12"},  // the engine's number forms
  };
  ReadFor("10", "Strict");
  for (const Step& step : steps) {
    SCOPED_TRACE(step.rewind);
    Rewind(step.rewind);
    EXPECT_EQ(EngineState.BytesIn, step.position);
    // Both counters are compared because Rewind starts from the smaller of the two; if one stayed
    // behind, the next step would start from the wrong place.
    EXPECT_EQ(EngineState.BytesRead, step.position);
    EXPECT_EQ(ReadFor("2", "Strict"), step.next);
  }
  // The loop ends with a ReadFor, so that code has replaced the one set by Rewind.
  EXPECT_EQ(EngineState.CurrentCommand, kCmdReadFor);
}

TEST_F(ManualReadTest, RewindSetsTheEndFlagFromTheNewPosition) {
  Open("line\r\n", InputKind::Text);
  ASSERT_TRUE(ReadNext());
  // The only record uses up all 6 bytes; this second call finds nothing, and the flag is "Y"
  // afterwards.
  ASSERT_FALSE(ReadNext());
  EXPECT_EQ(EngineState.EndOfData, "Y");
  // From 6 back to 4, which is below the file size, so the flag is cleared. The CR LF that ended
  // the record can then be read as plain bytes.
  Rewind("2");
  EXPECT_EQ(EngineState.EndOfData, "N");
  EXPECT_EQ(ReadUntil("\n", "Include"), "\r\n");
  Rewind("0");
  ReadFor("6", "Strict");
  // The distance equals the position, the boundary case that must give 0.
  Rewind("6");
  EXPECT_EQ(EngineState.EndOfData, "N");
  Rewind("1");  // from the start, back to the start
  EXPECT_EQ(EngineState.BytesIn, 0);

  Failure failure = FailureOf([] { Rewind("back"); });
  EXPECT_EQ(failure.category, kCatParameter);
  EXPECT_EQ(failure.message,
            "Error in Rewind command\r\n\r\nNon-numeric value specified for number of bytes to rewind\r\n\r\n"
            "Parameters:\r\nParm1: 'back'");
}

TEST_F(ManualReadTest, RewindEdgeCounts) {
  Open("abc");
  ReadFor("3", "Strict");
  // Its magnitude, 9223372036854775808, does not fit a signed 64-bit number. Rewind holds it as
  // unsigned, finds it larger than the position 3, and goes to the start.
  Rewind("-9223372036854775808");  // the most negative count: back to the start, no overflow
  EXPECT_EQ(EngineState.BytesIn, 0);
  EXPECT_EQ(EngineState.EndOfData, "N");
  EXPECT_EQ(FailureOf([] { Rewind(""); }).category, kCatParameter);
  Open("");
  Rewind("0");
  EXPECT_EQ(EngineState.EndOfData, "Y");  // an empty file is at its end at its start
}

TEST_F(ManualReadTest, RecordsManualReadsRewindAndBookmarksShareOnePosition) {
  // The lines start at offsets 0, 5, 10 and 17, and the file ends at 23. The positions reached
  // below follow from these numbers.
  Open("one\r\ntwo\r\nthree\r\nfour\r\n", InputKind::Text);
  ASSERT_TRUE(ReadNext());
  EXPECT_EQ(EngineState.Data, "one");
  EXPECT_EQ(ReadFor("5", "Strict"), "two\r\n");
  // Saved at offset 10, the start of "three", after one record and one manual read.
  Bookmark("Save", "b");
  EXPECT_EQ(ReadUntil("\r\n", ""), "three");
  ASSERT_TRUE(ReadNext());
  EXPECT_EQ(EngineState.Data, "four");
  // Manual reads leave Data, PrevData and ReadLines alone: "two" and "three" were taken by hand,
  // so the record before "four" is "one" and the count is 2.
  EXPECT_EQ(EngineState.PrevData, "one");
  EXPECT_EQ(EngineState.ReadLines, "2");
  // From 23 back to 17, so "four" is delivered a second time.
  Rewind("6");
  ASSERT_TRUE(ReadNext());
  EXPECT_EQ(EngineState.Data, "four");
  Bookmark("Goto", "b");
  ASSERT_TRUE(ReadNext());
  EXPECT_EQ(EngineState.Data, "three");
  // The bookmark led back to 10, and "three" with its CR LF is 7 bytes.
  EXPECT_EQ(EngineState.BytesIn, 17);
  ASSERT_TRUE(ReadNext());
  EXPECT_FALSE(ReadNext());
  EXPECT_EQ(EngineState.Data, "");
  EXPECT_EQ(ReadEOF(), "Y");
  EXPECT_EQ(EngineState.CurrentCommand, kCmdReadEOF);
}

TEST_F(ManualReadTest, ManualReadModeIsDrivenByTheScript) {
  // A header of two bytes, then records of a one-byte length and a NUL-terminated name.
  std::string file = "H1"s + "\x03" + "abc" + "Ann" + '\0' + "\x02" + "xy" + "Bob" + '\0';
  Open(file, InputKind::Binary, 0);
  std::vector<std::string> records;
  EXPECT_EQ(ReadFor("2", "Strict"), "H1");
  // With record length 0 this call takes no bytes; it only tells whether input is left. The first
  // ReadFor in the loop therefore gets the length byte.
  while (ReadNextRecord()) {
    std::string length = ReadFor("1", "Strict");
    // The cast keeps a length byte of 128 or more positive. Where char is signed it would
    // otherwise give a negative count, for which ReadFor returns the empty text.
    std::string bytes = ReadFor(std::to_string(static_cast<unsigned char>(length[0])), "Strict");
    records.push_back(bytes + "=" + ReadUntil(std::string(1, '\0'), ""));
  }
  EXPECT_EQ(records, (std::vector<std::string>{"abc=Ann", "xy=Bob"}));
  EXPECT_EQ(EngineState.EndOfData, "Y");
  EXPECT_EQ(EngineState.BytesIn, static_cast<int64_t>(file.size()));
  EXPECT_EQ(EngineState.Data, "");  // Manual Read Mode never fills Data itself
}

TEST_F(ManualReadTest, ReadNextOnBinaryRecordsAndManualMode) {
  Open("abcdefghij", InputKind::Binary, 4);
  ASSERT_TRUE(ReadNext());
  EXPECT_EQ(EngineState.Data, "abcd");
  // The first record ended at 4 and this read moves to 6, so the next record of 4 bytes is "ghij",
  // not "efgh".
  EXPECT_EQ(ReadFor("2", "Strict"), "ef");  // manual reads move the record boundary
  ASSERT_TRUE(ReadNext());
  EXPECT_EQ(EngineState.Data, "ghij");
  // The flag is already "Y" with the last record delivered, because no bytes follow it. The call
  // after it is the one that returns false.
  EXPECT_EQ(EngineState.EndOfData, "Y");
  EXPECT_FALSE(ReadNext());
  EXPECT_EQ(EngineState.Data, "");

  Open("abc", InputKind::Binary, 0);
  EngineState.Data = "kept";
  // In this mode ReadNext reports that input is left but does not touch Data. Data is emptied only
  // by the later call that finds the end.
  ASSERT_TRUE(ReadNext());
  EXPECT_EQ(EngineState.Data, "kept");
  ReadFor("3", "Strict");
  EXPECT_FALSE(ReadNext());
  EXPECT_EQ(EngineState.Data, "");
  EXPECT_EQ(EngineState.CurrentCommand, kCmdReadNext);
}

TEST_F(ManualReadTest, NoInputReadsNothing) {
  EngineState.InputType = InputKind::Text;
  OpenInputFile("None");
  // Even Strict gives the empty text here: the input "None" is handled before any end-of-file
  // check.
  EXPECT_EQ(ReadFor("5", "Strict"), "");
  EXPECT_EQ(ReadUntil("x", "Strict"), "");
  EXPECT_EQ(ReadEOF(), "N");
  // The input "None" delivers one record, whose text is "None", and sets the end flag; the next
  // call returns false.
  ASSERT_TRUE(ReadNext());
  EXPECT_EQ(EngineState.Data, "None");
  EXPECT_EQ(ReadEOF(), "Y");
  EXPECT_FALSE(ReadNext());
  EXPECT_EQ(EngineState.Data, "");
  Rewind("0");  // only clears the end flag: the pseudo-record comes again
  EXPECT_EQ(ReadEOF(), "N");
  ASSERT_TRUE(ReadNext());
  EXPECT_EQ(EngineState.Data, "None");
  // The parameters are still checked.
  EXPECT_EQ(FailureOf([] { ReadFor("x", "Strict"); }).category, kCatParameter);
  EXPECT_EQ(FailureOf([] { ReadUntil("", "Strict"); }).category, kCatParameter);
  EXPECT_EQ(FailureOf([] { Rewind("x"); }).category, kCatParameter);
}

struct FromFileCase {
  const char* name;
  std::string content;
  std::string mode;
  std::string expected;
};

TEST_F(ManualReadTest, SetFromFileLoadsTheWholeFile) {
  // Holds line ends at both ends and in the middle, then a NUL, more text and a Ctrl-Z. One
  // content thus separates the modes: Text stops at the NUL, Clean also trims the outer line ends
  // but keeps the inner CR LF, and the other modes return everything.
  const std::string mixed = "\r\n\nab\r\ncd\r\n\n"s + '\0' + "ef\x1A";
  // The two long cases depend on kSetFromFileBlock. Three blocks and 7 more bytes need at least
  // four reads, and a NUL at index 32768 lies just inside the second block, so the end must also
  // be found beyond the first one.
  const FromFileCase cases[] = {
      {"text ends at NUL", mixed, "Text", "\r\n\nab\r\ncd\r\n\n"},
      {"text clean trims line ends at both ends", mixed, "Text Clean", "ab\r\ncd"},
      {"clean alone keeps everything", mixed, "Clean", mixed},
      {"binary keeps everything", mixed, "Binary", mixed},
      {"binary clean keeps everything", mixed, "Binary Clean", mixed},
      {"empty mode is text", mixed, "", "\r\n\nab\r\ncd\r\n\n"},
      {"text ends at Ctrl-Z", "abc\x1A" "def", "Text", "abc"},
      {"only line ends", "\r\n\r\n", "Text Clean", ""},
      {"high bytes", "\xE9\xFF\x80", "Text Clean", "\xE9\xFF\x80"},
      {"empty file", "", "Text", ""},
      {"past one block", std::string(kSetFromFileBlock * 3 + 5, 'q') + '\0' + "z", "Binary",
       std::string(kSetFromFileBlock * 3 + 5, 'q') + '\0' + "z"},
      {"NUL past one block", std::string(kSetFromFileBlock + 1, 'q') + '\0' + "z", "Text",
       std::string(kSetFromFileBlock + 1, 'q')},
  };
  for (const FromFileCase& c : cases) {
    SCOPED_TRACE(c.name);
    folder.Write("Luf.txt", c.content);
    // A value that no case expects, so a result left unchanged would fail, including where the
    // expected text is empty.
    std::string result = "old";
    EXPECT_TRUE(SetFromFile(result, "Luf.txt", c.mode));  // found along the search path
    EXPECT_EQ(result, c.expected);
  }
  EXPECT_EQ(EngineState.CurrentCommand, kCmdSetFromFile);
}

TEST_F(ManualReadTest, SetFromFileReportsAMissingFileThroughSuccess) {
  std::string result = "old";
  EXPECT_FALSE(SetFromFile(result, "Missing.txt", "Text Clean"));
  // The old value is gone although no file was read: a false return goes with an empty result.
  EXPECT_EQ(result, "");
  result = "old";
  EXPECT_FALSE(SetFromFile(result, folder / "nowhere/Missing.txt", "Text"));
  EXPECT_EQ(result, "");
  // Writing this file is what makes the folder "sub" exist for the call below.
  folder.Write("sub/inner.txt", "x");
  result = "old";
  EXPECT_FALSE(SetFromFile(result, folder / "sub", "Binary"));  // a folder is no file
  EXPECT_EQ(result, "");

  // The variable receiving the content may be the one holding the name.
  std::string name = folder.Write("Named.txt", "content");
  // Here fileName is a view of the very string that SetFromFile clears, so the command has to copy
  // the name first to find the file.
  EXPECT_TRUE(SetFromFile(name, name, "Text"));
  EXPECT_EQ(name, "content");

  // The message shows the name as it was given, not the path found for it, because the modes are
  // checked before the search.
  Failure failure = FailureOf([&] { SetFromFile(result, "Named.txt", "Text Binary"); });
  EXPECT_EQ(failure.category, kCatParameter);
  EXPECT_EQ(failure.message,
            "Error in SetFromFile command\r\n\r\nFile must be either Text or Binary\r\n\r\nParameters:\r\n"
            "Parm1: 'Named.txt'\r\nParm2: 'Text Binary'");
  EXPECT_NE(FailureOf([&] { SetFromFile(result, "Named.txt", "Txt"); }).message.find("Unrecognized word (TXT)"),
            std::string::npos);
}

}  // namespace
}  // namespace loom
