// The viewer's document and the rules for adding lines to it.
#include "viewer/document.h"

#include <algorithm>
#include <optional>

#include "common/text.h"
#include "platform/codepage.h"
#include "viewer/markup.h"
#include "viewer/noise.h"

namespace loom {

// Turns raw lines into the display lines of a TViewerDocument, with their style runs, links and
// anchors. AddFileLine and AddPageLine both end in AddPieces, which skips markup comments,
// enforces the line limit and, with markup on, feeds each tag to a TLineRender whose results then
// move into the document. StyleId gives equal styles one shared id, and the runs refer to styles
// by that id. The builder empties the document when it is made; Close comes last and adds the end
// marker unless a line was refused.
const std::string_view kTooLargeMessage =
    "The file is too large to be completely displayed.\r\n\r\nThis is a limitation of the file viewer.\r\n"
    "The file itself is not affected.\r\n\r\nTo increase maximum lines (up to 99,999), click the Options button.";

namespace {

constexpr size_t kMarkerWidth = 80;
constexpr size_t kMaxRuleWidth = 1000;
constexpr int64_t kDefaultSpacerPoints = 5;
constexpr char kRule151 = '\x97';
constexpr char kRule168 = '\xA8';

// A size factor as FS writes it: digits with at most one decimal point, above zero.
bool IsSizeFactor(std::string_view text) {
  // A second point falls through to the last branch and fails: "1.25" and "2." pass, while ".",
  // "0.0" and "1.2.3" do not.
  bool digit = false, nonZero = false, point = false;
  for (char c : text) {
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      digit = true;
      nonZero = nonZero || c != '0';
    } else {
      return false;
    }
  }
  return digit && nonZero;
}

// A spacer height: a whole number of 1 or more.
std::optional<int64_t> SpacerPoints(std::string_view text) {
  int64_t value = 0;
  if (!ParseCount(text, false, false, value) || value < 1) return std::nullopt;
  return value;
}

// The state of one line while its tags are rendered.
struct TLineRender {
  std::string text;
  TTextStyle style;
  int64_t spacer = 0;
  // One character per rule line, in tag order; AddPieces emits them before the text line.
  std::string rulesAbove;
  size_t rulesBelow = 0;
  std::vector<std::string> anchors;
  std::vector<TLink> links;
  bool linkOpen = false;

  void CloseLink() {
    // Link ends are exclusive: in "see <A HREF="x">here</A>" the link runs from 4 to 8.
    if (linkOpen) links.back().to = text.size();
    linkOpen = false;
  }
  void Heading(const char* size, int32_t colour) {
    CloseLink();
    style.bold = true;
    style.sans = true;
    style.sizeFactor = std::string(size);  // a move: GCC 12 warns falsely of assign(const char*)
    style.colour = colour;
  }
  void Apply(const TTag& tag) {
    switch (tag.code) {
      case TTagCode::kA: {
        std::optional<std::string> name = TagAttribute(tag.attributes, "NAME");
        if (name && !name->empty()) anchors.push_back(*name);
        if (std::optional<std::string> href = TagAttribute(tag.attributes, "HREF")) {
          CloseLink();
          // The line number 0 is a placeholder; AddPieces sets it once the rules above the text
          // have been added.
          links.push_back(TLink{0, text.size(), text.size(), *href});
          linkOpen = true;
          style.colour = kLinkColour;
        }
        break;
      }
      case TTagCode::kEndA:
      case TTagCode::kEndH1:
      case TTagCode::kEndH2:
      case TTagCode::kEndH3:
      case TTagCode::kEndH4:
      case TTagCode::kEndHL:
        CloseLink();
        // The whole style is reset, not just what the opening tag set, so bold switched on before
        // a link is off after it.
        style = TTextStyle{};
        break;
      case TTagCode::kB: style.bold = true; break;
      case TTagCode::kEndB: style.bold = false; break;
      case TTagCode::kI: style.italic = true; break;
      case TTagCode::kEndI: style.italic = false; break;
      case TTagCode::kU: style.underline = true; break;
      case TTagCode::kEndU: style.underline = false; break;
      case TTagCode::kFS: {
        std::optional<std::string> x = TagAttribute(tag.attributes, "X");
        if (x && IsSizeFactor(*x)) style.sizeFactor = *x;
        break;
      }
      case TTagCode::kEndFS: style.sizeFactor.clear(); break;
      case TTagCode::kH1:
        Heading("2.6", kHeading1Colour);
        rulesAbove += kRule151;
        ++rulesBelow;
        break;
      case TTagCode::kH2:
        Heading("2", kHeadingColour);
        rulesAbove += kRule151;
        break;
      case TTagCode::kH3:
        Heading("1.4", kHeadingColour);
        rulesAbove += kRule168;
        break;
      case TTagCode::kH4: Heading("1.25", kHeadingColour); break;
      case TTagCode::kHL:
        CloseLink();
        style.colour = kHighlightColour;
        break;
      case TTagCode::kSPX: {
        std::optional<std::string> x = TagAttribute(tag.attributes, "X");
        // No X gives the default height; an X that is not a valid height leaves the spacer as it
        // was.
        if (!x) {
          spacer = kDefaultSpacerPoints;
        } else if (std::optional<int64_t> points = SpacerPoints(*x)) {
          spacer = *points;
        }
        break;
      }
    }
  }
};

void ShowControlsAsDots(std::string& text) {
  for (char& c : text) {
    // Without the cast, bytes from 128 up would be negative where char is signed and would turn
    // into dots too.
    if (static_cast<unsigned char>(c) < 32) c = kMiddleDot;
  }
}

}  // namespace

