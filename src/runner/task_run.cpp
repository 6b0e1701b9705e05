// The task run: start checks, the steps in their fixed order, the closing actions and the
// reports after them.
#include "runner/task_run.h"

#include <exception>
#include <filesystem>
#include <string_view>

#include "common/file_names.h"
#include "common/search_path.h"
#include "common/text.h"
#include "engine/command_table.h"
#include "engine/engine.h"
#include "engine/engine_info.h"
#include "engine/engine_state.h"
#include "engine/error_report.h"
#include "engine/errors.h"
#include "engine/log.h"
#include "engine/input.h"
#include "engine/output.h"
#include "engine/output_csv.h"
#include "engine/record_reader.h"
#include "common/file_helpers.h"
#include "common/messages.h"
#include "platform/files.h"
#include "platform/host.h"
#include "script/compiler.h"
#include "script/executor.h"
#include "script/script_state.h"

namespace loom {

namespace {

std::string g_runTimeText;

// The locks beside the log and the error file (one lock when both lie in one file).
FileLock g_logLock;
FileLock g_errorFileLock;

constexpr std::string_view kSideBySide =
    "\r\n\r\nTo run tasks side by side, give each its own log and error file (LoomRun: --log FILE and "
    "--error-file FILE) or its own home folder (LOOM_HOME).";

// Takes one lock; false after the message that says why not.
bool AcquireLock(FileLock& lock, const std::string& fileName, std::string_view kind) {
  const std::string lockName = TaskLockFileName(fileName);
  int code = lock.Acquire(lockName);
  if (code == 0) return true;
  if (code == kIoLocked) {
    ShowPlainMessage("The " + std::string(kind) + " " + fileName + " is in use by another task." +
                     std::string(kSideBySide));
  } else {
    ShowPlainMessage("Could not create " + lockName + "\r\n\r\n" + IoErrorText(code));
  }
  return false;
}

std::string LogFileName() {
  return EngineInfo.LogFileName.empty() ? EngineInfo.ProjectName + "-Log.txt" : EngineInfo.LogFileName;
}

std::string UpperAscii(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) { return UpperAscii(a) == UpperAscii(b); }

bool HasWildcardOrListChar(std::string_view name) { return name.find_first_of("?*;") != std::string_view::npos; }

void ShowPlainReport(const std::string& message) { ShowErrorReport(message, false); }

// The output name as the engine will open it: a name without a folder goes into the default
// output folder (or the home folder).
std::string FullOutputName(const std::string& name) { return ResolveOutputName(name); }

bool SameFile(const std::string& a, const std::string& b) {
  if (EqualsIgnoringCase(a, b)) return true;
  std::error_code error;
  return std::filesystem::equivalent(a, b, error) && !error;
}

// Asks before a file whose name suggests a script, help or lookup file is overwritten.
bool ConfirmOverwrite(const std::string& outputName) {
  std::string baseName = UpperAscii(BaseName(outputName));
  const std::string fullName = FullOutputName(outputName);
  struct Prefix {
    std::string_view prefix;
    std::string_view kind;
  };
  static constexpr Prefix kPrefixes[] = {{"SCR", "Script"}, {"HELP-", "Help"}, {"LUF", "Lookup"}};
  // Tested like every other existing file: in any letter case, and a name the system cannot
  // look at (too long, a loop of links) simply does not exist here; opening it reports why.
  const bool exists = FileExists(fullName);
  for (const Prefix& prefix : kPrefixes) {
    if (!exists || !baseName.starts_with(prefix.prefix)) continue;
    std::string question = " \r\nYou are about to overwrite a file whose    \r\nname suggests that it is a ";
    question.append(prefix.kind).append(" file.\r\n\r\nDo you want to proceed?\r\n ");
    if (!CurrentHost().AskOkCancel(EngineInfo.ProjectName, question, MessageIcon::kWarning, DefaultButton::kReject)) {
      return false;
    }
  }
  return true;
}

std::string OptionLabel(const std::string& caption, const char* emptyCaption) {
  if (caption.empty()) return emptyCaption;
  std::string label;
  for (char c : caption) {
    if (c != '&') label.push_back(c);
  }
  return label;
}

void TaskInitHook() {
  SetLabelLayout(20, '.', 2);
  WriteLogLine("Files");
  LogBlankLine();
  WriteLogLine(LabelledValue("Input", EngineState.IFNMask, "[Null]"));
  WriteLogLine(LabelledValue("Output", EngineState.ActualOFN, "[Null]"));
  WriteLogLine(LabelledValue("Script", ScriptFileName(), "[Null]"));
  LogBlankLine();
  WriteLogLine("Parameters");
  LogBlankLine();
  bool anyOption = false;
  auto option = [&](bool enabled, const std::string& caption, const char* emptyCaption, const std::string& value) {
    if (!enabled) return;
    anyOption = true;
    WriteLogLine(LabelledValue(OptionLabel(caption, emptyCaption), value, "[Null]"));
  };
  option(EngineInfo.EnableOptionX, EngineInfo.CaptionX, "OptionX", EngineState.OptionX);
  option(EngineInfo.EnableOptionY, EngineInfo.CaptionY, "OptionY", EngineState.OptionY);
  option(EngineInfo.EnableOptionZ, EngineInfo.CaptionZ, "OptionZ", EngineState.OptionZ);
  if (!anyOption) WriteLogLine("  None");
  LogBlankLine();
  WriteLogLine("Processing");
}

void FileInitHook() {
  LogBlankLine();
  WriteLogLine(LabelledValue("Input file", EngineState.ActualIFN, "[Null]"));
}

// Runs body; NextStep ends it early. What the step logged reaches the file when it ends.
template <typename Body>
void RunStepGuarded(Body&& body) {
  try {
    body();
  } catch (const ENextStep&) {
  }
  FlushLog();
}

void RunSteps(TaskFrontEnd& frontEnd) {
  const bool script = ScriptPresent();
  RunStepGuarded([&] {
    if (!script) return;
    EngineState.StepName = "Config";
    RunStep(kCmdConfig);
    NormaliseDefaultOutputName();
  });
  RunStepGuarded([&] {
    EngineState.StepName = "TaskInit";
    TaskInitHook();
    if (script) RunStep(kCmdTaskInit);
  });
  for (;;) {
    frontEnd.SetProgressMaximum(EngineState.InputFileSize);
    try {
      RunStepGuarded([&] {
        EngineState.StepName = "FileInit";
        EngineState.ReadLines = "0";
        FileInitHook();
        if (script) RunStep(kCmdFileInit);
      });
      RunStepGuarded([&] {
        EngineState.StepName = "Main";
        MainStep mainStep;
        while (ReadNextRecord()) {
          try {
            mainStep.Run();
          } catch (const ENextRecord&) {
          }
        }
      });
      RunStepGuarded([&] {
        EngineState.StepName = "FileDone";
        if (script) RunStep(kCmdFileDone);
      });
    } catch (const ENextFile&) {
    }
    if (!NextInputFile()) break;
  }
  RunStepGuarded([&] {
    EngineState.StepName = "TaskDone";
    if (script) RunStep(kCmdTaskDone);
  });
}

// A failure that is not one of the engine's own reports (a library error in a command) is
// turned into an arithmetic-category report naming the command, so it reaches the error file.
EParse AsEngineError(const std::exception& error) {
  try {
    // NextRecord and NextFile check the step name before they leave it; a script that renamed
    // its step can still send them where no step takes them.
    if (dynamic_cast<const ENextRecord*>(&error)) {
      RaiseEngineError(kCatOutOfContext, "Command out of context",
                       "The NextRecord command may appear only in the Main step");
    }
    if (dynamic_cast<const ENextFile*>(&error)) {
      RaiseEngineError(kCatOutOfContext, "Command out of context",
                       "The NextFile command may appear only in the FileInit, Main or FileDone steps.");
    }
    RaiseEngineError(kCatArithmetic, "Error in " + CurrentCommandName() + " command",
                     std::string("Unable to perform calculation: ") + error.what());
  } catch (const EParse& report) {
    return report;
  }
}

// Runs body and returns how it failed: an EParse or EParseStop as it is, any other failure as
// an engine error; nothing when it did not fail.
template <typename Body>
std::exception_ptr FailureOf(Body&& body) {
  try {
    body();
  } catch (const EParse&) {
    return std::current_exception();
  } catch (const EParseStop&) {
    return std::current_exception();
  } catch (const std::exception& error) {
    return std::make_exception_ptr(AsEngineError(error));
  }
  return nullptr;
}

// Reports a failure after the closing actions: an error with the report dialog, a Stop with a
// text as a plain message, a Stop without one not at all. True when something was reported.
bool ReportFailure(const std::exception_ptr& failure) {
  if (!failure) return false;
  try {
    std::rethrow_exception(failure);
  } catch (const EParse& error) {
    ShowErrorReport(error.Message(), true);
    return true;
  } catch (const EParseStop& stop) {
    if (stop.Message().empty()) return false;
    ShowErrorReport(stop.Message(), false);
    return true;
  }
}

void TakeEndTick(uint32_t startTick) {
  uint32_t endTick = GetTickCount();
  if (endTick > startTick) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%20.2f", (endTick - startTick) / 1000.0);
    g_runTimeText = "Script run time: " + std::string(TrimBlanks(seconds)) + " seconds";
  } else {
    g_runTimeText = "Windows GetTickCount error";
  }
  if (EngineState.LogOpen) {
    LogBlankLine();
    WriteLogLine(g_runTimeText);
  }
}

// Whether the compiled script has a line that can move back in its input (Rewind, Bookmark):
// a stream input then needs a copy to move back in.
bool ScriptMayMoveBack() {
  if (!ScriptPresent()) return false;
  for (const TScriptLine* line = ScriptState.Script.FirstLine(); line != nullptr; line = line->Next) {
    if (line->Command == kCmdRewind || line->Command == kCmdBookmark) return true;
  }
  return false;
}

bool AutoviewWanted(const TaskSettings& settings) {
  return EngineErrors[EngineState.LastErrorCategory].ErrorCode < 200 && settings.Autoview &&
         settings.CloseMode == 'N' && settings.OutputName != "None" && EngineState.BytesOut > 0;
}

}  // namespace

