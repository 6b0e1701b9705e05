// The page builder of the generated help pages (About, script help, the search path dialog's
// help): lines of help markup whose values are literal pieces, shown as written.
#pragma once

#include <string_view>
#include <vector>

#include "viewer/page_line.h"

namespace loom {

// The longest line AddHelpLine makes of a longer text.
inline constexpr size_t kHelpLineWidth = 79;
// The width "<HL>" + label + "</HL>" is padded to by AddHelpRow.
inline constexpr size_t kHelpLabelWidth = 32;

class THelpPage {
 public:
  // Starts a page: the lines are emptied.
  void BeginHelpPage() { lines_.clear(); }
  // A text shorter than 80 characters is one line (an empty text an empty line). A longer one
  // is wrapped to lines of at most 79 characters, each ending after a blank or one of
  // ! ) , - . : ; ? (never inside a markup tag); a word longer than that stays whole on a line
  // of its own. Literal pieces stay literal across the cuts.
  void AddHelpLine(const TPageLine& text);
  void AddHelpLine(std::string_view markup) { AddHelpLine(Markup(markup)); }
  // An empty line.
  void AddHelpBlank() { lines_.emplace_back(); }
  // An empty line, the text, an empty line.
  void AddHelpHeading(std::string_view markup);
  // Nothing when the value is empty; otherwise "<HL>" + label + "</HL>" padded with blanks to 32
  // characters, followed by the value. The label may be empty.
  void AddHelpRow(std::string_view label, const TPageLine& value);
  // The same with a value shown as written.
  void AddHelpRow(std::string_view label, std::string_view value) { AddHelpRow(label, Literal(value)); }
  void ReleaseHelpPage() { lines_ = {}; }

  const std::vector<TPageLine>& Lines() const { return lines_; }

 private:
  std::vector<TPageLine> lines_;
};

// A mail link of an address: when it holds the at sign and none of < > " (which would change
// the link), a link to "mailto:" + the address that shows the address as written; otherwise the
// address as written.
TPageLine MailLink(std::string_view address);

}  // namespace loom
