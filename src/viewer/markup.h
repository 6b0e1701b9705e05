// The help markup of the viewer: the entity table and its replacement, and the recognition of
// tags with their attributes. Shared by the line splitter, the loader and the title reader.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace loom {

// One entity: the name after "&" (with its ";"), the byte shown, and the text used in titles.
struct TSymRec {
  std::string_view name;
  char character;
  std::string_view plainText;
};

// ORDER MATTERS: entities are tried in this order at each "&", and a replacement lets the later
// rows match at the same place ("&amp;lt;" shows "<"; "&amp;#153;" keeps "#153;").
inline constexpr TSymRec kEntities[] = {
    {"#153;", '\x99', "(TM)"}, {"amp;", '&', "&"},         {"copy;", '\xA9', "(C)"},
    {"gt;", '>', ">"},         {"lt;", '<', "<"},          {"mdash;", '\x97', "\x97"},
    {"nbsp;", ' ', " "},
};

// Replaces the entities of text: every "&" with at least three characters after it is tested
// against the table in order; a match replaces the "&" and the name by the entity's byte, or by
// its plain text when plain is set. Names are compared exactly ("&AMP;" stays).
void ReplaceEntities(std::string& text, bool plain);

// The tags, in the order their names are tried after a "<".
enum class TTagCode {
  kA, kEndA, kB, kEndB, kFS, kEndFS, kI, kEndI, kU, kEndU,
  kH1, kH2, kH3, kH4, kHL, kEndH1, kEndH2, kEndH3, kEndH4, kEndHL, kSPX,
};

struct TTag {
  TTagCode code;
  size_t end;                   // index of the ">" that closes the tag
  std::string_view attributes;  // the text between the blank after the name and the ">"
};

// Bytes after a "<" that BeginsTagName needs to see: the longest name and the byte after it.
inline constexpr size_t kTagLookahead = 4;

// True when the bytes after a "<" start a tag name (any letter case) followed directly by ">",
// or for A, FS and SPX by ">" or a blank. Only the first kTagLookahead bytes are looked at.
bool BeginsTagName(std::string_view after);

// The tag whose "<" stands at text[pos]: a tag name as BeginsTagName wants it and a ">" later in
// text (the next one closes it). Nothing when the "<" is text.
std::optional<TTag> ReadTag(std::string_view text, size_t pos);

// The value of the attribute name (any letter case) in a tag's attributes, written name=value:
// a value in double quotes runs to the next double quote, any other to the next blank. Values
// keep their letter case. Nothing when the attribute is not given.
std::optional<std::string> TagAttribute(std::string_view attributes, std::string_view name);

}  // namespace loom
