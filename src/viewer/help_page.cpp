// The help page builder.
#include "viewer/help_page.h"

#include "common/text.h"

namespace loom {

namespace {

// Builds help pages as lists of lines made of markup and literal pieces. AddHelpLine chooses its
// cuts on the flat text, and Slice maps each range back onto the pieces so that the literal flag
// survives. Headings and rows join the same list without being wrapped.
bool IsHelpBreak(char c) {
  static constexpr std::string_view kBreaks = " !),-.:;?";
  return kBreaks.find(c) != std::string_view::npos;
}

// The pieces of line that cover the bytes from..to of its text.
TPageLine Slice(const TPageLine& line, size_t from, size_t to) {
  TPageLine slice;
  size_t offset = 0;
  for (const TPiece& piece : line) {
    // The overlap of the range with this piece, in offsets of the flat text; a piece outside the
    // range yields begin >= end and leaves no empty piece behind.
    size_t begin = std::max(from, offset), end = std::min(to, offset + piece.text.size());
    if (begin < end) slice.push_back(TPiece{piece.text.substr(begin - offset, end - begin), piece.literal});
    offset += piece.text.size();
  }
  return slice;
}

}  // namespace

void THelpPage::AddHelpLine(const TPageLine& text) {
  const std::string flat = PlainText(text);
  if (flat.size() <= kHelpLineWidth) {
    lines_.push_back(text);
    return;
  }
  // Where a cut may follow: after a break character outside the tags of markup pieces.
  std::vector<char> breakable(flat.size());
  size_t offset = 0;
  for (const TPiece& piece : text) {
    bool inTag = false;
    for (size_t i = 0; i < piece.text.size(); ++i) {
      char c = piece.text[i];
      // Only markup pieces have tags, so an angle bracket in a literal piece does not block the
      // breaks after it.
      if (!piece.literal && c == '<') inTag = true;
      breakable[offset + i] = !inTag && IsHelpBreak(c);
      if (!piece.literal && c == '>') inTag = false;
    }
    offset += piece.text.size();
  }
  size_t start = 0;
  while (flat.size() - start > kHelpLineWidth) {
    size_t cut = 0;
    // Runs backwards to make the line as long as possible; decrementing in the condition lets i
    // reach start without wrapping below zero.
    for (size_t i = start + kHelpLineWidth; i-- > start;) {
      if (breakable[i]) {
        cut = i + 1;
        break;
      }
    }
    if (cut == 0) {
      for (size_t i = start + kHelpLineWidth; i < flat.size() && cut == 0; ++i) {
        if (breakable[i]) cut = i + 1;
      }
      // With no further break, or one only at the very end, the remainder is added whole after the
      // loop.
      if (cut == 0 || cut == flat.size()) break;
    }
    lines_.push_back(Slice(text, start, cut));
    start = cut;
  }
  if (start < flat.size()) lines_.push_back(Slice(text, start, flat.size()));
}

void THelpPage::AddHelpHeading(std::string_view markup) {
  AddHelpBlank();
  lines_.push_back(Markup(markup));
  AddHelpBlank();
}

void THelpPage::AddHelpRow(std::string_view label, const TPageLine& value) {
  if (PlainText(value).empty()) return;
  // The padding counts the nine characters of the tags, so a short label's value shows from column
  // 23.
  std::string head = Pad("<HL>" + std::string(label) + "</HL>", 'R', ' ', kHelpLabelWidth);
  lines_.push_back(Markup(head) + value);
}

TPageLine MailLink(std::string_view address) {
  if (address.find('@') == std::string_view::npos || address.find_first_of("<>\"") != std::string_view::npos) {
    return Literal(address);
  }
  return Markup("<A HREF=\"mailto:" + std::string(address) + "\">") + Literal(address) + Markup("</A>");
}

}  // namespace loom
