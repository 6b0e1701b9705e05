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

// Runs the start checks in order, compiles the script and runs the task.
TaskOutcome StartTask(const TaskSettings& settings, TaskFrontEnd& frontEnd);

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
