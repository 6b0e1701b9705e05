// The exit status of a task program after its task: the same figures for the program without a
// window and for the desktop program that closes itself after a task.
#pragma once

namespace loom {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitRefused = 2;        // malformed command line, bad Config value, refused start
inline constexpr int kExitInterrupted = 130;  // cancelled by the user (SIGINT, the Cancel button)
inline constexpr int kExitTerminated = 143;   // cancelled by SIGTERM

// The status after one task, decided in this order: kExitInterrupted or kExitTerminated when the
// task was stopped by SIGINT or SIGTERM (stopSignal, 0 when none); otherwise, when an engine
// error was raised since the task's fields were last reset (EngineState.ErrorRaised with a
// category other than Success), kExitInterrupted for a cancel and else the error code of the
// category; otherwise `otherwise` (kExitRefused for a refused task, kExitSuccess when it ran).
int TaskExitStatus(int otherwise, int stopSignal = 0);

}  // namespace loom
