// LoomRun: the same task as the desktop program, with its fields taken from the command line
// and the host defaults, messages on standard error, and the clipboard as streams on standard
// input and output.
#include "runner/console_program.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "common/messages.h"
#include "common/search_path.h"
#include "common/settings.h"
#include "common/text.h"
#include "engine/engine_info.h"
#include "engine/engine_state.h"
#include "engine/error_report.h"
#include "engine/errors.h"
#include "engine/record_reader.h"
#include "platform/codepage.h"
#include "platform/home.h"
#include "platform/host.h"
#include "runner/command_line.h"
#include "runner/console_options.h"
#include "runner/host_customisation.h"
#include "runner/task_run.h"
#include "script/compiler.h"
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
  for (int signal : {SIGINT, SIGTERM}) {
    // A signal ignored when the program starts (nohup, a background job of a shell without job
    // control) stays ignored, as the one who started it meant.
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
    sigaction(signal, &action, nullptr);
  }
  // A signal ends an open or a read that waits (a FIFO without a writer) as a cancel.
  SetStopCheck([] { return g_signal != 0; });
}

// The console host with a progress line on a terminal.
class LoomRunHost : public ConsoleHost {
 public:
  LoomRunHost() : progress_(isatty(STDERR_FILENO) == 1), outputToTerminal_(isatty(STDOUT_FILENO) == 1) {}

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
  // The report ends with where the error happened, as the error file says it.
  void ShowErrorReportDialog(const ErrorReportView& report) override {
    ClearProgress();
    ErrorReportView shown = report;
    if (std::string rows = ErrorLocationRows(report.processingStep); !rows.empty()) {
      rows.resize(rows.size() - 2);  // the message itself has no line end after its last line
      shown.message += "\r\n\r\n" + rows;
    }
    ConsoleHost::ShowErrorReportDialog(shown);
  }

 protected:
  void PumpEvents() override {
    if (!progress_ || !EngineState.EngineOpen) return;
    // Output that goes to the same terminal as the line would be broken up by it.
    if (EngineState.ClipboardOutput == "Y" && outputToTerminal_) return;
    uint32_t now = TickCount();
    if (shown_ && now - lastDraw_ < 250) return;
    lastDraw_ = now;
    std::string name = EngineState.ActualIFN;
    if (name.size() > 40) name = "..." + name.substr(name.size() - 37);
    name = ForLocale(name);
    // A stream's size says nothing: only what has come is shown.
    const std::string ofSize = InputIsStream() ? "" : " of " + std::to_string(EngineState.InputFileSize);
    std::fprintf(stderr, "\r\x1b[K%s  %lld%s bytes  %s records", name.c_str(),
                 static_cast<long long>(EngineState.BytesIn), ofSize.c_str(), EngineState.ReadLines.c_str());
    std::fflush(stderr);
    shown_ = true;
  }

 private:
  bool progress_;
  bool outputToTerminal_;
  bool shown_ = false;
  std::string lastMessage_;
  uint32_t lastDraw_ = 0;
};