const std::string& RunTimeText() { return g_runTimeText; }

void NormaliseDefaultOutputName() {
  if (EqualsIgnoringCase(EngineInfo.DefaultOFN, "None")) EngineInfo.DefaultOFN = "None";
  if (EqualsIgnoringCase(EngineInfo.DefaultOFN, "Clipboard")) EngineInfo.DefaultOFN = "Clipboard";
}

std::string TaskLockFileName(const std::string& fullName) {
  const std::string native = ToNativeSeparators(fullName);
  const size_t slash = native.rfind('/');
  const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  return native.substr(0, nameStart) + ".~" + native.substr(nameStart) + ".lock";
}

bool AcquireTaskLocks() {
  if (TaskLocksHeld()) return true;
  const std::string log = ToNativeSeparators(InHomeFolder(LogFileName()));
  const std::string errors = ToNativeSeparators(ErrorFileName());
  if (!AcquireLock(g_logLock, log, "processing log")) return false;
  if (TaskLockFileName(errors) != TaskLockFileName(log) && !AcquireLock(g_errorFileLock, errors, "error file")) {
    g_logLock.Release();
    return false;
  }
  return true;
}

void ReleaseTaskLocks() {
  g_logLock.Release();
  g_errorFileLock.Release();
}

bool TaskLocksHeld() { return g_logLock.IsHeld(); }

