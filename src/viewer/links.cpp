// Link actions and the back history.
#include "viewer/links.h"

#include "common/file_names.h"
#include "platform/codepage.h"
#include "platform/files.h"

namespace loom {

// Turns a click or a link target into a TLinkAction, plain data that the caller carries out. A
// click runs through ClickAction, which finds the link with LinkAtClick and passes its target to
// ResolveLink; that picks the case by prefix and leaves programs to StartAction and files to
// ViewAction. An action nobody fills in stays kNone, which is how a dead or unknown link does
// nothing. TBackHistory stands apart and shares no state with the rest.
const std::string_view kAutAboutMessage =
    "This \"About\" section is normally added automatically \r\nby the application or script this document "
    "describes,\r\nbut since you are viewing the file directly the link\r\nis not available.";

namespace {

constexpr std::string_view kLoomScanProgram = "LoomScan";
constexpr std::string_view kLinkFileKey = "frmLinkFile";

std::string Folder(std::string_view folder) { return WithTrailingSeparator(ToNativeSeparators(folder)); }

// Compares the whole command with LOOMSCAN, so "LOOMSCAN x" goes the general way below and gets
// ask set.
TLinkAction StartAction(std::string_view command, const TLinkContext& context) {
  TLinkAction action;
  const std::string home = Folder(context.homeFolder);
  if (UpperCase1252(command) == "LOOMSCAN") {
    // A LoomScan of the user's own in the home folder comes first, then the installed one.
    std::string folder = home;
    // Without a program folder the home folder's path is taken unchecked, so the action may name a
    // program that does not exist.
    if (!context.programFolder.empty() && !FileExists(home + std::string(kLoomScanProgram))) {
      folder = Folder(context.programFolder);
    }
    action.kind = TLinkAction::Kind::kStartProgram;
    action.program = folder + std::string(kLoomScanProgram);
    // One element of the argument list, so blanks in the folder list do not split it.
    action.arguments = {"/D" + context.folderList};
    action.workingFolder = home;
    return action;
  }
  std::vector<std::string> words = SplitCommandWords(command);
  // A command of blanks, or one that starts with an empty quoted word, has no program to name: the
  // action stays kNone.
  if (words.empty() || words[0].empty()) return action;
  action.kind = TLinkAction::Kind::kStartProgram;
  if (HasFolder(words[0])) {
    action.program = ToNativeSeparators(words[0]);
    action.workingFolder = FolderPart(action.program);
  } else {
    action.program = home + words[0];
    action.workingFolder = home;
  }
  action.arguments.assign(words.begin() + 1, words.end());
  action.ask = true;
  return action;
}

TLinkAction ViewAction(std::string_view rest, bool loom, const TLinkContext& context) {
  size_t bar = rest.find('|');
  // The first bar splits path and title: "a.txt|b|c" gives "a.txt" and "b|c". Without a bar,
  // substr up to npos takes it all.
  std::string_view path = rest.substr(0, bar);
  std::string title = bar == std::string_view::npos ? "" : std::string(rest.substr(bar + 1));
  const std::string native = ToNativeSeparators(path);

  TLinkAction action;
  action.kind = TLinkAction::Kind::kViewFile;
  action.settingsKey = kLinkFileKey;
  action.markup = action.wordWrap = loom;
  if (path.size() >= 3 && (path[0] == '/' || path[0] == '\\')) {
    action.path = native;
    if (title.empty()) title.append("\"").append(path).append("\"");
  } else {
    std::vector<std::string> folders;
    // The order of this list is the order of the search, and the first folder holding the file
    // wins.
    folders.push_back(context.fileName == "None" ? Folder(context.homeFolder) : FolderPart(context.fileName));
    std::string_view list = context.folderList;
    while (!list.empty()) {
      size_t semicolon = list.find(';');
      std::string_view folder = list.substr(0, semicolon);
      // Empty entries are skipped: "/a;;/b" adds two folders.
      if (!folder.empty()) folders.push_back(Folder(folder));
      list = semicolon == std::string_view::npos ? std::string_view() : list.substr(semicolon + 1);
    }
    for (const std::string& folder : folders) {
      if (FileExists(folder + native)) {
        action.path = folder + native;
        break;
      }
    }
    // No folder held the file; the action still gets a path, so a path here is no proof that the
    // file exists.
    if (action.path.empty()) action.path = Folder(context.homeFolder) + native;
    if (title.empty()) title = std::string(path);
  }
  action.title = std::move(title);
  return action;
}

bool StartsWith(std::string_view upper, std::string_view prefix) { return upper.starts_with(prefix); }

}  // namespace

// Quotes toggle grouping anywhere in a word, so x"y z"w is the one word "xy zw", and a quote left
// open runs to the end of the command. The word is pushed even when empty, which is how ""
// survives as an argument.
std::vector<std::string> SplitCommandWords(std::string_view command) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < command.size()) {
    while (i < command.size() && command[i] == ' ') ++i;
    if (i >= command.size()) break;
    std::string word;
    bool quoted = false;
    for (; i < command.size() && (quoted || command[i] != ' '); ++i) {
      if (command[i] == '"') {
        quoted = !quoted;
      } else {
        word += command[i];
      }
    }
    words.push_back(std::move(word));
  }
  return words;
}

