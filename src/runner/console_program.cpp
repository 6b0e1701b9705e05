// LoomRun: the same task as the desktop program, with its fields taken from the command line
// and the host defaults, messages on standard error and the clipboard on standard input and
// output.
#include "runner/console_program.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>

#include "common/messages.h"
#include "common/search_path.h"
#include "common/settings.h"
#include "engine/engine_info.h"
#include "engine/engine_state.h"
#include "engine/error_report.h"
#include "engine/errors.h"
#include "platform/host.h"
#include "platform/home.h"
#include "runner/command_line.h"
#include "runner/host_customisation.h"
#include "runner/task_run.h"
#include "script/config.h"

namespace loom {

namespace {

volatile std::sig_atomic_t g_signal = 0;

extern "C" void OnStopSignal(int signal) {
  g_signal = signal;
  EngineState.StopRequested = true;
}

void InstallSignalHandlers() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  // The first signal cancels the task; a second one ends the program at once, as a stuck read
  // (a terminal or a pipe whose writer sends nothing) would otherwise keep it waiting.
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  // A signal ends an open or a read that waits (a FIFO without a writer) as a cancel.
  SetStopCheck([] { return g_signal != 0; });
}

// The console host with a progress line on a terminal.
class LoomRunHost : public ConsoleHost {
 public:
  LoomRunHost() : progress_(isatty(STDERR_FILENO) == 1) {}

  void ClearProgress() {
    if (shown_) std::fputs("\r\x1b[K", stderr);
    shown_ = false;
  }

  // The script is compiled twice (for its Config step and for the task), so a compiler warning
  // would be shown twice; a message that repeats the one before is shown once.
  void ShowPlainMessage(std::string_view caption, std::string_view text) override {
    if (text == lastMessage_) return;
    lastMessage_ = text;
    ClearProgress();
    ConsoleHost::ShowPlainMessage(caption, text);
  }
  void ShowErrorReportDialog(const ErrorReportView& report) override {
    ClearProgress();
    ConsoleHost::ShowErrorReportDialog(report);
  }
  // Clipboard output goes to standard output, often the same terminal as the progress line.
  void SetClipboardText(std::string_view text) override {
    ClearProgress();
    ConsoleHost::SetClipboardText(text);
  }

 protected:
  // Ctrl+C while standard input is awaited (a terminal, a writer that is slow or stuck) ends the
  // wait; the task is then cancelled before its first step.
  bool StopReadingInput() override { return g_signal != 0; }

  void PumpEvents() override {
    if (!progress_ || !EngineState.EngineOpen) return;
    uint32_t now = TickCount();
    if (shown_ && now - lastDraw_ < 250) return;
    lastDraw_ = now;
    std::string name = EngineState.ActualIFN;
    if (name.size() > 40) name = "..." + name.substr(name.size() - 37);
    std::fprintf(stderr, "\r\x1b[K%s  %lld of %lld bytes  %s records", name.c_str(),
                 static_cast<long long>(EngineState.BytesIn), static_cast<long long>(EngineState.InputFileSize),
                 EngineState.ReadLines.c_str());
    std::fflush(stderr);
    shown_ = true;
  }

 private:
  bool progress_;
  bool shown_ = false;
  std::string lastMessage_;
  uint32_t lastDraw_ = 0;
};

class ConsoleFrontEnd : public TaskFrontEnd {
 public:
  explicit ConsoleFrontEnd(LoomRunHost& host) : host_(host) {}
  // The steps are about to begin. Opening the engine clears StopRequested when it completes, so
  // a Ctrl+C that came while it ran (reading standard input can take as long as the writer
  // needs) would be lost and the task would run on with what it got; it cancels the task here.
  void SetRunningState(bool running) override {
    if (running && g_signal != 0) EngineState.StopRequested = true;
    if (!running) host_.ClearProgress();
  }

 private:
  LoomRunHost& host_;
};

std::string OptionCaptionShown(const std::string& caption, char letter) {
  return caption.empty() ? std::string("Option &") + letter : caption;
}

// "-" names standard input or output, which the console host's clipboard is.
std::string ClipboardForDash(const std::string& name) { return name == "-" ? "Clipboard" : name; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i] >= 'a' && a[i] <= 'z' ? a[i] - 32 : a[i];
    char y = b[i] >= 'a' && b[i] <= 'z' ? b[i] - 32 : b[i];
    if (x != y) return false;
  }
  return true;
}

// The task's fields after the Config step, as the desktop program's window would hold them.
TaskSettings BuildTaskSettings(const CommandLineValues& line, const std::string& scriptName) {
  TaskSettings settings;
  settings.InputSpec = ClipboardForDash(line.InputFile.value_or(EngineInfo.DefaultIFN));
  const std::string& defaultOutput = EngineInfo.DefaultOFN;
  if (defaultOutput.empty() || defaultOutput.find_first_of("?*;") != std::string::npos) {
    settings.OutputName = kAutomaticOutputName;
  } else {
    settings.OutputName = ClipboardForDash(line.OutputFile.value_or(defaultOutput));
  }
  settings.ScriptName = scriptName;
  settings.Append = line.Append.value_or(false);
  if (settings.OutputName.starts_with("+")) {
    settings.OutputName.erase(0, 1);
    settings.Append = true;
  }
  if (settings.OutputName == kAutomaticOutputName || EqualsIgnoringCase(settings.OutputName, "Clipboard")) {
    settings.Append = false;
  }
  auto option = [](bool enabled, const std::optional<std::string>& value) {
    return enabled ? value.value_or("") : std::string(kOptionNotUsed);
  };
  settings.OptionX = option(EngineInfo.EnableOptionX, line.OptionX);
  settings.OptionY = option(EngineInfo.EnableOptionY, line.OptionY);
  settings.OptionZ = option(EngineInfo.EnableOptionZ, line.OptionZ);
  settings.CaptionX = OptionCaptionShown(EngineInfo.CaptionX, 'X');
  settings.CaptionY = OptionCaptionShown(EngineInfo.CaptionY, 'Y');
  settings.CaptionZ = OptionCaptionShown(EngineInfo.CaptionZ, 'Z');
  settings.Autoview = false;
  settings.CloseMode = line.CloseMode;
  settings.TestMode = line.TestMode;
  settings.TimeRun = line.TimeRun;
  return settings;
}

