// Fuzz target: the command-line reader and the switch summary. Input: the arguments, separated
// by 0x1F (at most 32).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "runner/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  loom::fuzz::StartRun();
  std::vector<std::string> args = loom::fuzz::SplitFields(loom::fuzz::AsText(data, size), 32);
  while (!args.empty() && args.back().empty()) args.pop_back();
  loom::CommandLineValues values = loom::ReadCommandLine(args);
  // An error or an unknown switch ends the reading: nothing of both.
  if (!values.ErrorMessage.empty() && values.StoppedAtUnknownSwitch) std::abort();
  if (values.CloseMode != 'N' && values.CloseMode != 'S' && values.CloseMode != 'A') std::abort();
  for (char letter : values.SummaryLetters) {
    if (loom::SwitchSummaryText(letter).empty()) std::abort();
  }
  return 0;
}
