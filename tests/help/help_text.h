// What a shipped help file shows, and the examples of the script language guide as read from
// what it shows.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "viewer/document.h"

namespace loom {

// The bytes of a file; empty when it is missing or cannot be read.
std::string FileBytes(const std::filesystem::path& path);

// Loads a help file as the viewer does, with markup, at a display width, word wrap on or off.
TViewerDocument LoadHelpFile(const std::string& path, size_t width, bool wordWrap);

// The text lines of a document (rule and marker lines left out), each with its 1-based number
// in the document.
std::vector<std::pair<size_t, std::string>> TextLines(const TViewerDocument& document);

// An example of the guide. In what the viewer shows, an example starts with the line
// "Script:" and runs on while its lines are either section headings or indented by four
// blanks (the section's lines, without those blanks):
//   Script:          the script, run with /S
//   Input:           the input file, run with /I (without it the input is None)
//   File NAME:       another file the script reads, such as a lookup file
//   Options: ...     more LoomRun switches on the heading line itself, such as /XAnna
//   Output:          the output file, line by line (CR LF ends every line)
//   Log:             lines that appear one after the other in the processing log
//   Message:         lines that appear one after the other in the messages shown
//   Error:           lines that appear one after the other in the error file; without this
//                    section the example must leave no error file
struct THelpExample {
  size_t line = 0;  // of "Script:" in the document
  std::vector<std::string> script;
  std::vector<std::pair<std::string, std::vector<std::string>>> files;  // name, lines
  std::vector<std::string> options;
  bool hasOutput = false, hasLog = false, hasMessage = false, hasError = false;
  std::vector<std::string> output, log, message, error;
};

// The examples of the shown lines; headings found outside an example and sections without
// lines are added to problems.
std::vector<THelpExample> ReadExamples(const std::vector<std::pair<size_t, std::string>>& lines,
                                       std::vector<std::string>& problems);

}  // namespace loom
