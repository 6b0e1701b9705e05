// Fuzz target: random bytes as a script file, compiled plain and scrambled. Input: one mode byte
// (bit 0: also scramble the rest with a code of 6 to 12 characters, chosen by the next bits)
// and then the script's bytes. A script compiles the same way plain and scrambled, unless a
// line holds a byte that the cipher cannot carry (NUL, Ctrl-Z).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/errors.h"
#include "fuzz_support.h"
#include "script/compiler.h"
#include "script/scramble.h"

namespace {

// The script as the scramble tool writes it: the header in front of the first line and every
// line scrambled with its number, line ends kept.
std::string Scrambled(std::string_view text, std::string_view code) {
  std::string result;
  int number = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    size_t next = end;
    if (next < text.size()) next += text.compare(next, 2, "\r\n") == 0 ? 2 : 1;
    ++number;
    if (number == 1) result += loom::MakeScrambleHeader(code);
    result += loom::ScrambleText(text.substr(pos, end - pos), number, code);
    result.append(text.substr(end, next - end));
    pos = next;
  }
  return result;
}

// The compilation's report, or "" when the script compiled.
std::string Compile(const std::string& script) {
  loom::fuzz::StartRun();
  loom::SetScriptFileName(loom::fuzz::Scratch() + "ScrFuzz.txt");
  std::string outcome;
  try {
    loom::CompileScriptText(script);
  } catch (const loom::EParse& error) {
    outcome = error.Message();
    if (outcome.empty()) outcome = "(empty report)";
  }
  loom::ReleaseScript();
  return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t mode = data[0];
  std::string_view text = loom::fuzz::AsText(data + 1, size - 1);
  const std::string plain = Compile(std::string(text));
  if ((mode & 1) == 0) return 0;

  static constexpr std::string_view kCodes = "Fz9~kQ#p2Lm!";
  const std::string scrambled = Compile(Scrambled(text, kCodes.substr(0, 6 + (mode >> 1) % 7)));
  const bool comparable = text.find_first_of(std::string_view("\0\x1a", 2)) == std::string_view::npos &&
                          !text.starts_with(loom::kScrambleSignature);
  if (comparable && plain != scrambled) {
    std::fprintf(stderr, "plain and scrambled compile differently\nplain: %s\nscrambled: %s\n", plain.c_str(),
                 scrambled.c_str());
    std::abort();
  }
  return 0;
}