int FinalStatus(int otherwise) { return TaskExitStatus(otherwise, g_signal); }

void PrepareProgram() {
  ResetEngineRecords();
  ApplyHostCustomisation();
  NormaliseDefaultOutputName();
  SetSettingsFile(HomeFolder() + EngineInfo.ProjectName + ".ini");
  SetMessageCaption(EngineInfo.ProjectName);
  LoadSearchPath(EngineInfo.DefaultOutputFolder);
  if (EngineInfo.LogFileName.empty()) EngineInfo.LogFileName = HomeFolder() + EngineInfo.ProjectName + "-Log.txt";
  if (EngineInfo.ErrorLogFileName.empty()) EngineInfo.ErrorLogFileName = EngineInfo.ProjectName + "-Error.txt";
}

const char* kUsage =
    "Usage: LoomRun [/I\"input\"] [/O\"output\"] [/S\"script\"] [/U\"support\"] [/X\"x\"] [/Y\"y\"] [/Z\"z\"]\n"
    "               [/EY|/EN] [/CS|/CA] [/T] [/_] [/?] [--help] [--version]\n"
    "\"Clipboard\" or \"-\" as the input or output means standard input or standard output.\n\n";

}  // namespace

int RunConsoleProgram(const std::vector<std::string>& args) {
  LoomRunHost host;
  SetCurrentHost(&host);
  struct RestoreHost {
    ~RestoreHost() { SetCurrentHost(nullptr); }
  } restoreHost;
  InstallSignalHandlers();
  PrepareProgram();

  for (const std::string& arg : args) {
    if (arg == "--help") {
      std::fputs(kUsage, stdout);
      std::fputs(SwitchSummaryText('?').c_str(), stdout);
      return kExitSuccess;
    }
    if (arg == "--version") {
      std::printf("LoomRun (%s) %s, %s %s\n", EngineInfo.ProjectName.c_str(), kToolVersion,
                  TEngineIdentity::DisplayName, TEngineIdentity::Version);
      return kExitSuccess;
    }
  }

  // A LOOM_HOME that names no folder: nothing is written anywhere else in its place.
  if (std::string problem = HomeFolderProblem(); !problem.empty()) {
    ShowPlainMessage(problem);
    return kExitRefused;
  }

  CommandLineValues line = ReadCommandLine(args);
  SetCloseMode(static_cast<TCloseMode>(line.CloseMode));
  host.SetSilent(line.CloseMode == 'A');
  SetTestMode(line.TestMode);
  for (char letter : line.SummaryLetters) {
    if (letter == '?') {
      std::fputs(SwitchSummaryText('?').c_str(), stdout);
    } else {
      std::fputs(SwitchSummaryText(letter).c_str(), stderr);
    }
  }
  // The task's locks are taken before anything writes the error file, so that a run refused
  // because another one is using its log and error file never touches them.
  if (!AcquireTaskLocks()) return kExitRefused;
  if (!line.ErrorMessage.empty()) {
    ShowErrorReport(line.ErrorMessage, false);
    return kExitRefused;
  }
  if (line.StoppedAtUnknownSwitch) return kExitRefused;
  if (!line.SummaryLetters.empty()) return kExitSuccess;

  // The Config step of the script runs first, as when the script is chosen in the window.
  std::string scriptName = line.ScriptFile.value_or(EngineInfo.DefaultScript.empty() ? "None" : EngineInfo.DefaultScript);
  std::string located = scriptName;
  // The placeholder of an unused field names no script: nothing to look for and no Config step.
  if (scriptName != "None" && scriptName != kOptionNotUsed) {
    if (!LocateFile(located, true, true)) {
      ShowPlainMessage("The script " + scriptName + " cannot be found");
    } else {
      ResetConfigValues();
      EngineState.OptionX = line.OptionX.value_or("");
      EngineState.OptionY = line.OptionY.value_or("");
      EngineState.OptionZ = line.OptionZ.value_or("");
      if (!RunConfigOnly(located)) return FinalStatus(kExitRefused);
      if (!CheckConfigValues()) return FinalStatus(kExitRefused);
      NormaliseDefaultOutputName();
    }
  }

  TaskSettings settings = BuildTaskSettings(line, scriptName);
  ConsoleFrontEnd frontEnd(host);
  TaskOutcome outcome = StartTask(settings, frontEnd);
  std::fflush(stdout);
  return FinalStatus(outcome == TaskOutcome::kRefused ? kExitRefused : kExitSuccess);
}

}  // namespace loom
