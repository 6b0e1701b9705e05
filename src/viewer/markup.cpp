// The help markup: entity replacement, tag names and attributes.
#include "viewer/markup.h"

#include "platform/codepage.h"

namespace loom {

namespace {

// Reads the viewer's help markup from plain byte strings and keeps no state between calls.
// BeginsTagName and ReadTag both go through MatchTagName and its single table, so they agree on
// what a tag name is; ReadTag additionally needs the closing ">". The attributes in a TTag are a
// view into the caller's text, which must outlive it, and TagAttribute then picks single values
// out of them as copies. Entities are handled separately, by editing the string in place.
struct TTagName {
  std::string_view name;
  TTagCode code;
  bool attributes;  // may be followed by a blank and attributes
};

// ORDER MATTERS: the first name that matches wins.
constexpr TTagName kTagNames[] = {
    {"A", TTagCode::kA, true},       {"/A", TTagCode::kEndA, false},   {"B", TTagCode::kB, false},
    {"/B", TTagCode::kEndB, false},  {"FS", TTagCode::kFS, true},      {"/FS", TTagCode::kEndFS, false},
    {"I", TTagCode::kI, false},      {"/I", TTagCode::kEndI, false},   {"U", TTagCode::kU, false},
    {"/U", TTagCode::kEndU, false},  {"H1", TTagCode::kH1, false},     {"H2", TTagCode::kH2, false},
    {"H3", TTagCode::kH3, false},    {"H4", TTagCode::kH4, false},     {"HL", TTagCode::kHL, false},
    {"/H1", TTagCode::kEndH1, false}, {"/H2", TTagCode::kEndH2, false}, {"/H3", TTagCode::kEndH3, false},
    {"/H4", TTagCode::kEndH4, false}, {"/HL", TTagCode::kEndHL, false}, {"SPX", TTagCode::kSPX, true},
};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (ToUpper1252(a[i]) != ToUpper1252(b[i])) return false;
  }
  return true;
}

// The table row whose name starts after, followed by ">" (or a blank where allowed).
const TTagName* MatchTagName(std::string_view after) {
  for (const TTagName& tag : kTagNames) {
    size_t n = tag.name.size();
    // Requiring more than n bytes guarantees that after[n] below exists, so a name at the very end
    // of the text is no match.
    if (after.size() <= n || !SameIgnoringCase(after.substr(0, n), tag.name)) continue;
    char next = after[n];
    // The byte after the name decides: "BR>" is not B because an R follows, and "B >" fails
    // because B takes no attributes.
    if (next == '>' || (next == ' ' && tag.attributes)) return &tag;
  }
  return nullptr;
}

}  // namespace

void ReplaceEntities(std::string& text, bool plain) {
  for (size_t i = 0; i + 3 < text.size(); ++i) {
    for (const TSymRec& entity : kEntities) {
      // The "&" is tested again for each row since an earlier row may have replaced it. With
      // "&amp;gt;" the amp row leaves "&gt;", which the next rows turn into ">"; after that the
      // remaining rows pass over it.
      if (text[i] != '&' || text.compare(i + 1, entity.name.size(), entity.name) != 0) continue;
      if (plain) {
        text.replace(i, entity.name.size() + 1, entity.plainText);
      } else {
        text.replace(i, entity.name.size() + 1, 1, entity.character);
      }
    }
  }
}

bool BeginsTagName(std::string_view after) {
  // Cutting to kTagLookahead bytes suffices for the longest name, SPX, plus one byte; a longer
  // name in the table needs a larger constant.
  return MatchTagName(after.substr(0, kTagLookahead)) != nullptr;
}

std::optional<TTag> ReadTag(std::string_view text, size_t pos) {
  const TTagName* tag = MatchTagName(text.substr(pos + 1));
  if (tag == nullptr) return std::nullopt;
  size_t after = pos + 1 + tag->name.size();
  if (text[after] == '>') return TTag{tag->code, after, {}};
  // Quotes are not considered, so a ">" inside a quoted value closes the tag as well.
  size_t end = text.find('>', after + 1);
  if (end == std::string_view::npos) return std::nullopt;
  // For "<A HREF=x>" at pos 0, after is 2 and end is 9, which leaves the 6 bytes "HREF=x".
  return TTag{tag->code, end, text.substr(after + 1, end - after - 1)};
}

std::optional<std::string> TagAttribute(std::string_view attributes, std::string_view name) {
  size_t i = 0;
  const size_t size = attributes.size();
  while (i < size) {
    while (i < size && attributes[i] == ' ') ++i;
    size_t keyStart = i;
    while (i < size && attributes[i] != '=' && attributes[i] != ' ') ++i;
    std::string_view key = attributes.substr(keyStart, i - keyStart);
    // A word without "=" is skipped; trailing blanks end up here too, with an empty key.
    if (i >= size || attributes[i] != '=') continue;
    ++i;
    std::string_view value;
    if (i < size && attributes[i] == '"') {
      size_t close = attributes.find('"', i + 1);
      // Without a closing quote the value runs to the end, and i then lies past size, which ends
      // the loop.
      if (close == std::string_view::npos) close = size;
      value = attributes.substr(i + 1, close - i - 1);
      i = close + 1;
    } else {
      size_t valueStart = i;
      while (i < size && attributes[i] != ' ') ++i;
      value = attributes.substr(valueStart, i - valueStart);
    }
    // The first of several equal names wins, and "name=" yields an empty string rather than
    // nothing.
    if (SameIgnoringCase(key, name)) return std::string(value);
  }
  return std::nullopt;
}

}  // namespace loom
