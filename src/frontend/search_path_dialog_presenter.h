// The search path dialog's logic and view state: a working copy of the search path with its list
// operations and button states, the default output folder box with its history and validation,
// and what OK saves. Plain C++: the dialog (search_path_dialog.h) shows the state and forwards its
// events here.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/history.h"
#include "frontend/search_path_help.h"

namespace loom {

// The controls the presenter moves the focus to.
enum class DefinePathsControl { kList, kDefaultOutDir, kOk };

// What the dialog does for the presenter besides showing its state.
class DefinePathsView {
 public:
  virtual ~DefinePathsView() = default;
  // Shows the presenter's State(): called after every change.
  virtual void Refresh() = 0;
  virtual void Focus(DefinePathsControl control) = 0;
  // The folder chooser titled title, starting at startFolder: the chosen folder, or nothing when
  // the user cancelled.
  virtual std::optional<std::string> ChooseFolder(std::string_view title, std::string_view startFolder) = 0;
};

struct DefinePathsState {
  // The folders of the list (file names, without trailing "/"), and the selected one (-1: none).
  std::vector<std::string> folders;
  int selected = -1;
  bool moveUpEnabled = false;
  bool moveDownEnabled = false;
  bool addEnabled = false;
  bool dropEnabled = false;
  // The default output folder: its caption, box and Browse are enabled when the application uses
  // it; otherwise the box is greyed and shows the placeholder.
  bool defaultOutDirUsed = true;
  HistoryBox defaultOutDir;
};

// The box's text while the application does not use a default output folder.
inline constexpr std::string_view kNotUsedPlaceholder = "(Not used by this application)";
// The box's hint.
inline constexpr std::string_view kDefaultOutDirHint = "Leave blank to use the first folder on the Search Path list";

// The messages of the dialog (Windows-1252; the folder names in them are file names as typed).
inline constexpr std::string_view kNotAbsoluteMessage = "Please specify the complete path name, starting with /   ";
inline constexpr std::string_view kRootFolderMessage =
    "You cannot use the root directory as the default output directory   ";
inline constexpr std::string_view kNotAFolderMessage = "You must specify a folder, not a file   ";

class SearchPathDialogPresenter {
 public:
  // The most folders the list can hold: Add to List is disabled from then on.
  static constexpr size_t kMaxFolders = 100;
  static constexpr int kHistoryDepth = 8;

  explicit SearchPathDialogPresenter(DefinePathsView& view);

  const DefinePathsState& State() const { return state_; }

  // The dialog is shown: the list takes the search path (one trailing "/" removed from each
  // entry, empty entries skipped); the box its history and the default output folder (without
  // trailing "/") when the application uses one, else the placeholder; the first entry is
  // selected and the list focused.
  void OnShow();
  // A click in the list (-1: no entry).
  void OnSelect(int index);
  // Swap the selected entry with its neighbour; the selection follows it.
  void OnMoveUp();
  void OnMoveDown();
  // The folder chooser starting at the selected entry; a chosen folder not on the list yet (names
  // compared exactly) goes in before the selected entry and is selected; one already listed is
  // named in a message. The focus goes to OK. Nothing without a selected entry or with a full
  // list.
  void OnAdd();
  // Removes the selected entry (never the home folder, nor an installed copy's data folder); the
  // entry now at its place, or the last one, is selected. The focus goes to OK.
  void OnDrop();
  // The box's text as typed or chosen from its list.
  void OnDefaultOutDirEdited(std::string text);
  // The folder chooser starting at the box's folder; a chosen folder replaces the text. The
  // focus goes to OK.
  void OnBrowse();
  // The user left the box: validates its text (see the .cpp). Returns whether the text as it now
  // stands was accepted; a refusal has moved the focus back to the box.
  bool OnDefaultOutDirLeft();
  // OK: validates the box as leaving it does; when it is accepted (or the box is not used) the
  // list becomes the search path and is saved as MySearchPath, and a used box becomes the
  // default output folder, saved with its history. Returns whether the dialog may close; false
  // leaves everything as it was, the dialog open and the box focused.
  bool OnOk();

  // The values of the help page: the project, the default output folder in use, the log and
  // error file names, the home folder and the list's first folder (file names as bytes).
  SearchPathHelpValues HelpValues() const;

 private:
  enum class Check { kAccepted, kRestored, kRefused };
  Check ValidateDefaultOutDir();
  void Refuse(std::string_view text, bool warning);
  void RestorePrevious();
  void UpdateButtons();
  bool IsHome(const std::string& folder) const;
  void Changed() { view_.Refresh(); }

  DefinePathsView& view_;
  DefinePathsState state_;
  std::string home_;       // the home folder without trailing "/"
  std::string installed_;  // the installed data folder without trailing "/", empty when none
  // The box text that was last validated and accepted: OK does not ask again about it.
  std::optional<std::string> accepted_;
};

}  // namespace loom
