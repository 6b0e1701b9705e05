// Lookup tables: loading a table of 100,000 keys, repeating LookupFile, and single lookups.
#include <benchmark/benchmark.h>

#include <string>

#include "common/search_path.h"
#include "engine/engine_state.h"
#include "engine/lookup.h"
#include "platform/temp_folder.h"

namespace loom {
namespace {

constexpr int kKeys = 100000;

// The product stays within int for i below kKeys (99999 * 7919 = 791892081), and because 1000003
// is prime no two of these keys are equal. KeyText(17) gives "Key134623-Item".
std::string KeyText(int i) { return "Key" + std::to_string(i * 7919 % 1000003) + "-Item"; }

// A folder on the search path holding a lookup file of kKeys lines.
struct LookupFixture {
  LookupFixture() {
    std::string content;
    for (int i = 0; i < kKeys; ++i) content += KeyText(i) + ",\"Data for " + std::to_string(i) + "\",#9\r\n";
    folder.Write("LufBench.txt", content);
    SetSearchPath({folder.Path()});
  }
  TempFolder folder;
};

// The file is written and the search path set on the first call only; the static keeps the folder
// until the program ends, so each benchmark calls this before LookupFile.
LookupFixture& Fixture() {
  static LookupFixture fixture;
  return fixture;
}

void BM_LookupFileLoad100k(benchmark::State& state) {
  Fixture();
  for (auto _ : state) {
    // Released inside the timed loop so that each pass loads afresh; the time therefore includes
    // freeing the previous pass's table.
    ReleaseLookupTables();
    LookupFile("Bench", "LufBench.txt", "1", "2", "");
  }
  ReleaseLookupTables();
}
BENCHMARK(BM_LookupFileLoad100k)->Unit(benchmark::kMillisecond);

void BM_LookupFileRepeat(benchmark::State& state) {
  Fixture();
  ReleaseLookupTables();
  // Loaded once untimed, so the loop measures only calls that find the table already present.
  LookupFile("Bench", "LufBench.txt", "1", "2", "");
  for (auto _ : state) LookupFile("Bench", "LufBench.txt", "1", "2", "");
  ReleaseLookupTables();
}
BENCHMARK(BM_LookupFileRepeat);

void BM_Lookup(benchmark::State& state, const char* control) {
  Fixture();
  ReleaseLookupTables();
  LookupFile("Bench", "LufBench.txt", "1", "2", "");
  std::string result;
  int i = 0;
  for (auto _ : state) {
    // Building the key is timed too. Every key asked for is in the file.
    benchmark::DoNotOptimize(Lookup(result, KeyText(i), "Bench", control));
    i = (i + 1) % kKeys;
  }
  ReleaseLookupTables();
}
BENCHMARK_CAPTURE(BM_Lookup, IgnoreCase, "IgnoreCase");
BENCHMARK_CAPTURE(BM_Lookup, MatchCase, "MatchCase");

void BM_MassChange100kKeys(benchmark::State& state) {
  Fixture();
  ReleaseLookupTables();
  LookupFile("Bench", "LufBench.txt", "1", "2", "");
  for (auto _ : state) {
    // Rebuilt each pass so that every call starts from the same text, whatever the last one did to
    // it.
    std::string value = "A record naming " + KeyText(17) + " and " + KeyText(4242) + " among other words";
    MassChange(value, "Bench", "MatchCase");
    benchmark::DoNotOptimize(value);
  }
  ReleaseLookupTables();
}
BENCHMARK(BM_MassChange100kKeys)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace loom

BENCHMARK_MAIN();
