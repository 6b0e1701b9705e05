// The search path dialog's presenter: the list operations, the button states, the validation of
// the default output folder and what OK saves.
#include "frontend/search_path_dialog_presenter.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "common/file_helpers.h"
#include "common/file_names.h"
#include "common/messages.h"
#include "common/search_path.h"
#include "common/settings.h"
#include "common/string_list.h"
#include "engine/engine_info.h"
#include "platform/files.h"
#include "platform/home.h"
#include "platform/host.h"

namespace loom {

namespace {

constexpr std::string_view kAddTitle = "Select a folder to add to the list";
constexpr std::string_view kBrowseTitle = "Select the default output folder";

// A folder as the list and the box show it: "/" separators, no trailing "/" (the root stays "/").
std::string ShownFolder(std::string_view folder) {
  std::string shown = ToNativeSeparators(folder);
  while (shown.size() > 1 && shown.back() == '/') shown.pop_back();
  return shown;
}

enum class PathKind { kMissing, kFolder, kOther };

// What the name is, taken exactly as written: folder names differ by letter case here, so a
// folder that exists only in another case is a different, missing folder.
PathKind KindOf(const std::string& name) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(name, error);
  if (status.type() == std::filesystem::file_type::directory) return PathKind::kFolder;
  if (error || status.type() == std::filesystem::file_type::not_found) return PathKind::kMissing;
  return PathKind::kOther;
}

}  // namespace

SearchPathDialogPresenter::SearchPathDialogPresenter(DefinePathsView& view) : view_(view) {
  state_.defaultOutDir.name = "cboDefaultOutDir";
  state_.defaultOutDir.dropDownCount = kHistoryDepth;
}

void SearchPathDialogPresenter::OnShow() {
  home_ = ShownFolder(HomeFolder());
  const std::string data = InstalledDataFolder();
  installed_ = data.empty() ? std::string() : ShownFolder(data);
  state_.folders.clear();
  for (const std::string& entry : SearchPath()) {
    if (!entry.empty()) state_.folders.push_back(ShownFolder(entry));
  }
  state_.defaultOutDirUsed = EngineInfo.UseDefaultOutputFolder;
  if (state_.defaultOutDirUsed) {
    LoadHistory(state_.defaultOutDir, ShownFolder(EngineInfo.DefaultOutputFolder), kHistoryDepth);
    state_.defaultOutDir.text = ShownFolder(state_.defaultOutDir.text);
  } else {
    state_.defaultOutDir.items.clear();
    state_.defaultOutDir.text = std::string(kNotUsedPlaceholder);
  }
  accepted_.reset();
  state_.selected = state_.folders.empty() ? -1 : 0;
  UpdateButtons();
  view_.Focus(DefinePathsControl::kList);
  Changed();
}

void SearchPathDialogPresenter::UpdateButtons() {
  const int count = static_cast<int>(state_.folders.size());
  const int selected = state_.selected;
  state_.moveUpEnabled = selected > 0;
  state_.moveDownEnabled = selected >= 0 && selected < count - 1;
  state_.addEnabled = state_.folders.size() < kMaxFolders;
  state_.dropEnabled = selected >= 0 && !IsHome(state_.folders[selected]);
}

bool SearchPathDialogPresenter::IsHome(const std::string& folder) const {
  return folder == home_ || (!installed_.empty() && folder == installed_);
}

void SearchPathDialogPresenter::OnSelect(int index) {
  state_.selected = index >= 0 && index < static_cast<int>(state_.folders.size()) ? index : -1;
  UpdateButtons();
  Changed();
}

void SearchPathDialogPresenter::OnMoveUp() {
  if (!state_.moveUpEnabled) return;
  std::swap(state_.folders[state_.selected], state_.folders[state_.selected - 1]);
  --state_.selected;
  UpdateButtons();
  Changed();
}

void SearchPathDialogPresenter::OnMoveDown() {
  if (!state_.moveDownEnabled) return;
  std::swap(state_.folders[state_.selected], state_.folders[state_.selected + 1]);
  ++state_.selected;
  UpdateButtons();
  Changed();
}

void SearchPathDialogPresenter::OnAdd() {
  if (!state_.addEnabled) return;
  const std::string start = state_.selected >= 0 ? state_.folders[state_.selected] : home_;
  std::optional<std::string> chosen = view_.ChooseFolder(kAddTitle, start);
  if (chosen && !chosen->empty()) {
    const std::string folder = ShownFolder(*chosen);
    if (std::find(state_.folders.begin(), state_.folders.end(), folder) != state_.folders.end()) {
      ShowPlainMessage(folder + "  \r\nis already on the list");
    } else {
      // Before the selected entry; at the end when nothing is selected.
      const int at = state_.selected >= 0 ? state_.selected : static_cast<int>(state_.folders.size());
      state_.folders.insert(state_.folders.begin() + at, folder);
      state_.selected = at;
    }
  }
  UpdateButtons();
  view_.Focus(DefinePathsControl::kOk);
  Changed();
}

void SearchPathDialogPresenter::OnDrop() {
  if (!state_.dropEnabled) return;
  state_.folders.erase(state_.folders.begin() + state_.selected);
  state_.selected = std::min(state_.selected, static_cast<int>(state_.folders.size()) - 1);
  UpdateButtons();
  view_.Focus(DefinePathsControl::kOk);
  Changed();
}

void SearchPathDialogPresenter::OnDefaultOutDirEdited(std::string text) {
  if (!state_.defaultOutDirUsed || text == state_.defaultOutDir.text) return;
  state_.defaultOutDir.text = std::move(text);
  accepted_.reset();
}

