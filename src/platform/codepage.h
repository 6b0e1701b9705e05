// Windows-1252, the code page of every script value: letter case by a 256-entry table and
// conversion to and from Unicode.
#pragma once

#include <string>
#include <string_view>

namespace loom {

// Unicode of the bytes 0x80..0x9F; the rest of the code page is identical to Latin-1. The five
// bytes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) keep their own number.
inline constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The Unicode character of one Windows-1252 byte.
inline char16_t DecodeWindows1252Byte(unsigned char b) {
  return b >= 0x80 && b <= 0x9F ? kWindows1252High[b - 0x80] : static_cast<char16_t>(b);
}

// Upper and lower case of one byte by the Windows-1252 table: a-z, the accented letters
// 0xE0..0xFE (not 0xF7) with 0xC0..0xDE (not 0xD7), and the pairs 0x9A/0x8A, 0x9C/0x8C,
// 0x9E/0x8E, 0xFF/0x9F. Bytes without a partner (ß 0xDF, µ 0xB5, digits, NUL) stay as they are,
// so a mapping never changes a length.
char ToUpper1252(char c);
char ToLower1252(char c);
std::string UpperCase1252(std::string_view text);
std::string LowerCase1252(std::string_view text);

// True for the letters of Windows-1252: every byte with a case partner, and ß, µ, ª, º and ƒ.
bool IsAlpha1252(char c);

// Windows-1252 bytes to UTF-16. The five bytes that the code page leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) become the control characters of the same number, so every byte string
// survives a round trip.
std::u16string DecodeWindows1252(std::string_view bytes);

// UTF-16 to Windows-1252; a character the code page cannot hold becomes '?'.
std::string EncodeWindows1252(std::u16string_view text);

// The same conversions with UTF-8 on the other side (terminals, Qt). Invalid UTF-8 becomes '?'.
std::string Windows1252ToUtf8(std::string_view bytes);
std::string Utf8ToWindows1252(std::string_view utf8);

// Whether the user's locale (the first of LC_ALL, LC_CTYPE and LANG that is set and not empty)
// names the UTF-8 encoding ("UTF-8" or "utf8" in its codeset, any letter case).
bool LocaleIsUtf8();

// Text meant for a person (a message, a report, help), from Windows-1252 bytes into the
// locale's encoding: UTF-8 under a UTF-8 locale, otherwise the bytes as they are.
std::string ForLocale(std::string_view windows1252);

}  // namespace loom
