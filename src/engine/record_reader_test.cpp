// Tests of the record reader: records of the five input types, the counters, the record limit,
// read errors and the byte access that manual reading uses.
#include "engine/record_reader.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "common/file_helpers.h"
#include "engine/files_test_support.h"

namespace loom {
namespace {

using namespace std::string_literals;

// Drives the record reader end to end through the files it opens: a test writes its bytes into a
// file in the fixture's home, opens that as the current input, and takes it apart by records, by
// single bytes or by both. Results come back through the global EngineState as well as return
// values, so checks on counters and flags must follow directly on the read they describe. Opening
// another content replaces the previous input, which lets one test run a whole table of cases.
class RecordReaderTest : public EngineFilesTest {
 protected:
  // Opens content as the input, read by the given type.
  void OpenContent(const std::string& content, InputKind type, int recLen = 0, char delimiter = '\0') {
    // All three settings are written on each call, so a table case never inherits the delimiter or
    // record length of the case before it.
    EngineState.InputType = type;
    EngineState.DelimiterChar = delimiter;
    EngineInfo.RecLen = recLen;
    OpenInputFile(home.Write("in.dat", content));
    // Counting starts from here: after n records and the read that finds the end, ReadLines is n +
    // 1.
    EngineState.ReadLines = "0";
  }

  // One delivered record with the flags as they were while it was current.
  struct Delivered {
    std::string data;
    // Copied per record because the next read may change the flag in EngineState.
    std::string endOfData;
  };

  // Reads records until the reader returns false.
  std::vector<Delivered> ReadAll() {
    std::vector<Delivered> records;
    while (ReadNextData()) {
      records.push_back({EngineState.Data, EngineState.EndOfData});
      // A reader that never reported the end would loop forever; stopping at 100001 records makes
      // the test fail on its comparison instead.
      if (records.size() > 100000) break;
    }
    return records;
  }