void SearchPathDialogPresenter::OnBrowse() {
  if (!state_.defaultOutDirUsed) return;
  std::optional<std::string> chosen = view_.ChooseFolder(kBrowseTitle, state_.defaultOutDir.text);
  bool accepted = true;
  if (chosen && !chosen->empty()) {
    state_.defaultOutDir.text = ShownFolder(*chosen);
    accepted_.reset();
    // A chosen folder exists, but it may be the root, which is refused as typed.
    accepted = ValidateDefaultOutDir() != Check::kRefused;
  }
  if (accepted) view_.Focus(DefinePathsControl::kOk);
  Changed();
}

bool SearchPathDialogPresenter::OnDefaultOutDirLeft() {
  if (!state_.defaultOutDirUsed) return true;
  const Check check = ValidateDefaultOutDir();
  Changed();
  return check == Check::kAccepted;
}

void SearchPathDialogPresenter::Refuse(std::string_view text, bool warning) {
  CurrentHost().ShowMessage(MessageCaption(), text, warning ? MessageIcon::kWarning : MessageIcon::kInformation);
  view_.Focus(DefinePathsControl::kDefaultOutDir);
}

void SearchPathDialogPresenter::RestorePrevious() {
  state_.defaultOutDir.text =
      EngineInfo.DefaultOutputFolder.empty() ? home_ : ShownFolder(EngineInfo.DefaultOutputFolder);
}

// The steps of leaving the box:
// 1. An empty box takes the first folder of the list; accepted.
// 2. The text, "\" read as "/", must be an absolute name; otherwise it is refused.
// 3. The box takes that text without its trailing "/"; the root folder is refused.
// 4. A missing folder is offered for creation (one level). Yes: created and accepted, or, when
//    that fails, the previous default output folder is restored. No: the previous one is
//    restored.
// 5. An existing folder is accepted; anything else (a file, a device) is refused.
// Every accepted or restored text goes to the top of the box's history; folder names are
// compared exactly there, as on the list.
SearchPathDialogPresenter::Check SearchPathDialogPresenter::ValidateDefaultOutDir() {
  HistoryBox& box = state_.defaultOutDir;
  Check check = Check::kAccepted;
  if (box.text.empty()) {
    box.text = state_.folders.empty() ? home_ : state_.folders.front();
  } else {
    const std::string folder = ShownFolder(box.text);
    if (folder.front() != '/') {
      Refuse(kNotAbsoluteMessage, true);
      return Check::kRefused;
    }
    box.text = folder;
    if (folder == "/") {
      Refuse(kRootFolderMessage, false);
      return Check::kRefused;
    }
    switch (KindOf(folder)) {
      case PathKind::kFolder: break;
      case PathKind::kOther: Refuse(kNotAFolderMessage, false); return Check::kRefused;
      case PathKind::kMissing: {
        const bool create = CurrentHost().AskYesNo(
            MessageCaption(),
            "The folder you specified does not exist:   \r\r" + folder + "   \r\rDo you want to create it?",
            MessageIcon::kQuestion, DefaultButton::kAccept);
        if (!create) {
          RestorePrevious();
          check = Check::kRestored;
          break;
        }
        std::error_code error;
        std::filesystem::create_directory(folder, error);
        if (error) {
          const int code = IoCodeFromErrno(error.value());
          RestorePrevious();
          CurrentHost().ShowMessage(MessageCaption(),
                                    "Could not create folder\r\r" + folder + "\r\r" + IoErrorText(code) +
                                        "\r\rPrevious setting has been restored   ",
                                    MessageIcon::kWarning);
          return Check::kRestored;
        }
        ShowPlainMessage("Folder created   \r\r" + folder + "   ");
        break;
      }
    }
  }
  AddToHistory(box, "", false);
  if (check == Check::kAccepted) accepted_ = box.text;
  return check;
}

bool SearchPathDialogPresenter::OnOk() {
  if (state_.defaultOutDirUsed && accepted_ != state_.defaultOutDir.text) {
    const Check check = ValidateDefaultOutDir();
    if (check != Check::kAccepted) {
      // A restored text is shown before anything is saved: the user sees what OK would keep.
      view_.Focus(DefinePathsControl::kDefaultOutDir);
      Changed();
      return false;
    }
  }
  std::vector<std::string> searchPath;
  for (const std::string& folder : state_.folders) searchPath.push_back(WithTrailingSeparator(folder));
  SaveStringList("MySearchPath", searchPath);
  SetSearchPath(std::move(searchPath));
  if (state_.defaultOutDirUsed) {
    EngineInfo.DefaultOutputFolder = WithTrailingSeparator(state_.defaultOutDir.text);
    SaveHistory(state_.defaultOutDir);
    WriteSetting("cboDefaultOutDir.Text", EngineInfo.DefaultOutputFolder);
  }
  Changed();
  return true;
}

SearchPathHelpValues SearchPathDialogPresenter::HelpValues() const {
  SearchPathHelpValues values;
  values.projectName = EngineInfo.ProjectName;
  values.defaultOutputFolder = ShownFolder(EngineInfo.DefaultOutputFolder);
  values.logFileName =
      EngineInfo.LogFileName.empty() ? EngineInfo.ProjectName + "-Log.txt" : NamePart(EngineInfo.LogFileName);
  values.errorFileName = EngineInfo.ErrorLogFileName.empty() ? EngineInfo.ProjectName + "-Error.txt"
                                                             : NamePart(EngineInfo.ErrorLogFileName);
  values.homeFolder = home_.empty() ? ShownFolder(HomeFolder()) : home_;
  values.firstFolder = state_.folders.empty() ? values.homeFolder : state_.folders.front();
  return values;
}

}  // namespace loom
