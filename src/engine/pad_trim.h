// Text-shaping commands for fixed-width output and field clean-up: Padded, Plural, TrimChar.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace loom {

// Padded: widens text to size characters with the first character of padding, on the edge
// given by a single option of "Left Right Center" (Center puts the odd extra character on the
// right). A text already size characters or longer comes back unchanged; it is never cut.
// Sets CurrentCommand to Padded unless Nested. Raises category 7 naming the text, size, edge
// and padding: "Size is not numeric", "Size must be 1 or more", "No padding character
// specified", "Edge specification is null" (tested in this order), then the option errors of
// the edge. The executor supplies the defaults ("Right", " ") for shorter lines.
std::string Padded(std::string_view text, std::string_view size, std::string_view edge, std::string_view padding);

// Plural: word + "s" unless the count, trimmed of blanks, is exactly "1". For the count "1"
// the suffix is one blank when keepWidth is given and, trimmed, begins with "Y" or "y";
// otherwise it is empty. The executor passes keepWidth only for a line of exactly three
// parameters. Sets CurrentCommand to Plural unless Nested; raises nothing.
std::string Plural(std::string_view word, std::string_view count, std::optional<std::string_view> keepWidth);

// TrimChar: removes characters from value by a specification of pairs, an action letter
// (A all, B both ends, L leading run, R trailing run, M runs reduced to one; either case)
// followed by the character it acts on. Every pair judges the value as it was before the
// command, so a removal by one pair never exposes a new leading or trailing run to another.
// Nothing happens when value or specification is empty. Raises category 7 for a
// specification of odd length and for an unknown letter (showing the specification from the
// offending pair on); value is then left unchanged. Sets CurrentCommand to TrimChar unless
// Nested (ParseName, CalcReal and BinaryToText run it as a sub-step).
void TrimChar(std::string& value, std::string_view specification);

}  // namespace loom
