// Scrambled scripts: the line cipher, the header that marks a scrambled script file, and its
// detection, which the compiler uses to read such a script.
#pragma once

#include <string>
#include <string_view>

namespace loom {

// The fixed text a scrambled script file begins with.
inline constexpr std::string_view kScrambleSignature = "~DLSC~";
// The scrambler's version; its first four characters follow the signature.
inline constexpr std::string_view kScramblerVersion = "1.00.00";
inline constexpr size_t kMinScrambleCode = 6;
inline constexpr size_t kMaxScrambleCode = 12;

// The line cipher; the same call scrambles and unscrambles. Only the first (length % 256)
// characters are treated. A character stays as it is when its mask equals it or when the result
// would be a line feed, a carriage return or a Ctrl-Z, so a scrambled line never holds a byte that
// ends a line or a text file. Lines that hold NUL or Ctrl-Z bytes of their own do not survive the
// round trip unchanged.
std::string ScrambleText(std::string_view text, int lineNumber, std::string_view key);

// The header put in front of a scrambled script's first line: signature, version, 8 random
// characters, the code's length (as the character '@' + length), the code scrambled with the
// signature as key, 4 random characters. code must have 6 to 12 characters.
std::string MakeScrambleHeader(std::string_view code);

// The length of the header of a script scrambled with a code of that length.
inline size_t ScrambleHeaderLength(size_t codeLength) { return 23 + codeLength; }

// True when the first bytes of a file (at least its first 36 when it has them) mark a scrambled
// script: more than 24 bytes that begin with the signature. code then receives the code read
// from the header (a damaged length is taken as 6 or 12, whichever is nearer).
bool DetectScramblingInText(std::string_view firstBytes, std::string& code);

// The same for a file: false when the file cannot be read.
bool DetectScrambling(std::string_view fileName, std::string& code);

}  // namespace loom