class ConsoleFrontEnd : public TaskFrontEnd {
 public:
  explicit ConsoleFrontEnd(LoomRunHost& host) : host_(host) {}
  // The steps are about to begin. Opening the engine clears StopRequested when it completes, so
  // a Ctrl+C that came while it ran (opening a FIFO can take as long as its writer needs) would
  // be lost and the task would run on with what it got; it cancels the task here.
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

// The current folder, ending in "/"; the home folder when it cannot be named (it was deleted).
std::string CurrentFolder() {
  std::error_code error;
  std::string folder = std::filesystem::current_path(error).string();
  if (error || folder.empty()) return HomeFolder();
  return folder.back() == '/' ? folder : folder + "/";
}

// The program's records as LoomRun starts a task. Names without a folder are looked for in the
// current folder before the search path, and outputs without a folder are written there, as
// every other command-line tool does; the default output folder of LoomTool.ini is neither read
// nor checked nor written.
void PrepareProgram(const ConsoleOptions& options) {
  ResetEngineRecords();
  ApplyHostCustomisation();
  NormaliseDefaultOutputName();
  SetSettingsFile(HomeFolder() + EngineInfo.ProjectName + ".ini");
  SetMessageCaption(EngineInfo.ProjectName);
  const std::string current = CurrentFolder();
  LoadSearchPathFolders();
  std::vector<std::string> folders{current};
  for (const std::string& folder : SearchPath()) {
    if (folder != current) folders.push_back(folder);
  }
  SetSearchPath(std::move(folders));
  EngineInfo.DefaultOutputFolder = current;
  EngineInfo.UseDefaultOutputFolder = true;
  if (options.logFile) EngineInfo.LogFileName = FullNameInFolder(*options.logFile, current);
  if (options.errorFile) EngineInfo.ErrorLogFileName = FullNameInFolder(*options.errorFile, current);
  if (EngineInfo.LogFileName.empty()) EngineInfo.LogFileName = HomeFolder() + EngineInfo.ProjectName + "-Log.txt";
  if (EngineInfo.ErrorLogFileName.empty()) EngineInfo.ErrorLogFileName = EngineInfo.ProjectName + "-Error.txt";
  SetCommandLineScript(options.scriptText);
}

void Print(std::FILE* stream, const std::string& text) {
  std::fputs(ForLocale(text).c_str(), stream);
  std::fflush(stream);
}

}  // namespace

int RunConsoleProgram(const std::vector<std::string>& args) {
  LoomRunHost host;
  SetCurrentHost(&host);
  struct RestoreHost {
    ~RestoreHost() {
      ReleaseTaskLocks();  // their lock files go with them
      SetCurrentHost(nullptr);
      SetCommandLineScript(std::nullopt);
    }
  } restoreHost;
  InstallSignalHandlers();
  ConsoleOptions options = ReadConsoleOptions(args);
  PrepareProgram(options);

  if (options.help) {
    Print(stdout, ConsoleUsageText());
    return kExitSuccess;
  }
  if (options.version) {
    std::printf("LoomRun (%s) %s, %s %s\n", EngineInfo.ProjectName.c_str(), kToolVersion,
                TEngineIdentity::DisplayName, TEngineIdentity::Version);
    std::fflush(stdout);
    return kExitSuccess;
  }

  // A LOOM_HOME that names no folder: nothing is written anywhere else in its place.
  if (std::string problem = HomeFolderProblem(); !problem.empty()) {
    ShowPlainMessage(problem);
    return kExitRefused;
  }

  CommandLineValues line = ReadCommandLine(options.switches);
  SetCloseMode(static_cast<TCloseMode>(line.CloseMode));
  host.SetSilent(line.CloseMode == 'A');
  SetTestMode(line.TestMode);
  for (char letter : line.SummaryLetters) Print(letter == '?' ? stdout : stderr, SwitchSummaryText(letter));
  // The task's locks are taken before anything writes the error file, so that a run refused
  // because another one is using its log and error file never touches them.
  if (!AcquireTaskLocks()) return kExitRefused;
  if (options.error.empty() && options.scriptText && line.ScriptFile) {
    options.error = "A script cannot be given both with -e (--script-text) and with /S";
  }
  if (!options.error.empty()) {
    ShowErrorReport(options.error, false);
    return kExitRefused;
  }
  if (!line.ErrorMessage.empty()) {
    ShowErrorReport(line.ErrorMessage, false);
    return kExitRefused;
  }
  if (line.StoppedAtUnknownSwitch) return kExitRefused;
  if (!line.SummaryLetters.empty()) return kExitSuccess;

  // The Config step of the script runs first, as when the script is chosen in the window.
  std::string scriptName = options.scriptText ? std::string(kCommandLineScriptName)
                                              : line.ScriptFile.value_or(EngineInfo.DefaultScript.empty()
                                                                             ? "None"
                                                                             : EngineInfo.DefaultScript);
  std::string located = scriptName;
  // The placeholder of an unused field names no script: nothing to look for and no Config step.
  if (scriptName != "None" && scriptName != kOptionNotUsed) {
    if (!options.scriptText && !LocateFile(located, true, true)) {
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
