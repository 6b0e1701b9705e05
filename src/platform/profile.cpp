// The INI profile store.
#include "platform/profile.h"

#include <optional>

#include "platform/codepage.h"
#include "platform/files.h"

namespace loom {

namespace {

// Reads and edits INI text as a list of lines, loading the file afresh in each public function.
// ParseLine sorts a line into section, key or other; FindSection gives the header's index, and
// FindKey or SectionEnd work onward from that header. The writing functions change the list of
// lines and pass JoinLines' result to ReplaceWholeFile, so lines they do not touch keep their
// text. Parsed names and values are views into those lines and must be copied before the lines
// change.
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Blanks, tabs and stray carriage returns: a CR left at a line's end (a line ended by CR CR LF)
// is not part of a value, since rewriting the file would drop it.
std::string_view TrimSpace(std::string_view text) {
  size_t start = text.find_first_not_of(" \t\r");
  if (start == std::string_view::npos) return {};
  size_t end = text.find_last_not_of(" \t\r");
  return text.substr(start, end - start + 1);
}

// Compares byte by byte after folding with ToUpper1252, so texts of different length never match.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (ToUpper1252(a[i]) != ToUpper1252(b[i])) return false;
  }
  return true;
}

enum class LineKind { kOther, kSection, kKey };

struct ParsedLine {
  LineKind kind = LineKind::kOther;
  std::string_view name;   // section name or key, trimmed
  std::string_view value;  // key value, trimmed
};

ParsedLine ParseLine(std::string_view line) {
  ParsedLine parsed;
  std::string_view text = TrimSpace(line);
  // Tested before the search for "=", so "; a comment=not a key" does not become a key.
  if (text.empty() || text[0] == ';') return parsed;
  if (text[0] == '[') {
    // The last "]" closes the name: "[a]b] x" names the section "a]b" and the rest is ignored. A
    // line with no "]" stays kOther and so does not end the section above it.
    size_t close = text.rfind(']');
    if (close == std::string_view::npos) return parsed;
    parsed.kind = LineKind::kSection;
    parsed.name = TrimSpace(text.substr(1, close - 1));
    return parsed;
  }
  // Splits at the first "=", so "Eq=a=b" is key "Eq" with value "a=b".
  size_t equals = text.find('=');
  if (equals == std::string_view::npos) return parsed;
  std::string_view key = TrimSpace(text.substr(0, equals));
  if (key.empty()) return parsed;
  parsed.kind = LineKind::kKey;
  parsed.name = key;
  parsed.value = TrimSpace(text.substr(equals + 1));
  return parsed;
}

// A profile file split into lines, with what is needed to write it back as it was.
struct ProfileText {
  std::vector<std::string> lines;
  std::string lineEnd = "\r\n";
  bool bom = false;

  // The result points into lines[index]; it is valid only until that line is changed or the vector
  // moves its strings.
  ParsedLine Parse(size_t index) const { return ParseLine(lines[index]); }
};

ProfileText SplitLines(std::string_view content) {
  ProfileText text;
  if (content.starts_with(kUtf8Bom)) {
    text.bom = true;
    content.remove_prefix(kUtf8Bom.size());
  }
  size_t firstLf = content.find('\n');
  // The first line end decides for the whole file: with mixed ends, a rewrite gives every line the
  // first one's kind. Without any LF the CR LF default stays.
  if (firstLf != std::string_view::npos) text.lineEnd = firstLf > 0 && content[firstLf - 1] == '\r' ? "\r\n" : "\n";
  size_t pos = 0;
  while (pos < content.size()) {
    size_t lf = content.find('\n', pos);
    size_t end = lf == std::string_view::npos ? content.size() : lf;
    std::string_view line = content.substr(pos, end - pos);
    // Drops just one CR. From "10\r\r\n" the line keeps "10\r", and TrimSpace removes the other CR
    // when the line is parsed.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    text.lines.emplace_back(line);
    // Text after the last LF is a line of its own, while a final LF adds no empty line: "a\nb" and
    // "a\nb\n" both give two lines.
    if (lf == std::string_view::npos) break;
    pos = lf + 1;
  }
  return text;
}

// Ends the last line too, so a file that lacked a final line end gains one when it is rewritten.
std::string JoinLines(const ProfileText& text) {
  std::string content;
  if (text.bom) content += kUtf8Bom;
  for (const std::string& line : text.lines) {
    content += line;
    content += text.lineEnd;
  }
  return content;
}

// Index of the first line of the first section called section; nothing when there is none.
std::optional<size_t> FindSection(const ProfileText& text, std::string_view section) {
  for (size_t i = 0; i < text.lines.size(); ++i) {
    ParsedLine parsed = text.Parse(i);
    if (parsed.kind == LineKind::kSection && SameIgnoringCase(parsed.name, section)) return i;
  }
  return std::nullopt;
}

// The section's lines run from its header + 1 up to the next section header.
size_t SectionEnd(const ProfileText& text, size_t header) {
  // For the last section this ends at lines.size(), one past the final line.
  size_t i = header + 1;
  while (i < text.lines.size() && text.Parse(i).kind != LineKind::kSection) ++i;
  return i;
}

