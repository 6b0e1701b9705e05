// The main window's logic and view state: fields with their histories, the Config step of the
// chosen script, starting a task from the auto-start timer, progress, keys and closing. Plain
// C++: the window (main_window.h) shows the state and forwards its events here.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/history.h"
#include "engine/engine_info.h"
#include "frontend/browse_rules.h"
#include "frontend/help_topics.h"
#include "viewer/page_line.h"
#include "runner/task_run.h"
#include "script/scramble_tool.h"

namespace loom {

// The seven combo boxes, in the window's order.
enum class MainField { kInput, kOutput, kScript, kSupport, kOptionX, kOptionY, kOptionZ };
inline constexpr int kMainFieldCount = 7;
// The four file fields have a View button and a browse image each.
inline constexpr int kFileFieldCount = 4;

enum class MainTimer { kAutoStart, kRunConfig, kProgress };

// What the open dialog is shown with.
struct FileDialogRequest {
  std::string title;    // Windows-1252
  std::string folder;   // the starting folder; empty: the dialog's own choice
  std::string pattern;  // the file-name pattern it starts with
  std::string filter;   // in the stored form of browse_rules.h
};

// A viewer window for a slot: its file, settings and lines.
struct ViewerRequest {
  FileKind slot = FileKind::kInput;
  std::string fileName;     // a full name, or "None" for the lines alone
  std::string settingsName;
  std::string windowTitle;  // Windows-1252
  std::string caption;      // shown above the text; empty: the file name
  uint32_t background = 0xFFFFFF;  // $BBGGRR
  bool markup = false;
  bool wordWrap = false;
  std::vector<TPageLine> lines;  // shown after the file's text
  std::string folderList;        // folders separated by ";" for the viewer's links
};

// The keys the window hands over (function keys, Return for Start, Escape for Exit or Cancel).
enum class MainKey { kF1, kF2, kF3, kF5, kF6, kF7, kF9, kReturn, kEscape };

// What the window does for the presenter besides showing its state.
class MainWindowView {
 public:
  virtual ~MainWindowView() = default;
  // Shows the presenter's State(): called after every change.
  virtual void Refresh() = 0;
  virtual void SetTimerActive(MainTimer timer, bool active) = 0;
  virtual void FocusField(MainField field) = 0;
  // Selects length characters from start (0-based, in the field's bytes) in a file field.
  virtual void SelectInField(MainField field, size_t start, size_t length) = 0;
  // The window's placement from and to section Window of the settings file.
  virtual void RestorePlacement() = 0;
  virtual void SavePlacement() = 0;
  // Shows the switch summary for a letter ('?' when asked for) and returns when it is closed.
  virtual void ShowSwitchSummary(char letter) = 0;
  // A window started minimized becomes normal.
  virtual void ShowNormal() = 0;
  // The window is idle for the first time after being shown: the first Config step has run,
  // the command line is applied and the task of /R has ended. Called once.
  virtual void IdleAfterFirstShowing() = 0;
  // Closes the window; itself is true when the close decision after a task closes it.
  virtual void CloseWindow(bool itself) = 0;
  // Shows the search path dialog modally and returns when it has closed (it saves by itself).
  virtual void ShowSearchPathDialog() = 0;
  // Shows the open dialog modally: the full name of the file chosen, or nothing when cancelled.
  // The process's current folder stays as it is.
  virtual std::optional<std::string> ChooseFile(const FileDialogRequest& request) = 0;
  // Closes the viewer of the request's slot, if one is open, and opens a new one there.
  virtual void OpenViewer(ViewerRequest request) = 0;
  virtual void CloseViewer(FileKind slot) = 0;
  // Gives the focus to a file field's View button.
  virtual void FocusViewButton(MainField field) = 0;
  // Shows the help chooser modally with its buttons: true when a topic was chosen, which the
  // chooser has then written to frmShowMyHelp.Topic; false when it was cancelled or closed itself.
  virtual bool ShowHelpChooser(const HelpChooserLayout& layout) = 0;
};

// One combo box as shown: its text and history, whether it and its caption are enabled, the
// button-face look of a placeholder, and its hint.
struct FieldState {
  HistoryBox box;
  bool enabled = true;
  bool placeholderLook = false;
  std::string hint;
};

struct MainWindowState {
  std::string caption;  // the window title
  std::array<FieldState, kMainFieldCount> fields;
  std::array<std::string, 3> optionCaptions{"Option &X", "Option &Y", "Option &Z"};
  bool autoview = true;
  bool append = false;
  bool appendEnabled = true;
  bool startEnabled = false;
  bool exitEnabled = true;
  bool helpEnabled = true;
  bool pathEnabled = true;
  std::array<bool, kFileFieldCount> viewEnabled{true, true, true, true};
  std::array<bool, kFileFieldCount> browseImageEnabled{true, true, true, true};
  bool browseImagesVisible = true;
  bool bannerVisible = true;
  std::string bannerFile;  // the logo that replaces the built-in banner, empty for none
  // Progress: shown while a task runs. The bar's figures are scaled to fit an int.
  bool progressVisible = false;
  int progressMaximum = 0;
  int progressPosition = 0;
  std::string bytesIn = "0";
  std::string bytesOut = "0";
  std::string note;
  bool cancelVisible = false;
  bool cancelEnabled = false;
};

class MainWindowPresenter : public TaskFrontEnd {
 public:
  static constexpr int kHistoryDepth = 8;
  static constexpr uint32_t kConfigCancelDelayMs = 1000;

