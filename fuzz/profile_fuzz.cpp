// Fuzz target: the settings (INI) reader and writer. Input: texts separated by 0x1F: a section,
// a key, a value and the file's bytes. Writing a key must leave other keys as they read before,
// and what was written must read back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/codepage.h"
#include "platform/profile.h"

namespace {

[[noreturn]] void Fail(const char* what, const std::string& got, const std::string& expected) {
  std::fprintf(stderr, "%s\ngot:      [%s]\nexpected: [%s]\n", what, got.c_str(), expected.c_str());
  std::abort();
}

std::string_view TrimSpace(std::string_view text) {
  size_t start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  size_t end = text.find_last_not_of(" \t");
  return text.substr(start, end - start + 1);
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return loom::UpperCase1252(a) == loom::UpperCase1252(b);
}

// A name that an INI line can hold and give back: not empty, no blanks at its ends, no line
// end, no "=", and not starting like a comment or a section.
bool Writable(std::string_view name) {
  return !name.empty() && TrimSpace(name) == name && name.find_first_of("\r\n=") == std::string_view::npos &&
         name[0] != ';' && name[0] != '[';
}

// What a value reads back as: line ends as blanks, trimmed, one pair of enclosing quotes removed.
std::string ReadBack(std::string_view value) {
  std::string clean(value);
  for (char& c : clean) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  std::string_view text = TrimSpace(clean);
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
  return std::string(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  loom::fuzz::StartRun();
  std::vector<std::string> f = loom::fuzz::SplitFields(loom::fuzz::AsText(data, size), 4);
  const std::string& section = f[0];
  const std::string& key = f[1];
  const std::string& value = f[2];
  const std::string file = loom::fuzz::WriteScratchFile("LoomTool.ini", f[3]);

  const std::string before = loom::ReadProfileString(file, section, key, "<none>");
  loom::ReadProfileKeys(file, section);
  loom::ProfileKeyExists(file, section, key);

  if (!loom::WriteProfileString(file, "Fuzz", "Key", "Value 1")) Fail("a simple key cannot be written", "", "");
  std::string got = loom::ReadProfileString(file, "Fuzz", "Key", "<none>");
  if (got != "Value 1") Fail("a simple key does not read back", got, "Value 1");
  if (!SameIgnoringCase(section, "Fuzz")) {
    got = loom::ReadProfileString(file, section, key, "<none>");
    if (got != before) Fail("writing one key changed another", got, before);
  }

  if (Writable(section) && Writable(key)) {
    if (!loom::WriteProfileString(file, section, key, value)) Fail("a key cannot be written", "", "");
    got = loom::ReadProfileString(file, section, key, "<none>");
    if (got != ReadBack(value)) Fail("a written value does not read back", got, ReadBack(value));
    got = loom::ReadProfileString(file, "Fuzz", "Key", "<none>");
    if (!SameIgnoringCase(section, "Fuzz") && got != "Value 1") Fail("writing one key changed another", got, "Value 1");
  }
  loom::DeleteProfileKey(file, section, key);
  return 0;
}
