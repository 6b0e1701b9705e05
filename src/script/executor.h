// The script executor: runs one step of the compiled script line by line, carries out the
// flow-control commands itself and hands every other command to its handler (script/dispatch.h).
#pragma once

#include <cstdint>
#include <memory>

namespace loom {

// Runs one step of the compiled script: 0 for Main (every line outside the sections and
// Procedures, in file order), or the command code of Config, TaskInit, FileInit, FileDone or
// TaskDone (the lines of the first such section; nothing when there is none). Before every line
// the host processes its messages; when StopRequested is set the run stops after the current
// line and "Processing cancelled" (category 1) is raised. Raises every error and flow-control
// exception of the commands (EParse, EParseStop, ENextFile, ENextRecord, ENextStep) to the
// caller. At the End of the Config section the Config check runs (script/config.h).
void RunStep(uint8_t stepCode);

class Executor;

// The Main step of one input file, for the task runner's record loop: each Run is RunStep(0) for
// the current record. What does not change between records (the command context the step works
// with, the host) is set up once, when the MainStep is made.
class MainStep {
 public:
  MainStep();
  ~MainStep();
  MainStep(const MainStep&) = delete;
  MainStep& operator=(const MainStep&) = delete;
  void Run();

 private:
  std::unique_ptr<Executor> executor_;
};

}  // namespace loom
