// LoomScan's logic without a window: its command line, the folder list, the list of help titles,
// its settings, the program information and what a chosen title opens.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace loom::scan {

inline constexpr std::string_view kProgramName = "LoomScan";
inline constexpr std::string_view kProgramVersion = "1.11.00";
inline constexpr std::string_view kViewerVersion = "4.11.00";
inline constexpr std::string_view kSettingsFileName = "LoomScan.ini";
inline constexpr std::string_view kDefaultMask = "Help-*.txt";
inline constexpr std::string_view kOwnHelpFile = "Help-LoomScan.txt";
inline constexpr std::string_view kOwnHelpTitle = "LoomScan Help";
inline constexpr std::string_view kViewerKey = "frmLoomScan";
inline constexpr uint32_t kViewerBackground = 0xFAFFFF;  // $BBGGRR

// What the command line asks for. Every argument of two or more characters starting with "-",
// "/" or "\" is a switch named by its second character (any case); the rest, with double quotes
// removed from both ends, is its value. Other arguments are ignored.
struct TCommandLine {
  bool showOwnHelp = false;             // "/?"
  std::optional<std::string> folders;   // "/D": the value of the last one, not yet normalised
  bool markup = true;                   // "/P" with a value starting with "-" turns it off
  std::string mask{kDefaultMask};       // "/W" with a value; an empty value keeps the default
  std::string unrecognized;             // "/" + letter + " " for every other switch, in order
};

TCommandLine ReadCommandLine(const std::vector<std::string>& args);

// The message for switches that are not known: "Unrecognized command-line switches are
// ignored", an empty line and "You used:  " + collected.
std::string UnrecognizedSwitchesMessage(std::string_view collected);

// The folders of a "/D" value, in order, each ending in "/": "\" and "/" are both separators;
// runs of separators and of ";" count as one; empty entries are dropped; homeFolder is appended
// when no entry is that folder; of folders given more than once the last stays. Folders are
// compared whole and exactly (letter case counts, as in the file system).
std::vector<std::string> NormaliseFolderList(std::string_view value, std::string_view homeFolder);

// The folders joined by ";", as the viewer takes its folder list.
std::string JoinFolders(const std::vector<std::string>& folders);

// One help file of the list.
struct TListInfo {
  std::string path;  // the full name (system file-name bytes)
};
struct TTitleItem {
  std::string title;            // Windows-1252 from the file's <H1>, or the file name
  bool titleIsFileName = true;  // the title is the name without folder (file-name bytes)
  TListInfo info;
};

enum class TSortOrder { kByFolder, kByName };

// The help files of the folders: for each folder in order, the regular files (not folders,
// devices or pipes) whose names match mask ignoring letter case, in name order. Each is titled
// by its <H1> line when markup is set (ReadHelpTitle), otherwise, or when it has none, by its
// name. kByName sorts the whole list by title with the locale's collation ignoring case (a
// stable sort: equal titles keep the finding order).
std::vector<TTitleItem> BuildTitleList(const std::vector<std::string>& folders, std::string_view mask,
                                       bool markup, TSortOrder order);

// A viewer to open: the file, its caption (the path) and title, the settings key, the
// background, wrap and markup, and the folder list.
struct TViewerRequest {
  std::string path;
  std::string title;
  bool titleIsFileName = false;
  std::string settingsKey{kViewerKey};
  uint32_t background = kViewerBackground;
  bool wordWrap = true;
  bool markup = true;
  std::string folderList;
};

// What the presenter asks of its window.
class HelpBrowserView {
 public:
  virtual ~HelpBrowserView() = default;
  // The titles or the sort order changed.
  virtual void Refresh() = 0;
  virtual void RestorePlacement() = 0;
  virtual void SavePlacement() = 0;
  // Closes the viewer opened last, when it is still open, and opens this one.
  virtual void OpenViewer(const TViewerRequest& request) = 0;
};

class HelpBrowserPresenter {
 public:
  // args: the program's arguments as given, without the program name.
  HelpBrowserPresenter(HelpBrowserView& view, std::vector<std::string> args);

  // The first showing: the settings file "LoomScan.ini" in the home folder, "FirstRun" in section
  // Information when it is empty, the placement, the sort order ("SortListBy": anything but "N"
  // groups by folder), the folder list (the home folder, or the command line's), the message for
  // unknown switches, and the list.
  void OnFirstShow();
  // Every activation; the first one after "/?" opens the program's own help file.
  void OnActivated();
  void OnSortOrderChosen(TSortOrder order);
  // F5: the list built again.
  void OnRebuild();
  // F1: the program information as a plain message.
  void OnProgramInformation();
  // A title chosen (clicked); nothing for an index outside the list.
  void OnTitleChosen(size_t index);
  // The window closes: "SortListBy" and the placement are stored.
  void OnClose();

  const std::vector<TTitleItem>& Titles() const { return titles_; }
  TSortOrder Order() const { return order_; }
  const std::vector<std::string>& Folders() const { return folders_; }
  bool Markup() const { return commandLine_.markup; }
  const std::string& Mask() const { return commandLine_.mask; }
  // The program information: name and version, a notice, the viewer's version, a notice, then
  // "Search path:" and the folders, one a line (CR LF between lines).
  std::string ProgramInformation() const;

 private:
  void Rebuild();
  TViewerRequest Request(std::string path, std::string title, bool titleIsFileName) const;

  HelpBrowserView& view_;
  std::vector<std::string> args_;
  TCommandLine commandLine_;
  std::vector<std::string> folders_;
  std::vector<TTitleItem> titles_;
  TSortOrder order_ = TSortOrder::kByName;
  bool ownHelpPending_ = false;
};

}  // namespace loom::scan
