// The main window's browse images, View buttons and help entry: the open dialog for a field,
// the viewer of each kind, the help chooser and the generated help pages.
#include <algorithm>

#include "common/file_names.h"
#include "common/messages.h"
#include "common/search_path.h"
#include "common/settings.h"
#include "common/text.h"
#include "engine/engine_state.h"
#include "engine/input.h"
#include "engine/output.h"
#include "frontend/help_pages.h"
#include "frontend/help_topics.h"
#include "frontend/main_window_presenter.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/home.h"
#include "platform/host.h"
#include "script/scramble.h"
#include "viewer/links.h"

namespace loom {

namespace {

std::vector<std::string> SplitList(const std::string& list) {
  std::vector<std::string> items;
  size_t at = 0;
  while (at <= list.size()) {
    size_t next = std::min(list.find(';', at), list.size());
    if (next > at) items.push_back(list.substr(at, next - at));
    at = next + 1;
  }
  return items;
}

// The folder a wildcard or list would be read from: its first entry's folder, or for an entry
// without one the first search path folder where it matches a file.
std::string ListFolder(const std::string& list) {
  const std::string first = list.substr(0, list.find(';'));
  if (HasFolder(first)) return FolderPart(first);
  TSearchStack stack;
  if (SearchFirst(first, kFaAnyFile, stack) == 0) return stack.folder;
  return "";
}

}  // namespace

std::string MainWindowPresenter::HelpFolders() const {
  return CollectHelpFolders(Field(MainField::kInput).box.text, Field(MainField::kOutput).box.text,
                            Field(MainField::kScript).box.text, Field(MainField::kSupport).box.text);
}

// ---------------------------------------------------------------------------------------------
// Browsing

bool MainWindowPresenter::BrowseForFile(MainField field, FileKind kind, const std::string& folder,
                                        const std::string& filter) {
  const std::string& text = Text(field);
  const bool placeholder = text == kAutomaticOutputName;
  const BrowsePattern chosenPattern = ChooseBrowsePattern(text, kind, filter);
  FileDialogRequest request;
  request.folder = folder.empty() && !SearchPath().empty() ? SearchPath().front() : folder;
  request.pattern = chosenPattern.pattern;
  request.filter = chosenPattern.filter;
  request.title = EngineInfo.ProjectName + " - Select " + std::string(KindInfo(kind).browseWord) + " File";
  std::optional<std::string> chosen = view_.ChooseFile(request);
  if (!chosen) {
    UpdateControlStates();
    return false;
  }
  lastChosen_ = *chosen;
  if (!placeholder) {
    Text(field) = EnteredName(lastChosen_, kind);
    AddToHistory(Field(field).box, "", true);
  }
  UpdateControlStates();
  return true;
}

void MainWindowPresenter::BrowseInput() {
  std::string found = FindOnSearchPath(Text(MainField::kInput));
  BrowseForFile(MainField::kInput, FileKind::kInput, FolderPart(found), std::string(kBaseFilter));
  view_.FocusField(MainField::kInput);
}

void MainWindowPresenter::BrowseOutput() {
  const std::string& text = Text(MainField::kOutput);
  std::string folder = OutputFolderOf(text);
  if (text == kAutomaticOutputName) {
    const std::string& current = EngineState.ActualOFN;
    folder = OutputFolderOf(current == "None" ? std::string() : current);
  }
  const bool enabled = Field(MainField::kOutput).enabled;
  if (!BrowseForFile(MainField::kOutput, FileKind::kOutput, folder, OutputFilter(text))) {
    if (enabled) view_.FocusField(MainField::kOutput);
    return;
  }
  if (enabled) {
    view_.FocusField(MainField::kOutput);
    return;
  }
  // Automatic names: the file chosen is only looked at.
  view_.FocusViewButton(MainField::kOutput);
  view_.CloseViewer(FileKind::kOutput);
  OpenViewer(lastChosen_, FileKind::kOutput, {}, FolderPart(lastChosen_), OutputFilter(text));
}

void MainWindowPresenter::BrowseScript() {
  std::string text = Text(MainField::kScript);
  if (text.empty() || text == "None") text = "Scr*.txt";
  std::string found = FindOnSearchPath(text);
  // A script not found starts where BrowseForFile starts without a folder.
  const std::string folder = found.empty() ? std::string() : FolderPart(found);
  if (BrowseForFile(MainField::kScript, FileKind::kScript, folder, std::string(kScriptFilter))) {
    configPending_ = CheckScriptChanged(false);
    Changed();
  }
  view_.FocusField(MainField::kScript);
}

void MainWindowPresenter::BrowseSupport() {
  const std::string upper = UpperCase1252(Text(MainField::kSupport));
  std::string folder;
  if (upper == UpperCase1252(EngineInfo.LogFileName) ||
      upper == UpperCase1252(InHomeFolder(EngineInfo.ErrorLogFileName))) {
    folder = HomeFolder();
  } else {
    folder = FolderPart(FindOnSearchPath(Text(MainField::kSupport)));
  }
  BrowseForFile(MainField::kSupport, FileKind::kSupport, folder, std::string(kSupportFilter));
  view_.FocusField(MainField::kSupport);
}

// ---------------------------------------------------------------------------------------------
// Viewing

void MainWindowPresenter::OpenViewer(const std::string& fileName, FileKind slot, std::vector<TPageLine> lines,
                                     const std::string& folder, const std::string& filter, const std::string& caption) {
  const FileKindInfo& kind = KindInfo(slot);
  std::string name = fileName;
  if (HasWildcardOrList(name)) {
    const std::string first = name.substr(0, name.find(';'));
    FileDialogRequest request;
    request.title = EngineInfo.ProjectName + " - Browse " + std::string(kind.kindWord);
    request.folder = folder.empty() ? FolderPart(InHomeFolder(first)) : folder;
    request.pattern = NamePart(first);
    request.filter = filter.empty() ? request.pattern + "|" + request.pattern : filter;
    std::optional<std::string> chosen = view_.ChooseFile(request);
    if (!chosen) return;
    name = *chosen;
  }
  const bool alone = name == "None" && !lines.empty();
  const std::string full = alone ? name : InHomeFolder(name);
  if (!alone && !FileExists(full)) {
    ShowPlainMessage(MissingFileMessage(name));
    return;
  }
  const bool help = slot == FileKind::kHelp;
  ViewerRequest request;
  request.slot = slot;
  request.fileName = full;
  request.settingsName = kind.settingsName;
  request.windowTitle = EngineInfo.ProjectName + " - View " + std::string(kind.kindWord);
  request.caption = caption;
  request.background = kind.background;
  request.markup = help;
  request.wordWrap = help;
  request.lines = std::move(lines);
  // Help pages start LoomScan with the help folders; every viewer looks for linked files on the
  // search path too.
  request.folderList = SearchPathList();
  if (help) {
    std::vector<std::string> folders = SplitList(HelpFolders());
    for (const std::string& folder : SearchPath()) folders.push_back(folder);
    request.folderList = JoinList(folders, ";", false, false, false);
  }
  view_.OpenViewer(std::move(request));
}

void MainWindowPresenter::ViewInput() {
  std::string file = Text(MainField::kInput);
  std::string folder;
  if (file == "Clipboard") {
    file = HomeFolder() + std::string(kClipboardInputFile);
    if (!FileExists(file)) {
      ShowPlainMessage("The clipboard input file is created during processing");
      return;
    }
    folder = HomeFolder();
  } else if (HasWildcardOrList(file)) {
    folder = ListFolder(file);
  } else {
    LocateFile(file, false, false);
    folder = FolderPart(file);
  }
  OpenViewer(file, FileKind::kInput, {}, folder, std::string(kBaseFilter));
}

void MainWindowPresenter::ViewOutput() {
  const std::string& text = Text(MainField::kOutput);
  std::string file;
  if (text == kAutomaticOutputName) {
    file = EngineState.ActualOFN;
    if (file.empty() || file == "None") {
      ShowPlainMessage("The output file is not set until processing begins");
      return;
    }
  } else if (text == "Clipboard") {
    file = HomeFolder() + std::string(kClipboardOutputFile);
    if (!FileExists(file)) {
      ShowPlainMessage("The clipboard output file is created during processing");
      return;
    }
  } else {
    file = ResolveOutputName(text);
  }
  OpenViewer(file, FileKind::kOutput, {}, FolderPart(file), OutputFilter(text));
}

void MainWindowPresenter::ViewScript() {
  std::string file = Text(MainField::kScript);
  if (!LocateFile(file, false, false)) {
    ShowPlainMessage("Script file not found");
    return;
  }
  std::string code;
  const bool scrambled = DetectScrambling(file, code);
  WipeString(code);
  if (scrambled) {
    ShowPlainMessage("This script is currently protected and cannot be viewed.\r\n\r\n"
                     "Please contact the script's author for additional details.");
    return;
  }
  OpenViewer(file, FileKind::kScript, {}, "", "");
}

void MainWindowPresenter::ViewSupport() {
  std::string file = Text(MainField::kSupport);
  if (file == "None") return;
  if (file == "Clipboard") {
    file = HomeFolder() + std::string(kClipboardInputFile);
  } else if (!EngineInfo.LogFileName.empty() && file == NamePart(EngineInfo.LogFileName)) {
    file = EngineInfo.LogFileName;
  } else if (!EngineInfo.ErrorLogFileName.empty() && file == NamePart(EngineInfo.ErrorLogFileName)) {
    file = InHomeFolder(EngineInfo.ErrorLogFileName);
  } else if (!HasWildcardOrList(file)) {
    LocateFile(file, false, false);
  }
  OpenViewer(file, FileKind::kSupport, {}, "", "");
}

// ---------------------------------------------------------------------------------------------
// Help

bool MainWindowPresenter::ChooseHelpTopic() {
  const HelpTopics topics = FindHelpTopics(Text(MainField::kScript), InstalledProgramFolder());
  if (topics.Count() < 2) return true;
  if (!view_.ShowHelpChooser(ChooserLayout(topics, EngineInfo.ProjectName))) return false;
  SetSettingsSection("Settings");
  const std::string topic = ReadSetting(kHelpTopicKey, "");
  if (topic.empty() || topic == kHelpTopicWords[0]) return true;
  if (topic == kHelpTopicWords[1]) {
    ShowScriptHelp(topics.scriptHelp, topics.scriptTitle);
    return false;
  }
  if (topic == kHelpTopicWords[2]) {
    // A help browser that cannot be started is not reported.
    CurrentHost().StartProgram(topics.browser, HelpIndexArguments(), HomeFolder());
    return false;
  }
  return true;
}

void MainWindowPresenter::ShowAboutPage() {
  const std::string helpFile = ShippedFile("Help-" + EngineInfo.ProjectName + ".txt");
  // Without the application help file the generated page is shown on its own.
  const std::string file = FileExists(helpFile) ? helpFile : std::string("None");
  OpenViewer(file, FileKind::kHelp, BuildAboutPage(CurrentAboutValues()), "", "", EngineInfo.ProjectName + " Help");
}

void MainWindowPresenter::ShowScriptHelp(const std::string& helpFile, const std::string& title) {
  if (configPending_) return;
  OpenViewer(helpFile, FileKind::kHelp, BuildScriptHelpPage(CurrentScriptHelpValues()), "", "", title);
}

}  // namespace loom
