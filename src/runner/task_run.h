// One task from its start checks to its closing actions, and the Config-only run.
#pragma once

#include <cstdint>
#include <string>

#include "runner/task_settings.h"

namespace loom {

// What the program around the runner provides. Every call has a do-nothing default, so a
// program without a window overrides only what it shows.
class TaskFrontEnd {
 public:
  virtual ~TaskFrontEnd() = default;
  // The fields are saved before a task runs.
  virtual void SaveFields() {}
  // Marks the program busy around the run.
  virtual void SetBusy(bool /*busy*/) {}
  // Switches to running mode when the steps begin.
  virtual void SetRunningState(bool /*running*/) {}
  // The progress maximum: the size of the current input file.
  virtual void SetProgressMaximum(int64_t /*size*/) {}
  // The input field gets the focus after the input file was not found.
  virtual void FocusInputField() {}
  // Autoview: shows the output file after the task.
  virtual void ShowOutput(const std::string& /*outputName*/) {}
};

enum class TaskOutcome {
  kRefused,  // a start check refused the task (its message has been shown)
  kRan,      // the task ran; EngineState.LastErrorCategory tells how it ended
};

// Runs the start checks in order, compiles the script and runs the task. First of all it takes
// the task locks (AcquireTaskLocks) unless this process holds them already, and releases them
// when it took them; a task refused there touches neither the log nor the error file.
TaskOutcome StartTask(const TaskSettings& settings, TaskFrontEnd& frontEnd);

// The lock file of a log or error file: ".~" + its name + ".lock", beside it.
std::string TaskLockFileName(const std::string& fullName);

// Takes the advisory locks on the lock files beside the processing log and the error file, so
// that two tasks (LoomTool or LoomRun, in any process) never share those files. True when this
// process holds them (also when it held them already). False when another task holds one, or a
// lock file cannot be created (its folder is not writable: neither would the log or the error
// file be); the reason has then been shown as a plain message, and the error file is not
// written, as it may be the other task's.
bool AcquireTaskLocks();
// Releases the task locks.
void ReleaseTaskLocks();
bool TaskLocksHeld();

// Runs one task with the script that StartTask compiled. Reports EParse and EParseStop
// itself; any other exception leaves after the closing actions have run.
void RunTask(const TaskSettings& settings, const std::string& inputSpec, const std::string& outputName,
             TaskFrontEnd& frontEnd);

// Compiles the script and runs only its Config step, without input, output or log. True when
// the step ended normally, by NextStep or by a Stop without a message.
bool RunConfigOnly(const std::string& scriptName);

// "None" and "Clipboard" in any letter case become exactly those words in TEngineInfo.DefaultOFN.
void NormaliseDefaultOutputName();

// The text of the last timed run.
const std::string& RunTimeText();

}  // namespace loom
