// Fuzz target: the lookup-file reader. Input: texts separated by 0x1F: the key field, the data
// field, the decoding word, then the file's bytes. A table that loads must find every one of
// its keys (but the empty one, which Lookup never searches) by exact bytes and ignoring case;
// MassChange then runs over the file's own text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/errors.h"
#include "engine/lookup.h"
#include "fuzz_support.h"

namespace {

[[noreturn]] void Fail(const char* what, const std::string& key) {
  std::fprintf(stderr, "%s: key of %zu bytes\n", what, key.size());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  loom::fuzz::StartRun();
  std::vector<std::string> fields = loom::fuzz::SplitFields(loom::fuzz::AsText(data, size), 4);
  const std::string fileName = loom::fuzz::WriteScratchFile("LufFuzz.txt", fields[3]);
  try {
    loom::LookupFile("Fuzz", "LufFuzz.txt", fields[0], fields[1], fields[2]);
  } catch (const loom::EParse&) {
    return 0;
  }
  const loom::TLuKeys* table = loom::FindLookupTable("Fuzz");
  if (table == nullptr) Fail("a loaded table is not defined", "");
  size_t checked = 0;
  for (const loom::TLuKeys::Entry& entry : table->Entries()) {
    if (++checked > 256) break;
    if (entry.Key.empty()) continue;  // an empty key is never looked up
    std::string result;
    if (!loom::Lookup(result, entry.Key, "Fuzz", "MatchCase") || result != entry.Data.Data) {
      Fail("Lookup MatchCase misses a key of the table", entry.Key);
    }
    if (!loom::Lookup(result, entry.Key, "fuzz", "IgnoreCase")) Fail("Lookup IgnoreCase misses a key", entry.Key);
  }
  // The same load again keeps the table; MassChange over the file's own text.
  loom::LookupFile("fuzz", "LufFuzz.txt", fields[0], fields[1], fields[2]);
  std::string text = fields[3].substr(0, 512);
  loom::MassChange(text, "Fuzz", "MatchCase");
  text = fields[3].substr(0, 512);
  loom::MassChange(text, "Fuzz", "IgnoreCase");
  return 0;
}
