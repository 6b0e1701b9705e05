// Find and go to line.
#include "viewer/find.h"

#include <algorithm>

#include "common/text.h"
#include "platform/codepage.h"

namespace loom {

namespace {

// Scans the display lines byte by byte for a text, and turns a typed number into a line index.
// TFinder holds the selection between searches: a hit in SearchAgain becomes the point the
// following search starts behind, while SearchFromTop clears that state and then takes the same
// path. The case and word rules are applied by one helper at each candidate column.
bool IsWordByte(char c) { return IsAlpha1252(c) || (c >= '0' && c <= '9') || c == '_'; }

bool MatchesAt(std::string_view line, size_t at, std::string_view text, const TFindOptions& options) {
  // The caller must make sure that at + text.size() does not pass the end of the line, as the
  // reads here are unchecked.
  for (size_t i = 0; i < text.size(); ++i) {
    char a = line[at + i], b = text[i];
    if (options.matchCase ? a != b : ToUpper1252(a) != ToUpper1252(b)) return false;
  }
  if (!options.wholeWord) return true;
  // Testing for the line's ends first keeps both neighbour reads inside the line.
  bool boundedLeft = at == 0 || !IsWordByte(line[at - 1]);
  bool boundedRight = at + text.size() == line.size() || !IsWordByte(line[at + text.size()]);
  return boundedLeft && boundedRight;
}

}  // namespace

std::optional<TTextPos> FindText(const TViewerDocument& document, std::string_view text, const TFindOptions& options,
                                 TTextPos from) {
  if (text.empty()) return std::nullopt;
  const auto& lines = document.Lines();
  for (size_t line = from.line; line < lines.size(); ++line) {
    std::string_view shown = lines[line].text;
    size_t start = line == from.line ? from.column : 0;
    // Written as a sum because shown.size() - text.size() would wrap around on a line shorter than
    // the text.
    for (size_t at = start; at + text.size() <= shown.size(); ++at) {
      if (MatchesAt(shown, at, text, options)) return TTextPos{line, at};
    }
  }
  return std::nullopt;
}

std::string NotFoundMessage(std::string_view text) {
  std::string message = "\"";
  message.append(text).append("\" not found");
  return message;
}

std::optional<TTextPos> TFinder::SearchFromTop(const TViewerDocument& document, std::string_view text,
                                               const TFindOptions& options) {
  start_ = TTextPos{};
  length_ = 0;
  return SearchAgain(document, text, options);
}

std::optional<TTextPos> TFinder::SearchAgain(const TViewerDocument& document, std::string_view text,
                                             const TFindOptions& options) {
  // After a hit of length 3 at column 4 the search resumes at column 7, so successive matches do
  // not overlap.
  TTextPos from = length_ > 0 ? TTextPos{start_.line, start_.column + length_} : TTextPos{};
  std::optional<TTextPos> found = FindText(document, text, options, from);
  if (found) {
    start_ = *found;
    length_ = text.size();
  }
  return found;
}

size_t GotoLineTarget(const TViewerDocument& document, std::string_view typed) {
  int64_t number = 1;
  if (!ParseCount(TrimBlanks(typed), true, false, number) || number < 1) number = 1;
  // At least 1 even for an empty document, so that the subtraction below ends at 0.
  size_t last = std::max<size_t>(document.LineCount(), 1);
  return static_cast<size_t>(std::min<int64_t>(number, static_cast<int64_t>(last))) - 1;
}

std::string LinesInFileText(const TViewerDocument& document) {
  return std::to_string(document.LineCount()) + " lines " + (document.Incomplete() ? "available" : "in file");
}

}  // namespace loom
