// The line cipher of scrambled scripts and their header.
#include "script/scramble.h"

#include <algorithm>
#include <random>

#include "platform/files.h"

namespace loom {

namespace {

// The cipher's constants. Changing any of them makes existing scrambled scripts unreadable.
constexpr unsigned kOddMix = 0x5A;
constexpr unsigned kEvenMix = 0xA5;
constexpr int kStepA = 5, kBoundA = 97;
constexpr int kStepB = 3, kBoundB = 61;
constexpr int kStepC = 7, kBoundC = 43;
constexpr int kCodeLineNumber = 0;  // line number used to scramble the code in the header

// An offset that passes its bound restarts at 1, so one that starts within 1..bound stays there:
// with step 5 and bound 97, 92 goes to 97 and 97 goes back to 1.
void Advance(int& offset, int step, int bound) {
  offset += step;
  if (offset > bound) offset = 1;
}

}  // namespace

std::string ScrambleText(std::string_view text, int lineNumber, std::string_view key) {
  std::string result(text);
  const size_t length = text.size();
  const size_t treated = length % 256;
  const unsigned line = static_cast<unsigned>(lineNumber);
  int a = 1 + static_cast<int>((line * 3 + length) % kBoundA);
  int b = 1 + static_cast<int>((line * 7) % kBoundB);
  int c = 1 + static_cast<int>((length * 11) % kBoundC);
  for (size_t i = 0; i < treated; ++i) {
    const unsigned position = static_cast<unsigned>(i + 1);
    unsigned keyChar = key.empty() ? 0 : static_cast<unsigned char>(key[i % key.size()]);
    // For that line and the key Secret1 the first sum is 7 + 13 + 15 + 83 + 64 + 90 = 272, cut to
    // 16, which turns ';' (59) into '+' (43).
    unsigned mask = position * 7 + line * 13 + static_cast<unsigned>(length) + keyChar +
                    static_cast<unsigned>(a + b + c) + ((position & 1) != 0 ? kOddMix : kEvenMix);
    mask &= 0xFF;
    const unsigned original = static_cast<unsigned char>(text[i]);
    const unsigned changed = original ^ mask;
    // A character left alone here meets the same mask on the way back and is left alone again.
    if (mask != original && changed != 10 && changed != 13 && changed != 26) {
      result[i] = static_cast<char>(changed);
    }
    Advance(a, kStepA, kBoundA);
    Advance(b, kStepB, kBoundB);
    Advance(c, kStepC, kBoundC);
  }
  return result;
}

// With a 7-character code the length byte 'G' is at offset 18, the code at 19 to 25, and the
// header is 30 bytes long. DetectScramblingInText reads by these offsets.
std::string MakeScrambleHeader(std::string_view code) {
  static const char kFillers[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device seed;
  std::minstd_rand random(seed());
  auto filler = [&](size_t count) {
    std::string text;
    for (size_t i = 0; i < count; ++i) text.push_back(kFillers[random() % (sizeof(kFillers) - 1)]);
    return text;
  };
  std::string header(kScrambleSignature);
  header.append(kScramblerVersion.substr(0, 4));
  header.append(filler(8));
  header.push_back(static_cast<char>('@' + code.size()));
  header.append(ScrambleText(code, kCodeLineNumber, kScrambleSignature));
  header.append(filler(4));
  return header;
}

bool DetectScramblingInText(std::string_view firstBytes, std::string& code) {
  firstBytes = firstBytes.substr(0, std::min<size_t>(firstBytes.size(), 36));
  if (firstBytes.size() <= 24 || !firstBytes.starts_with(kScrambleSignature)) return false;
  // Read as unsigned, a byte above 127 gives a large length and is clamped to 12, whatever the
  // sign of char.
  int length = static_cast<unsigned char>(firstBytes[18]) - '@';
  length = std::clamp(length, static_cast<int>(kMinScrambleCode), static_cast<int>(kMaxScrambleCode));
  code = ScrambleText(firstBytes.substr(19, static_cast<size_t>(length)), kCodeLineNumber, kScrambleSignature);
  return true;
}

bool DetectScrambling(std::string_view fileName, std::string& code) {
  File file;
  if (file.Open(fileName, File::Mode::kRead) != 0) return false;
  char buffer[36];
  size_t filled = 0;
  // A read may deliver less than was asked for, so reading goes on until the buffer is full, the
  // file ends or a read fails.
  while (filled < sizeof(buffer)) {
    std::optional<size_t> got = file.Read(buffer + filled, sizeof(buffer) - filled);
    if (!got || *got == 0) break;
    filled += *got;
  }
  return DetectScramblingInText(std::string_view(buffer, filled), code);
}

}  // namespace loom
