// LoomRun: the task runner without a window, for batch jobs and pipelines.
#pragma once

#include <string>
#include <vector>

#include "runner/exit_status.h"

namespace loom {

// Runs LoomRun with the arguments (without the program name) and returns the exit status.
int RunConsoleProgram(const std::vector<std::string>& args);

}  // namespace loom
