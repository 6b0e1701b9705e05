// Micro-benchmarks of the executor: one line of each common kind, a loop of simple assignments,
// and the Main step of each workload script of bench/workloads on one record. A step of many
// copies of a line is run at a time, so the "per_line" counter is the cost of one line.
#include <benchmark/benchmark.h>

#include <exception>
#include <string>
#include <string_view>

#include "common/messages.h"
#include "common/search_path.h"
#include "engine/command_table.h"
#include "engine/engine_info.h"
#include "engine/engine_state.h"
#include "engine/lookup.h"
#include "engine/output.h"
#include "platform/home.h"
#include "platform/host.h"
#include "platform/temp_folder.h"
#include "script/compiler.h"
#include "script/executor.h"
#include "script/script_state.h"

namespace loom {
namespace {

constexpr std::string_view kW1Line = "Name: John Q. Smith; Age: 42; City: Springfield; Code: A17";
constexpr std::string_view kW2Line = "1017,\"Smith, John \"\"Jack\"\"\",3,12.50,2007-03-05";

// The desktop program's setting of the engine, a silent console host, the output on /dev/null
// with LF line ends, and a lookup file of 1,000 codes on the search path.
struct ScriptSetup {
  ScriptSetup() {
    ResetEngineRecords();
    ResetScriptState();
    SetHomeFolder(home.Path());
    SetSearchPath({home.Path()});
    SetMessageCaption("LoomTool");
    host.SetSilent(true);
    SetCurrentHost(&host);
    EngineInfo.ProjectName = "LoomTool";
    EngineInfo.ManualReadSupported = true;
    EngineState.OutputType = 'L';
    OpenOutputFile("/dev/null", "New");
    EngineState.StopRequested = false;
    std::string lookup = "; codes\n";
    for (int code = 0; code < 1200; ++code) {
      if (code % 6 == 5) continue;
      std::string key = std::string(1, static_cast<char>('A' + code / 100)) + std::to_string(code % 100);
      lookup += key + ",\"Steel bracket, type " + std::to_string(code % 100) + "\"\n";
    }
    lookupPath = home.Write("LufCodes.txt", lookup);
  }
  TempFolder home;
  ConsoleHost host;
  std::string lookupPath;
};

ScriptSetup& Setup() {
  static ScriptSetup setup;
  return setup;
}

// Compiles the script file and runs its Config, TaskInit and Main steps once with data as the
// record; false (and the benchmark skipped with the reason) when that fails.
bool PrepareFile(benchmark::State& state, const std::string& path, std::string_view data) {
  EngineState.Data = std::string(data);
  SetScriptFileName(path);
  try {
    CompileScript();
    RunStep(kCmdConfig);
    RunStep(kCmdTaskInit);
    RunStep(0);
  } catch (const std::exception& error) {
    state.SkipWithError(("script failed: " + std::string(error.what())).c_str());
    ReleaseScript();
    return false;
  }
  return true;
}

// The same for a script of the TaskInit lines taskInit and the Main lines main.
bool Prepare(benchmark::State& state, std::string_view taskInit, std::string_view main, std::string_view data) {
  std::string script = "TaskInit\n" + std::string(taskInit) + "End\n" + std::string(main);
  return PrepareFile(state, Setup().home.Write("ScrBench.txt", script), data);
}

// Runs the Main step while the benchmark asks; linesPerStep lines make one pass.
void RunMain(benchmark::State& state, int linesPerStep) {
  for (auto _ : state) RunStep(0);
  state.SetItemsProcessed(state.iterations() * linesPerStep);
  state.counters["per_line"] = benchmark::Counter(linesPerStep, benchmark::Counter::kIsIterationInvariantRate |
                                                                    benchmark::Counter::kInvert);
  ReleaseScript();
  ReleaseLookupTables();
}

constexpr int kCopies = 100;

// Main is kCopies copies of line; taskInit sets the variables it reads.
void BM_Line(benchmark::State& state, const char* taskInit, const char* line) {
  std::string main;
  for (int i = 0; i < kCopies; ++i) main += std::string(line) + "\n";
  if (!Prepare(state, taskInit, main, kW1Line)) return;
  RunMain(state, kCopies);
}
BENCHMARK_CAPTURE(BM_Line, AssignLiteral, "", "X = 'abc'");
BENCHMARK_CAPTURE(BM_Line, AssignVariable, "A = 'Smith'\n", "X = A");
BENCHMARK_CAPTURE(BM_Line, AssignJoined, "A = 'Smith'\nB = 'John'\n", "X = A ', ' B '|' '42'");
BENCHMARK_CAPTURE(BM_Line, AssignRange, "", "X = $Data[7 16]");
BENCHMARK_CAPTURE(BM_Line, Parse, "", "X = Parse $Data 'Name: ' ';'");
BENCHMARK_CAPTURE(BM_Line, ParseLastWord, "A = 'John Q. Smith'\n", "X = Parse A '>* '");
BENCHMARK_CAPTURE(BM_Line, IfTextTrue, "A = '42'\n", "If A = '42' X = 'y'");
BENCHMARK_CAPTURE(BM_Line, IfTextFalse, "A = '42'\n", "If A = '41' X = 'y'");
BENCHMARK_CAPTURE(BM_Line, IfNumeric, "A = '42'\n", "If A #> '40' X = 'y'");
BENCHMARK_CAPTURE(BM_Line, CalcReal, "A = '3'\nB = '12.50'\n", "X = CalcReal A * B");
BENCHMARK_CAPTURE(BM_Line, OutEnd, "A = 'Smith'\nB = 'John'\n", "OutEnd A ', ' B '|' '42'");

// A Begin/Again loop of 1,000 passes, each of two assignments, an Inc and the Again test.
void BM_AssignmentLoop(benchmark::State& state) {
  constexpr int kPasses = 1000;
  const std::string main =
      "N = '0'\n"
      "Begin\n"
      "  X = 'abc'\n"
      "  Y = X\n"
      "  Inc N\n"
      "Again N #< '1000'\n";
  if (!Prepare(state, "", main, kW1Line)) return;
  RunMain(state, 1 + kPasses * 5);
  state.counters["per_pass"] =
      benchmark::Counter(kPasses, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AssignmentLoop);

// A W4 record: the number -2147483492 (0x8000009C), a blank-padded name, 40 bytes of anything.
std::string W4Record() {
  std::string record("\x9c\x00\x00\x80", 4);
  record += "  Steel Bracket 42  ";
  for (int i = 0; i < 40; ++i) record += static_cast<char>(i * 37 % 256);
  return record;
}
const std::string kW4Record = W4Record();

// The Main step of a workload script of bench/workloads on one record (Option X names the
// lookup file, as scripts/bench passes it).
void BM_WorkloadRecord(benchmark::State& state, const char* script, std::string_view data) {
  EngineState.OptionX = Setup().lookupPath;
  if (!PrepareFile(state, std::string(LOOM_WORKLOADS_DIR "/") + script, data)) return;
  for (auto _ : state) RunStep(0);
  state.SetItemsProcessed(state.iterations());
  ReleaseScript();
  ReleaseLookupTables();
}
BENCHMARK_CAPTURE(BM_WorkloadRecord, W1, "w1.txt", kW1Line);
BENCHMARK_CAPTURE(BM_WorkloadRecord, W2, "w2.txt", kW2Line);
BENCHMARK_CAPTURE(BM_WorkloadRecord, W3, "w3.txt", kW1Line);
BENCHMARK_CAPTURE(BM_WorkloadRecord, W4, "w4.txt", kW4Record);

}  // namespace
}  // namespace loom

BENCHMARK_MAIN();
