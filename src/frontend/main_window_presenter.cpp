// The main window's logic: fields and histories, the Config step of the chosen script, the task
// started from the auto-start timer, progress, keys and closing.
#include "frontend/main_window_presenter.h"

#include <algorithm>
#include <climits>
#include <optional>

#include "common/file_names.h"
#include "common/messages.h"
#include "common/search_path.h"
#include "common/settings.h"
#include "common/text.h"
#include "engine/engine_state.h"
#include "engine/error_report.h"
#include "engine/errors.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/home.h"
#include "platform/host.h"
#include "runner/command_line.h"
#include "runner/exit_status.h"
#include "runner/host_customisation.h"
#include "script/config.h"
#include "script/script_state.h"

namespace loom {

namespace {

// The constructor gives entry i to field i, and MainField values are cast to the same index, so
// the order must be that of the enumeration.
constexpr const char* kFieldNames[kMainFieldCount] = {"cboInputFile",  "cboOutputFile", "cboScriptFile",
                                                      "cboSupportFile", "cboParameterX", "cboParameterY",
                                                      "cboParameterZ"};
constexpr const char* kInputHint = "Input file name, wildcard or wildcard list";
constexpr const char* kOutputHint = "Output file - does NOT consult Search Path";
constexpr const char* kScriptHint = "Script file (or None for no script)";
constexpr const char* kSupportHint = "Log file or other file";
constexpr const char* kOptionHint = "Optional parameter - see documentation";
// Used when the output field holds just a folder and the default output offers no file name to put
// into it.
constexpr const char* kEngineDefaultOutput = "ParseOut.txt";
constexpr const char* kDefaultInputInFolder = "ParseInp.txt";
// The product's web address that the banner opens: key WebAddress of section Settings.
constexpr const char* kDefaultWebAddress = "https://dataloom.invalid/";

// Relies on the three options following each other in MainField; index runs from 0 to 2, in the
// order of kOptions.
MainField OptionField(int index) { return static_cast<MainField>(static_cast<int>(MainField::kOptionX) + index); }

bool IsClipboard(std::string_view text) { return UpperCase1252(text) == "CLIPBOARD"; }

// An empty default or one with a wildcard or list separator names no single file: "*.csv" gives
// true, "Out.csv" gives false.
bool AutomaticOutputName(const std::string& defaultOutput) {
  return defaultOutput.empty() || defaultOutput.find_first_of("?*;") != std::string::npos;
}

// The version shown in the title: every part from a "<" to the next ">" removed; a "<" without
// a later ">" is kept as it is.
std::string VersionForTitle(const std::string& version) {
  // Traced with "1.0<a>b<c": "1.0" is copied and the search goes on after the ">"; the second "<"
  // has no partner, so "b<c" is copied whole and the result is "1.0b<c".
  std::string shown;
  size_t at = 0;
  while (at < version.size()) {
    size_t open = version.find('<', at);
    size_t close = open == std::string::npos ? std::string::npos : version.find('>', open);
    if (close == std::string::npos) {
      shown += version.substr(at);
      break;
    }
    shown += version.substr(at, open - at);
    at = close + 1;
  }
  return shown;
}

// The stamp of the script-change memory: the file's time and size together, so that an edit
// within the same second is still seen. -1 when the file cannot be read.
int64_t ScriptStamp(const std::string& name) {
  std::optional<FileInfo> info = GetFileInfo(name);
  if (!info) return -1;
  // The remainder is smaller than the factor, so it cannot spill into the next second: second 10
  // with 5 bytes gives 10000035, while second 11 begins at 11000033.
  return info->modifiedSeconds * 1000003 + static_cast<int64_t>(info->size % 1000003);
}

// The engine keeps the options as separate X, Y and Z members. Pointers to these members let one
// loop or one method serve all three.
struct OptionBinding {
  std::string TEngineInfo::*caption;
  std::string TEngineInfo::*hint;
  bool TEngineInfo::*enabled;
  char letter;
};
constexpr OptionBinding kOptions[3] = {
    {&TEngineInfo::CaptionX, &TEngineInfo::HintX, &TEngineInfo::EnableOptionX, 'X'},
    {&TEngineInfo::CaptionY, &TEngineInfo::HintY, &TEngineInfo::EnableOptionY, 'Y'},
    {&TEngineInfo::CaptionZ, &TEngineInfo::HintZ, &TEngineInfo::EnableOptionZ, 'Z'},
};

}  // namespace

// The view reports events to the On... methods, which change state_ and call Changed().
// OnFirstShow has to come first. After it, an activation checks the script and may arm the Config
// timer; that tick runs the Config section and clears configPending_, which the auto-start tick
// waits for before it runs the task. onStack_ is set while either of them runs, and closing or
// checking the script again is then put off until AfterRun. The view is held by reference and must
// outlive the presenter.
MainWindowPresenter::MainWindowPresenter(MainWindowView& view, std::vector<std::string> args)
    : view_(view), args_(std::move(args)) {
  for (int i = 0; i < kMainFieldCount; ++i) {
    state_.fields[i].box.name = kFieldNames[i];
    state_.fields[i].box.dropDownCount = kHistoryDepth;
    state_.fields[i].hint = i >= static_cast<int>(MainField::kOptionX) ? kOptionHint : "";
  }
  Field(MainField::kInput).hint = kInputHint;
  Field(MainField::kOutput).hint = kOutputHint;
  Field(MainField::kScript).hint = kScriptHint;
  Field(MainField::kSupport).hint = kSupportHint;
}

// timerActive_ mirrors the view's timers, because later decisions ask whether a start or a Config
// step is waiting. A timer switched past this method would make those answers wrong.
void MainWindowPresenter::SetTimer(MainTimer timer, bool active) {
  timerActive_[static_cast<int>(timer)] = active;
  view_.SetTimerActive(timer, active);
}

// ---------------------------------------------------------------------------------------------
// First showing and activation

void MainWindowPresenter::OnFirstShow() {
  if (firstShown_) return;
  firstShown_ = true;
  busy_ = false;
  configPending_ = false;
  ApplyHostCustomisation();
  ctrlHeld_ = false;
  // Done before the snapshot below, so that RestoreConfigSettable later brings back the normalised
  // name.
  NormaliseDefaultOutputName();
  // What a Config section may change is put back to these values before every Config step.
  hostValues_ = EngineInfo;

  // Has to precede the first ReadSetting and LoadFields, which read from this file.
  SetSettingsFile(HomeFolder() + EngineInfo.ProjectName + ".ini");
  SetSettingsSection("Settings");
  SetMessageCaption(EngineInfo.ProjectName);
  // A default that begins with a control character is not a value a settings file would normally
  // hold, so even an empty stored entry counts as present and the first run's time is not
  // overwritten.
  constexpr std::string_view kMissing = "\x01missing";
  if (ReadSetting("Information", "FirstRun", kMissing) == kMissing) {
    WriteSetting("Information", "FirstRun", TimeStamp(CurrentHost().Now()));
  }
  view_.RestorePlacement();
  LoadSearchPath(EngineInfo.DefaultOutputFolder);

  // Names the host has set are kept. Both must be filled before LoadFields, which offers them in
  // the support field.
  if (EngineInfo.LogFileName.empty()) EngineInfo.LogFileName = HomeFolder() + EngineInfo.ProjectName + "-Log.txt";
  if (EngineInfo.ErrorLogFileName.empty()) EngineInfo.ErrorLogFileName = EngineInfo.ProjectName + "-Error.txt";
  // An empty name and a stamp of -1 match no located script, so the first activation treats the
  // initial script as new and runs its Config step.
  memoryName_.clear();
  memoryStamp_ = -1;
  state_.caption = EngineInfo.ProjectName + " " + VersionForTitle(EngineInfo.Version) + " - Parsing Parameters";
  LoadFields(true);
  std::string logo = ShippedFile("Logo-" + EngineInfo.ProjectName + ".bmp");
  if (FileExists(logo)) state_.bannerFile = logo;
  // Comes after LoadFields, so that values from the command line replace those remembered from the
  // last session.
  ApplyCommandLine();
  UpdateControlStates();
  Changed();
}

// An argument that was not given leaves the field's remembered value in place. Even with no
// arguments the close mode is set, since it is needed at the end of a run.
void MainWindowPresenter::ApplyCommandLine() {
  CommandLineValues line = ReadCommandLine(args_);
  closeMode_ = line.CloseMode;
  SetCloseMode(static_cast<TCloseMode>(closeMode_));
  if (args_.empty()) return;
  testMode_ = line.TestMode;
  timeRun_ = line.TimeRun;
  SetTestMode(testMode_);
  if (line.InputFile) Text(MainField::kInput) = *line.InputFile;
  if (line.OutputFile) Text(MainField::kOutput) = *line.OutputFile;
  if (line.ScriptFile) Text(MainField::kScript) = *line.ScriptFile;
  if (line.SupportFile) Text(MainField::kSupport) = *line.SupportFile;
  if (line.OptionX) Text(MainField::kOptionX) = *line.OptionX;
  if (line.OptionY) Text(MainField::kOptionY) = *line.OptionY;
  if (line.OptionZ) Text(MainField::kOptionZ) = *line.OptionZ;
  if (line.Autoview) state_.autoview = *line.Autoview;
  if (line.Append) state_.append = *line.Append;
  Changed();
  for (char letter : line.SummaryLetters) view_.ShowSwitchSummary(letter);
  // A faulty command line does not arm the auto-start timer: the error is shown, the window is
  // brought up and the user decides.
  if (!line.ErrorMessage.empty()) {
    ShowErrorReport(line.ErrorMessage, false);
    view_.ShowNormal();
    return;
  }
  // Going through the timer instead of starting here lets a pending Config step finish first.
  if (line.RunAtStart) SetTimer(MainTimer::kAutoStart, true);
}

// Activation also happens when the user comes back from another program, which is how a script
// edited there is noticed.
void MainWindowPresenter::OnActivated() {
  if (!firstShown_ || closing_) return;
  configPending_ = CheckScriptChanged(false);
  Changed();
  CheckIdleAfterFirstShowing();
}

// The script field's script, located on the search path, against the memory of the last one:
// no change (nothing happens, false); Config needed (the host's values are put back and the
// Config timer armed, true); or no script ("None", or not found: the host's values are put back
// and the fields reloaded without the script field, false). While a task or Config step runs,
// the check is only noted and made once it has ended.
bool MainWindowPresenter::CheckScriptChanged(bool force) {
  // The callers assign the result to configPending_, so returning its present value leaves it
  // unchanged. A forced request stays forced even if unforced ones follow before the run ends.
  if (onStack_) {
    recheckNoted_ = true;
    recheckForced_ = recheckForced_ || force;
    return configPending_;
  }
  const std::string& text = Text(MainField::kScript);
  // LocateFile works on this copy, so the field keeps the text as it was entered while the memory
  // and the Config step use the located name.
  currentScript_ = text;
  enum class Answer { kNoChange, kConfigNeeded, kNoScript } answer;
  if (text == kOptionNotUsed) {
    answer = Answer::kNoChange;
  } else {
    // -2 is the stamp of "None", which has no file; it differs from the -1 of a file that cannot
    // be read.
    int64_t stamp = -2;
    bool found = true;
    if (text != "None") {
      found = LocateFile(currentScript_, true, true);
      if (found) stamp = ScriptStamp(currentScript_);
    }
    if (!found) {
      // Reported once: the message box itself activates the window again when it closes.
      if (force || missingReported_ != text) {
        missingReported_ = text;
        ShowPlainMessage("The script " + text + " cannot be found");
      }
      answer = Answer::kNoScript;
    } else {
      // Once a script is found, a later disappearance is worth a new message.
      missingReported_.clear();
      if (currentScript_ == memoryName_ && stamp == memoryStamp_ && !force) {
        answer = Answer::kNoChange;
      } else {
        // Remembered before the Config step has run, so further activations do not arm the same
        // step again.
        memoryName_ = currentScript_;
        memoryStamp_ = stamp;
        answer = text == "None" ? Answer::kNoScript : Answer::kConfigNeeded;
      }
    }
  }
  if (answer == Answer::kNoChange) return false;
  ApplyHostCustomisation();
  // Without this, captions, hints or file names set by the previous script's Config section would
  // carry over to the new script.
  RestoreConfigSettable();
  if (answer == Answer::kConfigNeeded) {
    // The step runs from its timer, not inside this call; the caller stores the true result in
    // configPending_, which holds back a waiting start until then.
    SetTimer(MainTimer::kRunConfig, true);
    return true;
  }
  // Saving comes first because LoadFields fills the boxes from the stored histories; in the other
  // order, texts not yet saved would be lost.
  SaveFields();
  LoadFields(false);
  UpdateControlStates();
  return false;
}

// Copies back member by member from the snapshot taken at the first showing, leaving the rest of
// EngineInfo, such as the log names, as it is. A member that Config may change has to be listed
// here, or one script's value stays in force for the next.
void MainWindowPresenter::RestoreConfigSettable() {
  TEngineInfo& info = EngineInfo;
  const TEngineInfo& host = hostValues_;
  info.CaptionX = host.CaptionX;
  info.CaptionY = host.CaptionY;
  info.CaptionZ = host.CaptionZ;
  info.HintX = host.HintX;
  info.HintY = host.HintY;
  info.HintZ = host.HintZ;
  info.EnableOptionX = host.EnableOptionX;
  info.EnableOptionY = host.EnableOptionY;
  info.EnableOptionZ = host.EnableOptionZ;
  info.DefaultIFN = host.DefaultIFN;
  info.DefaultOFN = host.DefaultOFN;
  info.InpFileType = host.InpFileType;
  info.OutFileType = host.OutFileType;
  info.Delimiter = host.Delimiter;
  info.RecLen = host.RecLen;
  info.OutputFileMask = host.OutputFileMask;
}

// ---------------------------------------------------------------------------------------------
// Fields

void MainWindowPresenter::LoadFields(bool withScript) {
  FieldState& input = Field(MainField::kInput);
  LoadHistory(input.box, EngineInfo.DefaultIFN, kHistoryDepth);
  state_.autoview = ReadSettingYN("chkBrowseOutput.State", true);

  FieldState& output = Field(MainField::kOutput);
  // With an automatic name the field is locked and shows a fixed text instead of a history;
  // SaveFields recognises that text and leaves the stored output history alone.
  if (AutomaticOutputName(EngineInfo.DefaultOFN)) {
    output.enabled = false;
    output.placeholderLook = true;
    output.box.text = kAutomaticOutputName;
    state_.appendEnabled = false;
  } else {
    output.enabled = !running_;
    output.placeholderLook = false;
    state_.append = ReadSettingYN("chkAppendOutput.State", false);
    LoadHistory(output.box, EngineInfo.DefaultOFN, kHistoryDepth);
  }

  if (withScript) {
    std::string defaultScript = EngineInfo.DefaultScript.empty() ? "None" : EngineInfo.DefaultScript;
    LoadHistory(Field(MainField::kScript).box, defaultScript, kHistoryDepth);
  }

  HistoryBox& support = Field(MainField::kSupport).box;
  const std::string logName = NamePart(EngineInfo.LogFileName);
  LoadHistory(support, logName, kHistoryDepth);
  const std::string ownText = support.text;
  std::vector<std::string> seeds;
  // The list's first character is its own separator. An empty list is replaced by a single "|" so
  // that front() has a character to read; the reference keeps that temporary string alive.
  const std::string& supportFiles = EngineInfo.SupportFiles.empty() ? std::string("|") : EngineInfo.SupportFiles;
  const char separator = supportFiles.front();
  size_t at = 1;
  // With ";a.txt;;b.txt" the separator is ";": positions 1 to 5 give a.txt, the empty entry at 7
  // is skipped, and the last one runs to the end of the text as b.txt.
  while (at <= supportFiles.size()) {
    size_t next = supportFiles.find(separator, at);
    if (next == std::string::npos) next = supportFiles.size();
    if (next > at) seeds.push_back(supportFiles.substr(at, next - at));
    at = next + 1;
  }
  seeds.push_back(NamePart(EngineInfo.ErrorLogFileName));
  seeds.push_back(logName);
  // The box's own text goes in last, so that the loop below, which overwrites support.text with
  // each seed, ends on it again.
  seeds.push_back(ownText);
  for (const std::string& seed : seeds) {
    support.text = seed;
    AddToHistory(support, logName, true);
  }

  for (int i = 0; i < 3; ++i) LoadOption(i);
  Changed();
}

// Sets up one option from its caption, hint and enable flag in EngineInfo. Runs after each Config
// step that succeeds, so an option can change between usable and locked when the script changes.
void MainWindowPresenter::LoadOption(int index) {
  const OptionBinding& binding = kOptions[index];
  FieldState& field = Field(OptionField(index));
  const std::string& caption = EngineInfo.*binding.caption;
  // The ampersand marks the shortcut letter: without a caption, option X is shown as "Option &X".
  state_.optionCaptions[index] = caption.empty() ? std::string("Option &") + binding.letter : caption;
  if (EngineInfo.*binding.enabled) {
    field.enabled = !running_;
    field.placeholderLook = false;
    LoadHistory(field.box, "", kHistoryDepth);
    // The fixed text of a locked option must not be passed to a task as a value once the option is
    // usable.
    if (field.box.text == kOptionNotUsed) field.box.text.clear();
    std::string hint(TrimBlanksAndControls(EngineInfo.*binding.hint));
    field.hint = hint.empty() ? kOptionHint : hint;
  } else {
    // SaveFields skips options that are not enabled, so the fixed text does not enter their
    // histories.
    field.enabled = false;
    field.placeholderLook = true;
    field.box.text = kOptionNotUsed;
  }
}

void MainWindowPresenter::SaveFields() {
  // The check box calls below name no section and depend on the current one, so it is set again
  // here.
  SetSettingsSection("Settings");
  SaveHistory(Field(MainField::kInput).box);
  // The automatic name is a display text and not a choice, so neither it nor the append state that
  // goes with it is stored.
  if (Text(MainField::kOutput) != kAutomaticOutputName) {
    SaveHistory(Field(MainField::kOutput).box);
    WriteSettingYN("chkAppendOutput.State", state_.append);
  }
  SaveHistory(Field(MainField::kScript).box);
  SaveHistory(Field(MainField::kSupport).box);
  WriteSettingYN("chkBrowseOutput.State", state_.autoview);
  for (int i = 0; i < 3; ++i) {
    if (EngineInfo.*kOptions[i].enabled) SaveHistory(Field(OptionField(i)).box);
  }
}

void MainWindowPresenter::UpdateControlStates() {
  // During a run SetRunningState has locked the controls; working out their states here would
  // unlock some of them too early.
  if (running_) return;
  // The script may be empty, but a start needs both an input and an output.
  state_.startEnabled = !Text(MainField::kInput).empty() && !Text(MainField::kOutput).empty();
  for (int i = 0; i < kFileFieldCount; ++i) state_.viewEnabled[i] = state_.fields[i].box.text != "None";
  state_.browseImageEnabled[static_cast<int>(MainField::kScript)] = Text(MainField::kScript) != kOptionNotUsed;
  const std::string& output = Text(MainField::kOutput);
  // Appending makes no sense for the clipboard or an automatic name, so the tick is removed as
  // well as the box disabled.
  if (IsClipboard(output) || output == kAutomaticOutputName) {
    state_.append = false;
    state_.appendEnabled = false;
  } else {
    state_.appendEnabled = true;
  }
  Changed();
}

// Returns true when the text is settled and the caller need not complete it: a special name, or an
// empty text if emptyResult says so. False means an ordinary name or a folder, which each field
// finishes by its own rules. With clearSpecialNames a log file's name is emptied instead of kept.
bool MainWindowPresenter::NormalizeField(MainField field, bool emptyResult, bool clearSpecialNames) {
  std::string& text = Text(field);
  text = ToNativeSeparators(TrimBlanksAndControls(text));
  // The comparisons use an upper-case copy without its outer quotes, so an ordinary name keeps its
  // letter case and quotes in the field.
  std::string copy = UpperCase1252(text);
  if (copy.starts_with('"')) copy.erase(0, 1);
  if (copy.ends_with('"')) copy.pop_back();
  // An empty text empties the field; a folder (a text ending in a separator) keeps its text and
  // is no special name, so that each field can finish it in its own way.
  if (copy.empty()) {
    text.clear();
    Changed();
    return emptyResult;
  }
  // Just the last part counts: both "none" and "/data/none" become "None".
  copy = NamePart(copy);
  if (copy == "CLIPBOARD" || copy == "NONE") {
    text = copy == "NONE" ? "None" : "Clipboard";
    UpdateControlStates();
    return true;
  }
  for (const std::string* special : {&EngineInfo.LogFileName, &EngineInfo.ErrorLogFileName}) {
    std::string name = NamePart(*special);
    // The name must not be empty, or a folder, whose name part is empty too, would match a log
    // name that has none.
    if (!name.empty() && copy == UpperCase1252(name)) {
      text = clearSpecialNames ? std::string() : name;
      UpdateControlStates();
      return true;
    }
  }
  // The two display texts are not file names; typed or left over, they empty the field.
  if (copy == UpperCase1252(kAutomaticOutputName) || copy == UpperCase1252(kOptionNotUsed)) {
    text.clear();
    Changed();
    return false;
  }
  Changed();
  return false;
}

// Tidies a file field when the focus leaves it, then enters it in its history with that field's
// default. The cases that return early leave the history as it is.
void MainWindowPresenter::LeaveFileField(MainField field) {
  std::string& text = Text(field);
  std::string historyDefault;
  switch (field) {
    case MainField::kInput:
      NormalizeField(field, false, true);
      // A folder is completed to a file: "/data/" becomes "/data/ParseInp.txt".
      if (text.ends_with('/')) text += kDefaultInputInFolder;
      historyDefault = EngineInfo.DefaultIFN;
      break;
    case MainField::kOutput: {
      // A locked field shows the automatic name, which NormalizeField would clear.
      if (!Field(field).enabled) return;
      bool special = NormalizeField(field, true, true);
      if (!special && text.ends_with('/')) {
        // The folder is kept; the default output name goes into it.
        const std::string& defaultOutput = EngineInfo.DefaultOFN;
        bool noName = defaultOutput == "Clipboard" || defaultOutput == "None" || NamePart(defaultOutput).empty();
        // With the default "Out.csv", "/data/" becomes "/data/Out.csv"; with the default "None" it
        // becomes "/data/ParseOut.txt".
        text += noName ? std::string(kEngineDefaultOutput) : NamePart(defaultOutput);
      }
      historyDefault = EngineInfo.DefaultOFN;
      break;
    }
    case MainField::kScript: {
      bool special = NormalizeField(field, true, true);
      // "None" typed by hand is kept, as in the output field; other special names are no
      // scripts and leave the field to its default.
      if (special && text != "None") text.clear();
      if (text.ends_with('/')) text.clear();
      if (!text.empty() && text != "None") AddDefaultExtension(text, "txt");
      historyDefault = EngineInfo.DefaultScript.empty() ? "None" : EngineInfo.DefaultScript;
      break;
    }
    case MainField::kSupport:
      // "None", the clipboard and the log names are settled by NormalizeField, which has also
      // refreshed the controls, so nothing more is needed.
      if (NormalizeField(field, false, false)) return;
      if (text.ends_with('/')) text.clear();
      historyDefault = NamePart(EngineInfo.LogFileName);
      break;
    default:
      return;
  }
  AddToHistory(Field(field).box, historyDefault, true);
  UpdateControlStates();
  // Comes after AddToHistory, so that the check sees the script text in its final form.
  if (field == MainField::kScript) configPending_ = CheckScriptChanged(false);
  Changed();
}

void MainWindowPresenter::OnFieldTextChanged(MainField field, const std::string& text) {
  // A view that reports back the text it was just given ends here, so showing the state does not
  // set off another round.
  if (Text(field) == text) return;
  Text(field) = text;
  if (field != MainField::kOutput) {
    if (static_cast<int>(field) < kFileFieldCount) UpdateControlStates();
    return;
  }
  UpdateControlStates();
  std::string& output = Text(MainField::kOutput);
  // A leading "+" is a short way to ask for appending: "+Out.txt" becomes "Out.txt" with the
  // append box ticked.
  if (Field(MainField::kOutput).enabled && output.starts_with('+')) {
    output.erase(0, 1);
    // A "+" in front of "Clipboard" appends nothing: the clipboard is replaced as a whole.
    if (!IsClipboard(output)) state_.append = true;
    // The first update saw the text with its "+". Without it, "+Clipboard" is the clipboard, and
    // this second update switches appending off.
    UpdateControlStates();
  }
  Changed();
}

void MainWindowPresenter::OnFieldEntered(MainField field) {
  // Entering the script field cancels a start that is still waiting, so it does not run while the
  // script is being changed.
  if (field == MainField::kScript && !onStack_) SetTimer(MainTimer::kAutoStart, false);
}

void MainWindowPresenter::OnFieldLeft(MainField field) {
  // A field that loses the focus because the window closes or a task runs is left as it is.
  if (running_ || closing_) return;
  if (static_cast<int>(field) < kFileFieldCount) {
    LeaveFileField(field);
  } else {
    // Options are free text: they get no file name treatment, just an entry in their history.
    AddToHistory(Field(field).box, "", true);
    Changed();
  }
}

void MainWindowPresenter::OnDropDownChosen(MainField field) {
  if (field == MainField::kScript) {
    configPending_ = CheckScriptChanged(false);
    UpdateControlStates();
  } else if (static_cast<int>(field) < kFileFieldCount) {
    UpdateControlStates();
  }
  Changed();
}

void MainWindowPresenter::OnAutoviewChanged(bool checked) {
  state_.autoview = checked;
  Changed();
}

void MainWindowPresenter::OnAppendChanged(bool checked) {
  state_.append = checked && state_.appendEnabled;
  Changed();
}

void MainWindowPresenter::OnOutputCaptionClicked() {
  if (!Field(MainField::kOutput).enabled) return;
  view_.FocusField(MainField::kOutput);
  // A special name or an empty field has no folder to replace; just a plain name goes on to
  // CopyInputFolder.
  if (!NormalizeField(MainField::kOutput, true, true)) CopyInputFolder();
}

// Puts the output beside the input. With the input found as /in/a.txt and the output /out/b.txt,
// the output becomes /in/b.txt, and SelectInField marks the 5 characters from position 4, ready
// for a new name.
void MainWindowPresenter::CopyInputFolder() {
  const std::string& input = Text(MainField::kInput);
  std::string& output = Text(MainField::kOutput);
  auto usable = [](const std::string& text) {
    return !text.empty() && text != "None" && !IsClipboard(text) && text != kAutomaticOutputName &&
           text != kOptionNotUsed;
  };
  if (!usable(input) || !usable(output)) return;
  // The located file is used and not the field's text, so an input given by its bare name still
  // yields its folder. An input that is not found, such as a wildcard, leaves the output
  // unchanged.
  std::string found = FindOnSearchPath(input);
  if (found.empty()) return;
  std::string name = NamePart(output);
  output = FolderPart(found) + name;
  Changed();
  view_.SelectInField(MainField::kOutput, output.size() - name.size(), name.size());
}

void MainWindowPresenter::OnScriptCaptionClicked(bool ctrl) {
  // Ctrl counts whether the click itself reports it or the key was noted by OnCtrlKey. Without it,
  // or during a run, the click simply moves the focus.
  if (!(ctrl || ctrlHeld_) || busy_ || onStack_) {
    view_.FocusField(MainField::kScript);
    return;
  }
  // Cleared before a message or the tool can appear, since the release of the key may then go to
  // another window.
  ctrlHeld_ = false;
  const std::string& text = Text(MainField::kScript);
  std::string located = FindOnSearchPath(text);
  if (located.empty() && !text.empty() && text != "None" && text != kOptionNotUsed) {
    ShowPlainMessage("The script " + text + " cannot be found");
    return;
  }
  scrambleTool_.ScrambleOrUnscramble(located);
  // The file has changed: its Config step runs again at the next activation.
  Changed();
}

// ---------------------------------------------------------------------------------------------
// Keys and buttons

void MainWindowPresenter::OnCtrlKey(bool down) {
  // The press is a key like the others (ignored while busy); the release always counts.
  if (!down) {
    ctrlHeld_ = false;
  } else if (!busy_) {
    ctrlHeld_ = true;
  }
}

// Returns true when the key has been used up. Escape and Return are judged before the busy check,
// because Escape must also reach a running step; the function keys do nothing while busy.
bool MainWindowPresenter::OnKey(MainKey key) {
  switch (key) {
    case MainKey::kEscape:
      // A Config step can be stopped by Escape at once, even before its Cancel button has
      // appeared.
      if (configRunning_) {
        EngineState.StopRequested = true;
        stopPressed_ = true;
      } else if (state_.cancelEnabled) {
        OnCancel();
      } else if (state_.exitEnabled) {
        OnExit();
      }
      return true;
    case MainKey::kReturn:
      if (busy_ || !state_.startEnabled) return false;
      OnStart();
      return true;
    default:
      break;
  }
  if (busy_) return false;
  switch (key) {
    case MainKey::kF1: OnHelp(); return true;
    case MainKey::kF2: OnView(0); return true;
    case MainKey::kF3: OnView(1); return true;
    // Forced, so the Config step runs again even if the script's name and stamp are unchanged.
    case MainKey::kF5: configPending_ = CheckScriptChanged(true); Changed(); return true;
    case MainKey::kF6: OnView(2); return true;
    case MainKey::kF7: OnView(3); return true;
    case MainKey::kF9: OnStart(); return true;
    default: return false;
  }
}

// Only arms the timer; the task begins at a tick that finds no Config step pending.
void MainWindowPresenter::OnStart() {
  if (busy_) return;
  SetTimer(MainTimer::kAutoStart, true);
}

void MainWindowPresenter::OnExit() {
  // Stops both waiting steps first, so that neither can begin while the window is closing.
  SetTimer(MainTimer::kAutoStart, false);
  SetTimer(MainTimer::kRunConfig, false);
  view_.CloseWindow(false);
}

void MainWindowPresenter::OnCancel() {
  // Ignored when nothing runs, so that no stop request is left lying for later.
  if (!onStack_) return;
  EngineState.StopRequested = true;
  stopPressed_ = true;
}

// The first call made during a task switches the window to its running look; a Config step keeps
// the normal look and has its own delayed Cancel button. The result tells the caller whether a
// stop was asked for.
bool MainWindowPresenter::OnStreamWait() {
  if (!onStack_) return false;
  if (!running_ && !configRunning_) SetRunningState(true);
  return stopPressed_;
}

void MainWindowPresenter::OnPath() {
  view_.ShowSearchPathDialog();
  CheckDefaultOutputFolder(EngineInfo.DefaultOutputFolder);
}

void MainWindowPresenter::OnHelp() {
  if (busy_ || !state_.helpEnabled) return;
  if (ChooseHelpTopic()) ShowAboutPage();
}

// fileField is used as an index without a check, so it has to be the number of a file field, 0 for
// input to 3 for support.
void MainWindowPresenter::OnView(int fileField) {
  if (busy_ || !state_.viewEnabled[fileField]) return;
  switch (static_cast<MainField>(fileField)) {
    case MainField::kInput: ViewInput(); break;
    case MainField::kOutput: ViewOutput(); break;
    case MainField::kScript: ViewScript(); break;
    case MainField::kSupport: ViewSupport(); break;
    default: break;
  }
}

void MainWindowPresenter::OnBrowse(int fileField) {
  if (busy_ || !state_.browseImageEnabled[fileField]) return;
  switch (static_cast<MainField>(fileField)) {
    case MainField::kInput: BrowseInput(); break;
    case MainField::kOutput: BrowseOutput(); break;
    case MainField::kScript: BrowseScript(); break;
    case MainField::kSupport: BrowseSupport(); break;
    default: break;
  }
}

void MainWindowPresenter::OnBannerClicked() {
  if (busy_) return;
  CurrentHost().OpenUrl(ReadSetting("WebAddress", kDefaultWebAddress));
}

// Autoview: the output field's view, which finds the file the task has just written.
void MainWindowPresenter::ShowOutput(const std::string& /*outputName*/) { ViewOutput(); }

void MainWindowPresenter::FocusInputField() { view_.FocusField(MainField::kInput); }

// ---------------------------------------------------------------------------------------------
// Timers, the task and the Config step

void MainWindowPresenter::OnTimer(MainTimer timer) {
  switch (timer) {
    case MainTimer::kAutoStart: OnAutoStartTick(); break;
    case MainTimer::kRunConfig: OnRunConfigTick(); break;
    case MainTimer::kProgress: OnProgressTick(); break;
  }
}

// The task gets copies, so changes to the fields or check boxes during the run do not reach it.
TaskSettings MainWindowPresenter::BuildTaskSettings() const {
  TaskSettings settings;
  settings.InputSpec = Field(MainField::kInput).box.text;
  settings.OutputName = Field(MainField::kOutput).box.text;
  settings.ScriptName = Field(MainField::kScript).box.text;
  settings.OptionX = Field(MainField::kOptionX).box.text;
  settings.OptionY = Field(MainField::kOptionY).box.text;
  settings.OptionZ = Field(MainField::kOptionZ).box.text;
  settings.CaptionX = state_.optionCaptions[0];
  settings.CaptionY = state_.optionCaptions[1];
  settings.CaptionZ = state_.optionCaptions[2];
  settings.Append = state_.append;
  settings.Autoview = state_.autoview;
  settings.CloseMode = closeMode_;
  settings.TestMode = testMode_;
  settings.TimeRun = timeRun_;
  return settings;
}

void MainWindowPresenter::OnAutoStartTick() {
  // A running task or step may process events, and this timer can then tick inside it; a second
  // task must not start there.
  if (onStack_) return;
  CheckDefaultOutputFolder(EngineInfo.DefaultOutputFolder);
  // The timer stays armed on this path, so the start is tried again at the next tick, after the
  // Config step.
  if (configPending_) return;
  SetTimer(MainTimer::kAutoStart, false);
  TaskSettings settings = BuildTaskSettings();
  // The exit status counts the errors of this attempt only.
  EngineState.ErrorRaised = false;
  // Set before StartTask, so that close requests and script checks arriving during the run are
  // noted instead of carried out.
  onStack_ = true;
  stopPressed_ = false;
  idleTicks_ = 0;
  TaskOutcome outcome = StartTask(settings, *this);
  onStack_ = false;
  busy_ = false;
  // OnProgressTick may have ended the running state already, in which case there is nothing to
  // undo.
  if (running_) SetRunningState(false);
  UpdateControlStates();
  exitStatus_ = TaskExitStatus(outcome == TaskOutcome::kRefused ? kExitRefused : kExitSuccess);
  // Decided before AfterRun, which then sees closing_ and starts no new script check in a window
  // about to close.
  ApplyCloseDecision();
  AfterRun();
}

void MainWindowPresenter::ApplyCloseDecision() {
  if (closing_) return;
  // Mode A closes after any outcome, S just after a run whose last error category is success. With
  // other modes, or S after an error, the window stays open and the status returns to success, so
  // a later close by hand does not report this run.
  const bool close = closeMode_ == 'A' || (closeMode_ == 'S' && EngineState.LastErrorCategory == kCatSuccess);
  if (!close) {
    exitStatus_ = kExitSuccess;
    return;
  }
  closing_ = true;
  view_.CloseWindow(true);
}

void MainWindowPresenter::OnRunConfigTick() {
  SetTimer(MainTimer::kRunConfig, false);
  // Turned into a forced check after the run. It must be forced because CheckScriptChanged has
  // already remembered this script and would otherwise find no change.
  if (onStack_) {
    recheckNoted_ = true;
    recheckForced_ = true;
    return;
  }
  // Values from an earlier Config section must not pass as this script's own.
  ResetConfigValues();
  EngineState.OptionX = Text(MainField::kOptionX);
  EngineState.OptionY = Text(MainField::kOptionY);
  EngineState.OptionZ = Text(MainField::kOptionZ);

  onStack_ = true;
  stopPressed_ = false;
  configRunning_ = true;
  configStartTick_ = GetTickCount();
  // During a Config step this timer does not show progress; its ticks decide when the Cancel
  // button appears.
  SetTimer(MainTimer::kProgress, true);
  bool ok = RunConfigOnly(currentScript_);
  SetTimer(MainTimer::kProgress, false);
  configRunning_ = false;
  onStack_ = false;
  state_.cancelVisible = false;
  state_.cancelEnabled = false;

  if (ok) {
    // The values are checked only after a successful run, but the options are then shown even if a
    // check failed, up to the first bad value.
    ok = CheckConfigValues();
    ShowOptionsThatPassed();
  }
  if (ok) {
    // The Config section may have set a new default output name, so it is normalised again before
    // the fields are reloaded.
    NormaliseDefaultOutputName();
    SaveFields();
    LoadFields(false);
    UpdateControlStates();
  } else {
    // A broken Config section cancels a waiting start. An unattended run that closes always
    // still ends, with the status of the failed step.
    const bool startWaiting = timerActive_[static_cast<int>(MainTimer::kAutoStart)];
    // Must follow the line above, because SetTimer overwrites the flag that tells whether a start
    // was waiting.
    SetTimer(MainTimer::kAutoStart, false);
    if (startWaiting && closeMode_ == 'A' && !closing_) {
      exitStatus_ = TaskExitStatus(kExitRefused);
      closing_ = true;
      view_.CloseWindow(true);
    }
  }
  // This releases a waiting start. It comes before AfterRun, which may find a noted script change
  // and set the flag again.
  configPending_ = false;
  Changed();
  AfterRun();
}

// Each option whose enable value passed the checks is offered at once, its placeholder gone;
// on success LoadFields then gives every option its final state. The checks stop at the first
// bad value (the record length first), so the options after it stay as they were.
void MainWindowPresenter::ShowOptionsThatPassed() {
  const TCfg& cfg = ScriptState.Cfg;
  int64_t recLen = 0;
  if (!ParseCount(cfg.RecLen, false, false, recLen)) return;
  for (int i = 0; i < 3; ++i) {
    bool enabled = false;
    if (!ParseYesNo(i == 0 ? cfg.EnableOptionX : i == 1 ? cfg.EnableOptionY : cfg.EnableOptionZ, enabled)) return;
    FieldState& field = Field(OptionField(i));
    field.enabled = true;
    field.placeholderLook = false;
    if (field.box.text == kOptionNotUsed) field.box.text.clear();
  }
}

// Catches up on what was put off while onStack_ was set. A close request wins over a noted script
// check, since a window about to close needs no new Config step.
void MainWindowPresenter::AfterRun() {
  if (closeAfterRun_) {
    closeAfterRun_ = false;
    if (!closing_) {
      closing_ = true;
      view_.CloseWindow(false);
    }
    return;
  }
  if (closing_) return;
  if (recheckNoted_) {
    const bool force = recheckForced_;
    // The notes are copied and cleared before the check, so that one made while it shows a message
    // is not wiped out afterwards.
    recheckNoted_ = false;
    recheckForced_ = false;
    configPending_ = CheckScriptChanged(force);
    Changed();
  }
  CheckIdleAfterFirstShowing();
}

// Tells the view once, and not again, that the window has come to rest after its first showing. A
// pending Config step or an armed start or Config timer delays this; AfterRun and later
// activations try again.
void MainWindowPresenter::CheckIdleAfterFirstShowing() {
  if (idleNoticed_ || !firstShown_ || closing_ || onStack_ || configPending_) return;
  for (bool active : {timerActive_[static_cast<int>(MainTimer::kAutoStart)],
                      timerActive_[static_cast<int>(MainTimer::kRunConfig)]}) {
    if (active) return;
  }
  idleNoticed_ = true;
  view_.IdleAfterFirstShowing();
}

// Locks the controls for a run or releases them after it. running_ is changed first, because
// UpdateControlStates does nothing while it is set.
void MainWindowPresenter::SetRunningState(bool running) {
  running_ = running;
  const bool idle = !running;
  state_.startEnabled = idle;
  state_.exitEnabled = idle;
  state_.helpEnabled = idle;
  state_.pathEnabled = idle;
  state_.viewEnabled.fill(idle);
  for (MainField field : {MainField::kInput, MainField::kScript, MainField::kSupport}) Field(field).enabled = idle;
  FieldState& output = Field(MainField::kOutput);
  // An automatic output name stays locked after the run too.
  if (Text(MainField::kOutput) != kAutomaticOutputName) output.enabled = idle;
  if (!IsClipboard(Text(MainField::kOutput)) && Text(MainField::kOutput) != kAutomaticOutputName) {
    state_.appendEnabled = idle;
  }
  // After a run an option becomes usable only if EngineInfo enables it.
  for (int i = 0; i < 3; ++i) Field(OptionField(i)).enabled = idle && EngineInfo.*kOptions[i].enabled;
  state_.browseImagesVisible = idle;
  state_.bannerVisible = idle;
  state_.cancelVisible = running;
  state_.cancelEnabled = running;
  state_.progressVisible = running;
  if (running) {
    state_.bytesIn = "0";
    state_.bytesOut = "0";
    state_.note.clear();
    state_.progressPosition = 0;
    idleTicks_ = 0;
  }
  SetTimer(MainTimer::kProgress, running);
  if (idle) {
    // The lines above switch everything on alike; this brings back the finer rules, such as no
    // start without an input and no View for "None".
    UpdateControlStates();
  }
  Changed();
}

// With 5,000,000,000 bytes the division by INT_MAX gives 2, so the scale is 3 and the maximum
// 1,666,666,666. Up to INT_MAX the scale stays 1 and the bar counts bytes.
void MainWindowPresenter::SetProgressMaximum(int64_t size) {
  // A progress bar holds an int: larger inputs are shown in steps of progressScale_ bytes.
  progressScale_ = size > INT_MAX ? size / INT_MAX + 1 : 1;
  state_.progressMaximum = static_cast<int>(size / progressScale_);
  state_.progressPosition = 0;
  Changed();
}

void MainWindowPresenter::OnProgressTick() {
  if (configRunning_) {
    // A short Config step ends before the delay is over, so the button does not flash up for it.
    if (!state_.cancelVisible && GetTickCount() - configStartTick_ >= kConfigCancelDelayMs) {
      state_.cancelVisible = true;
      state_.cancelEnabled = true;
      Changed();
    }
    return;
  }
  state_.bytesIn = std::to_string(EngineState.BytesIn);
  state_.bytesOut = std::to_string(EngineState.BytesOut);
  int64_t position = EngineState.BytesIn / progressScale_;
  // Limited to the maximum, in case more bytes are read than the size announced.
  state_.progressPosition = static_cast<int>(std::min<int64_t>(position, state_.progressMaximum));
  if (state_.note != EngineState.Note) state_.note = EngineState.Note;
  Changed();
  if (EngineState.EngineOpen) return;
  // The first tick that finds the engine closed leaves the window alone; the second ends the
  // running look, even if StartTask has not returned yet.
  if (++idleTicks_ >= 2 && running_) {
    SetRunningState(false);
    UpdateControlStates();
  }
}

// Returns whether the window may close now. During a run it asks for a stop and refuses; AfterRun
// then closes the window once the run has left the stack, so that no object is destroyed beneath
// it.
bool MainWindowPresenter::OnCloseRequested() {
  if (onStack_) {
    EngineState.StopRequested = true;
    stopPressed_ = true;
    closeAfterRun_ = true;
    return false;
  }
  // Set first, so that a field losing the focus as the window closes is not tidied or checked by
  // OnFieldLeft.
  closing_ = true;
  SetTimer(MainTimer::kAutoStart, false);
  SetTimer(MainTimer::kRunConfig, false);
  SetTimer(MainTimer::kProgress, false);
  view_.SavePlacement();
  SaveFields();
  return true;
}

}  // namespace loom