TaskOutcome StartTask(const TaskSettings& settings, TaskFrontEnd& frontEnd) {
  const bool lockedHere = !TaskLocksHeld();
  if (!AcquireTaskLocks()) return TaskOutcome::kRefused;
  struct ReleaseLocks {
    bool release;
    ~ReleaseLocks() {
      if (release) ReleaseTaskLocks();
    }
  } releaseLocks{lockedHere};

  DeleteIfExists(ErrorFileName());
  DeleteIfExists(InHomeFolder(LogFileName()));

  std::string inputSpec = settings.InputSpec;
  if (inputSpec != "None" && !EqualsIgnoringCase(inputSpec, "Clipboard") && !HasWildcardOrListChar(inputSpec)) {
    // A name with a folder is not looked for on the search path, but it must exist all the same.
    std::string found = FindOnSearchPath(inputSpec);
    int code = 0;
    if (!found.empty() && HasFolder(found) && !GetFileInfo(found, &code) &&
        (code == kIoFileNotFound || code == kIoPathNotFound)) {
      found.clear();
    }
    if (found.empty()) {
      ShowPlainReport("Warning:  The specified input file cannot be found\r\n\r\n" + inputSpec);
      frontEnd.FocusInputField();
      return TaskOutcome::kRefused;
    }
    inputSpec = found;
  }

  std::string outputName = settings.OutputName;
  if (outputName == kAutomaticOutputName) {
    outputName.clear();
  } else if (outputName != "None" && !EqualsIgnoringCase(outputName, "Clipboard")) {
    if (HasWildcardOrListChar(outputName)) {
      ShowPlainReport("You cannot use the characters ? * ; in the output file name\r\n\r\n"
                      "(Those characters are used for wildcarding)");
      return TaskOutcome::kRefused;
    }
    if (SameFile(FullOutputName(outputName), inputSpec)) {
      ShowPlainReport("Input and output file names must be different");
      return TaskOutcome::kRefused;
    }
    std::string extension = UpperAscii(ExtensionPart(outputName));
    if (extension == "BAK") {
      ShowPlainReport("The output file may not use a .bak extension\r\n\r\n"
                      "The .bak extension is used to make a backup copy of the output file");
      return TaskOutcome::kRefused;
    }
    if (extension == "TXT" && !settings.Append && !ConfirmOverwrite(outputName)) return TaskOutcome::kRefused;
    if (settings.Append) outputName.insert(0, "+");
  }

  if (!PrepareScript(settings.ScriptName)) return TaskOutcome::kRefused;

  frontEnd.SaveFields();
  frontEnd.SetBusy(true);
  RunTask(settings, inputSpec, outputName, frontEnd);
  frontEnd.SetBusy(false);
  return TaskOutcome::kRan;
}

