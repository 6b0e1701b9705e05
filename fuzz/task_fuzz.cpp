// Fuzz target: whole tasks. Input: a script and an input file, separated by 0x1F. They run as
// LoomRun runs them: the script's Config step and its checks, then the start checks, every step
// and the closing actions, with In.txt as the input, Out.txt as the output and the options X, Y
// and Z set. A script that never ends is stopped after a budget of lines, the way a Cancel
// stops it. Beyond "no crash, leak or hang": a task never leaves the engine open.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/engine_state.h"
#include "fuzz_support.h"
#include "runner/task_run.h"
#include "script/config.h"

namespace {

// About 10,000 script lines or records: more than any task on an input of a few kilobytes
// needs, while a script that never ends costs a tenth of a second rather than half a second.
constexpr size_t kPumpBudget = 40;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  loom::fuzz::StartRun();
  loom::fuzz::SetPumpBudget(kPumpBudget);
  std::vector<std::string> f = loom::fuzz::SplitFields(loom::fuzz::AsText(data, size), 2);
  loom::TaskSettings settings;
  settings.ScriptName = loom::fuzz::WriteScratchFile("ScrFuzz.txt", f[0]);
  settings.InputSpec = loom::fuzz::WriteScratchFile("In.txt", f[1]);
  settings.OutputName = loom::fuzz::Scratch() + "Out.txt";
  settings.OptionX = "x";
  settings.OptionY = "12";
  settings.OptionZ = "";

  loom::ResetConfigValues();
  loom::EngineState.OptionX = settings.OptionX;
  loom::EngineState.OptionY = settings.OptionY;
  loom::EngineState.OptionZ = settings.OptionZ;
  if (!loom::RunConfigOnly(settings.ScriptName) || !loom::CheckConfigValues()) return 0;
  loom::NormaliseDefaultOutputName();

  loom::TaskFrontEnd frontEnd;
  loom::StartTask(settings, frontEnd);
  if (loom::EngineState.EngineOpen) {
    std::fprintf(stderr, "the task left the engine open\n");
    std::abort();
  }
  return 0;
}
