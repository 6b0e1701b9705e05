// Tests of the input side and of opening and closing the engine: type words, usable matches,
// the special input names, wildcard and list specifications, and OpenEngine's failures.
#include "engine/input.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/file_helpers.h"
#include "engine/engine.h"
#include "engine/files_test_support.h"
#include "platform/files.h"

namespace loom {
namespace {

using namespace std::string_literals;

// Exercises type words, the choice among matching files and the opening of inputs, first by
// calling the input functions directly and then through OpenEngine and CloseEngine. Input files
// are written under home and the clipboard is a field of host, so both ends of a task can be
// compared as text. Most outcomes are read from the global EngineState, which the calls fill in as
// they go. InputsOf is the shared route for tasks with several files: open, step with
// NextInputFile until it returns false, then close.
class InputTest : public EngineFilesTest {
 protected:
  // The full names of every input file of a task, in the order the engine opens them.
  std::vector<std::string> InputsOf(const std::string& specification, const std::string& output) {
    OpenEngine(specification, output);
    // OpenEngine has already made the first match current, so its name is taken before the loop;
    // NextInputFile would move past it.
    std::vector<std::string> names = {EngineState.ActualIFN};
    while (NextInputFile()) names.push_back(EngineState.ActualIFN);
    // Closing here lets one test run several tasks in a row. The specification fields of
    // EngineState can still be read afterwards.
    CloseEngine();
    return names;
  }
};

TEST_F(InputTest, DecodeFileTypeIgnoresCase) {
  struct Case {
    const char* word;
    int number;
  };
  // The whole word must match: "Text " with its trailing space and "Bin" as a mere beginning both
  // give 0, the same as an empty word.
  const Case cases[] = {{"Delimited", 1}, {"TEXT", 2}, {"text", 2}, {"TextLF", 3}, {"textcr", 4},
                        {"Binary", 5},    {"", 0},     {"Text ", 0}, {"Bin", 0}};
  for (const Case& c : cases) EXPECT_EQ(DecodeFileType(c.word), c.number) << c.word;
}

TEST_F(InputTest, UsableInputFiles) {
  // No engine is opened in this test, so the output name that the refusal compares against is set
  // by hand.
  EngineState.ActualOFN = home / "Out.txt";
  home.Write("Out.txt", "");
  // Writing x below it makes folder.txt a folder, although its name looks like that of a text
  // file.
  home.Write("folder.txt/x", "");
  // The link has a name of its own but leads to the output, so comparing names without following
  // links would accept it.
  std::filesystem::create_symlink(home / "Out.txt", home / "link.txt");
  struct Case {
    std::string name;
    bool testOutput;
    const char* reason;  // "?" when usable
  };
  // The same Out.txt is refused with testOutput and accepted without it, while the error file is
  // refused even when the flag is off. A name with two dots is not taken for a backup just because
  // it contains "bak": data.bak is refused, but data.txt.bak and data.bak.txt both pass.
  const Case cases[] = {
      {home / "Out.txt", true, "previous output file"},
      {home / "OUT.TXT", true, "previous output file"},
      {home / "sub/../Out.txt", true, "previous output file"},
      {home / "link.txt", true, "previous output file"},
      {home / "Out.txt", false, "?"},
      {home / "LoomTool-Log.txt", true, "log file"},
      {home / "loomtool-error.txt", false, "log file"},
      {home / "data.bak", true, "backup file (BAK or ~* extension)"},
      {home / "DATA.Bak", true, "backup file (BAK or ~* extension)"},
      {home / "data.~tmp", true, "backup file (BAK or ~* extension)"},
      {home / "data.txt.bak", true, "?"},
      {home / "data.bak.txt", true, "?"},
      {home / "data", true, "?"},
      {home / "folder.txt", true, "folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The result and the reason are tied together: true has to come with "?", and false with the
    // exact text of the refusal.
    EXPECT_EQ(IsUsableInputFile(c.name, c.testOutput), std::string(c.reason) == "?");
    EXPECT_EQ(EngineState.RefusalReason, c.reason);
  }
  // The log is recognized by its configured name. Once that is Custom.log, LoomTool-Log.txt is an
  // ordinary input again.
  EngineInfo.LogFileName = "Custom.log";
  EXPECT_FALSE(IsUsableInputFile(home / "custom.LOG", true));
  EXPECT_TRUE(IsUsableInputFile(home / "LoomTool-Log.txt", true));
}

TEST_F(InputTest, NoneInput) {
  for (const char* name : {"None", "none", ""}) {
    SCOPED_TRACE(name);
    OpenInputFile(name);
    EXPECT_EQ(EngineState.ActualIFN, "None");
    // 4 is the length of "None", the single record that a task without an input file delivers,
    // while the byte count shown as text stays "0". EndOfData is "N" because that record is still
    // to be read.
    EXPECT_EQ(EngineState.InputFileSize, 4);
    EXPECT_EQ(EngineState.InputFileBytes, "0");
    EXPECT_EQ(EngineState.EndOfData, "N");
    EXPECT_TRUE(InputIsNone());
  }
}

TEST_F(InputTest, ClipboardInputGoesThroughTheTemporaryFile) {
  // The s suffix keeps the NUL inside the string; a plain literal would be cut off after "two".
  // The text is 10 bytes long: 3 + 2 + 3 + 1 + 1.
  const std::string text = "one\r\ntwo\0\xe9"s;  // no line end is added; NUL and 233 stay
  for (const char* name : {"Clipboard", "cLIPBOARD"}) {
    SCOPED_TRACE(name);
    host->clipboard = text;
    // OpenEngine is not called here to turn a type word into a kind, so the test sets it before
    // reading line by line.
    EngineState.InputType = InputKind::Text;
    OpenInputFile(name);
    EXPECT_EQ(EngineState.ActualIFN, home / "Clipboard-Inp.txt");
    EXPECT_EQ(home.Read("Clipboard-Inp.txt"), text);
    EXPECT_EQ(EngineState.InputFileBytes, std::to_string(text.size()));
    ASSERT_TRUE(ReadNextData());
    EXPECT_EQ(EngineState.Data, "one");
    ASSERT_TRUE(ReadNextData());
    EXPECT_EQ(EngineState.Data, "two\0\xe9"s);
  }
  // An empty clipboard is a valid input that is at its end at once, not an error.
  host->clipboard.clear();
  OpenInputFile("Clipboard");
  EXPECT_EQ(EngineState.EndOfData, "Y");
  EXPECT_FALSE(ReadNextData());
}

// The window's clipboard file cannot be made (a folder has its name): the task cannot start.
TEST_F(InputTest, ClipboardFileThatCannotBeCreatedIsAFileProblem) {
  std::filesystem::create_directory(home / "Clipboard-Inp.txt");
  host->clipboard = "text";
  EXPECT_EQ(ReportOf([] { OpenInputFile("Clipboard"); }, kCatFileProblem),
            "Cannot create temporary clipboard file " + (home / "Clipboard-Inp.txt") + "\r\n\r\n" +
                IoErrorText(IoCodeFromErrno(EISDIR)));
}

// A clipboard whose reading failed (a desktop clipboard that could not be read) is a file
// problem, not an input that ends early.
TEST_F(InputTest, ClipboardThatCouldNotBeReadIsAFileProblem) {
  host->clipboard = "part";
  // Part of the text is present as well, so this shows that the error code outweighs whatever was
  // read before the failure.
  host->clipboardReadError = 162;
  EXPECT_EQ(ReportOf([] { OpenInputFile("Clipboard"); }, kCatFileProblem),
            "Could not read the clipboard\r\n\r\n" + IoErrorText(162));
}

TEST_F(InputTest, OpeningInputFiles) {
  home.Write("In.txt", "abc");
  OpenInputFile("In.txt");  // no folder: the home folder
  EXPECT_EQ(EngineState.ActualIFN, home / "In.txt");
  EXPECT_EQ(EngineState.InputFileSize, 3);
  EXPECT_EQ(EngineState.InputFileBytes, "3");
  EXPECT_TRUE(EngineState.InputOpen);
  OpenInputFile(home / "IN.TXT");  // an existing file in other letter case
  EXPECT_EQ(EngineState.InputFileSize, 3);

  // The input opened just above is still current here, so the InputOpen check below also shows
  // that a failed open does not leave the earlier file in use.
  std::string missing = home / "missing.txt";
  EXPECT_EQ(ReportOf([&] { OpenInputFile(missing); }, kCatFileProblem),
            "Could not open " + missing + "\r\n\r\nFile not found");
  EXPECT_FALSE(EngineState.InputOpen);
}

TEST_F(InputTest, OpenEngineForAPlainTask) {
  home.Write("In.txt", "a\nb\n");
  // These leftovers make the effect of OpenEngine visible: Note and CurrentCommand must be
  // cleared, TestModeOn must appear as "Y" in TestMode, and the lower-case type word must still
  // select Binary.
  EngineState.Note = "old note";
  EngineState.CurrentCommand = 7;
  EngineState.TestModeOn = true;
  EngineInfo.OutFileType = "binary";
  OpenEngine("In.txt", "Out.txt");
  EXPECT_TRUE(EngineState.EngineOpen);
  EXPECT_FALSE(EngineState.StopRequested);
  EXPECT_EQ(EngineState.LastErrorCategory, 0);
  EXPECT_EQ(EngineState.StepName, "After Open Engine");
  EXPECT_EQ(EngineState.IFNMask, "In.txt");
  EXPECT_EQ(EngineState.OutputNameGiven, "Out.txt");
  EXPECT_EQ(EngineState.Wildcarding, "N");
  EXPECT_EQ(EngineState.ActualIFN, home / "In.txt");
  EXPECT_EQ(EngineState.ActualOFN, home / "Out.txt");
  EXPECT_EQ(EngineState.EndOfData, "N");
  EXPECT_EQ(EngineState.BytesOutCount, "0");
  EXPECT_EQ(EngineState.Note, "");
  EXPECT_EQ(EngineState.CurrentCommand, 0);
  EXPECT_EQ(EngineState.TestMode, "Y");
  EXPECT_EQ(EngineState.OutputType, static_cast<char>(InputKind::Binary));
  CloseEngine();
  EXPECT_FALSE(EngineState.EngineOpen);
  EXPECT_FALSE(EngineState.InputOpen);
  EXPECT_FALSE(EngineState.OutputOpen);
}

TEST_F(InputTest, OpenEngineForTheConfigOnlyRun) {
  OpenEngine("None", "None");
  EXPECT_EQ(EngineState.ActualIFN, "None");
  EXPECT_EQ(EngineState.ActualOFN, "None");
  EXPECT_EQ(EngineState.EndOfData, "N");
  // The missing input acts as exactly one record with the text "None", so a script runs once; the
  // second read finds the end.
  ASSERT_TRUE(ReadNextData());
  EXPECT_EQ(EngineState.Data, "None");
  EXPECT_FALSE(ReadNextData());
  CloseEngine();
}

TEST_F(InputTest, WildcardsNeverChooseTheOutputFile) {
  for (const char* name : {"1.txt", "2.txt", "3.txt", "4.bak"}) home.Write(std::string("in/") + name, name);
  // 2.txt matches the pattern but is the output of this task, so it is skipped. It is an ordinary
  // input again in the next run, where the output is 0.txt.
  EXPECT_EQ(InputsOf(home / "in/*.txt", home / "in/2.txt"),
            (std::vector<std::string>{home / "in/1.txt", home / "in/3.txt"}));
  EXPECT_EQ(EngineState.Wildcarding, "Y");
  EXPECT_EQ(EngineState.WildcardSpec, home / "in/*.txt");
  EXPECT_EQ(EngineState.IFNMask, home / "in/*.txt");
  // The output is the first match, and it did not exist before the task.
  EXPECT_EQ(InputsOf(home / "in/*.txt", home / "in/0.txt"),
            (std::vector<std::string>{home / "in/1.txt", home / "in/2.txt", home / "in/3.txt"}));
  // The output was created, and it is empty because nothing was written to it.
  EXPECT_EQ(home.Read("in/0.txt"), "");
}

TEST_F(InputTest, ListsOfNamesAndPatterns) {
  home.Write("a.txt", "a");
  home.Write("d/x.dat", "x");
  home.Write("d/y.dat", "y");
  home.Write("d/z.txt", "z");
  // The parts of the list are taken in the order given, and a.txt without a folder comes from the
  // home folder. z.txt stays out because only *.dat is asked for.
  EXPECT_EQ(InputsOf("a.txt;" + (home / "d/*.dat"), "Out.txt"),
            (std::vector<std::string>{home / "a.txt", home / "d/x.dat", home / "d/y.dat"}));
  // A part that matches nothing is passed over and does not end the search, as long as a later
  // part supplies a file.
  EXPECT_EQ(InputsOf((home / "nothing*.txt") + ";" + (home / "d/z.txt"), "Out.txt"),
            (std::vector<std::string>{home / "d/z.txt"}));
}

TEST_F(InputTest, OpenEngineFailures) {
  home.Write("only.bak", "");
  struct Case {
    const char* name;
    std::string specification;
    std::string inputType = "Text";
    std::string delimiter = std::string(1, '\0');
    std::string outputType = "Text";
    int category;
    std::string report;
    std::string stepName = "Open Parsing Engine";
  };
  const Case cases[] = {
      {"unknown input type", "In.txt", "Texty", std::string(1, '\0'), "Text", kCatFileProblem,
       "Unknown input file format\r\n\r\nTexty", "Open Parsing Engine (Specifications)"},
      {"delimiter of two characters", "In.txt", "Text", "ab", "Text", kCatInternal, "Invalid delimiter\r\n\r\nab",
       "Open Parsing Engine (Specifications)"},
      {"empty delimiter", "In.txt", "Text", "", "Text", kCatInternal, "Invalid delimiter\r\n\r\n",
       "Open Parsing Engine (Specifications)"},
      {"unknown output type", "In.txt", "Text", std::string(1, '\0'), "CSV", kCatFileProblem,
       "Unknown output file format\r\n\r\nCSV", "Open Parsing Engine (Specifications)"},
      {"nothing matches", home / "*.none", "Text", std::string(1, '\0'), "Text", kCatFileProblem,
       "Cannot find any input files matching " + (home / "*.none") + "\r\n\r\nError code = 2"},
      {"only a backup matches", home / "only.*", "Text", std::string(1, '\0'), "Text", kCatFileProblem,
       "Cannot find any valid input files matching " + (home / "only.*") +
           "\r\n\r\nThe last file that matched was a backup file (BAK or ~* extension)"},
      {"input missing", home / "In.txt", "Text", std::string(1, '\0'), "Text", kCatFileProblem,
       "Could not open " + (home / "In.txt") + "\r\n\r\nFile not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EngineInfo.InpFileType = c.inputType;
    EngineInfo.Delimiter = c.delimiter;
    EngineInfo.OutFileType = c.outputType;
    EngineState.ActualOFN = "None";
    EXPECT_EQ(ReportOf([&] { OpenEngine(c.specification, "Out.txt"); }, c.category), c.report);
    EXPECT_EQ(EngineState.StepName, c.stepName);
    EXPECT_FALSE(EngineState.EngineOpen);
    EXPECT_TRUE(EngineState.StopRequested);
    EXPECT_TRUE(EngineState.ErrorRaised);
    // Whatever it had opened is closed again.
    EXPECT_FALSE(EngineState.OutputOpen);
    EXPECT_FALSE(EngineState.InputOpen);
    // The input is opened before the output: the error report never names an output that was
    // not opened.
    EXPECT_EQ(EngineState.ActualOFN, "None");
  }
}

TEST_F(InputTest, FailedOpenLeavesTheOutputReusable) {
  home.Write("Out.txt", "previous");
  EXPECT_THROW(OpenEngine(home / "missing.txt", "Out.txt"), EParse);
  // The input is opened first: the output and its backup stay as they were.
  EXPECT_EQ(home.Read("Out.txt"), "previous");
  EXPECT_FALSE(FileExists(home / "Out.bak"));
  home.Write("In.txt", "x\n");
  OpenEngine("In.txt", "Out.txt");
  ASSERT_TRUE(ReadNextRecord());
  WriteOutput(EngineState.Data);
  CloseEngine();
  EXPECT_EQ(home.Read("Out.txt"), "x");
}

TEST_F(InputTest, ClipboardInAndOutInOneTask) {
  // The second line has no line end but still counts as a record.
  host->clipboard = "line1\r\nline2";
  OpenEngine("clipboard", "CLIPBOARD");
  EXPECT_EQ(EngineState.ClipboardOutput, "Y");
  while (ReadNextRecord()) WriteOutput("<" + EngineState.Data + ">\n");
  CloseEngine();
  // The input was first copied to the temporary file, so replacing the clipboard with the output
  // does not disturb the reading. The result is compared after CloseEngine.
  EXPECT_EQ(host->clipboard, "<line1>\n<line2>\n");
}

}  // namespace
}  // namespace loom
