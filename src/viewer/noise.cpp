// Noise suppression.
#include "viewer/noise.h"

#include <string_view>
#include <vector>

#include "platform/codepage.h"

namespace loom {

namespace {

bool IsTextByte(char c) {
  static constexpr std::string_view kPunctuation = " !),-.:;?";
  return kPunctuation.find(c) != std::string_view::npos || ToUpper1252(c) != ToLower1252(c);
}

// Vowels, the accented vowels of the code page (and Ÿ, ð), and digits keep a run readable.
bool KeepsRun(unsigned char c) {
  static constexpr std::string_view kVowels = "aeiouyAEIOUY";
  if (kVowels.find(static_cast<char>(c)) != std::string_view::npos) return true;
  if (c >= '0' && c <= '9') return true;
  return c == 0x9F || (c >= 0xC0 && c <= 0xC6) || (c >= 0xC8 && c <= 0xCF) || (c >= 0xD2 && c <= 0xD6) ||
         (c >= 0xD8 && c <= 0xDD) || (c >= 0xE0 && c <= 0xE6) || (c >= 0xE8 && c <= 0xEF) || c == 0xF0 ||
         (c >= 0xF2 && c <= 0xF6) || (c >= 0xF8 && c <= 0xFD) || c == 0xFF;
}

}  // namespace

void SuppressNoise(std::string& line) {
  const size_t n = line.size();
  std::vector<char> noise(n);
  for (size_t i = 0; i < n; ++i) noise[i] = !IsTextByte(line[i]);
  for (size_t i = 0; i + 1 < n; ++i) {
    if (static_cast<unsigned char>(line[i]) >= 128 && static_cast<unsigned char>(line[i + 1]) >= 128) {
      noise[i] = noise[i + 1] = true;
    }
  }
  // A byte turns to noise only when both neighbours already are, so one pass from the left
  // gives what a simultaneous pass would.
  for (size_t i = 1; i + 1 < n; ++i) {
    if (noise[i - 1] && noise[i + 1]) noise[i] = true;
  }
  for (size_t i = 0; i < n; ++i) {
    if (noise[i]) line[i] = kMiddleDot;
  }
  size_t start = 0;
  while (start < n) {
    size_t end = line.find(kMiddleDot, start);
    if (end == std::string::npos) end = n;
    bool keep = false;
    for (size_t i = start; i < end && !keep; ++i) keep = KeepsRun(static_cast<unsigned char>(line[i]));
    if (!keep) line.replace(start, end - start, end - start, kMiddleDot);
    start = end + 1;
  }
  if (n > 2 && line[n - 2] == kMiddleDot && line[n - 3] == kMiddleDot) {
    char last = line[n - 1];
    if (!((last >= '0' && last <= '9') || (last >= 'A' && last <= 'Z'))) line[n - 1] = kMiddleDot;
  }
}

}  // namespace loom