  static std::vector<std::string> DataOf(const std::vector<Delivered>& records) {
    std::vector<std::string> data;
    for (const Delivered& record : records) data.push_back(record.data);
    return data;
  }
};

TEST_F(RecordReaderTest, TextTypesSplitDropAndKeepBytes) {
  struct Case {
    const char* name;
    std::string content;
    InputKind type;
    int recLen;
    char delimiter;
    std::vector<std::string> records;
  };
  // For the text types RecLen is a minimum: with 2, "a", the empty line and the tail "d" are
  // skipped while "bb" and "ccc" arrive. Dropped bytes don't count towards it, so "a\r\n" has
  // length 1. Contents holding a NUL need the s suffix, since a plain literal would end at the
  // first NUL.
  const std::vector<Case> cases = {
      {"TEXT with CR LF", "a\r\nb\r\n", InputKind::Text, 0, 0, {"a", "b"}},
      {"TEXT without a last line end", "a\nb", InputKind::Text, 0, 0, {"a", "b"}},
      {"TEXT drops a CR inside a line", "x\ry\n", InputKind::Text, 0, 0, {"xy"}},
      {"TEXT lone CRs are dropped, not line ends", "a\rb\rc", InputKind::Text, 0, 0, {"abc"}},
      {"TEXT empty lines are empty records", "\n\r\n\n", InputKind::Text, 0, 0, {"", "", ""}},
      {"TEXT keeps NUL, code 26 and bytes 128-255", "\0\x80\xff\n\x1a\xe9\n"s, InputKind::Text, 0, 0,
       {"\0\x80\xff"s, "\x1a\xe9"}},
      {"TEXTLF is TEXT", "a\r\nb", InputKind::TextLF, 0, 0, {"a", "b"}},
      {"TEXTCR drops LF", "a\r\nb\r", InputKind::TextCR, 0, 0, {"a", "b"}},
      {"TEXTCR keeps LF-only text together", "a\nb\nc", InputKind::TextCR, 0, 0, {"abc"}},
      {"DELIMITED keeps CR and LF", "a|b\r\n|", InputKind::Delimited, 0, '|', {"a", "b\r\n"}},
      {"DELIMITED by NUL", "a\0b\0\0c"s, InputKind::Delimited, 0, '\0', {"a", "b", "", "c"}},
      {"RecLen skips short records and a short tail", "a\nbb\n\nccc\nd", InputKind::Text, 2, 0, {"bb", "ccc"}},
      {"RecLen counts data bytes, not dropped ones", "a\r\nbb\r\n", InputKind::Text, 2, 0, {"bb"}},
      {"empty file", "", InputKind::Text, 0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenContent(c.content, c.type, c.recLen, c.delimiter);
    EXPECT_EQ(DataOf(ReadAll()), c.records);
    // Dropped CRs, line ends and skipped short records count as taken too, so both counters reach
    // the full file size whatever was delivered.
    EXPECT_EQ(EngineState.BytesIn, static_cast<int64_t>(c.content.size()));
    EXPECT_EQ(EngineState.BytesRead, static_cast<int64_t>(c.content.size()));
    EXPECT_EQ(EngineState.EndOfData, "Y");
    EXPECT_FALSE(ReadNextData());  // stays at the end
  }
}

TEST_F(RecordReaderTest, CountersAndPreviousRecordAtTheEnd) {
  OpenContent("a\r\nb\r\n", InputKind::Text);
  EXPECT_EQ(EngineState.EndOfData, "N");
  ASSERT_TRUE(ReadNextData());
  EXPECT_EQ(EngineState.ReadLines, "1");
  // The letter, the CR and the LF.
  EXPECT_EQ(EngineState.BytesIn, 3);
  EXPECT_EQ(EngineState.BytesRead, 6);  // one block read fetched the whole file
  ASSERT_TRUE(ReadNextData());
  EXPECT_EQ(EngineState.PrevData, "a");
  EXPECT_EQ(EngineState.EndOfData, "N");  // the terminator does not reveal the end yet
  EXPECT_FALSE(ReadNextData());
  EXPECT_EQ(EngineState.ReadLines, "3");
  // The read that finds the end still moves Data to PrevData and leaves Data empty, so the last
  // record stays reachable.
  EXPECT_EQ(EngineState.PrevData, "b");
  EXPECT_EQ(EngineState.Data, "");
  EXPECT_EQ(EngineState.EndOfData, "Y");
}

TEST_F(RecordReaderTest, EndOfDataIsSetWhileTheUnterminatedLastLineIsCurrent) {
  OpenContent("a\nb", InputKind::Text);
  std::vector<Delivered> records = ReadAll();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].endOfData, "N");
  // Without a line end, the reader can finish "b" only by meeting the end of the file, so the flag
  // is already up while that record is current.
  EXPECT_EQ(records[1].endOfData, "Y");
}

TEST_F(RecordReaderTest, EmptyFileIsAtItsEndWhenOpened) {
  OpenContent("", InputKind::Text);
  EXPECT_EQ(EngineState.EndOfData, "Y");
  EXPECT_EQ(EngineState.InputFileBytes, "0");
  EXPECT_FALSE(ReadNextData());
  // The failed read is counted although no record was delivered.
  EXPECT_EQ(EngineState.ReadLines, "1");
}

TEST_F(RecordReaderTest, RecordsAcrossBufferBoundaries) {
  // Lines of odd lengths, some with CRs inside, over several buffers, so that terminators and
  // dropped CRs fall on every side of the block edges; the last line of each type has no end.
  struct Case {
    const char* name;
    InputKind type;
    char terminator;
    char dropped;
  };
  const Case cases[] = {{"TEXT", InputKind::Text, '\n', '\r'}, {"TEXTCR", InputKind::TextCR, '\r', '\n'}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string content;
    std::vector<std::string> expected;
    for (int i = 0; i < 120; ++i) {
      std::string line(static_cast<size_t>(997 * i % 5003), static_cast<char>('a' + i % 26));
      std::string written = line;
      if (i % 3 == 1) written.insert(written.size() / 2, 1 + i % 4, c.dropped);
      if (i % 5 == 2) written += c.dropped;
      expected.push_back(line);
      content += written;
      if (i < 119) content += c.terminator;
    }
    ASSERT_GT(content.size(), 2 * kReadBufferSize);
    OpenContent(content, c.type);
    EXPECT_EQ(DataOf(ReadAll()), expected);
    EXPECT_EQ(EngineState.BytesIn, static_cast<int64_t>(content.size()));
    EXPECT_EQ(EngineState.ReadLines, "121");
  }
}

TEST_F(RecordReaderTest, DroppedBytesAreFoundAfterByteAccessAndRepositioning) {
  // The reader remembers where the next CR of the buffer lies; taking bytes past it, moving in
  // the file, or reading by another type must not let a CR through or drop a byte that is data.
  const std::string content = "a\nb\rc\nd\re\nf\rg\nh\n";
  struct Case {
    const char* name;
    std::string content;
    void (*between)();  // runs after the first record, "a"
    std::vector<std::string> rest;
  };
  const Case cases[] = {
      {"nothing in between", content, [] {}, {"bc", "de", "fg", "h"}},
      {"the CR taken by byte access", content, [] { std::string taken; TakeInputBytes(3, taken); },
       {"", "de", "fg", "h"}},
      {"the CR peeked and taken", content, [] { PeekInputByte(); NextInputByte(); NextInputByte(); },
       {"c", "de", "fg", "h"}},
      {"back to the start", content, [] { SeekInput(0); }, {"a", "bc", "de", "fg", "h"}},
      {"forward to a later line", content, [] { SeekInput(6); }, {"de", "fg", "h"}},
      {"one record read as TEXTCR", "a\nb\rc\rd\ne\n", [] {
         EngineState.InputType = InputKind::TextCR;
         ReadNextData();  // "b": TEXTCR looked for LFs, and the next one lies beyond a CR
         EngineState.InputType = InputKind::Text;
       }, {"cd", "e"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenContent(c.content, InputKind::Text);
    ASSERT_TRUE(ReadNextData());
    EXPECT_EQ(EngineState.Data, "a");
    c.between();
    EXPECT_EQ(DataOf(ReadAll()), c.rest);
  }
}

TEST_F(RecordReaderTest, LongestLineIsAcceptedAndOneMoreByteIsCategory11) {
  std::string longest(kMaxRecordLength, 'x');
  // A distinct first byte proves that the report quotes the start of the line.
  longest[0] = 'S';
  OpenContent(longest + "\r\n" + longest + "y\n", InputKind::Text);
  ASSERT_TRUE(ReadNextData());
  EXPECT_EQ(EngineState.Data.size(), kMaxRecordLength);
  std::string report = ReportOf([] { ReadNextData(); }, kCatDataBufferExceeded);
  // The quote holds 52 characters, S and 51 x, and the size given is that of the accepted bytes,
  // without the y.
  EXPECT_EQ(report,
            "Input file line exceeded maximum length of 2048000 characters\r\n\r\n"
            "The line starts with these characters:\r\n'S" + std::string(51, 'x') + "...' (2048000 bytes)  ");
  // The rejected byte was taken: the position is just past it.
  EXPECT_EQ(EngineState.BytesIn, static_cast<int64_t>(2 * kMaxRecordLength + 2 + 1));
}

TEST_F(RecordReaderTest, BinaryRecordsOfRecLenWithAShortTail) {
  OpenContent("0123456789", InputKind::Binary, 4);
  std::vector<Delivered> records = ReadAll();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].data, "0123");
  EXPECT_EQ(records[1].data, "4567");
  // Unlike the text types, binary input delivers a tail shorter than RecLen.
  EXPECT_EQ(records[2].data, "89");
  EXPECT_EQ(records[1].endOfData, "N");
  EXPECT_EQ(records[2].endOfData, "Y");
  EXPECT_EQ(EngineState.Data, "");
  EXPECT_EQ(EngineState.PrevData, "89");
  EXPECT_EQ(EngineState.BytesIn, 10);
  EXPECT_EQ(EngineState.ReadLines, "4");
}

TEST_F(RecordReaderTest, BinaryRecordsAcrossBufferBoundaries) {
  // Records that end on, just before and just after the buffer's edges; EndOfData is "Y" only
  // while the last record is current, and a text a script put into it is set right again.
  struct Case {
    const char* name;
    size_t recLen;
    size_t size;
  };
  const Case cases[] = {
      {"records straddle the edges", 1000, 3 * kReadBufferSize + 5},
      {"records fill the buffer exactly", kReadBufferSize / 2, 2 * kReadBufferSize},
      {"a record of one byte more than the buffer", kReadBufferSize + 1, 2 * kReadBufferSize + 3},
      {"the file ends at the edge, with a short last record", 7, kReadBufferSize},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string content(c.size, '\0');
    for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 13 + i / 251);
    OpenContent(content, InputKind::Binary, static_cast<int>(c.recLen));
    size_t at = 0;
    while (ReadNextData()) {
      const size_t expected = std::min(c.recLen, c.size - at);
      ASSERT_EQ(EngineState.Data.size(), expected) << "at " << at;
      ASSERT_TRUE(EngineState.Data == content.substr(at, expected)) << "at " << at;
      at += expected;
      EXPECT_EQ(EngineState.BytesIn, static_cast<int64_t>(at));
      ASSERT_EQ(EngineState.EndOfData, at == c.size ? "Y" : "N") << "at " << at;
      EXPECT_EQ(EngineState.EndOfDataOn, at == c.size);
      EngineState.EndOfData = "changed";
    }
    EXPECT_EQ(at, c.size);
    EXPECT_EQ(EngineState.EndOfData, "Y");
  }
}