  // args: the program's arguments as given, without the program name.
  MainWindowPresenter(MainWindowView& view, std::vector<std::string> args);

  const MainWindowState& State() const { return state_; }
  bool Busy() const { return busy_; }
  bool ConfigPending() const { return configPending_; }
  // A task or a Config step is running (the window's handlers are on the stack below it).
  bool Running() const { return onStack_; }
  const std::string& CurrentScript() const { return currentScript_; }
  // The program's exit status: that of the last task when the window closed itself after it,
  // else 0.
  int ExitStatus() const { return exitStatus_; }

  // --- events of the window ---
  // The first showing: settings, placement, search path, fields, command line. Runs once.
  void OnFirstShow();
  // Every activation (the first showing counts as the first one).
  void OnActivated();
  void OnFieldTextChanged(MainField field, const std::string& text);
  void OnFieldEntered(MainField field);
  void OnFieldLeft(MainField field);
  // An entry chosen from a field's drop-down list (the text is already the field's).
  void OnDropDownChosen(MainField field);
  void OnAutoviewChanged(bool checked);
  void OnAppendChanged(bool checked);
  void OnOutputCaptionClicked();
  // ctrl: the Ctrl key was down at the click (besides a Ctrl press seen as a key).
  void OnScriptCaptionClicked(bool ctrl);
  void OnCtrlKey(bool down);
  // Returns whether the key was used.
  bool OnKey(MainKey key);
  void OnStart();
  void OnExit();
  void OnCancel();
  void OnPath();
  void OnHelp();
  // The View button and the browse image of a file field (0 input .. 3 support).
  void OnView(int fileField);
  void OnBrowse(int fileField);
  void OnBannerClicked();
  void OnTimer(MainTimer timer);
  // The window is asked to close: true when it may close now. While a task or a Config step
  // runs it is cancelled and the window closes once it has ended.
  bool OnCloseRequested();
  // A task waits for a stream (a FIFO without its writer, a pipe with nothing in it yet): the
  // window shows the running state, so that Cancel can end the wait. Returns whether the user
  // asked to stop (Cancel, Escape, closing the window) since the task or Config step began.
  bool OnStreamWait();

  // --- the runner's calls ---
  void SaveFields() override;
  void SetBusy(bool busy) override { busy_ = busy; }
  void SetRunningState(bool running) override;
  void SetProgressMaximum(int64_t size) override;
  void FocusInputField() override;
  void ShowOutput(const std::string& outputName) override;

  // --- the window's operations, public for the tests ---
  void LoadFields(bool withScript);
  void UpdateControlStates();
  // Trims the field and turns its separators into "/", then classifies it: "Clipboard" and
  // "None" (any case, quotes dropped, by name part) are written properly and give true; the
  // log's or error file's name gives true and is emptied with clearSpecialNames; a placeholder
  // is emptied and gives false; an empty field gives emptyResult.
  bool NormalizeField(MainField field, bool emptyResult, bool clearSpecialNames);
  void CopyInputFolder();
  // Decides whether the script's Config step must run; see the .cpp. Returns ConfigPending.
  bool CheckScriptChanged(bool force);
  TaskSettings BuildTaskSettings() const;

