// Finding text in a viewer document and going to a line: the operations behind the viewer's
// find and go-to-line dialogs.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "viewer/document.h"

namespace loom {

// A place in the document: a display line and a byte column, both 0-based.
struct TTextPos {
  size_t line = 0;
  size_t column = 0;
  friend bool operator==(const TTextPos&, const TTextPos&) = default;
};

struct TFindOptions {
  bool matchCase = false;  // otherwise letter case is ignored (Windows-1252 table)
  bool wholeWord = false;  // the match is bounded by bytes other than letters, digits and "_"
};

// The first match of text at or after from, within one line (matches never span lines); from
// may stand at the end of a line. Nothing for an empty text or when there is no match.
std::optional<TTextPos> FindText(const TViewerDocument& document, std::string_view text, const TFindOptions& options,
                                 TTextPos from);

// The message for a search that found nothing: the text in double quotes + " not found".
std::string NotFoundMessage(std::string_view text);

// Repeated searches as the viewer makes them: the first from the top of the document, every
// further one after the current selection; a search that finds nothing leaves the selection.
class TFinder {
 public:
  // Searches from the top: the selection is cleared first.
  std::optional<TTextPos> SearchFromTop(const TViewerDocument& document, std::string_view text,
                                        const TFindOptions& options);
  // Searches after the selection (from the top of the text when there is none).
  std::optional<TTextPos> SearchAgain(const TViewerDocument& document, std::string_view text,
                                      const TFindOptions& options);
  // The selection: its start and length; length 0 when nothing is selected.
  TTextPos SelectionStart() const { return start_; }
  size_t SelectionLength() const { return length_; }
  void ClearSelection() { length_ = 0; }

 private:
  TTextPos start_;
  size_t length_ = 0;
};

// The display line (0-based) that go to line reaches for the typed text: the text trimmed and
// read as a whole number; no number, or one below 1, means line 1; a number beyond the lines
// counted (TViewerDocument::LineCount) means the last of them.
size_t GotoLineTarget(const TViewerDocument& document, std::string_view typed);

// The go-to-line dialog's line count text: the count + " lines available" when loading was cut
// short, else " lines in file".
std::string LinesInFileText(const TViewerDocument& document);

}  // namespace loom
