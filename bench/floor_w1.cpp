// W1's work done by hand, with no script: the limit that LoomRun's design can approach. Reads
// lines such as "Name: John Smith; Age: 42; City: Springfield; Code: A17" and writes
// "Smith, John|42" for each, through large buffers and std::string_view, as a careful C++
// programmer would for this one job.
//
//   loom_floor_w1 INPUT OUTPUT
//
// It follows bench/workloads/w1.txt on its data: the name runs from "Name: " to the first ";",
// the first name to the name's first blank, the last name from its last blank; the age runs
// from "Age: " to the next ";". A line that lacks a label gives empty parts, as Parse would.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

[[noreturn]] void Fail(const char* what, const char* name) {
  std::fprintf(stderr, "loom_floor_w1: %s %s: %s\n", what, name, std::strerror(errno));
  std::exit(1);
}

// The text after `label` up to the first `end` (or the line's end); empty without the label.
std::string_view After(std::string_view line, std::string_view label, char end) {
  size_t at = line.find(label);
  if (at == std::string_view::npos) return {};
  line.remove_prefix(at + label.size());
  return line.substr(0, line.find(end));
}

void Convert(std::string_view line, std::string& out) {
  std::string_view name = After(line, "Name: ", ';');
  std::string_view age = After(line, "Age: ", ';');
  size_t firstBlank = name.find(' ');
  std::string_view first = name.substr(0, firstBlank);
  size_t lastBlank = name.rfind(' ');
  std::string_view last = lastBlank == std::string_view::npos ? std::string_view() : name.substr(lastBlank + 1);
  out.append(last).append(", ").append(first).append("|").append(age).push_back('\n');
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: loom_floor_w1 INPUT OUTPUT\n");
    return 2;
  }
  std::FILE* in = std::fopen(argv[1], "rb");
  if (in == nullptr) Fail("cannot open", argv[1]);
  std::FILE* outFile = std::fopen(argv[2], "wb");
  if (outFile == nullptr) Fail("cannot create", argv[2]);

  constexpr size_t kBlock = 1 << 16;
  std::vector<char> buffer(kBlock);
  size_t held = 0;  // bytes of an unfinished line kept at the buffer's start
  std::string out;
  out.reserve(kBlock + 4096);
  for (;;) {
    if (held == buffer.size()) buffer.resize(buffer.size() * 2);  // a line longer than the buffer
    size_t got = std::fread(buffer.data() + held, 1, buffer.size() - held, in);
    if (got == 0 && std::ferror(in)) Fail("cannot read", argv[1]);
    const char* begin = buffer.data();
    const char* end = begin + held + got;
    const char* line = begin;
    for (;;) {
      const char* eol = static_cast<const char*>(std::memchr(line, '\n', static_cast<size_t>(end - line)));
      if (eol == nullptr) break;
      Convert(std::string_view(line, static_cast<size_t>(eol - line)), out);
      line = eol + 1;
    }
    held = static_cast<size_t>(end - line);
    if (got == 0) {
      if (held > 0) Convert(std::string_view(line, held), out);  // a last line without its end
      break;
    }
    std::memmove(buffer.data(), line, held);
    if (out.size() >= kBlock) {
      if (std::fwrite(out.data(), 1, out.size(), outFile) != out.size()) Fail("cannot write", argv[2]);
      out.clear();
    }
  }
  if (std::fwrite(out.data(), 1, out.size(), outFile) != out.size() || std::fclose(outFile) != 0) {
    Fail("cannot write", argv[2]);
  }
  std::fclose(in);
  return 0;
}