  // --- browsing, viewing and help (main_window_browse.cpp) ---
  // The open dialog for a file field: the pattern and filter from the field's text, the starting
  // folder (the first search path folder when empty), the title. A chosen file is remembered and
  // entered by name or full name (EnteredName) unless the field shows the automatic-name
  // placeholder. Button states are refreshed either way. True when a file was chosen.
  bool BrowseForFile(MainField field, FileKind kind, const std::string& folder, const std::string& filter);
  void BrowseInput();
  void BrowseOutput();
  void BrowseScript();
  void BrowseSupport();
  // Opens a file in the viewer of a slot, the old one closed first: a wildcard or list is first
  // narrowed to one file in the open dialog (cancelled: nothing); a name without a folder is taken
  // in the home folder; "None" shows the lines alone. A file that is not there gets its message
  // (MissingFileMessage) and no viewer. Help pages have markup and word wrap on; caption is the
  // text shown above the file (empty: the file name).
  void OpenViewer(const std::string& fileName, FileKind slot, std::vector<TPageLine> lines, const std::string& folder,
                  const std::string& filter, const std::string& caption = "");
  void ViewInput();
  void ViewOutput();
  void ViewScript();
  void ViewSupport();
  // The help entry: true when the About page is to be shown (fewer than two topics, or the
  // application topic chosen). The script topic shows the script's help, the help index starts
  // LoomScan; cancelling shows nothing.
  bool ChooseHelpTopic();
  // The About page after the application help file's text (on its own when there is none).
  void ShowAboutPage();
  // The script's help file with "About This Script" after it; nothing while a Config step is
  // pending.
  void ShowScriptHelp(const std::string& helpFile, const std::string& title);
  // The full name of the file chosen last in an open dialog.
  const std::string& LastChosenFile() const { return lastChosen_; }
  // The help folder list of the current fields (CollectHelpFolders).
  std::string HelpFolders() const;

 private:
  FieldState& Field(MainField field) { return state_.fields[static_cast<int>(field)]; }
  const FieldState& Field(MainField field) const { return state_.fields[static_cast<int>(field)]; }
  std::string& Text(MainField field) { return Field(field).box.text; }
  void SetTimer(MainTimer timer, bool active);
  void ApplyCommandLine();
  void OnAutoStartTick();
  void OnRunConfigTick();
  void OnProgressTick();
  void LeaveFileField(MainField field);
  void LoadOption(int index);
  void RestoreConfigSettable();
  void ShowOptionsThatPassed();
  void ApplyCloseDecision();
  // Called when a task or Config step has left the stack: the checks noted meanwhile, a close
  // asked for meanwhile, and the first idle notice.
  void AfterRun();
  void CheckIdleAfterFirstShowing();
  void Changed() { view_.Refresh(); }

  MainWindowView& view_;
  std::vector<std::string> args_;
  MainWindowState state_;
  ScrambleTool scrambleTool_;

  bool firstShown_ = false;
  bool busy_ = false;
  bool configPending_ = false;
  bool onStack_ = false;
  // The user asked the task or Config step on the stack to stop.
  bool stopPressed_ = false;
  bool configRunning_ = false;
  bool running_ = false;
  bool ctrlHeld_ = false;
  std::array<bool, 3> timerActive_{};
  std::string currentScript_;
  // The script-change memory: the last script name and its stamp (-1: none, -2: "None").
  std::string memoryName_;
  int64_t memoryStamp_ = -1;
  std::string missingReported_;  // the missing script reported last, so it is reported once
  bool recheckNoted_ = false;
  bool recheckForced_ = false;
  bool closeAfterRun_ = false;
  bool closing_ = false;
  bool idleNoticed_ = false;
  int idleTicks_ = 0;
  uint32_t configStartTick_ = 0;
  int64_t progressScale_ = 1;
  char closeMode_ = 'N';
  bool testMode_ = false;
  bool timeRun_ = false;
  int exitStatus_ = 0;
  // The Config-settable values as the program's own customisation left them at start.
  TEngineInfo hostValues_;
  std::string lastChosen_;
};

}  // namespace loom
