// The viewer's document: the display lines with their formats, the anchors and links, the
// messages of a load and its incomplete flag; and the builder that adds lines to it by the
// viewer's rules (markup, noise suppression, the line limit, markers).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/page_line.h"

namespace loom {

// What a viewer is asked to show and how.
struct TViewerOptions {
  size_t displayWidth = 80;  // 1 or more
  bool wordWrap = false;
  bool markup = false;            // render help markup, make links clickable
  bool noiseSuppression = false;  // only without markup
  int64_t maxAddLines = 25000;    // the line limit
  bool tooLarging = true;         // show the too-large message at the line limit
};

enum class TLineKind { kText, kRule, kMarker };

// The format of a stretch of text; every field at its default is the default format.
struct TTextStyle {
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool sans = false;           // the sans font instead of the fixed-pitch one
  std::string sizeFactor;      // times the default size, as written ("2.6", "1.5"); empty: 1
  int32_t colour = -1;         // 0xRRGGBB; -1: the default colour
  int64_t spacerPoints = 0;    // a spacer's font height in points; 0: none

  auto operator<=>(const TTextStyle&) const = default;
};

// The colours of the markup, as 0xRRGGBB.
inline constexpr int32_t kLinkColour = 0x0101FF;
inline constexpr int32_t kHeading1Colour = 0x000070;
inline constexpr int32_t kHeadingColour = 0x002060;
inline constexpr int32_t kHighlightColour = 0x800000;

// A format from a column to the next run (or the end of the line).
struct TFormatRun {
  size_t column;   // 0-based
  uint32_t style;  // TViewerDocument::Style
};

struct TDisplayLine {
  TLineKind kind = TLineKind::kText;
  std::string text;
  std::vector<TFormatRun> runs;  // maximal runs from column 0; empty when all is default
  uint32_t breakStyle = 0;       // the format of the line break
};

struct TAnchor {
  std::string name;  // as first written
  size_t line;       // 0-based display line
};

// A stretch of a line that leads to a target (columns 0-based, to exclusive).
struct TLink {
  size_t line;
  size_t from;
  size_t to;
  std::string target;
};

class TViewerDocument {
 public:
  const std::vector<TDisplayLine>& Lines() const { return lines_; }
  // The format of an id of a run; 0 is the default format.
  const TTextStyle& Style(uint32_t id) const { return styles_[id]; }
  // The anchors, sorted by their upper-cased names in byte order; of names that differ only in
  // letter case the first stays.
  std::vector<TAnchor> Anchors() const;
  // The anchor of a name, any letter case; nullptr when there is none.
  const TAnchor* FindAnchor(std::string_view name) const;
  // Every link, by line and column.
  const std::vector<TLink>& Links() const { return links_; }
  // The messages the load showed, in order.
  const std::vector<std::string>& Messages() const { return messages_; }
  // Loading was cut short (the line limit, a stop request, a read error).
  bool Incomplete() const { return incomplete_; }
  // Something was loaded: false when the file was missing or could not be opened.
  bool Loaded() const { return loaded_; }
  // The lines the status bar counts: the display lines less the closing one, never below 0.
  size_t LineCount() const { return lines_.empty() ? 0 : lines_.size() - 1; }

 private:
  friend class TDocumentBuilder;

  std::vector<TDisplayLine> lines_;
  std::vector<TTextStyle> styles_{TTextStyle{}};
  std::map<TTextStyle, uint32_t> styleIds_{{TTextStyle{}, 0}};
  std::map<std::string, TAnchor> anchors_;  // by upper-cased name
  std::vector<TLink> links_;
  std::vector<std::string> messages_;
  bool incomplete_ = false;
  bool loaded_ = false;
};

// The marker texts, and a marker line: the text centred in 80 bytes of byte 175, the smaller
// half on the left.
inline constexpr std::string_view kEndOfFileMarker = " END OF FILE ";
inline constexpr std::string_view kInterruptedMarker = " LOADING INTERRUPTED ";
inline constexpr std::string_view kEmptyFileMarker = " FILE IS EMPTY ";
inline constexpr std::string_view kTooLargeMarker = " FILE IS TOO LARGE TO BE COMPLETELY DISPLAYED ";
std::string MarkerText(std::string_view text);

// The message shown when the line limit stops a load (with TooLarging on).
extern const std::string_view kTooLargeMessage;

// Adds lines to a document by the rules of the viewer. Starts by emptying the document.
class TDocumentBuilder {
 public:
  TDocumentBuilder(TViewerDocument& document, const TViewerOptions& options);

  // Adds a line of the file, as split by TLineSplitter. With markup a line beginning with "<!--"
  // is dropped. When the document already holds more lines than the limit, the line is refused
  // and false returned: the document is marked incomplete, the too-large message is recorded
  // (TooLarging) and the last line becomes the too-large marker (appended when there are only
  // two lines or fewer). Otherwise, with markup, entities are replaced and the tags rendered
  // (a heading adds its rule lines); without markup, noise is suppressed when asked.
  bool AddFileLine(std::string_view line);
  // Adds a page line in the same way (control bytes shown as middle dots); its literal pieces
  // are shown as written. False when refused.
  bool AddPageLine(const TPageLine& line);
  // Adds a marker line (never refused, never rendered).
  void AddMarker(std::string_view text);
  void AddMessage(std::string message);
  // Marks the document as loaded.
  void SetLoaded() { document_.loaded_ = true; }
  void SetIncomplete() { document_.incomplete_ = true; }
  // Ends the load: unless the too-large marker was written, adds " LOADING INTERRUPTED " (and
  // marks the document incomplete) when stopped, else " END OF FILE ".
  void Close(bool stopped);
  // A line was refused by the limit.
  bool Refused() const { return refused_; }
  const TViewerOptions& Options() const { return options_; }

 private:
  bool AddPieces(const TPiece* pieces, size_t count);
  uint32_t StyleId(const TTextStyle& style);
  void AddRule(char c);

  TViewerDocument& document_;
  const TViewerOptions options_;
  bool refused_ = false;
  std::vector<uint32_t> byteStyles_;  // scratch: the format of each byte of the line rendered
};

}  // namespace loom
