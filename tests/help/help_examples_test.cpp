// Every example of the script language guide (Help-LoomTool.txt), run through LoomRun: the
// output, log lines, messages and error file lines it shows are what the program gives.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/command_table.h"
#include "help_text.h"

namespace loom {
namespace {

namespace fs = std::filesystem;

// Plays the guide's examples against the real program and checks the guide against the command
// table. LoadHelpFile, TextLines and ReadExamples turn the guide into examples; the first test
// gives each one a folder of its own, writes its script and files there, starts LoomRun in it and
// compares what is left behind with the example's sections. Output must match as a whole, while
// log, messages and error file need only hold the shown lines one after the other. The later tests
// start no program: they compare the guide's scripts, its table of commands and its last link with
// what is expected of them.
const std::string kGuide = LOOM_SAMPLES_DIR "Help-LoomTool.txt";

void WriteLines(const fs::path& path, const std::vector<std::string>& lines) {
  std::ofstream out(path, std::ios::binary);
  for (const std::string& line : lines) out << line << "\r\n";
}

// The lines of a file ended by CR LF (a last line without its end included).
std::vector<std::string> LinesOf(const std::string& bytes) {
  // Only CR LF ends a line, so a lone LF stays inside its line and shows up as a difference.
  // "a\r\nb" gives "a" and "b", "a\r\n" gives just "a", and no bytes give no lines.
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) end = bytes.size();
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// The lines of a text ended by LF or CR LF.
std::vector<std::string> StreamLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::istringstream in(bytes);
  for (std::string line; std::getline(in, line);) {
    // getline takes off the LF only, so the CR of a CR LF pair is still the last character here.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Tries the run at each position where it still fits; its lines must follow each other without a
// gap. With lines a, b, c the run b, c is found at i = 1, but a, c is not found. An empty run is
// held by any lines.
bool HoldsRun(const std::vector<std::string>& lines, const std::vector<std::string>& run) {
  if (run.size() > lines.size()) return false;
  for (size_t i = 0; i + run.size() <= lines.size(); ++i) {
    if (std::equal(run.begin(), run.end(), lines.begin() + static_cast<std::ptrdiff_t>(i))) return true;
  }
  return false;
}

std::string Listed(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += "    " + line + "\n";
  return text;
}

// Runs LoomRun in the folder, which is also its home folder; returns the exit status.
int RunLoomRun(const fs::path& folder, const std::vector<std::string>& args) {
  pid_t child = fork();
  if (child == 0) {
    // The folder is entered before the files are opened, as .stdout and .stderr are relative names
    // that must land in it. The child leaves by _exit, so it neither runs the exit handlers of the
    // test program nor flushes buffers copied from it.
    if (chdir(folder.c_str()) != 0) _exit(127);
    int in = open("/dev/null", O_RDONLY);
    int out = open(".stdout", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open(".stderr", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    setenv("LOOM_HOME", folder.c_str(), 1);
    // Keeps the language and formats of the user's locale out of the messages that are compared.
    setenv("LC_ALL", "C", 1);
    std::vector<char*> argv;
    std::string program = LOOM_RUN_PROGRAM;
    argv.push_back(program.data());
    // execv wants pointers to writable characters, which the const args cannot give. The pointers
    // in argv point into program and copies, so neither may change before the call.
    std::vector<std::string> copies = args;
    for (std::string& arg : copies) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // A normal end gives the program's own status, 127 if it could not be started; an end by signal
  // 11 gives 139, as a shell reports it.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class HelpExamplesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/loom_help_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
  }
  void TearDown() override { fs::remove_all(root_); }
  fs::path root_;
};

TEST_F(HelpExamplesTest, EveryExampleGivesWhatTheGuideShows) {
  // The width is far beyond any line and word wrap is off, so a long script line is not split into
  // two.
  const TViewerDocument guide = LoadHelpFile(kGuide, 100000, false);
  ASSERT_TRUE(guide.Loaded()) << kGuide;
  std::vector<std::string> problems;
  const std::vector<THelpExample> examples = ReadExamples(TextLines(guide), problems);
  EXPECT_TRUE(problems.empty()) << Listed(problems);
  ASSERT_FALSE(examples.empty());

  size_t number = 0;
  for (const THelpExample& example : examples) {
    SCOPED_TRACE("the example at line " + std::to_string(example.line) + " of the guide:\n" + Listed(example.script));
    EXPECT_TRUE(example.hasOutput || example.hasLog || example.hasMessage || example.hasError)
        << "an example shows what it gives";
    // Folders are named 1, 2, 3 and so on, so no example can find an output, log or error file
    // left by another.
    const fs::path folder = root_ / std::to_string(++number);
    fs::create_directories(folder);
    WriteLines(folder / "script.txt", example.script);
    bool hasInput = false;
    for (const auto& [name, lines] : example.files) {
      WriteLines(folder / name, lines);
      // ReadExamples files the Input section under the name input.txt, which is how an example
      // with an input is told from one run with /INone.
      hasInput = hasInput || name == "input.txt";
    }
    std::vector<std::string> args{hasInput ? "/Iinput.txt" : "/INone", "/Ooutput.txt", "/Sscript.txt"};
    args.insert(args.end(), example.options.begin(), example.options.end());
    const int status = RunLoomRun(folder, args);

    const std::string errorFile = FileBytes(folder / "LoomTool-Error.txt");
    const std::string messages = FileBytes(folder / ".stderr");
    // An error file that is missing reads as empty, so an example that shows error lines fails if
    // none is written. Without an Error section the file must not exist, and status 2 is refused
    // as well.
    if (example.hasError) {
      EXPECT_TRUE(HoldsRun(LinesOf(errorFile), example.error)) << "the error file:\n" << errorFile;
    } else {
      EXPECT_FALSE(fs::exists(folder / "LoomTool-Error.txt")) << "status " << status << ", the error file:\n"
                                                              << errorFile;
      EXPECT_NE(status, 2) << messages;
    }
    if (example.hasOutput) {
      const std::vector<std::string> output = LinesOf(FileBytes(folder / "output.txt"));
      EXPECT_EQ(output, example.output) << "the output:\n" << Listed(output);
    }
    if (example.hasLog) {
      const std::string log = FileBytes(folder / "LoomTool-Log.txt");
      EXPECT_TRUE(HoldsRun(LinesOf(log), example.log)) << "the log:\n" << log;
    }
    if (example.hasMessage) {
      EXPECT_TRUE(HoldsRun(StreamLines(messages), example.message)) << "the messages:\n" << messages;
    }
  }
}

// The words of a script line, upper-cased, up to a comment.
std::vector<std::string> UpperWords(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string word; in >> word;) {
    // Only a semicolon that starts a word begins a comment here; one inside a word stays part of
    // it.
    if (word.starts_with(";")) break;
    // toupper is defined only for unsigned char values and EOF, so a character above 127 must be
    // converted first where char is signed.
    for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    words.push_back(word);
  }
  return words;
}

TEST(HelpExamplesCoverTest, EveryCommandIsUsedInAnExampleOfTheGuide) {
  const TViewerDocument guide = LoadHelpFile(kGuide, 100000, false);
  std::vector<std::string> problems;
  std::set<std::string> used;
  for (const THelpExample& example : ReadExamples(TextLines(guide), problems)) {
    for (const std::string& line : example.script) {
      for (const std::string& word : UpperWords(line)) used.insert(word);
    }
  }
  // Codes run from 1 up to, but not including, kCmdUnknown; entry 0 is left out. Both sides are
  // upper-cased, so the case used in an example does not matter, but a name must stand as a word
  // of its own.
  for (int code = 1; code < kCmdUnknown; ++code) {
    std::string name(CommandTable[code].Name);
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(used.count(name), 1u) << CommandTable[code].Name << " is in no example of the guide";
  }
}

// The table "All commands" of the guide: every command, whether it returns a value and the
// parameters it needs at least, as the command table has them.
TEST(HelpExamplesCoverTest, TheGuidesTableOfCommandsIsTheCommandTable) {
  const TViewerDocument guide = LoadHelpFile(kGuide, 100000, false);
  const std::vector<std::pair<size_t, std::string>> lines = TextLines(guide);
  auto start = std::find_if(lines.begin(), lines.end(), [](const auto& line) { return line.second.starts_with("All commands"); });
  ASSERT_NE(start, lines.end());
  std::map<std::string, std::string> listed;
  const std::regex cell("(\\S+) +(yes|no) +([0-9]+)");
  // Skips the title and the line below it, then reads up to the first empty line.
  for (auto line = start + 2; line != lines.end() && !line->second.empty(); ++line) {
    SCOPED_TRACE(line->second);
    size_t cells = 0;
    // One line may hold several commands side by side: "Abc yes 2  Def no 0" gives two cells,
    // stored as "yes 2" and "no 0". A name listed twice is caught by emplace, which refuses the
    // second.
    for (std::sregex_iterator match(line->second.begin(), line->second.end(), cell), end; match != end; ++match) {
      ++cells;
      EXPECT_TRUE(listed.emplace((*match)[1], (*match)[2].str() + " " + (*match)[3].str()).second) << "twice";
    }
    EXPECT_GE(cells, 1u);
  }
  std::map<std::string, std::string> table;
  for (int code = 1; code < kCmdUnknown; ++code) {
    table.emplace(std::string(CommandTable[code].Name),
                  std::string(CommandTable[code].ReturnsValue ? "yes" : "no") + " " + std::to_string(int(CommandTable[code].MinParms)));
  }
  // Comparing whole maps finds a command missing on either side as well as a wrong value. Names
  // are compared with their case.
  EXPECT_EQ(listed, table);
}

TEST(HelpExamplesCoverTest, TheGuideEndsWithTheLinkToTheGeneratedAboutSection) {
  const TViewerDocument guide = LoadHelpFile(kGuide, 80, true);
  ASSERT_FALSE(guide.Links().empty());
  EXPECT_EQ(guide.Links().back().target, "#AUTABOUT");
  EXPECT_EQ(guide.FindAnchor("AUTABOUT"), nullptr) << "the About section is generated, never written in the file";
}

}  // namespace
}  // namespace loom
