// The command line of the task programs: switches that fill the task's fields, and the
// switch summary.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace loom {

// What a command line sets. Fields left empty were not given.
struct CommandLineValues {
  std::optional<std::string> InputFile;    // /I
  std::optional<std::string> OutputFile;   // /O
  std::optional<std::string> ScriptFile;   // /S
  std::optional<std::string> SupportFile;  // /U
  std::optional<std::string> OptionX;      // /X
  std::optional<std::string> OptionY;      // /Y
  std::optional<std::string> OptionZ;      // /Z
  std::optional<bool> Autoview;            // /AY, /AN
  std::optional<bool> Append;              // /EY, /EN
  char CloseMode = 'N';                    // 'N' none, 'S' close if successful, 'A' always
  bool TestMode = false;                   // /T
  bool TimeRun = false;                    // /_
  bool RunAtStart = false;                 // /R

  // A summary is shown for each /? ('?') and for an unrecognized switch (its letter, which
  // ends the reading without an error).
  std::vector<char> SummaryLetters;
  bool StoppedAtUnknownSwitch = false;
  // Not empty when a malformed argument or a bad /A, /C or /E value ended the reading; the
  // caller reports it (error file and plain message).
  std::string ErrorMessage;
};

// Reads the arguments (without the program name) from first to last. Values are taken as they
// stand; switch letters and the one-letter values of /A, /C and /E ignore case.
CommandLineValues ReadCommandLine(const std::vector<std::string>& args);

// One line of the switch summary.
struct SummaryLine {
  enum Kind { kHeading, kText };
  Kind kind;
  std::string text;
};

// The caption and the lines of the switch summary for a letter: '?' when it was asked for,
// otherwise the unrecognized switch letter. Reads the option captions and the error file name
// from the engine's configuration.
std::string SwitchSummaryCaption(char letter);
std::vector<SummaryLine> SwitchSummaryLines();

// The summary as plain text: the caption, then every line; a heading is preceded by an empty
// line (except the first) and followed by one. Lines end with a line feed.
std::string SwitchSummaryText(char letter);

}  // namespace loom
