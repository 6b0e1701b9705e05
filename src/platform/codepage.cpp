// Windows-1252 letter case and conversion to and from Unicode.
#include "platform/codepage.h"

#include <cstdlib>

#include <array>
#include <cstdint>

namespace loom {

namespace {

// Maps letter case and converts between Windows-1252, UTF-16 and UTF-8, one character at a time.
// The case tables are built at compile time and indexed by the unsigned value of a byte, since a
// plain char from 0x80 up may be negative. Decoding cannot fail, because each byte has a
// character; encoding puts '?' for what the code page cannot hold and for broken input. The locale
// check decides whether text for a person goes through the UTF-8 conversion.
struct CaseTables {
  std::array<unsigned char, 256> upper{};
  std::array<unsigned char, 256> lower{};
  std::array<bool, 256> alpha{};
};

constexpr CaseTables MakeCaseTables() {
  CaseTables t{};
  // Each byte starts as its own partner, so bytes that are never paired below map to themselves.
  for (int i = 0; i < 256; ++i) {
    t.upper[i] = static_cast<unsigned char>(i);
    t.lower[i] = static_cast<unsigned char>(i);
  }
  auto pair = [&t](int lowerByte, int upperByte) {
    t.upper[lowerByte] = static_cast<unsigned char>(upperByte);
    t.lower[upperByte] = static_cast<unsigned char>(lowerByte);
    t.alpha[lowerByte] = true;
    t.alpha[upperByte] = true;
  };
  for (int c = 'a'; c <= 'z'; ++c) pair(c, c - 32);
  for (int c = 0xE0; c <= 0xFE; ++c) {
    // The division sign 0xF7 sits among the letters, 32 above the multiplication sign 0xD7;
    // pairing them would make both count as letters.
    if (c != 0xF7) pair(c, c - 32);
  }
  pair(0x9A, 0x8A);  // š Š
  pair(0x9C, 0x8C);  // œ Œ
  pair(0x9E, 0x8E);  // ž Ž
  pair(0xFF, 0x9F);  // ÿ Ÿ
  // These are letters without a case partner: only alpha is set, and both mappings leave them
  // unchanged.
  for (int c : {0xDF, 0xB5, 0xAA, 0xBA, 0x83}) t.alpha[c] = true;  // ß µ ª º ƒ
  return t;
}

constexpr CaseTables kCase = MakeCaseTables();

unsigned char Byte(char c) { return static_cast<unsigned char>(c); }

// Example: 0x20AC takes the three-byte branch and gives 0xE2 0x82 0xAC.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

char EncodeChar(char32_t cp) {
  // 0x80..0x9F are left to the table search, because most of those bytes stand for other
  // characters: 0x20AC is found at index 0 and gives 0x80, while U+0080 is not in the table and
  // gives '?'.
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
  for (int i = 0; i < 32; ++i) {
    if (kWindows1252High[i] == cp) return static_cast<char>(0x80 + i);
  }
  return '?';
}

}  // namespace

char ToUpper1252(char c) { return static_cast<char>(kCase.upper[Byte(c)]); }
char ToLower1252(char c) { return static_cast<char>(kCase.lower[Byte(c)]); }
bool IsAlpha1252(char c) { return kCase.alpha[Byte(c)]; }

std::string UpperCase1252(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = ToUpper1252(c);
  return result;
}

std::string LowerCase1252(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = ToLower1252(c);
  return result;
}

std::u16string DecodeWindows1252(std::string_view bytes) {
  std::u16string result;
  result.reserve(bytes.size());
  for (char c : bytes) result += DecodeWindows1252Byte(Byte(c));
  return result;
}

std::string EncodeWindows1252(std::u16string_view text) {
  std::string result;
  result.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t u = text[i];
    // A surrogate pair is one character outside the code page: one '?'.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      ++i;
      result += '?';
      continue;
    }
    // A surrogate without its partner also arrives here and becomes '?'.
    result += EncodeChar(u);
  }
  return result;
}

std::string Windows1252ToUtf8(std::string_view bytes) {
  std::string result;
  result.reserve(bytes.size());
  for (char c : bytes) AppendUtf8(result, DecodeWindows1252Byte(Byte(c)));
  return result;
}

std::string Utf8ToWindows1252(std::string_view utf8) {
  std::string result;
  result.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    unsigned char lead = Byte(utf8[i]);
    // The number of continuation bytes the lead asks for; -1 for a byte that cannot lead, such as
    // a stray continuation byte.
    int extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0) {
      result += '?';
      ++i;
      continue;
    }
    // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for one, two or three extra
    // bytes. For 0xC3 0xA9 the lead leaves 3, and (3 << 6) | 0x29 is 0xE9.
    char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
    int k = 1;
    for (; k <= extra; ++k) {
      if (i + k >= utf8.size() || (Byte(utf8[i + k]) & 0xC0) != 0x80) break;
      cp = (cp << 6) | (Byte(utf8[i + k]) & 0x3F);
    }
    if (k <= extra) {
      // A broken sequence counts as one character: its lead and the continuation bytes seen.
      result += '?';
      // The byte that broke the sequence is not skipped but read next as a lead of its own, so
      // 0xE2 followed by 'A' gives "?A".
      i += k;
      continue;
    }
    result += EncodeChar(cp);
    i += extra + 1;
  }
  return result;
}

bool LocaleIsUtf8() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0') continue;
    std::string lower = LowerCase1252(value);
    // The first variable with a value decides, even against UTF-8: LC_ALL=C hides a LANG of
    // C.UTF-8.
    return lower.find("utf-8") != std::string::npos || lower.find("utf8") != std::string::npos;
  }
  return false;
}

std::string ForLocale(std::string_view windows1252) {
  return LocaleIsUtf8() ? Windows1252ToUtf8(windows1252) : std::string(windows1252);
}

}  // namespace loom
