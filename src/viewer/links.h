// What a click on a link asks the viewer to do, resolved without a window: jump to an anchor,
// show a message, open an address, start a program or view a linked file. And the viewer's
// back history.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/home.h"  // InstalledProgramFolder, for TLinkContext::programFolder
#include "viewer/document.h"

namespace loom {

// Where the viewer stands, for resolving file links and programs.
struct TLinkContext {
  std::string fileName;       // the file viewed, or "None"
  std::string homeFolder;     // ending in "/"
  std::string folderList;     // folders separated by ";" where relative file links are looked for
  std::string programFolder;  // where an installed LoomScan is, used when the home folder has none
};

struct TLinkAction {
  enum class Kind { kNone, kJump, kMessage, kOpenUrl, kStartProgram, kViewFile };
  Kind kind = Kind::kNone;

  size_t line = 0;   // kJump: the anchor's display line (0-based)
  std::string text;  // kMessage: the message; kOpenUrl: the address, as written

  // kStartProgram: the program, its arguments and working folder; ask: the user must agree
  // first (every program but LoomScan).
  std::string program;
  std::vector<std::string> arguments;
  std::string workingFolder;
  bool ask = false;

  // kViewFile: the file, the viewer's settings key and title, and its markup and wrap flags.
  std::string path;
  std::string settingsKey;
  std::string title;
  bool markup = false;
  bool wordWrap = false;
};

// The message of a link to the missing "AUTABOUT" anchor.
extern const std::string_view kAutAboutMessage;

// The action of a link target:
// - "#" + name: jump to the anchor (the viewer pushes its place on the back history first and
//   scrolls the line to the top); a missing "AUTABOUT" gives kAutAboutMessage; any other missing
//   anchor nothing.
// - "HTTP://", "HTTPS://", "MAILTO:" (any case): open the address as written.
// - "EXEC:LOOMSCAN" (any case): start LoomScan from the program folder, working in the home
//   folder, with one argument "/D" + the folder list. "EXEC:" + more: the first word (blanks
//   separate words, double quotes group them) is the program, taken from the home folder when
//   it names no folder; the home folder, or the program's own folder, is the working folder; the
//   other words are its arguments; ask is set.
// - "LOOM://" or "FILE://" + path, optionally "|" + title: view the file. A path of 3 or more
//   characters starting with "/" or "\" is used as it is (title: the path in double quotes);
//   any other is looked for in the viewed file's folder (the home folder for "None"), then in
//   each folder of the list, else taken in the home folder (title: the path as written).
//   Settings key "frmLinkFile"; markup and word wrap on for "LOOM://", off for "FILE://".
// - anything else: nothing.
TLinkAction ResolveLink(const TViewerDocument& document, std::string_view target, const TLinkContext& context);

// The link under a click at a display line and a byte column (0-based). Only with markup and
// only on text in the link colour (the line break counts as the end of the line): the link
// whose stretch holds the column, else the first link of the line, else that of the line
// before. Nothing otherwise.
const TLink* LinkAtClick(const TViewerDocument& document, bool markup, size_t line, size_t column);

// The action of a click: ResolveLink of LinkAtClick, or nothing.
TLinkAction ClickAction(const TViewerDocument& document, bool markup, size_t line, size_t column,
                        const TLinkContext& context);

// The words of a command: separated by blanks, double quotes group blanks into a word and are
// removed ("" gives an empty word).
std::vector<std::string> SplitCommandWords(std::string_view command);

// A place in the viewer: the first visible line and the caret's character index; -1 is none.
struct TViewPlace {
  int64_t firstVisibleLine = -1;
  int64_t caret = -1;
};

// The back history of anchor jumps and finds: the newest 50 places.
class TBackHistory {
 public:
  static constexpr size_t kEntries = 50;

  // Adds a place; the oldest falls off when there are kEntries already.
  void Push(TViewPlace place);
  // Takes the newest place off; nothing when the history is empty.
  std::optional<TViewPlace> Pop();
  void Clear() { entries_.clear(); }
  size_t Size() const { return entries_.size(); }

 private:
  std::deque<TViewPlace> entries_;
};

}  // namespace loom
