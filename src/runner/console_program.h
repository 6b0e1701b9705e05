// LoomRun: the task runner without a window, for batch jobs and pipelines.
#pragma once

#include <string>
#include <vector>

namespace loom {

// Exit statuses of LoomRun, besides the error code of an engine error's category.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitRefused = 2;       // malformed command line, bad Config value, refused start
inline constexpr int kExitInterrupted = 130;  // cancelled by SIGINT
inline constexpr int kExitTerminated = 143;   // cancelled by SIGTERM

// Runs LoomRun with the arguments (without the program name) and returns the exit status.
int RunConsoleProgram(const std::vector<std::string>& args);

}  // namespace loom
