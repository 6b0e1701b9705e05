// Fuzz target: OutCSV's controls and settings, and SplitCSV. Input: texts separated by 0x1F,
// taken in pairs (data, control) for up to 24 OutCSV calls; the first byte of the first text
// chooses a file or "None" as the output. SplitCSV runs over every record built.
#include <cstdint>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/engine_state.h"
#include "engine/errors.h"
#include "engine/output.h"
#include "engine/output_csv.h"
#include "fuzz_support.h"

constexpr int64_t kMaxWidth = 4096;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  loom::fuzz::StartRun();
  std::vector<std::string> f = loom::fuzz::SplitFields(loom::fuzz::AsText(data, size), 48);
  const bool toFile = !f[0].empty() && (f[0][0] & 1) != 0;
  loom::OpenOutputFile(toFile ? loom::fuzz::Scratch() + "Out.csv" : "None", "New");
  loom::ResetCsvOnOpenEngine();
  for (size_t i = 0; i + 1 < f.size(); i += 2) {
    if (f[i].empty() && f[i + 1].empty() && i > 0) break;
    try {
      loom::OutCSV(f[i], f[i + 1]);
    } catch (const loom::EParse&) {
    }
    // OutCSV pads to any MinWidth a script sets, gigabytes included; here widths stay small so
    // that an input costs milliseconds.
    if (loom::EngineState.CsvMinWidth > kMaxWidth || loom::EngineState.CsvMinWidth < -kMaxWidth) {
      loom::EngineState.CsvMinWidth = kMaxWidth;
    }
    loom::SplitCSV(loom::EngineState.OutCSVRec, "|", loom::EngineState.CsvFieldSeparator);
  }
  loom::CloseOutputFile();
  return 0;
}