TEST_F(RecordReaderTest, BinaryKeepsEveryByteValue) {
  std::string content;
  for (int i = 0; i < 256; ++i) content += static_cast<char>(i);
  OpenContent(content + content, InputKind::Binary, 256);
  // CR, LF, NUL and code 26 are plain data here, and a size that divides evenly gives no empty
  // third record.
  EXPECT_EQ(DataOf(ReadAll()), (std::vector<std::string>{content, content}));
}

TEST_F(RecordReaderTest, ManualReadModeLeavesReadingToTheScript) {
  OpenContent("abcdef", InputKind::Binary, 0);
  EngineState.Data = "kept";
  // With RecLen 0 a binary read succeeds while bytes remain, but takes none and leaves Data alone;
  // the end comes once TakeInputBytes has used them up.
  ASSERT_TRUE(ReadNextData());
  EXPECT_EQ(EngineState.Data, "kept");
  EXPECT_EQ(EngineState.BytesIn, 0);
  std::string taken;
  EXPECT_EQ(TakeInputBytes(6, taken), 6u);
  EXPECT_FALSE(ReadNextData());
  EXPECT_EQ(EngineState.EndOfData, "Y");
}

TEST_F(RecordReaderTest, NoneGivesOnePseudoRecord) {
  OpenInputFile("None");
  EngineState.ReadLines = "0";
  EXPECT_EQ(EngineState.EndOfData, "N");
  ASSERT_TRUE(ReadNextData());
  EXPECT_EQ(EngineState.Data, "None");
  // The length of the word counts as bytes taken, although no file is behind it.
  EXPECT_EQ(EngineState.BytesIn, 4);
  EXPECT_EQ(EngineState.ReadLines, "0");
  EXPECT_FALSE(ReadNextData());
  EXPECT_TRUE(InputIsNone());
  EXPECT_EQ(NextInputByte(), -1);
}

