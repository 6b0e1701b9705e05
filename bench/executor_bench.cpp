// The script executor and compiler: the cost of one simple line, of a Parse line and of a loop,
// and compiling a script of 20,000 lines.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/command_table.h"
#include "engine/engine_state.h"
#include "script/compiler.h"
#include "script/executor.h"
#include "script/script_state.h"

namespace loom {
namespace {

// Compiles text as the script (every variable used at least twice, so no warning is shown).
void CompileBenchScript(const std::string& text) {
  SetScriptFileName("ScrBench.txt");
  CompileScriptText(text);
}

std::string RepeatLines(const std::string& lines, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text.append(lines);
  return text;
}

// One Main step of 1,000 assignments; items are script lines.
void BM_SimpleAssignments(benchmark::State& state) {
  CompileBenchScript(RepeatLines("X = 'abcdef'\r\nY = X\r\n", 500));
  EngineState.StepName = "Main";
  for (auto _ : state) RunStep(0);
  state.SetItemsProcessed(state.iterations() * 1000);
  benchmark::DoNotOptimize(EngineState.Data);
  ReleaseScript();
}
BENCHMARK(BM_SimpleAssignments);

// The Main step of a three-line script, run once per record: the fixed cost of a step run.
void BM_ShortMainStep(benchmark::State& state) {
  CompileBenchScript("If $Data LEN> 3 X = $Data[1 3]\r\nOtherwise X = $Data\r\nY = X\r\nX = Y\r\n");
  EngineState.StepName = "Main";
  EngineState.Data = "record text";
  for (auto _ : state) RunStep(0);
  state.SetItemsProcessed(state.iterations());
  ReleaseScript();
}
BENCHMARK(BM_ShortMainStep);

// One Main step of 1,000 Parse lines on the record.
void BM_ParseLines(benchmark::State& state) {
  CompileBenchScript(RepeatLines("P = Parse $Data 'Name: ' ','\r\nQ = P\r\n", 500));
  EngineState.StepName = "Main";
  EngineState.Data = "Id: 4711; Name: Smith, John; City: Springfield";
  for (auto _ : state) RunStep(0);
  state.SetItemsProcessed(state.iterations() * 1000);
  ReleaseScript();
}
BENCHMARK(BM_ParseLines);

// A TaskInit loop of 1,000 passes of four lines (Begin with a numeric test, two assignments,
// Inc, Again): block handling, conditions and the arithmetic of Inc.
void BM_CountedLoop(benchmark::State& state) {
  CompileBenchScript(
      "TaskInit\r\nI = 0\r\nBegin I #< 1000\r\nX = 'abc' I\r\nY(I) = X\r\nInc I\r\nAgain\r\nEnd\r\nOutput Y(I)\r\n");
  EngineState.StepName = "TaskInit";
  for (auto _ : state) RunStep(kCmdTaskInit);
  state.SetItemsProcessed(state.iterations() * 5000);
  ReleaseScript();
}
BENCHMARK(BM_CountedLoop);

// Compiling 20,000 lines of conditions, literals and variables.
void BM_Compile20000Lines(benchmark::State& state) {
  std::string text;
  for (int i = 0; i < 20000; ++i) {
    text.append("If V").append(std::to_string(i % 500)).append(" = 'x' Output V").append(std::to_string(i % 500));
    text.append(" 'literal' #13#10 W[2 5]\r\n");
  }
  for (auto _ : state) CompileBenchScript(text);
  state.SetItemsProcessed(state.iterations() * 20000);
  ReleaseScript();
}
BENCHMARK(BM_Compile20000Lines)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace loom

BENCHMARK_MAIN();
