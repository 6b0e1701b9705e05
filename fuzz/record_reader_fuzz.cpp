// Fuzz target: the record reader over random bytes for all five input types, with a random
// record length and delimiter. Input: a type byte (bits 0-2 the type, bit 3 a seek to the
// current position after every record, bits 4-7 the size class of RecLen), two RecLen bytes, the
// delimiter byte, then the file's bytes. The records must give back the file as each type
// defines it, and seeking to BytesIn after a record must not change what comes next.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/engine_info.h"
#include "engine/engine_state.h"
#include "engine/errors.h"
#include "engine/input.h"
#include "engine/record_reader.h"
#include "fuzz_support.h"

namespace {

[[noreturn]] void Fail(const char* what, size_t record) {
  std::fprintf(stderr, "%s (record %zu, type %c, RecLen %d)\n", what, record,
               static_cast<char>(loom::EngineState.InputType), loom::EngineInfo.RecLen);
  std::abort();
}

// The records a text type must deliver: the file split at the terminator with the dropped byte
// removed everywhere, a last piece without terminator kept when it is not empty, and records
// shorter than RecLen left out.
std::vector<std::string> ExpectedTextRecords(std::string_view file, char terminator, int drop, size_t minLength) {
  std::vector<std::string> records;
  std::string current;
  bool open = false;
  for (char c : file) {
    if (c == terminator) {
      if (current.size() >= minLength) records.push_back(current);
      current.clear();
      open = false;
    } else {
      open = true;
      if (drop < 0 || c != static_cast<char>(drop)) current.push_back(c);
    }
  }
  if (open && !current.empty() && current.size() >= minLength) records.push_back(current);
  return records;
}

std::vector<std::string> ExpectedBinaryRecords(std::string_view file, size_t length) {
  std::vector<std::string> records;
  for (size_t pos = 0; pos < file.size(); pos += length) records.emplace_back(file.substr(pos, length));
  return records;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  loom::fuzz::StartRun();
  static constexpr loom::InputKind kKinds[] = {loom::InputKind::Delimited, loom::InputKind::Text,
                                               loom::InputKind::TextLF, loom::InputKind::TextCR,
                                               loom::InputKind::Binary};
  const loom::InputKind kind = kKinds[(data[0] & 7) % 5];
  const bool seekEveryRecord = (data[0] & 8) != 0;
  const int sizeClass = data[0] >> 4;
  int recLen = data[1] | (data[2] << 8);
  if (sizeClass == 15) recLen = 0x7FFFFFFF - recLen;  // the largest values $CfgRecLen accepts
  else if (sizeClass >= 8) recLen %= 64;
  else if (sizeClass >= 4) recLen = 0;
  const char delimiter = static_cast<char>(data[3]);
  std::string_view file = loom::fuzz::AsText(data + 4, size - 4);

  loom::EngineInfo.RecLen = recLen;
  loom::EngineState.InputType = kind;
  loom::EngineState.DelimiterChar = delimiter;
  const std::string name = loom::fuzz::WriteScratchFile("Input.dat", file);

  std::vector<std::string> expected;
  switch (kind) {
    case loom::InputKind::Delimited:
      expected = ExpectedTextRecords(file, delimiter, -1, static_cast<size_t>(recLen));
      break;
    case loom::InputKind::Text:
    case loom::InputKind::TextLF:
      expected = ExpectedTextRecords(file, '\n', '\r', static_cast<size_t>(recLen));
      break;
    case loom::InputKind::TextCR:
      expected = ExpectedTextRecords(file, '\r', '\n', static_cast<size_t>(recLen));
      break;
    case loom::InputKind::Binary:
      if (recLen > 0) expected = ExpectedBinaryRecords(file, static_cast<size_t>(recLen));
      break;
  }

  try {
    loom::OpenInputFile(name);
    std::vector<std::string> got;
    const bool manual = kind == loom::InputKind::Binary && recLen < 1;
    std::string manualBytes;
    while (got.size() <= file.size() + 1) {
      if (!loom::ReadNextData()) break;
      if (manual) {
        // Manual Read Mode: the script takes the bytes; here one or a few at a time.
        size_t want = manualBytes.size() % 3 + 1;
        if (loom::TakeInputBytes(want, manualBytes) == 0) Fail("a record in Manual Read Mode with no byte left", 0);
        continue;
      }
      got.push_back(loom::EngineState.Data);
      if (loom::EngineState.BytesIn > static_cast<int64_t>(file.size())) Fail("BytesIn past the end", got.size());
      if (seekEveryRecord) loom::SeekInput(loom::EngineState.BytesIn);
    }
    if (manual) {
      if (manualBytes != file) Fail("Manual Read Mode did not give back the file", 0);
    } else {
      for (size_t i = 0; i < std::min(got.size(), expected.size()); ++i) {
        if (got[i] != expected[i]) Fail("a record differs", i + 1);
      }
      if (got.size() != expected.size()) Fail("the number of records differs", got.size());
    }
    if (!loom::EngineState.EndOfDataOn) Fail("EndOfData not set at the end", got.size());
  } catch (const loom::EParse& error) {
    Fail(error.what(), 0);  // small files of short records raise nothing
  }
  return 0;
}