std::string MarkerText(std::string_view text) { return Pad(text, 'C', '\xAF', kMarkerWidth); }

std::vector<TAnchor> TViewerDocument::Anchors() const {
  std::vector<TAnchor> anchors;
  anchors.reserve(anchors_.size());
  for (const auto& [key, anchor] : anchors_) anchors.push_back(anchor);
  return anchors;
}

// Any letter case matches, because AddPieces stores the keys upper-cased in the same way. The
// pointer leads into the index and must not be kept once that entry is erased or the document is
// rebuilt.
const TAnchor* TViewerDocument::FindAnchor(std::string_view name) const {
  auto found = anchors_.find(UpperCase1252(name));
  return found == anchors_.end() ? nullptr : &found->second;
}

TDocumentBuilder::TDocumentBuilder(TViewerDocument& document, const TViewerOptions& options)
    : document_(document), options_(options) {
  document_ = TViewerDocument{};
}

bool TDocumentBuilder::AddFileLine(std::string_view line) {
  TPiece piece{std::string(line), false};
  return AddPieces(&piece, 1);
}

bool TDocumentBuilder::AddPageLine(const TPageLine& line) {
  TPageLine shown = line;
  for (TPiece& piece : shown) ShowControlsAsDots(piece.text);
  return AddPieces(shown.data(), shown.size());
}

void TDocumentBuilder::AddMarker(std::string_view text) {
  TDisplayLine line;
  line.kind = TLineKind::kMarker;
  line.text = MarkerText(text);
  document_.lines_.push_back(std::move(line));
}

void TDocumentBuilder::AddMessage(std::string message) { document_.messages_.push_back(std::move(message)); }

void TDocumentBuilder::Close(bool stopped) {
  // A refused line has already put the too-large marker at the end.
  if (refused_) return;
  if (stopped) {
    document_.incomplete_ = true;
    AddMarker(kInterruptedMarker);
  } else {
    AddMarker(kEndOfFileMarker);
  }
}

// An id is the style's position in styles_, so entries must not be removed or reordered while
// lines refer to them.
uint32_t TDocumentBuilder::StyleId(const TTextStyle& style) {
  auto [it, added] = document_.styleIds_.try_emplace(style, static_cast<uint32_t>(document_.styles_.size()));
  if (added) document_.styles_.push_back(style);
  return it->second;
}

void TDocumentBuilder::AddRule(char c) {
  TDisplayLine rule;
  rule.kind = TLineKind::kRule;
  rule.text.assign(std::min(options_.displayWidth, kMaxRuleWidth), c);
  document_.lines_.push_back(std::move(rule));
}

