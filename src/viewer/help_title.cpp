// Reading a help file's title.
#include "viewer/help_title.h"

#include "common/file_names.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "viewer/loader.h"
#include "viewer/markup.h"

namespace loom {

namespace {

// The title a line gives: the text between its first "<H1>" and the next "</H1>".
std::optional<std::string> TitleOfLine(std::string_view line, size_t open) {
  // Upper-cased for the search only: the positions found are applied to the line itself, which
  // relies on both having the same length.
  std::string upper = UpperCase1252(line);
  size_t start = open + 4;
  size_t close = upper.find("</H1>", start);
  // An unclosed or empty heading gives no title, and the caller then keeps the file's name.
  if (close == std::string::npos || close == start) return std::nullopt;
  std::string title(line.substr(start, close - start));
  ReplaceEntities(title, true);
  return title;
}

}  // namespace

std::optional<std::string> ReadHelpTitle(std::string_view fileName, bool lookForTitle) {
  File file;
  if (!FileExists(fileName) || file.Open(fileName, File::Mode::kRead) != 0) return std::nullopt;
  std::string title = NamePart(fileName);
  if (!lookForTitle) return title;

  std::string line;
  size_t lines = 0;
  // Lives outside the read loop so that a carriage return and line feed split between two blocks
  // still end one line, not two.
  char previous = 0;
  char buffer[kLoadBlockSize];
  // Each finished line: true when the search is over.
  auto finish = [&]() {
    ++lines;
    size_t open = UpperCase1252(line).find("<H1>");
    if (open != std::string::npos) {
      if (std::optional<std::string> found = TitleOfLine(line, open)) title = *found;
      // The first heading ends the search even if it gave no title.
      return true;
    }
    line.clear();
    return lines >= kHelpTitleLines;
  };
  while (true) {
    std::optional<size_t> count = file.Read(buffer, sizeof buffer);
    // A failed read is treated like the end of the file; a last line without a line end is still
    // examined.
    if (!count || *count == 0) {
      if (!line.empty()) finish();
      return title;
    }
    for (size_t i = 0; i < *count; ++i) {
      char c = buffer[i];
      bool lineFeedAfterReturn = c == '\n' && previous == '\r';
      previous = c;
      if (lineFeedAfterReturn) continue;
      if (c == '\r' || c == '\n') {
        if (finish()) return title;
      } else {
        line += c;
      }
    }
  }
}

}  // namespace loom