// The upper-case copy serves to recognize the prefix; addresses, paths and commands are cut from
// target itself and so keep their case.
TLinkAction ResolveLink(const TViewerDocument& document, std::string_view target, const TLinkContext& context) {
  TLinkAction action;
  const std::string upper = UpperCase1252(target);
  if (target.starts_with('#')) {
    std::string_view name = target.substr(1);
    // Looked up first, so a document with its own AUTABOUT anchor gets a jump and not the message.
    if (const TAnchor* anchor = document.FindAnchor(name)) {
      action.kind = TLinkAction::Kind::kJump;
      action.line = anchor->line;
    } else if (UpperCase1252(name) == "AUTABOUT") {
      action.kind = TLinkAction::Kind::kMessage;
      action.text = kAutAboutMessage;
    }
  } else if (StartsWith(upper, "HTTP://") || StartsWith(upper, "HTTPS://") || StartsWith(upper, "MAILTO:")) {
    action.kind = TLinkAction::Kind::kOpenUrl;
    action.text = target;
  } else if (StartsWith(upper, "EXEC:") && target.size() > 5) {
    action = StartAction(target.substr(5), context);
  } else if (StartsWith(upper, "LOOM://") || StartsWith(upper, "FILE://")) {
    // Both prefixes are 7 characters long, so one cut fits both.
    action = ViewAction(target.substr(7), StartsWith(upper, "LOOM://"), context);
  }
  return action;
}

const TLink* LinkAtClick(const TViewerDocument& document, bool markup, size_t line, size_t column) {
  const auto& lines = document.Lines();
  if (!markup || line >= lines.size() || lines[line].kind != TLineKind::kText) return nullptr;
  const TDisplayLine& shown = lines[line];
  if (column > shown.text.size()) return nullptr;
  // A column equal to the text's length means the line break, which has a style of its own; a
  // larger one was turned away above.
  uint32_t style = shown.breakStyle;
  if (column < shown.text.size()) {
    style = 0;
    for (const TFormatRun& run : shown.runs) {
      // Relies on runs in rising column order: with runs at 0, 5 and 12, column 7 takes the style
      // of the run at 5. Before the first run style 0 holds.
      if (run.column > column) break;
      style = run.style;
    }
  }
  if (document.Style(style).colour != kLinkColour) return nullptr;

  const TLink* firstOfLine = nullptr;
  const TLink* firstOfLineBefore = nullptr;
  for (const TLink& link : document.Links()) {
    if (link.line == line) {
      // The stretch is half open: from 4 to 9 covers columns 4 to 8. On the line break a link
      // counts when it reaches the end of the text.
      bool under = column < shown.text.size() ? link.from <= column && column < link.to
                                              : link.to == shown.text.size() && link.from <= column;
      if (under) return &link;
      if (firstOfLine == nullptr) firstOfLine = &link;
    } else if (line > 0 && link.line == line - 1 && firstOfLineBefore == nullptr) {
      firstOfLineBefore = &link;
    }
  }
  return firstOfLine != nullptr ? firstOfLine : firstOfLineBefore;
}

TLinkAction ClickAction(const TViewerDocument& document, bool markup, size_t line, size_t column,
                        const TLinkContext& context) {
  const TLink* link = LinkAtClick(document, markup, line, column);
  return link == nullptr ? TLinkAction{} : ResolveLink(document, link->target, context);
}

// Dropping one entry before adding one is enough to hold the limit, as entries are added nowhere
// else.
void TBackHistory::Push(TViewPlace place) {
  if (entries_.size() == kEntries) entries_.pop_front();
  entries_.push_back(place);
}

std::optional<TViewPlace> TBackHistory::Pop() {
  if (entries_.empty()) return std::nullopt;
  TViewPlace place = entries_.back();
  entries_.pop_back();
  return place;
}

}  // namespace loom