TEST_F(RecordReaderTest, ReadErrorIsAFileProblemNotAnEnd) {
  // Reading this process's memory at offset 0 fails with EIO.
  OpenInputFile("/proc/self/mem");
  // The open stands outside ReportOf, so the report can only come from the read.
  std::string report = ReportOf([] { ReadNextData(); }, kCatFileProblem);
  EXPECT_EQ(report, "Could not read /proc/self/mem\r\n\r\nHardware failure");
}

TEST_F(RecordReaderTest, CancelIsReportedBeforeTheRead) {
  OpenContent("a\n", InputKind::Text);
  EngineState.StopRequested = true;
  EXPECT_EQ(ReportOf([] { ReadNextRecord(); }, kCatCancel),
            "Processing cancelled\r\n\r\nOutput may be incomplete");
  // The stop is raised before ReadNextData runs, so nothing is counted or lost and the same record
  // arrives once the request is cleared.
  EXPECT_EQ(EngineState.ReadLines, "0");
  EngineState.StopRequested = false;
  EXPECT_TRUE(ReadNextRecord());
  EXPECT_EQ(EngineState.Data, "a");
}

TEST_F(RecordReaderTest, ByteAccessSharesTheBufferWithRecords) {
  std::string content = "line1\nrest";
  content += std::string(3 * kReadBufferSize, 'z');
  OpenContent(content, InputKind::Text);
  ASSERT_TRUE(ReadNextData());
  EXPECT_EQ(PeekInputByte(), 'r');
  EXPECT_EQ(NextInputByte(), 'r');
  // Six bytes for "line1\n" and one for the r; the peek added nothing.
  EXPECT_EQ(EngineState.BytesIn, 7);
  std::string taken;
  // More than a buffer's worth: part from the buffer, the rest straight from the file.
  EXPECT_EQ(TakeInputBytes(2 * kReadBufferSize + 3, taken), 2 * kReadBufferSize + 3);
  EXPECT_EQ(taken, "est" + std::string(2 * kReadBufferSize, 'z'));
  EXPECT_EQ(EngineState.BytesIn, static_cast<int64_t>(7 + taken.size()));
  // TakeInputBytes appends, so the earlier bytes must go first. One buffer's worth of z is left,
  // and the larger request returns just that.
  taken.clear();
  EXPECT_EQ(TakeInputBytes(10 * kReadBufferSize, taken), kReadBufferSize);
  EXPECT_TRUE(InputAtEnd());
  EXPECT_EQ(NextInputByte(), -1);
  EXPECT_EQ(EngineState.BytesIn, static_cast<int64_t>(content.size()));
  EXPECT_EQ(EngineState.BytesRead, static_cast<int64_t>(content.size()));
  EXPECT_EQ(EngineState.EndOfData, "N");  // byte access leaves the flag to its callers

  SeekInput(2);
  EXPECT_EQ(EngineState.BytesIn, 2);
  EXPECT_EQ(EngineState.BytesRead, 2);
  EXPECT_FALSE(InputAtEnd());
  // Record reading resumes from the new position even after the end had been reached.
  ASSERT_TRUE(ReadNextData());
  EXPECT_EQ(EngineState.Data, "ne1");
}