// The index returned counts from the start of the file, not from the header, so callers can use it
// on text.lines directly.
std::optional<size_t> FindKey(const ProfileText& text, size_t header, std::string_view key) {
  size_t end = SectionEnd(text, header);
  for (size_t i = header + 1; i < end; ++i) {
    ParsedLine parsed = text.Parse(i);
    if (parsed.kind == LineKind::kKey && SameIgnoringCase(parsed.name, key)) return i;
  }
  return std::nullopt;
}

std::optional<ProfileText> LoadProfile(std::string_view fileName) {
  std::optional<std::string> content = ReadWholeFile(fileName);
  if (!content) return std::nullopt;
  return SplitLines(*content);
}

std::string Unquoted(std::string_view value) {
  // The size test keeps a lone quote from counting as both ends. One pair is removed, and blanks
  // inside it survive because trimming came before.
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
  return std::string(value);
}

}  // namespace

std::string ReadProfileString(std::string_view fileName, std::string_view section, std::string_view key,
                              std::string_view defaultValue) {
  std::optional<ProfileText> text = LoadProfile(fileName);
  if (!text) return std::string(defaultValue);
  std::optional<size_t> header = FindSection(*text, section);
  if (!header) return std::string(defaultValue);
  std::optional<size_t> line = FindKey(*text, *header, key);
  if (!line) return std::string(defaultValue);
  return Unquoted(text->Parse(*line).value);
}

bool ProfileKeyExists(std::string_view fileName, std::string_view section, std::string_view key) {
  std::optional<ProfileText> text = LoadProfile(fileName);
  if (!text) return false;
  std::optional<size_t> header = FindSection(*text, section);
  return header && FindKey(*text, *header, key).has_value();
}

std::vector<std::string> ReadProfileKeys(std::string_view fileName, std::string_view section) {
  std::vector<std::string> keys;
  std::optional<ProfileText> text = LoadProfile(fileName);
  if (!text) return keys;
  std::optional<size_t> header = FindSection(*text, section);
  if (!header) return keys;
  size_t end = SectionEnd(*text, *header);
  for (size_t i = *header + 1; i < end; ++i) {
    ParsedLine parsed = text->Parse(i);
    if (parsed.kind == LineKind::kKey) keys.emplace_back(parsed.name);
  }
  return keys;
}

bool WriteProfileString(std::string_view fileName, std::string_view section, std::string_view key,
                        std::string_view value) {
  // Names in parsed lines are trimmed, so an untrimmed section or key would never match and would
  // be added again on each write.
  section = TrimSpace(section);
  key = TrimSpace(key);
  if (section.empty() || key.empty()) return false;
  std::string cleanValue(value);
  for (char& c : cleanValue) {
    if (c == '\r' || c == '\n') c = ' ';
  }

  int code = 0;
  // Reads directly instead of through LoadProfile because the code is needed to tell a missing
  // file, which starts as empty text, from an unreadable one.
  std::optional<std::string> content = ReadWholeFile(fileName, &code);
  if (!content && code != kIoFileNotFound) return false;  // never overwrite a file we could not read
  ProfileText text = SplitLines(content ? *content : std::string());

  std::optional<size_t> header = FindSection(text, section);
  if (!header) {
    // Puts one blank line before the new section, unless the file is empty or already ends with a
    // blank line.
    if (!text.lines.empty() && !TrimSpace(text.lines.back()).empty()) text.lines.emplace_back();
    text.lines.push_back("[" + std::string(section) + "]");
    text.lines.push_back(std::string(key) + "=" + cleanValue);
  } else if (std::optional<size_t> line = FindKey(text, *header, key)) {
    // Copied because the parsed name is a view into the line about to be replaced. Blanks around
    // the old key and value are not kept: "  Key = old  " becomes "Key=new".
    std::string writtenKey(text.Parse(*line).name);
    text.lines[*line] = writtenKey + "=" + cleanValue;
  } else {
    // After the section's last key, so that blank lines before the next section stay there.
    size_t insertAt = *header + 1;
    size_t end = SectionEnd(text, *header);
    for (size_t i = *header + 1; i < end; ++i) {
      // Ends just past the last key, or directly under the header if there is none. With the
      // header at 1, keys at 2 and 3, a blank at 4 and junk at 5, the new line goes in at 4.
      if (text.Parse(i).kind == LineKind::kKey) insertAt = i + 1;
    }
    text.lines.insert(text.lines.begin() + static_cast<std::ptrdiff_t>(insertAt), std::string(key) + "=" + cleanValue);
  }
  return ReplaceWholeFile(fileName, JoinLines(text)) == 0;
}

bool DeleteProfileKey(std::string_view fileName, std::string_view section, std::string_view key) {
  std::optional<ProfileText> text = LoadProfile(fileName);
  if (!text) return true;
  std::optional<size_t> header = FindSection(*text, section);
  // A section or key that is not there counts as removed, and the file is not rewritten.
  if (!header) return true;
  std::optional<size_t> line = FindKey(*text, *header, key);
  if (!line) return true;
  text->lines.erase(text->lines.begin() + static_cast<std::ptrdiff_t>(*line));
  return ReplaceWholeFile(fileName, JoinLines(*text)) == 0;
}

}  // namespace loom
