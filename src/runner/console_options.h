// LoomRun's own command-line options (help, version, a script on the command line, where the log
// and the error file go) beside the switches it shares with the desktop program, and its usage
// text.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace loom {

struct ConsoleOptions {
  bool help = false;                       // -h, --help
  bool version = false;                    // --version
  std::optional<std::string> scriptText;   // -e TEXT, --script-text TEXT
  std::optional<std::string> logFile;      // --log FILE
  std::optional<std::string> errorFile;    // --error-file FILE
  std::vector<std::string> switches;       // every other argument, in order, for ReadCommandLine
  std::string error;                       // a usage error; empty when there is none
};

// Takes LoomRun's options out of the arguments: "-h", "--help", "--version", and "-e",
// "--script-text", "--log", "--error-file", each with its value as the next argument (the long
// ones also as "--log=FILE"). A later option replaces an earlier one of its kind. Everything else
// is left for the switches, where an unknown "-x" is a malformed switch. An option that lacks its
// value sets error and stops the reading.
ConsoleOptions ReadConsoleOptions(const std::vector<std::string>& args);

// A file name given to --log or --error-file, made full: a relative name is in the current
// folder (currentFolder ends in "/").
std::string FullNameInFolder(const std::string& name, const std::string& currentFolder);

// The text of -h and --help.
std::string ConsoleUsageText();

}  // namespace loom