TEST_F(RecordReaderTest, HugeByteCountsReadWhatTheFileHolds) {
  // Several megabytes, so the pieces grow to their largest size; the bytes vary so that a piece
  // read into the wrong place shows.
  std::string content(3 * (size_t{1} << 20) + 5, '\0');
  // i * 7 alone repeats every 256 bytes; the second term shifts the pattern by one in each
  // 4096-byte block, so a piece displaced by whole blocks is noticed.
  for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7 + i / 4096);
  OpenContent(content, InputKind::Binary, 4);
  std::string taken;
  EXPECT_EQ(TakeInputBytes(size_t{2000000000}, taken), content.size());
  // Compared as a bool so that a failure doesn't print megabytes.
  EXPECT_TRUE(taken == content);
  EXPECT_TRUE(InputAtEnd());
  std::string atEnd;
  EXPECT_EQ(TakeInputBytes(size_t{2000000000}, atEnd), 0u);
  // A huge count at the end must not reserve memory for bytes that don't exist.
  EXPECT_LE(atEnd.capacity(), kReadBufferSize + 64);
}

// A pipe whose ends close themselves.
struct Pipe {
  Pipe() { Reopen(); }
  ~Pipe() {
    CloseReadEnd();
    CloseWriteEnd();
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  // Closes both ends and makes a new pipe.
  void Reopen() {
    CloseReadEnd();
    CloseWriteEnd();
    EXPECT_EQ(::pipe(fds), 0);
  }
  void CloseReadEnd() {
    if (fds[0] >= 0) ::close(fds[0]);
    fds[0] = -1;
  }
  void CloseWriteEnd() {
    if (fds[1] >= 0) ::close(fds[1]);
    fds[1] = -1;
  }
  void Write(const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
      ssize_t n = ::write(fds[1], bytes.data() + done, bytes.size() - done);
      if (n <= 0) return;
      done += static_cast<size_t>(n);
    }
  }
  // What arrives within the time: up to the first occurrence of until, or all that came.
  std::string ReadUntil(const std::string& until, int milliseconds) {
    std::string got;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (got.find(until) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
      pollfd one{fds[0], POLLIN, 0};
      if (::poll(&one, 1, 20) <= 0) continue;
      char buffer[4096];
      ssize_t n = ::read(fds[0], buffer, sizeof buffer);
      if (n <= 0) break;
      got.append(buffer, static_cast<size_t>(n));
    }
    return got;
  }
  int fds[2] = {-1, -1};
};