void RunTask(const TaskSettings& settings, const std::string& inputSpec, const std::string& outputName,
             TaskFrontEnd& frontEnd) {
  uint32_t startTick = settings.TimeRun ? GetTickCount() : 0;
  EngineState.OptionX = settings.OptionX;
  EngineState.OptionY = settings.OptionY;
  EngineState.OptionZ = settings.OptionZ;
  EngineInfo.CaptionX = settings.CaptionX;
  EngineInfo.CaptionY = settings.CaptionY;
  EngineInfo.CaptionZ = settings.CaptionZ;

  // The log is created before anything is written to the output: a task refused by its input or
  // its log leaves the output and its backup as they were.
  try {
    SetInputMayMoveBack(ScriptMayMoveBack());
    OpenEngine(inputSpec, outputName);
    OpenLog();
  } catch (const EParse& error) {
    ResetEngineFiles();
    EngineState.EngineOpen = false;
    EngineState.StopRequested = true;
    ReleaseScript();
    ShowErrorReport(error.Message(), true);
    return;
  }

  std::exception_ptr failure = FailureOf([&] {
    ResetCsvOnOpenEngine();
    frontEnd.SetProgressMaximum(EngineState.InputFileSize);
    frontEnd.SetRunningState(true);
    RunSteps(frontEnd);
  });

  // Closing actions, whatever happened in the steps; each runs even when one before it failed,
  // and the first failure is the one reported. The output's buffer is written out before the log
  // closes, so that a failed final write is logged as an error like a failed step.
  auto keepFirstFailure = [&failure](auto&& action) {
    std::exception_ptr closingFailure = FailureOf(action);
    if (!failure) failure = closingFailure;
  };
  keepFirstFailure([] { FlushOutputFile(); });
  keepFirstFailure([&] {
    if (settings.TimeRun) TakeEndTick(startTick);
    CloseLog();
  });
  keepFirstFailure([] { CloseEngine(); });
  ReleaseScript();
  frontEnd.SetRunningState(false);
  if (AutoviewWanted(settings)) frontEnd.ShowOutput(EngineState.ActualOFN);

  ReportFailure(failure);
  if (settings.TimeRun && !EngineState.StopRequested) ShowPlainMessage(g_runTimeText);
}

bool RunConfigOnly(const std::string& scriptName) {
  if (!PrepareScript(scriptName)) return false;
  std::exception_ptr failure = FailureOf([] {
    OpenEngine("None", "None");
    ResetCsvOnOpenEngine();
    try {
      RunStep(kCmdConfig);
    } catch (const ENextStep&) {
    }
  });
  for (auto close : {&CloseLog, &CloseEngine}) {
    std::exception_ptr closingFailure = FailureOf(close);
    if (!failure) failure = closingFailure;
  }
  ReleaseScript();
  return !ReportFailure(failure);
}

}  // namespace loom
