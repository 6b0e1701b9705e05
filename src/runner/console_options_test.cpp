// Tests of LoomRun's own options beside the switches.
#include "runner/console_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace loom {
namespace {

// Each row pairs one argument list with everything that must come out of it. Arguments that are
// not taken as options come back in switches in their order, as /I- and /O- do around -e and its
// text.
TEST(ConsoleOptions, TakesItsOwnOptionsAndLeavesTheSwitches) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> switches;
    // An unset optional means the option was not given, which differs from an empty value:
    // "--log=" must give "" and not nullopt, so {} and "" are not interchangeable in the rows.
    std::optional<std::string> scriptText;
    std::optional<std::string> logFile;
    std::optional<std::string> errorFile;
    bool help = false;
    bool version = false;
  };
  // Rows are filled by position. In "--script-text=OutEnd 'a=b'" only the first "=" separates name
  // and value, so the text keeps its own.
  const std::vector<Case> cases = {
      {"switches only", {"/Iin.txt", "/O-"}, {"/Iin.txt", "/O-"}, {}, {}, {}},
      {"-e with its text", {"/I-", "-e", "OutEnd $Data\nLogMsg 'x'", "/O-"}, {"/I-", "/O-"},
       "OutEnd $Data\nLogMsg 'x'", {}, {}},
      {"--script-text, also with =", {"--script-text=OutEnd 'a=b'"}, {}, "OutEnd 'a=b'", {}, {}},
      {"-e takes the next argument even when it looks like an option", {"-e", "--log"}, {}, "--log", {}, {}},
      {"-e=x is no -e", {"-e=x"}, {"-e=x"}, {}, {}, {}},
      {"--log and --error-file", {"--log", "a.log", "--error-file=b/c.err"}, {}, {}, "a.log", "b/c.err"},
      {"the later of two wins", {"--log=1", "--log", "2"}, {}, {}, "2", {}},
      {"an empty value", {"--log="}, {}, {}, "", {}},
      {"help and version", {"-h", "--version", "--help"}, {}, {}, {}, {}, true, true},
      {"unknown dashes are malformed switches", {"-R", "--lgo", "-"}, {"-R", "--lgo", "-"}, {}, {}, {}},
      {"a switch value is never an option", {"/I-e", "/S--log"}, {"/I-e", "/S--log"}, {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConsoleOptions options = ReadConsoleOptions(c.args);
    // This holds for -R and --lgo too: they are passed on in switches without an error here.
    EXPECT_EQ(options.error, "");
    EXPECT_EQ(options.switches, c.switches);
    EXPECT_EQ(options.scriptText, c.scriptText);
    EXPECT_EQ(options.logFile, c.logFile);
    EXPECT_EQ(options.errorFile, c.errorFile);
    EXPECT_EQ(options.help, c.help);
    EXPECT_EQ(options.version, c.version);
  }
}

// A value is missing only when the option is the last argument, since -e takes even "--log" as its
// text. An earlier complete --error-file does not excuse a later bare one.
TEST(ConsoleOptions, AnOptionWithoutItsValueIsAUsageError) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  const Case cases[] = {
      {{"/Iin.txt", "-e"}, "The option -e needs the text of a script after it"},
      {{"--script-text"}, "The option --script-text needs the text of a script after it"},
      {{"--log"}, "The option --log needs a file name after it"},
      {{"--error-file", "x", "--error-file"}, "The option --error-file needs a file name after it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    // Only the error is compared, so the other fields are left unchecked after a failed reading.
    EXPECT_EQ(ReadConsoleOptions(c.args).error, c.error);
  }
}

TEST(ConsoleOptions, RelativeNamesAreInTheCurrentFolder) {
  EXPECT_EQ(FullNameInFolder("job.log", "/work/"), "/work/job.log");
  EXPECT_EQ(FullNameInFolder("logs/job.log", "/work/"), "/work/logs/job.log");
  // A name that starts with "/" comes back unchanged, without the folder in front.
  EXPECT_EQ(FullNameInFolder("/var/log/job.log", "/work/"), "/var/log/job.log");
}

}  // namespace
}  // namespace loom
