// Tests of the output file: names, backups, New and Append, the clipboard and "None" outputs,
// buffered writing with its byte counts, write failures and CloseEngine.
#include "engine/output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/file_helpers.h"
#include "engine/engine.h"
#include "engine/files_test_support.h"
#include "engine/input.h"
#include "platform/files.h"

namespace loom {
namespace {

using namespace std::string_literals;

class OutputTest : public EngineFilesTest {
 protected:
  // Opens name with mode, writes text and closes the output.
  void WriteTask(const std::string& name, const std::string& text, const std::string& mode = "New") {
    OpenOutputFile(name, mode);
    WriteOutput(text);
    CloseOutputFile();
  }
};

TEST_F(OutputTest, ResolveOutputNameAndBackupName) {
  EngineInfo.DefaultOutputFolder = "/out/";
  EXPECT_EQ(ResolveOutputName(""), "");
  EXPECT_EQ(ResolveOutputName("a.txt"), "/out/a.txt");
  EXPECT_EQ(ResolveOutputName("sub/a.txt"), "sub/a.txt");
  EXPECT_EQ(ResolveOutputName("sub\\a.txt"), "sub/a.txt");
  EXPECT_EQ(ResolveOutputName("c:a.txt"), "/out/c:a.txt");  // ":" is an ordinary character
  EngineInfo.UseDefaultOutputFolder = false;
  EXPECT_EQ(ResolveOutputName("a.txt"), home.Path() + "a.txt");

  struct Case {
    const char* name;
    const char* backup;
  };
  const Case cases[] = {
      {"/f/report.txt", "/f/report.bak"},     {"/f/archive.tar.gz", "/f/archive.tar.bak"},
      {"/old.data/report", "/old.data/report.bak"}, {"report", "report.bak"},
      {"/f/report.", "/f/report.bak"},        {"/f/.profile", "/f/.bak"},
  };
  for (const Case& c : cases) EXPECT_EQ(BackupName(c.name), c.backup) << c.name;
}

TEST_F(OutputTest, ReplacingKeepsOneBackupGeneration) {
  WriteTask("Out.txt", "first");
  EXPECT_FALSE(FileExists(home / "Out.bak"));
  WriteTask("Out.txt", "second");
  WriteTask("Out.txt", "third");
  EXPECT_EQ(home.Read("Out.txt"), "third");
  EXPECT_EQ(home.Read("Out.bak"), "second");
  EXPECT_EQ(EngineState.AppendingOutput, "N");
  EXPECT_EQ(EngineState.ActualOFN, home / "Out.txt");
}

TEST_F(OutputTest, ExistingFileInOtherLetterCaseIsBackedUp) {
  home.Write("out.TXT", "old");
  WriteTask("Out.txt", "new");
  EXPECT_EQ(home.Read("Out.txt"), "new");
  EXPECT_EQ(home.Read("Out.bak"), "old");
  EXPECT_FALSE(std::filesystem::exists(home / "out.TXT"));  // exact name: it was renamed
}

TEST_F(OutputTest, PlusAndAppendModeAppendWithoutBackup) {
  home.Write("Out.txt", "a");
  WriteTask("+Out.txt", "b");
  EXPECT_EQ(EngineState.AppendingOutput, "Y");
  EXPECT_EQ(EngineState.ActualOFN, home / "Out.txt");
  WriteTask("Out.txt", "c", "Append");
  EXPECT_EQ(home.Read("Out.txt"), "abc");
  EXPECT_FALSE(FileExists(home / "Out.bak"));
  WriteTask("+New.txt", "x");  // appending creates a missing file
  EXPECT_EQ(home.Read("New.txt"), "x");
}

TEST_F(OutputTest, AppendingContinuesOverAFinalCode26ForTextTypesOnly) {
  struct Case {
    InputKind type;
    std::string before;
    std::string after;
  };
  const Case cases[] = {
      {InputKind::Text, "ab\x1a", "abX"},         {InputKind::TextLF, "ab\x1a", "abX"},
      {InputKind::TextCR, "\x1a", "X"},           {InputKind::Text, "a\x1a" "b", "a\x1a" "bX"},
      {InputKind::Text, "", "X"},                 {InputKind::Binary, "ab\x1a", "ab\x1aX"},
      {InputKind::Delimited, "ab\x1a", "ab\x1aX"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before + " type " + static_cast<char>(c.type));
    EngineState.OutputType = static_cast<char>(c.type);
    home.Write("App.txt", c.before);
    WriteTask("+App.txt", "X");
    EXPECT_EQ(home.Read("App.txt"), c.after);
  }
}

TEST_F(OutputTest, SpecialNames) {
  EngineInfo.DefaultOFN = "Default.txt";
  struct Case {
    const char* given;
    std::string actual;
    const char* appending;
    const char* clipboard;
  };
  const Case cases[] = {
      {"none", "None", "N", "N"},
      {"NONE", "None", "N", "N"},
      {"", "None", "N", "N"},
      {"+None", "None", "Y", "N"},
      {"*.txt", home / "ParseOut.txt", "N", "N"},
      {"a;b", home / "ParseOut.txt", "N", "N"},
      {"+", home / "Default.txt", "Y", "N"},
      {"clipBoard", home / "Clipboard-Out.txt", "N", "Y"},
      {"+Clipboard", home / "Clipboard-Out.txt", "Y", "Y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    OpenOutputFile(c.given, "New");
    EXPECT_EQ(EngineState.ActualOFN, c.actual);
    EXPECT_EQ(PlannedOutputName(c.given), c.actual);
    EXPECT_EQ(EngineState.AppendingOutput, c.appending);
    EXPECT_EQ(EngineState.ClipboardOutput, c.clipboard);
    EXPECT_EQ(OutputIsNone(), c.actual == "None");
    EXPECT_EQ(EngineState.OutputOpen, c.actual != "None");
    CloseOutputFile();
  }
}

// "+" alone appends to the default output name; a default of None or Clipboard (any case) keeps
// its meaning, and an empty or wildcard default falls back to ParseOut.txt.
TEST_F(OutputTest, PlusAloneTakesTheDefaultNameWithItsMeaning) {
  struct Case {
    const char* defaultName;
    std::string actual;
    const char* clipboard;
  };
  const Case cases[] = {
      {"None", "None", "N"},
      {"none", "None", "N"},
      {"Clipboard", home / "Clipboard-Out.txt", "Y"},
      {"", home / "ParseOut.txt", "N"},
      {"x*.txt", home / "ParseOut.txt", "N"},
      {"Default.txt", home / "Default.txt", "N"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.defaultName);
    EngineInfo.DefaultOFN = c.defaultName;
    OpenOutputFile("+", "New");
    EXPECT_EQ(EngineState.ActualOFN, c.actual);
    EXPECT_EQ(PlannedOutputName("+"), c.actual);
    EXPECT_EQ(EngineState.AppendingOutput, "Y");
    EXPECT_EQ(EngineState.ClipboardOutput, c.clipboard);
    EXPECT_EQ(OutputIsNone(), c.actual == "None");
    EXPECT_EQ(EngineState.OutputOpen, c.actual != "None");
    CloseOutputFile();
  }
}

TEST_F(OutputTest, NoneWritesNothingAndCountsNothing) {
  OpenOutputFile("None", "New");
  WriteOutput("text");
  EXPECT_EQ(EngineState.BytesOut, 0);
  EXPECT_EQ(EngineState.BytesOutCount, "0");
  CloseEngine();
  EXPECT_EQ(host->clipboard, "");
}

TEST_F(OutputTest, BytesAreWrittenAsTheyAreAndCounted) {
  std::string big(3 * 65536 + 17, 'q');
  std::string bytes = "\0\r\n\x80\xff\x1a"s;
  OpenOutputFile("Bytes.bin", "New");
  WriteOutput(bytes);
  EXPECT_EQ(EngineState.BytesOutCount, "6");
  WriteOutput("");
  WriteOutput(big);
  WriteOutput(bytes);
  CloseOutputFile();
  EXPECT_EQ(home.Read("Bytes.bin"), bytes + big + bytes);
  EXPECT_EQ(EngineState.BytesOut, static_cast<int64_t>(12 + big.size()));
  EXPECT_EQ(EngineState.BytesOutCount, std::to_string(12 + big.size()));
}

// $BytesOutCount follows every write, through the counts that gain a digit, lines that fill
// the buffer exactly or overrun it, and writes larger than the buffer; a value a script gave it
// lasts until the next write, which counts on from the bytes really written.
TEST_F(OutputTest, ByteCountFollowsEveryWriteAndAScriptsOwnValue) {
  struct Step {
    const char* label;
    std::string text;    // written (with "\n" as its record end when line is true)
    bool line = true;
    const char* set = nullptr;  // instead of a write: the text a script gives $BytesOutCount
  };
  const size_t buffer = 65536;
  const std::vector<Step> steps = {
      {"8 bytes", std::string(7, 'a')},
      {"to 10", std::string(1, 'b')},
      {"to 99", std::string(88, 'c')},
      {"to 100", "", true},
      {"a script's value of the same length", "", false, "555"},
      {"counts on from the bytes written", std::string(4, 'd'), false},
      {"a script's value equal to the count before", "", false, "104"},
      {"to 1000", std::string(895, 'e')},
      {"a script's text", "", false, "many"},
      {"counted anew", std::string(9, 'f'), false},
      {"a carry into the hundreds", std::string(95, 'p'), false},
      {"to 1994", std::string(890, 'q'), false},
      {"a carry through a nine", std::string(8, 'r'), false},
      {"to 9995", std::string(7993, 's'), false},
      {"a carry through every digit", std::string(7, 't'), false},
      {"fills the buffer to its end", std::string(buffer - 1010 - 1 - 8993, 'g')},
      {"right after a full buffer", std::string(3, 'h')},
      {"overruns the buffer", std::string(buffer - 10, 'i')},
      {"larger than the buffer", std::string(buffer + 7, 'j'), false},
      {"larger line", std::string(2 * buffer, 'k')},
      {"short line after it", std::string(1, 'l')},
  };
  OpenOutputFile("Count.txt", "New");
  std::string written;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.label);
    if (step.set != nullptr) {
      EngineState.BytesOutCount = step.set;
      WriteOutput("");
      EXPECT_EQ(EngineState.BytesOutCount, step.set);
      continue;
    }
    if (step.line) {
      WriteOutputLineBytes(step.text, "\n");
      written += step.text + "\n";
    } else {
      WriteOutput(step.text);
      written += step.text;
    }
    EXPECT_EQ(EngineState.BytesOut, static_cast<int64_t>(written.size()));
    EXPECT_EQ(EngineState.BytesOutCount, std::to_string(written.size()));
  }
  CloseOutputFile();
  EXPECT_TRUE(home.Read("Count.txt") == written);
}

TEST_F(OutputTest, ModeMustBeASingleOption) {
  std::string report = ReportOf([] { OpenOutputFile("Out.txt", "Sideways"); }, kCatParameter);
  EXPECT_NE(report.find("Sideways"), std::string::npos) << report;
  EXPECT_FALSE(EngineState.OutputOpen);
}

TEST_F(OutputTest, FailedBackupLeavesTheOutputUntouched) {
  home.Write("Out.txt", "precious");
  home.Write("Out.bak/inside", "x");  // a folder where the backup should go
  EXPECT_EQ(ReportOf([] { OpenOutputFile("Out.txt", "New"); }, kCatFileProblem),
            "Could not rename " + (home / "Out.txt") + " to " + (home / "Out.bak") + "\r\n\r\n" +
                IoErrorText(IoCodeFromErrno(EISDIR)));
  EXPECT_EQ(home.Read("Out.txt"), "precious");
  EXPECT_FALSE(EngineState.OutputOpen);
}

TEST_F(OutputTest, OutputNamedLikeItsOwnBackupIsReplacedWithoutLosingIt) {
  // x.y.bak and x.bak are their own backup names: the old file must not be deleted as the "older
  // backup" before the rename, which then found nothing and failed.
  struct Case {
    const char* existing;
    const char* name;
  };
  const Case cases[] = {{"x.y.bak", "x.y.bak"}, {"keep.bak", "keep.bak"}, {"Keep.BAK", "keep.bak"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    home.Write(c.existing, "old");
    home.Write("other.txt", "other");
    WriteTask(c.name, "new");
    EXPECT_EQ(home.Read(c.existing), "new");
    EXPECT_EQ(home.Read("other.txt"), "other");
    std::filesystem::remove(home / c.existing);
  }
  // A link named like the backup still gives way to the real backup.
  home.Write("r.txt", "old");
  std::filesystem::create_symlink(home / "r.txt", home / "r.bak");
  WriteTask("r.txt", "new");
  EXPECT_EQ(home.Read("r.txt"), "new");
  EXPECT_EQ(home.Read("r.bak"), "old");
  EXPECT_FALSE(std::filesystem::is_symlink(home / "r.bak"));
}

TEST_F(OutputTest, BackupNeverDeletesTheInputFile) {
  // Reading report.bak into report.txt: the backup of the old report.txt would delete the input
  // (about to be opened by OpenEngine, or open while OutFile switches), and the task would then
  // read the old output instead. The backup fails and both files stay as they were.
  const std::string expected = "Could not delete the existing copy of " + (home / "report.bak") + "\r\n\r\n" +
                               IoErrorText(IoCodeFromErrno(EACCES));
  home.Write("report.bak", "input");
  home.Write("report.txt", "old output");
  OpenInputFile(home / "report.bak");
  EXPECT_EQ(ReportOf([] { OpenOutputFile("report.txt", "New"); }, kCatFileProblem), expected);
  CloseInputFile();
  EXPECT_EQ(home.Read("report.bak"), "input");
  EXPECT_EQ(home.Read("report.txt"), "old output");

  // Any other input leaves the backup to be made as usual.
  home.Write("in.txt", "x");
  OpenInputFile(home / "in.txt");
  WriteTask("report.txt", "new");
  CloseInputFile();
  EXPECT_EQ(home.Read("report.bak"), "old output");
  EXPECT_EQ(home.Read("report.txt"), "new");
}

TEST_F(OutputTest, OutputThatCannotBeCreated) {
  std::string name = home / "missing/Out.txt";
  EXPECT_EQ(ReportOf([&] { OpenOutputFile(name, "New"); }, kCatFileProblem),
            "Could not create " + name + "\r\n\r\nFile not found");
  EXPECT_EQ(ReportOf([&] { OpenOutputFile("+" + name, "New"); }, kCatFileProblem),
            "Could not create " + name + "\r\n\r\nFile not found");
}

TEST_F(OutputTest, SpecialFilesAreWrittenAsTheyAreWithoutBackup) {
  OpenOutputFile("/dev/null", "New");
  WriteOutput("discarded");
  CloseOutputFile();
  EXPECT_TRUE(FileExists("/dev/null"));
  EXPECT_FALSE(FileExists("/dev/null.bak"));

  std::string fifo = home / "pipe.txt";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Opening the reading end first lets the writer open without waiting.
  int readEnd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(readEnd, 0);
  OpenOutputFile(fifo, "New");
  WriteOutput("through");
  CloseOutputFile();
  char received[16] = {};
  EXPECT_EQ(::read(readEnd, received, sizeof received), 7);
  EXPECT_EQ(std::string(received), "through");
  ::close(readEnd);
  EXPECT_FALSE(FileExists(home / "pipe.bak"));
  std::optional<FileInfo> info = GetFileInfo(fifo);
  ASSERT_TRUE(info);
  EXPECT_FALSE(info->isRegular);  // still the FIFO, never replaced
}

// /dev/stdout is a link to the process's descriptor; when the shell sends standard output to a
// file, that descriptor is a regular file. The output must go through it, with no backup that
// would rename the link and leave the output beside the stream.
TEST_F(OutputTest, StreamOfTheProcessIsWrittenThroughWithoutBackup) {
  std::string target = home.Write("target.txt", "old");
  int fd = ::open(target.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  std::string descriptor = "/proc/self/fd/" + std::to_string(fd);
  std::string link = home / "out.txt";
  ASSERT_EQ(::symlink(descriptor.c_str(), link.c_str()), 0);

  WriteTask(link, "new");
  EXPECT_EQ(home.Read("target.txt"), "new");
  EXPECT_FALSE(FileExists(home / "out.bak"));
  struct stat st;
  ASSERT_EQ(::lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));

  WriteTask("/dev/fd/" + std::to_string(fd), "+more", "Append");
  EXPECT_EQ(home.Read("target.txt"), "new+more");
  ::close(fd);
}

TEST_F(OutputTest, WriteFailureIsAFileProblem) {
  // Small writes are buffered, so the full device reports at close; large ones at once.
  OpenOutputFile("/dev/full", "New");
  WriteOutput("abc");
  EXPECT_EQ(ReportOf([] { CloseOutputFile(); }, kCatFileProblem),
            "Could not write to /dev/full\r\n\r\nDisk write error (may be full)\r\nOutput may be incomplete");
  OpenOutputFile("/dev/full", "New");
  EXPECT_EQ(ReportOf([] { WriteOutput(std::string(100000, 'x')); }, kCatFileProblem),
            "Could not write to /dev/full\r\n\r\nDisk write error (may be full)\r\nOutput may be incomplete");
  // The failure is reported once: closing afterwards is quiet.
  EXPECT_FALSE(CloseOutputFileQuietly());
  // Flushing reports what is buffered and leaves the output open; with nothing open it is quiet.
  OpenOutputFile("/dev/full", "New");
  WriteOutput("abc");
  EXPECT_EQ(ReportOf([] { FlushOutputFile(); }, kCatFileProblem),
            "Could not write to /dev/full\r\n\r\nDisk write error (may be full)\r\nOutput may be incomplete");
  EXPECT_TRUE(EngineState.OutputOpen);
  EXPECT_FALSE(CloseOutputFileQuietly());
  FlushOutputFile();
  OpenOutputFile("Flushed.txt", "New");
  WriteOutput("kept");
  FlushOutputFile();
  EXPECT_EQ(home.Read(".~Flushed.txt.tmp"), "kept");
  CloseOutputFile();
  EXPECT_EQ(home.Read("Flushed.txt"), "kept");
}

TEST_F(OutputTest, CloseEngineHandsClipboardOutputOverAndFinishesItsSteps) {
  OpenOutputFile("Clipboard", "New");
  EngineState.EngineOpen = true;
  WriteOutput("copied\r\n\0tail"s);
  // A failed step does not matter: the closing steps always run.
  CloseEngine();
  EXPECT_EQ(host->clipboard, "copied\r\n\0tail"s);
  EXPECT_FALSE(EngineState.EngineOpen);
  EXPECT_FALSE(EngineState.OutputOpen);

  OpenOutputFile("/dev/full", "New");
  EngineState.EngineOpen = true;
  WriteOutput("abc");
  EXPECT_EQ(ReportOf([] { CloseEngine(); }, kCatFileProblem),
            "Could not write to /dev/full\r\n\r\nDisk write error (may be full)\r\nOutput may be incomplete");
  EXPECT_FALSE(EngineState.EngineOpen);
}

TEST_F(OutputTest, ClipboardFileThatCannotBeReadBack) {
  OpenOutputFile("Clipboard", "New");
  ASSERT_EQ(RemoveFile(home / "Clipboard-Out.txt"), 0);
  EXPECT_EQ(ReportOf([] { CloseEngine(); }, kCatFileProblem),
            "Could not re-open clipboard temporary file\r\n\r\nFile not found");
}

// A clipboard that does not take the text (LoomRun's standard output on a full disk or closed)
// is a file problem, reported after CloseEngine has finished its steps; never a silent success.
TEST_F(OutputTest, ClipboardThatDoesNotTakeTheTextIsAFileProblem) {
  OpenOutputFile("Clipboard", "New");
  WriteOutput("lost");
  host->clipboardWriteError = 101;
  EXPECT_EQ(ReportOf([] { CloseEngine(); }, kCatFileProblem),
            "Could not hand the output over to the clipboard\r\n\r\n" + IoErrorText(101));
  EXPECT_FALSE(EngineState.EngineOpen);
}

TEST_F(OutputTest, NoneAfterClipboardHandsNothingOver) {
  host->clipboard = "untouched";
  OpenOutputFile("Clipboard", "New");
  OpenOutputFile("None", "New");
  CloseEngine();
  EXPECT_EQ(host->clipboard, "untouched");
  EXPECT_EQ(EngineState.ClipboardOutput, "N");
}

}  // namespace
}  // namespace loom
