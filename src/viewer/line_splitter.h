// Splitting a file's bytes into the viewer's lines: line ends, control bytes, the display
// width with its allowance for markup tags, and word wrap.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace loom {

// The most that markup tags may widen one line: once the tags of a line have taken more bytes
// than this, the rest of a tag counts as text.
inline constexpr size_t kMarkupAllowance = 100;

// Cuts a stream of bytes, fed in blocks of any size, into lines.
// - CR, LF and CR LF each end a line (LF CR ends two). A line end that comes right after a line
//   ended by the width, with nothing carried over by word wrap, ends nothing (so a file whose
//   lines are exactly as wide as the display gets no empty lines).
// - Any other byte below 32 becomes the middle dot.
// - A line ends when it holds display-width bytes. With markup, the bytes of a tag (from "<"
//   through ">") do not count, up to kMarkupAllowance bytes a line.
// - With word wrap and a limit over 40, a line ended by the width is cut after the last blank or
//   . , : ; ! ? - ) ] } > of its last 30 bytes (never inside a tag, and not when that byte is
//   the last); the rest, without leading blanks, begins the next line. The piece before the cut
//   is given as it stands; from then on every line is trimmed of blanks at both ends until a
//   line ended by a line end has been given (that one too).
// - A last line without a line end is given when it is not empty.
class TLineSplitter {
 public:
  // Receives every finished line; returning false stops the splitting for good.
  using Sink = std::function<bool(std::string_view line)>;

  TLineSplitter(size_t displayWidth, bool wordWrap, bool markup, Sink sink);

  // Splits more bytes. False once the sink has refused a line (the bytes after it are dropped).
  bool Feed(std::string_view bytes);
  // The end of the bytes: splits what was held back and gives the last line. False when the
  // sink refused a line.
  bool Finish();

 private:
  void Step(char c, std::string_view lookahead);
  void EndByLineEnd();
  void EndByWidth();
  void Emit(std::string_view line);
  bool InsideTag(size_t index) const;

  const size_t width_;
  const bool wordWrap_;
  const bool markup_;
  Sink sink_;

  std::string pending_;     // bytes fed but not yet split (a "<" needs the bytes after it)
  std::string line_;        // the line being built
  std::vector<char> tag_;   // for each byte of line_: counted as part of a tag
  size_t tagBytes_ = 0;     // bytes of line_ counted as tag bytes
  bool inTag_ = false;      // inside a tag (after its "<", before its ">")
  bool trimming_ = false;   // word wrap has cut a line; trim until a line end
  bool excused_ = false;    // the last line ended by the width and nothing was carried over
  char previous_ = 0;
  bool stopped_ = false;
};

}  // namespace loom