// The clipboard as a stream (LoomRun's standard input and output) through the test host.
class StreamReaderTest : public RecordReaderTest {
 protected:
  void TearDown() override {
    SetInputMayMoveBack(false);
    RecordReaderTest::TearDown();
  }
  // Opens the clipboard stream as the input while a thread writes content and closes the pipe.
  void OpenStream(const std::string& content) {
    host->inputStream = input.fds[0];
    EngineState.InputType = InputKind::Text;
    EngineInfo.RecLen = 0;
    writer = std::thread([this, content] {
      input.Write(content);
      input.CloseWriteEnd();
    });
    OpenInputFile("clipboard");
    EngineState.ReadLines = "0";
  }
  void JoinWriter() {
    if (writer.joinable()) writer.join();
  }
  ~StreamReaderTest() override { JoinWriter(); }

  Pipe input;
  std::thread writer;
};

TEST_F(StreamReaderTest, StreamGivesTheRecordsOfAFileAndLeavesNoFile) {
  struct Case {
    const char* name;
    std::string content;
    std::vector<std::string> records;
  };
  const std::string longLine(40000, 'x');
  const std::vector<Case> cases = {
      {"CR LF lines", "a\r\nb\r\n", {"a", "b"}},
      {"no last line end", "a\nb", {"a", "b"}},
      {"NUL and bytes 128-255", "\0\x80\n\xff"s, {"\0\x80"s, "\xff"}},
      {"a line across buffers", "s\n" + longLine + "\ne", {"s", longLine, "e"}},
      {"empty stream", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenStream(c.content);
    EXPECT_EQ(EngineState.ActualIFN, "Clipboard");
    EXPECT_TRUE(InputIsStream());
    // The end of a stream is known only when a read finds it.
    EXPECT_EQ(EngineState.EndOfData, "N");
    EXPECT_EQ(DataOf(ReadAll()), c.records);
    EXPECT_EQ(EngineState.InputFileSize, static_cast<int64_t>(c.content.size()));
    EXPECT_EQ(EngineState.BytesIn, static_cast<int64_t>(c.content.size()));
    JoinWriter();
    CloseInputFile();
    input.Reopen();
  }
  EXPECT_TRUE(std::filesystem::is_empty(home.Path()));
}

TEST_F(StreamReaderTest, ScriptThatMovesBackReadsTheStreamThroughACopy) {
  struct Case {
    const char* name;
    int64_t seekTo;
    std::vector<std::string> after;  // the records after reading "a" and "b" and the seek
  };
  // More than one block: reading "a" and "b" takes only the first block from the stream.
  const std::string longLine(40000, 'x');
  const std::string content = "a\nb\n" + longLine + "\nz\n";
  const std::vector<Case> cases = {
      {"back to the start", 0, {"a", "b", longLine, "z"}},
      {"back into the first record", 1, {"", "b", longLine, "z"}},
      {"to where the reading stands", 4, {longLine, "z"}},
      {"forward beyond what the stream delivered", 4 + 40001, {"z"}},
      {"beyond the end", 999999, {}},
  };
  SetInputMayMoveBack(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenStream(content);
    ASSERT_TRUE(ReadNextData());
    ASSERT_TRUE(ReadNextData());
    EXPECT_EQ(EngineState.Data, "b");
    SeekInput(c.seekTo);
    EXPECT_EQ(EngineState.BytesIn, c.seekTo);
    EXPECT_EQ(DataOf(ReadAll()), c.after);
    JoinWriter();
    CloseInputFile();
    input.Reopen();
  }
  // The copy has no name: nothing is left in the home folder or anywhere else.
  EXPECT_TRUE(std::filesystem::is_empty(home.Path()));
}

TEST_F(StreamReaderTest, CopyThatCannotBeMadeIsAFileProblem) {
  const char* saved = std::getenv("TMPDIR");
  const std::string savedValue = saved ? saved : "";
  setenv("TMPDIR", (home / "no such folder").c_str(), 1);
  SetInputMayMoveBack(true);
  std::string report = ReportOf([this] { OpenStream("a\n"); }, kCatFileProblem);
  EXPECT_EQ(report, "Could not keep a temporary copy of Clipboard\r\n\r\n" + IoErrorText(kIoFileNotFound));
  if (saved) {
    setenv("TMPDIR", savedValue.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
}

TEST_F(StreamReaderTest, StreamWithoutACopyCannotBePositioned) {
  OpenStream("a\nb\n");
  ASSERT_TRUE(ReadNextData());
  std::string report = ReportOf([] { SeekInput(0); }, kCatFileProblem);
  EXPECT_EQ(report.substr(0, report.find('\r')), "Could not position Clipboard");
}

TEST_F(StreamReaderTest, OutputGoesOutBeforeAReadWaitsForTheWriter) {
  Pipe output;
  host->inputStream = input.fds[0];
  host->outputStream = output.fds[1];
  EngineState.InputType = InputKind::Text;
  OpenInputFile("Clipboard");
  OpenOutputFile("Clipboard", "New");
  EXPECT_EQ(EngineState.ActualOFN, "Clipboard");
  EXPECT_EQ(EngineState.ClipboardOutput, "Y");
  // The writer sends one record, then waits for the result of it before it sends the next: a
  // reader that kept its output back until the end would never get that record.
  writer = std::thread([&] {
    input.Write("first\n");
    std::string result = output.ReadUntil("out:first", 5000);
    input.Write(result.find("out:first") != std::string::npos ? "second\n" : "no output came\n");
    input.CloseWriteEnd();
  });
  ASSERT_TRUE(ReadNextData());
  WriteOutput("out:" + EngineState.Data);
  ASSERT_TRUE(ReadNextData());
  EXPECT_EQ(EngineState.Data, "second");
  EXPECT_FALSE(ReadNextData());
  JoinWriter();
  CloseEngine();
  output.CloseWriteEnd();
  EXPECT_EQ(output.ReadUntil("\x01", 200), "");  // nothing written twice when the engine closes
  EXPECT_TRUE(std::filesystem::is_empty(home.Path()));
}

TEST(CounterText, IncrementsLikeAddIntegerTexts) {
  struct Case {
    std::string before;
    std::string after;
  };
  const Case cases[] = {{"", "1"},      {"0", "1"},     {"9", "10"},    {"1299", "1300"}, {"999", "1000"},
                        {"007", "8"},   {"-1", "0"},    {" 41", "42"},  {"$1F", "32"},    {"0x10", "17"},
                        {"+5", "6"},    {"99999999999999999", "100000000000000000"},
                        {"100000000000000000", "100000000000000001"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    std::string counter = c.before;
    IncrementCounterText(counter);
    EXPECT_EQ(counter, c.after);
  }
  for (const std::string& bad : {"x"s, "12a"s, "1 "s, "9x9"s, "\0"s, "1\0"s}) {
    SCOPED_TRACE(bad);
    ResetEngineRecords();
    std::string counter = bad;
    EXPECT_THROW(IncrementCounterText(counter), EParse);
    EXPECT_EQ(EngineState.LastErrorCategory, kCatParameter);
  }
}

TEST_F(RecordReaderTest, ReadLinesChangedBetweenRecordsIsReadAsANumber) {
  // A script may set $ReadLines to any text while a record is current; the next read raises
  // it as AddIntegerTexts would, and a text that is no number is reported as a sub-step.
  struct Case {
    std::string set;
    std::string after;
  };
  const Case cases[] = {{"41", "42"}, {"0", "1"}, {"0099", "100"}, {"$FF", "256"}, {" 7", "8"}, {"-3", "-2"},
                        {"", "1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    OpenContent("a\nb\nc\n", InputKind::Text);
    ASSERT_TRUE(ReadNextData());
    EngineState.ReadLines = c.set;
    ASSERT_TRUE(ReadNextData());
    EXPECT_EQ(EngineState.ReadLines, c.after);
    EXPECT_EQ(EngineState.Data, "b");
    EXPECT_FALSE(EngineState.Nested);
  }
  OpenContent("a\nb\n", InputKind::Text);
  ASSERT_TRUE(ReadNextData());
  EngineState.ReadLines = "4x";
  std::string report = ReportOf([] { ReadNextData(); }, kCatParameter);
  EXPECT_NE(report.find("Non-integer or non-numeric parameter"), std::string::npos) << report;
  EXPECT_EQ(EngineState.Data, "a");  // the count is raised before the read
}

}  // namespace
}  // namespace loom
