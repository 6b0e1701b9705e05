// Loading a help file as the viewer shows it, and reading the guide's examples from it.
#include "help_text.h"

#include "common/text.h"
#include "platform/files.h"

#include "viewer/loader.h"

namespace loom {

// Turns a help file into shown lines, and shown lines into examples that can be run. LoadHelpFile
// gives the document, TextLines picks its text lines with their numbers, and ReadExamples goes
// through these once, keeping the open example and the open section as its state. Mistakes in the
// guide's layout are gathered in problems instead of stopping the reading, so one pass reports
// them all.
TViewerDocument LoadHelpFile(const std::string& path, size_t width, bool wordWrap) {
  TViewerOptions options;
  options.displayWidth = width;
  options.wordWrap = wordWrap;
  options.markup = true;
  options.maxAddLines = 99999;
  TViewerDocument document;
  LoadViewerFile(document, path, {}, options);
  return document;
}

std::vector<std::pair<size_t, std::string>> TextLines(const TViewerDocument& document) {
  std::vector<std::pair<size_t, std::string>> lines;
  for (size_t i = 0; i < document.Lines().size(); ++i) {
    // The number counts all lines of the document, not just those kept: text, rule, text gives 1
    // and 3.
    if (document.Lines()[i].kind == TLineKind::kText) lines.emplace_back(i + 1, document.Lines()[i].text);
  }
  return lines;
}

namespace {

std::string TrimmedRight(std::string_view text) { return std::string(TrimRightBlanks(text)); }

}  // namespace

std::string FileBytes(const std::filesystem::path& path) { return ReadWholeFile(path.string()).value_or(""); }

std::vector<THelpExample> ReadExamples(const std::vector<std::pair<size_t, std::string>>& lines,
                                       std::vector<std::string>& problems) {
  std::vector<THelpExample> examples;
  THelpExample* example = nullptr;
  std::vector<std::string>* section = nullptr;
  std::string sectionName;
  // Ends the open section, if there is one. Only Output may be empty, as a script may well write
  // nothing. The line reported is the one that ended the section, not its heading.
  auto closeSection = [&](size_t line) {
    if (section != nullptr && section->empty() && sectionName != "Output:") {
      problems.push_back("line " + std::to_string(line) + ": the section " + sectionName + " has no lines");
    }
    section = nullptr;
  };
  for (const auto& [number, text] : lines) {
    // Only blanks at the right are cut, so an indented "Input:" is not taken for a heading and
    // stays a line of its section.
    const std::string heading = TrimmedRight(text);
    const bool indented = text.starts_with("    ");
    if (heading == "Script:") {
      // Must come before emplace_back: section points into the last example, and growing the
      // vector may move the examples and leave that pointer dangling.
      closeSection(number);
      examples.emplace_back();
      example = &examples.back();
      example->line = number;
      section = &example->script;
      sectionName = heading;
      continue;
    }
    const bool isHeading = heading == "Input:" || heading == "Output:" || heading == "Log:" ||
                           heading == "Message:" || heading == "Error:" ||
                           (heading.starts_with("File ") && heading.ends_with(":") && heading.size() > 6) ||
                           heading.starts_with("Options: ");
    if (isHeading && example == nullptr) {
      problems.push_back("line " + std::to_string(number) + ": " + heading + " outside an example");
      continue;
    }
    if (example == nullptr) continue;
    if (indented) {
      if (section == nullptr) {
        problems.push_back("line " + std::to_string(number) + ": an indented line after Options");
      } else {
        section->push_back(TrimmedRight(text.substr(4)));
      }
      continue;
    }
    // Any other line ends the example, even an empty one. An empty line within a script therefore
    // needs its four blanks.
    if (!isHeading) {
      closeSection(number);
      example = nullptr;
      continue;
    }
    closeSection(number);
    sectionName = heading;
    if (heading == "Input:") {
      example->files.emplace_back("input.txt", std::vector<std::string>{});
      section = &example->files.back().second;
    } else if (heading.starts_with("File ")) {
      // Cuts "File " and the colon: "File a.txt:" has 11 characters, so 5 are taken from position
      // 5, giving "a.txt".
      example->files.emplace_back(heading.substr(5, heading.size() - 6), std::vector<std::string>{});
      section = &example->files.back().second;
    } else if (heading.starts_with("Options: ")) {
      std::istringstream words(heading.substr(9));
      // The switches stand on the heading line, so section stays null and an indented line below
      // is reported.
      for (std::string word; words >> word;) example->options.push_back(word);
    } else if (heading == "Output:") {
      example->hasOutput = true;
      section = &example->output;
    } else if (heading == "Log:") {
      example->hasLog = true;
      section = &example->log;
    } else if (heading == "Message:") {
      example->hasMessage = true;
      section = &example->message;
    } else {
      example->hasError = true;
      section = &example->error;
    }
  }
  // The last section may run to the end of the lines with nothing after it to close it.
  closeSection(lines.empty() ? 0 : lines.back().first);
  return examples;
}

}  // namespace loom
