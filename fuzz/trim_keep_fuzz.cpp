// Fuzz target: the TrimChar and KeepChar specifications (and AlphaNumPatt's trim). Input: texts
// separated by 0x1F: the value, the TrimChar specification, the KeepChar specification. Both
// commands only ever remove bytes; KeepChar keeps exactly the bytes its items name; an error
// leaves the value unchanged.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/errors.h"
#include "engine/pad_trim.h"
#include "engine/text_edit.h"
#include "fuzz_support.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

bool IsSubsequence(std::string_view part, std::string_view whole) {
  size_t j = 0;
  for (char c : whole) {
    if (j < part.size() && part[j] == c) ++j;
  }
  return j == part.size();
}

// The bytes a keep specification names, or false when an item is longer than two bytes.
bool KeepSet(std::string_view specification, bool (&keep)[256]) {
  const char separator = specification[0];
  size_t start = 1;
  while (start <= specification.size()) {
    size_t end = specification.find(separator, start);
    if (end == std::string_view::npos) end = specification.size();
    std::string_view item = specification.substr(start, end - start);
    if (item.size() > 2) return false;
    if (!item.empty()) {
      auto a = static_cast<unsigned char>(item.front());
      auto b = static_cast<unsigned char>(item.back());
      for (unsigned c = std::min(a, b); c <= std::max(a, b); ++c) keep[c] = true;
    }
    start = end + 1;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  loom::fuzz::StartRun();
  std::vector<std::string> f = loom::fuzz::SplitFields(loom::fuzz::AsText(data, size), 3);
  const std::string& original = f[0];

  std::string value = original;
  try {
    loom::TrimChar(value, f[1]);
    if (!IsSubsequence(value, original)) Fail("TrimChar added or reordered bytes");
    for (size_t pair = 0; pair + 1 < f[1].size(); pair += 2) {
      if ((f[1][pair] == 'A' || f[1][pair] == 'a') && value.find(f[1][pair + 1]) != std::string::npos) {
        Fail("TrimChar A left its character in");
      }
    }
  } catch (const loom::EParse&) {
    if (value != original) Fail("a failed TrimChar changed the value");
  }

  value = original;
  try {
    loom::KeepChar(value, f[2]);
    if (!original.empty() && !f[2].empty()) {
      bool keep[256] = {};
      if (!KeepSet(f[2], keep)) Fail("KeepChar accepted an item of three or more bytes");
      std::string expected;
      for (char c : original) {
        if (keep[static_cast<unsigned char>(c)]) expected.push_back(c);
      }
      if (value != expected) Fail("KeepChar kept other bytes than its items name");
    } else if (value != original) {
      Fail("KeepChar changed a value with nothing to do");
    }
  } catch (const loom::EParse&) {
    if (value != original) Fail("a failed KeepChar changed the value");
  }

  try {
    loom::AlphaNumPatt(original, f[1]);
  } catch (const loom::EParse&) {
  }
  return 0;
}
