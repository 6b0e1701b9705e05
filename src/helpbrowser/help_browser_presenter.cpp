// LoomScan's presenter: the command line, the folder list, the title list and the settings.
#include "helpbrowser/help_browser_presenter.h"

#include <algorithm>
#include <utility>

#include "common/file_names.h"
#include "common/messages.h"
#include "common/settings.h"
#include "common/text.h"
#include "platform/codepage.h"
#include "platform/collation.h"
#include "platform/files.h"
#include "platform/home.h"
#include "platform/host.h"
#include "viewer/help_title.h"

namespace loom::scan {

namespace {

// The notices of the program information, about who made the two parts.
constexpr std::string_view kBrowserNotice = "The help browser of Dataloom, written by the Dataloom developers.";
constexpr std::string_view kViewerNotice = "The file viewer of Dataloom, shared with LoomTool.";

// Strips every leading and trailing quote, not just one pair, and leaves inner quotes alone. A
// value made only of quotes becomes empty.
std::string WithoutQuotes(std::string_view value) {
  while (!value.empty() && value.front() == '"') value.remove_prefix(1);
  while (!value.empty() && value.back() == '"') value.remove_suffix(1);
  return std::string(value);
}

// Runs of "/" made one.
std::string SingleSeparators(std::string_view folder) {
  // Compares with the last character kept, so a run of any length shrinks to one: "/a///b" gives
  // "/a/b".
  std::string result;
  for (char c : folder) {
    if (c == '/' && !result.empty() && result.back() == '/') continue;
    result += c;
  }
  return result;
}

// Every regular file of the folder, devices and pipes included by the search's mask but never
// listed: reading a pipe for its title would wait for ever.
constexpr uint32_t kListedAttributes = kFaReadOnly | kFaHidden | kFaArchive;

}  // namespace

// A switch is "-", "/" or "\" followed by one letter, with its value attached directly, as in
// -D/a;/b. Arguments of another form are skipped silently. When D or W is repeated, the last value
// given wins.
TCommandLine ReadCommandLine(const std::vector<std::string>& args) {
  TCommandLine line;
  for (const std::string& arg : args) {
    if (arg.size() < 2 || (arg[0] != '-' && arg[0] != '/' && arg[0] != '\\')) continue;
    const char letter = arg[1];
    std::string value = WithoutQuotes(std::string_view(arg).substr(2));
    // Upper-casing makes -d and -D the same switch, while the letter as typed is kept for the
    // message.
    switch (ToUpper1252(letter)) {
      case '?':
        line.showOwnHelp = true;
        break;
      case 'D':
        // An empty value is still stored, so folders being set means that the switch was given,
        // not that it names a folder.
        line.folders = std::move(value);
        break;
      case 'P':
        // Only a value starting with "-" has an effect, as in -P-; a plain -P leaves markup as it
        // was.
        if (!value.empty() && value[0] == '-') line.markup = false;
        break;
      case 'W':
        // An empty value keeps the mask already set, so the search does not run with an empty
        // pattern.
        if (!value.empty()) line.mask = std::move(value);
        break;
      default:
        // Collected in one form whatever the lead character was, and without the value: "-x" and
        // "\Yabc" give "/x /Y ".
        line.unrecognized += '/';
        line.unrecognized += letter;
        line.unrecognized += ' ';
        break;
    }
  }
  return line;
}

std::string UnrecognizedSwitchesMessage(std::string_view collected) {
  return "Unrecognized command-line switches are ignored\r\n\r\nYou used:  " + std::string(collected);
}

// Turns a list separated by ";" into folders that each end in a separator, and makes sure the home
// folder is among them. An empty value gives the home folder alone.
std::vector<std::string> NormaliseFolderList(std::string_view value, std::string_view homeFolder) {
  const std::string text = ToNativeSeparators(value);
  std::vector<std::string> given;
  size_t start = 0;
  // The bound includes text.size(), so an empty text or one ending in ";" gets one last, empty
  // entry. After the last entry start is size + 1, which ends the loop.
  while (start <= text.size()) {
    size_t end = text.find(';', start);
    if (end == std::string::npos) end = text.size();
    // An empty entry is no folder (it would otherwise become the root).
    if (end > start) given.push_back(WithTrailingSeparator(SingleSeparators(text.substr(start, end - start))));
    start = end + 1;
  }
  // Brought to the same form as the entries, because the comparison is by exact text. A home
  // folder already listed keeps its place; otherwise it goes last.
  const std::string home = WithTrailingSeparator(SingleSeparators(homeFolder));
  if (std::find(given.begin(), given.end(), home) == given.end()) given.push_back(home);

  std::vector<std::string> folders;
  // An entry is dropped when the same one comes later, so the last of several duplicates stays:
  // "/a;/b;/a" gives "/b/", "/a/" and then the home folder.
  for (size_t i = 0; i < given.size(); ++i) {
    if (std::find(given.begin() + static_cast<std::ptrdiff_t>(i) + 1, given.end(), given[i]) == given.end()) {
      folders.push_back(given[i]);
    }
  }
  return folders;
}

std::string JoinFolders(const std::vector<std::string>& folders) {
  std::string joined;
  for (const std::string& folder : folders) {
    if (!joined.empty()) joined += ';';
    joined += folder;
  }
  return joined;
}

// Searches the folders in list order and then sorts if asked. With kByFolder the items stay
// grouped by folder, in the order the search returned them.
std::vector<TTitleItem> BuildTitleList(const std::vector<std::string>& folders, std::string_view mask,
                                       bool markup, TSortOrder order) {
  std::vector<TTitleItem> items;
  for (const std::string& folder : folders) {
    const std::string pattern = NativePath(folder + std::string(mask));
    const std::string matchFolder = FolderPart(pattern);
    FileSearch search;
    for (int code = search.First(pattern, kListedAttributes); code == 0; code = search.Next()) {
      const SearchMatch& match = search.Current();
      // Has to come before ReadHelpTitle, which opens the file.
      if ((match.attributes & kFaArchive) == 0) continue;
      TTitleItem item;
      item.info.path = ResolveExistingName(matchFolder + match.name);
      // The file name stands in as the title when markup is off or the file yields no title of its
      // own.
      item.title = match.name;
      if (markup) {
        std::optional<std::string> title = ReadHelpTitle(item.info.path, true);
        if (title && *title != match.name) {
          item.title = std::move(*title);
          item.titleIsFileName = false;
        }
      }
      items.push_back(std::move(item));
    }
  }
  if (order == TSortOrder::kByName) {
    std::vector<std::pair<std::string, size_t>> keys;
    keys.reserve(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
      const TTitleItem& item = items[i];
      // File names are UTF-8 while titles read from files are already Windows-1252, so only the
      // names are converted before the key is made. Each key is built once here, not at every
      // comparison.
      keys.emplace_back(CollationKey(item.titleIsFileName ? Utf8ToWindows1252(item.title) : item.title, true), i);
    }
    // Stable, so items with equal keys keep the order of their folders.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<TTitleItem> sorted;
    sorted.reserve(items.size());
    // Each index occurs exactly once among the keys, so no item is moved from twice.
    for (const auto& key : keys) sorted.push_back(std::move(items[key.second]));
    items = std::move(sorted);
  }
  return items;
}

HelpBrowserPresenter::HelpBrowserPresenter(HelpBrowserView& view, std::vector<std::string> args)
    : view_(view), args_(std::move(args)) {}

// The settings file and section have to be set before the first ReadSetting. The folder list and
// command line have to be complete before Rebuild, which uses both.
void HelpBrowserPresenter::OnFirstShow() {
  SetSettingsFile(HomeFolder() + std::string(kSettingsFileName));
  SetSettingsSection("Settings");
  if (ReadSetting("Information", "FirstRun", "").empty()) {
    WriteSetting("Information", "FirstRun", TimeStamp(CurrentHost().Now()));
  }
  view_.RestorePlacement();
  // A missing setting counts as "N", by name; any other value means by folder.
  order_ = ReadSetting("SortListBy", "N") != "N" ? TSortOrder::kByFolder : TSortOrder::kByName;

  folders_ = {HomeFolder()};
  commandLine_ = ReadCommandLine(args_);
  if (commandLine_.folders) folders_ = NormaliseFolderList(*commandLine_.folders, HomeFolder());
  // An installed copy also lists the help files it ships.
  if (std::string data = InstalledDataFolder();
      !data.empty() && std::find(folders_.begin(), folders_.end(), data) == folders_.end()) {
    // Added last, behind the home folder and the folders of the command line, and only when not
    // yet listed.
    folders_.push_back(data);
  }
  // Only noted here; OnActivated opens the help page.
  ownHelpPending_ = commandLine_.showOwnHelp;
  if (!commandLine_.unrecognized.empty()) ShowPlainMessage(UnrecognizedSwitchesMessage(commandLine_.unrecognized));
  Rebuild();
}

void HelpBrowserPresenter::OnActivated() {
  if (!ownHelpPending_) return;
  // Cleared before the viewer opens, so that a further activation during or after that does not
  // open the page again.
  ownHelpPending_ = false;
  view_.OpenViewer(Request(ShippedFile(kOwnHelpFile), std::string(kOwnHelpTitle), false));
}

void HelpBrowserPresenter::OnSortOrderChosen(TSortOrder order) {
  // Choosing the current order again does not search the folders anew.
  if (order == order_) return;
  order_ = order;
  Rebuild();
}

void HelpBrowserPresenter::OnRebuild() { Rebuild(); }

void HelpBrowserPresenter::OnProgramInformation() { ShowPlainMessage(ProgramInformation()); }

void HelpBrowserPresenter::OnTitleChosen(size_t index) {
  // An index outside the current list, such as one from an empty list, is ignored.
  if (index >= titles_.size()) return;
  const TTitleItem& item = titles_[index];
  view_.OpenViewer(Request(item.info.path, item.title, item.titleIsFileName));
}

void HelpBrowserPresenter::OnClose() {
  // Writes the same "N" that OnFirstShow tests for.
  WriteSetting("SortListBy", order_ == TSortOrder::kByFolder ? "F" : "N");
  view_.SavePlacement();
}

std::string HelpBrowserPresenter::ProgramInformation() const {
  std::string text = std::string(kProgramName) + " Version " + std::string(kProgramVersion) + "\r\n" +
                     std::string(kBrowserNotice) + "\r\n\r\nVevoZavura Version " + std::string(kViewerVersion) +
                     "\r\n" + std::string(kViewerNotice) + "\r\n\r\nSearch path:";
  // The folders are held in UTF-8 and the message is Windows-1252 text, hence the conversion.
  for (const std::string& folder : folders_) text += "\r\n" + Utf8ToWindows1252(folder);
  return text;
}

// Reads the folders from disk again even when only the order changed. The titles are replaced
// before the view is told to refresh.
void HelpBrowserPresenter::Rebuild() {
  titles_ = BuildTitleList(folders_, commandLine_.mask, commandLine_.markup, order_);
  view_.Refresh();
}

TViewerRequest HelpBrowserPresenter::Request(std::string path, std::string title, bool titleIsFileName) const {
  TViewerRequest request;
  request.path = std::move(path);
  request.title = std::move(title);
  request.titleIsFileName = titleIsFileName;
  // Word wrap follows the markup switch: -P- turns both off, so files are then shown as plain,
  // unwrapped text.
  request.wordWrap = commandLine_.markup;
  request.markup = commandLine_.markup;
  request.folderList = JoinFolders(folders_);
  return request;
}

}  // namespace loom::scan
