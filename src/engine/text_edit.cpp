// Text editing commands and bookmarks.
#include "engine/text_edit.h"

#include <bitset>

#include "common/numbers.h"
#include "common/text.h"
#include "engine/command_table.h"
#include "engine/engine_state.h"
#include "engine/errors.h"
#include "engine/options.h"
#include "engine/pad_trim.h"
#include "engine/parse.h"
#include "engine/record_reader.h"
#include "platform/codepage.h"
#include "platform/host.h"

namespace loom {

namespace {

// Each command records its code as the current command, unless it is running as a sub-step of
// another, and then edits the string it was passed or returns a new one. Insert and Overlay get
// their place from ParseCore through LocatePosition, and AlphaNumPatt hands its pattern to
// TrimChar; both calls run inside a SubStep, so an error raised there names the outer command.
// Bookmark works on the engine state that the input reader also uses: Save copies the reading
// position and the two data values into a map, and Goto seeks back and restores them.
void EnterCommand(uint8_t code) {
  if (!EngineState.Nested) EngineState.CurrentCommand = code;
}

// Marks a sub-step for its lifetime; the mark is cleared however the sub-step ends.
class SubStep {
 public:
  SubStep() { SetNested(true); }
  ~SubStep() { EngineState.Nested = false; }
  // A copy would clear the mark when it was destroyed, while the first sub-step was still running.
  SubStep(const SubStep&) = delete;
  SubStep& operator=(const SubStep&) = delete;
};

// Letters without a case partner, such as 0xDF, map to themselves in both tables and so count as
// non-letters here, although IsAlpha1252 accepts them.
bool IsNonLetter(char c) { return ToUpper1252(c) == ToLower1252(c); }

std::string Capitalized(std::string text) {
  // Starts true so that the first character counts as the start of a word.
  bool afterNonLetter = true;
  for (char& c : text) {
    bool nonLetter = IsNonLetter(c);
    if (afterNonLetter) c = ToUpper1252(c);
    afterNonLetter = nonLetter;
  }
  return text;
}

// The place where Insert or Overlay writes: FromPosition of ParseCore, 0 when nothing was found.
int64_t LocatePosition(uint8_t command, std::string_view variable, std::string_view decapsulator,
                       std::string_view controls) {
  // Must come before the SubStep: once the mark is set, EnterCommand leaves the code alone.
  EnterCommand(command);
  SubStep step;
  return ParseCore(variable, decapsulator, std::string_view(), controls).FromPosition;
}

}  // namespace

void Change(std::string& variable, std::string_view find, std::string_view replacement, std::string_view mode) {
  EnterCommand(kCmdChange);
  if (find.empty()) return;
  // Decoded before the first pass, so an unknown mode word leaves variable as it was.
  char letter = MatchSingleOption(mode, kChangeOptions);
  // Passes need not end; between them the host handles its events, so a Cancel ends the
  // command (and the task, before the next line).
  ReplaceAll(variable, find, replacement, letter, [] {
    CurrentHost().ProcessMessages();
    return !EngineState.StopRequested;
  });
}

std::string ChangeCase(std::string_view text, std::string_view option) {
  EnterCommand(kCmdChangeCase);
  if (option.empty()) RaiseCommandError(kCatParameter, "Option list is empty", {text, option});
  char letter = MatchSingleOption(option, kChangeCaseOptions);
  // Tested only after the option is decoded, so a bad option is reported even for an empty text.
  if (text.empty()) return std::string();
  switch (letter) {
    case 'U':
      return UpperCase1252(text);
    case 'L':
      return LowerCase1252(text);
    case 'C':
      return Capitalized(std::string(text));
    case 'H':
      return Capitalized(LowerCase1252(text));
    default:
      return std::string(text);
  }
}

void KeepChar(std::string& variable, std::string_view specification) {
  EnterCommand(kCmdKeepChar);
  if (variable.empty() || specification.empty()) return;
  const char separator = specification[0];
  std::bitset<256> keep;
  std::string_view items = specification.substr(1);
  // All items are read before variable is touched, so a bad item found late still leaves it whole.
  // With "/za/09" the items set a to z and 0 to 9, and "x1y2." becomes "x1y2".
  while (true) {
    size_t end = items.find(separator);
    // Without a further separator end is npos, and substr takes the rest as the last item.
    std::string_view item = items.substr(0, end);
    if (item.size() > 2) {
      RaiseCommandError(kCatParameter,
                        "The keep specification (" + std::string(item) +
                            ") is not valid\r\nIt must be a single character (meaning that specific character) "
                            "or two characters (meaning an inclusive range of characters)",
                        {kVariableMarker, specification});
    }
    if (item.size() == 1) {
      keep.set(static_cast<unsigned char>(item[0]));
    } else if (item.size() == 2) {
      unsigned low = static_cast<unsigned char>(item[0]);
      unsigned high = static_cast<unsigned char>(item[1]);
      if (low > high) std::swap(low, high);
      // c is wider than a byte, so the loop can end when high is 255.
      for (unsigned c = low; c <= high; ++c) keep.set(c);
    }
    if (end == std::string_view::npos) break;
    items.remove_prefix(end + 1);
  }
  size_t kept = 0;
  for (char c : variable) {
    // kept never runs ahead of the byte being read, so the string can be packed in place.
    if (keep.test(static_cast<unsigned char>(c))) variable[kept++] = c;
  }
  variable.resize(kept);
}

bool Insert(std::string& variable, std::string_view decapsulator, std::string_view text, std::string_view controls) {
  EnterCommand(kCmdInsert);
  if (variable.empty()) {
    if (!decapsulator.empty()) return false;
    variable = text;
    return true;
  }
  int64_t position = LocatePosition(kCmdInsert, variable, decapsulator, controls);
  // An empty text is tested only after ParseCore has run, so errors in the decapsulator or
  // controls are still raised.
  if (position == 0 || text.empty()) return false;
  // Positions count from 1: finding "c" in "abcdef" gives 3, so the text goes in at index 2. The
  // limit keeps insert from throwing when the position lies past the end.
  size_t at = std::min(static_cast<size_t>(position - 1), variable.size());
  variable.insert(at, text);
  return true;
}

bool Overlay(std::string& variable, std::string_view decapsulator, std::string_view text, std::string_view controls) {
  EnterCommand(kCmdOverlay);
  if (variable.empty()) {
    if (!decapsulator.empty()) return false;
    variable = text;
    return true;
  }
  int64_t position = LocatePosition(kCmdOverlay, variable, decapsulator, controls);
  if (position == 0 || text.empty()) return false;
  size_t at = static_cast<size_t>(position - 1);
  // The position is at most one past the end; any gap would be filled with blanks.
  if (variable.size() < at + text.size()) variable.resize(at + text.size(), ' ');
  // The string now holds at least text.size() bytes from here on, so this swaps equal lengths.
  // Position 5 in "abcdef" with a three-byte text needs 4 + 3 = 7 bytes, one more than before.
  variable.replace(at, text.size(), text);
  return true;
}

std::string Cols(std::string_view text, std::string_view from, std::string_view to) {
  EnterCommand(kCmdCols);
  std::optional<int64_t> first = from.empty() ? 0 : ReadWholeNumber(from);
  std::optional<int64_t> last = to.empty() ? 0 : ReadWholeNumber(to);
  if (!first || !last) {
    RaiseCommandError(kCatParameter, "Non-integer or non-numeric parameter", {text, from, to});
  }
  return ColumnSlice(text, *first, *last);
}

std::string AlphaNumPatt(std::string_view text, std::string_view trim) {
  EnterCommand(kCmdAlphaNumPatt);
  if (text.empty()) return std::string();
  // Upper-casing first turns 0xE9 into 0xC9, so the tests below need only the capitals.
  std::string pattern = UpperCase1252(text);
  for (char& c : pattern) {
    unsigned char byte = static_cast<unsigned char>(c);
    if (byte >= '0' && byte <= '9') {
      c = 'N';
    } else if ((byte >= 'A' && byte <= 'Z') || byte == 0x8A || byte == 0x8E || byte == 0x9F ||
               (byte >= 0xC0 && byte <= 0xD6) || (byte >= 0xD8 && byte <= 0xDE)) {
      c = 'A';
    }
  }
  if (!trim.empty()) {
    SubStep step;
    TrimChar(pattern, trim);
  }
  return pattern;
}

void Bookmark(std::string_view setting, std::string_view name) {
  EnterCommand(kCmdBookmark);
  char letter = MatchSingleOption(setting, kBookmarkOptions);
  std::string key = UpperCase1252(name);
  switch (letter) {
    case 'S': {
      // Creates the entry or reuses the one under this key, so a second Save overwrites the first.
      TBookmark& mark = EngineState.Bookmarks[key];
      mark.Position = EngineState.BytesIn;
      mark.Data = EngineState.Data;
      mark.PrevData = EngineState.PrevData;
      return;
    }
    case 'G': {
      auto found = EngineState.Bookmarks.find(key);
      if (found == EngineState.Bookmarks.end()) {
        RaiseCommandError(kCatBookmarkNotFound, "Could not find bookmark '" + std::string(name) + "'",
                          {setting, name});
      }
      // The name is looked up first, so an unknown one is an error even when there is no input
      // file.
      if (InputIsNone() || !EngineState.InputOpen) return;
      SeekInput(found->second.Position);
      EngineState.Data = found->second.Data;
      EngineState.PrevData = found->second.PrevData;
      return;
    }
    default:
      RaiseInternalError("BM-C", std::string(1, letter));
  }
}

void FreeBookmarks() { EngineState.Bookmarks.clear(); }

}  // namespace loom
