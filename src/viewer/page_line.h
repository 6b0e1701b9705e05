// Lines handed to the viewer besides a file's own text (generated help pages): each line is a
// list of pieces, and a literal piece is shown exactly as written, never read as markup.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace loom {

struct TPiece {
  std::string text;
  bool literal = false;  // shown as written: no entities, tags or links are read in it
};

using TPageLine = std::vector<TPiece>;

// A line of one markup piece, and a line of one literal piece.
inline TPageLine Markup(std::string_view text) { return {TPiece{std::string(text), false}}; }
inline TPageLine Literal(std::string_view text) { return {TPiece{std::string(text), true}}; }

// The pieces of a followed by those of b.
inline TPageLine operator+(TPageLine a, const TPageLine& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The bytes of every piece, one after another.
inline std::string PlainText(const TPageLine& line) {
  std::string text;
  for (const TPiece& piece : line) text += piece.text;
  return text;
}

}  // namespace loom
