// Windows-1252, the code page of every script value: letter case by a 256-entry table and
// conversion to and from Unicode.
#pragma once

#include <string>
#include <string_view>

namespace loom {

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

}  // namespace loom