bool TDocumentBuilder::AddPieces(const TPiece* pieces, size_t count) {
  auto& lines = document_.lines_;
  // Tested before the limit, so a comment line is accepted even when the document is full.
  if (options_.markup && count > 0 && !pieces[0].literal && pieces[0].text.starts_with("<!--")) return true;

  // Rules and markers count as lines too. With maxAddLines 3, four lines fit; the next call finds
  // 4 > 3, drops the fourth and puts the marker there. The test runs once per call, so a heading's
  // rules can pass the limit.
  if (lines.size() > static_cast<uint64_t>(std::max<int64_t>(options_.maxAddLines, 0))) {
    refused_ = true;
    document_.incomplete_ = true;
    if (options_.tooLarging) AddMessage(std::string(kTooLargeMessage));
    if (lines.size() > 2) {
      // The marker takes the last line's place, and with it its anchors and links.
      size_t last = lines.size() - 1;
      std::erase_if(document_.anchors_, [last](const auto& entry) { return entry.second.line == last; });
      std::erase_if(document_.links_, [last](const TLink& link) { return link.line == last; });
      lines.pop_back();
    }
    AddMarker(kTooLargeMarker);
    return false;
  }

  TDisplayLine shown;
  if (!options_.markup) {
    for (size_t i = 0; i < count; ++i) shown.text += pieces[i].text;
    // Runs on the joined text, so noise that spans two pieces is seen whole; with markup on, it is
    // not applied.
    if (options_.noiseSuppression) SuppressNoise(shown.text);
    lines.push_back(std::move(shown));
    return true;
  }

  TLineRender render;
  // Holds one style id per byte of render.text; whatever appends text must append as many ids.
  byteStyles_.clear();
  uint32_t styleId = 0;
  for (size_t p = 0; p < count; ++p) {
    const TPiece& piece = pieces[p];
    if (piece.literal) {
      // Literal text skips entities and tags but takes the style left open by earlier pieces.
      render.text += piece.text;
      byteStyles_.insert(byteStyles_.end(), piece.text.size(), styleId);
      continue;
    }
    std::string text = piece.text;
    ReplaceEntities(text, false);
    for (size_t i = 0; i < text.size(); ++i) {
      std::optional<TTag> tag;
      if (text[i] == '<') tag = ReadTag(text, i);
      if (!tag) {
        render.text += text[i];
        byteStyles_.push_back(styleId);
        continue;
      }
      render.Apply(*tag);
      styleId = StyleId(render.style);
      // The loop's ++i follows, so end has to be the index of the tag's last character, not one
      // past it.
      i = tag->end;
    }
  }
  render.CloseLink();

  shown.text = std::move(render.text);
  // The style in force at the end of the line, which can differ from the default even when no run
  // is stored, as in "abc<B>".
  shown.breakStyle = styleId;
  if (render.spacer > 0) {
    auto withSpacer = [&](uint32_t id) {
      // Works on a copy, since changing the stored style would alter other text that shares the
      // id.
      TTextStyle style = document_.styles_[id];
      style.spacerPoints = render.spacer;
      return StyleId(style);
    };
    // The spacer goes on the first two bytes. "A" has only one, so the line break carries it as
    // well; an empty line has it on the break alone.
    for (size_t i = 0; i < std::min<size_t>(2, byteStyles_.size()); ++i) byteStyles_[i] = withSpacer(byteStyles_[i]);
    if (shown.text.size() < 2) shown.breakStyle = withSpacer(shown.breakStyle);
  }
  bool allDefault = std::all_of(byteStyles_.begin(), byteStyles_.end(), [](uint32_t id) { return id == 0; });
  // A run lasts until the next one starts: ids 0 0 3 3 give runs at 0 and 2. A line wholly in
  // style 0 stores none.
  if (!allDefault) {
    for (size_t i = 0; i < byteStyles_.size(); ++i) {
      if (i == 0 || byteStyles_[i] != byteStyles_[i - 1]) shown.runs.push_back(TFormatRun{i, byteStyles_[i]});
    }
  }

  for (char rule : render.rulesAbove) AddRule(rule);
  // Taken after the rules above, so that links and anchors point at the text: an H1 on an empty
  // document has its rule at 0 and its text at 1.
  size_t lineIndex = lines.size();
  for (std::string& name : render.anchors) {
    std::string key = UpperCase1252(name);
    // The first anchor of a name wins; later duplicates are ignored.
    document_.anchors_.try_emplace(std::move(key), TAnchor{std::move(name), lineIndex});
  }
  for (TLink& link : render.links) {
    link.line = lineIndex;
    document_.links_.push_back(std::move(link));
  }
  lines.push_back(std::move(shown));
  for (size_t i = 0; i < render.rulesBelow; ++i) AddRule(kRule151);
  return true;
}

}  // namespace loom
