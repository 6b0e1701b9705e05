// LoomRun: runs one Dataloom task without a window.
#include <string>
#include <vector>

#include "runner/console_program.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return loom::RunConsoleProgram(args);
}
