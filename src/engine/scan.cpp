// ScanPosn and ScanFollow.
#include "engine/scan.h"

#include <algorithm>
#include <cstdint>

#include "common/numbers.h"
#include "engine/command_table.h"
#include "engine/engine_state.h"
#include "engine/errors.h"
#include "engine/options.h"
#include "engine/regex.h"
#include "platform/codepage.h"

namespace loom {

namespace {

// Searches a text for the items of a separator-led list, and looks up the list item that follows a
// given one. Both entry points first record their command code, unless Nested is set, which leaves
// the outer command recorded. They then turn the option words into letters and search working
// copies, upper-cased when case is ignored. ScanPosn cuts out the items one by one and keeps the
// best match so far, while ScanFollow needs a single search for the item with separators around
// it.
void EnterCommand(uint8_t code) {
  if (!EngineState.Nested) EngineState.CurrentCommand = code;
}

bool Has(std::string_view letters, char letter) { return letters.find(letter) != std::string_view::npos; }

// Repeated letters count each time, so a doubled word such as "Any Any" reaches 2 and is rejected
// like two conflicting words.
size_t CountOf(std::string_view letters, std::string_view set) {
  return static_cast<size_t>(
      std::count_if(letters.begin(), letters.end(), [set](char c) { return set.find(c) != std::string_view::npos; }));
}

enum class ScanMode { kAny, kFirst, kLast };

// A match: first and last position, 1-based (last is start - 1 for an empty pattern match).
struct ScanMatch {
  int64_t start = 0;
  int64_t end = 0;
};

// Where item occurs in text under the mode: its first occurrence, or its last one for kLast.
bool FindItem(std::string_view text, std::string_view item, ScanMode mode, ScanMatch& match) {
  // rfind takes the rightmost start even when occurrences overlap: AA in AAAA is found at offset
  // 2, giving positions 3 to 4.
  size_t at = mode == ScanMode::kLast ? text.rfind(item) : text.find(item);
  if (at == std::string_view::npos) return false;
  match.start = static_cast<int64_t>(at) + 1;
  match.end = static_cast<int64_t>(at + item.size());
  return true;
}

bool FindPattern(std::string_view text, std::string_view pattern, bool ignoreCase, ScanMode mode, ScanMatch& match) {
  std::string compiled = CompilePattern(pattern);
  if (ignoreCase) compiled = UpperCaseCompiledPattern(compiled);
  // Exact comparison is enough here: when case is ignored, the caller has upper-cased the text and
  // the line above the pattern.
  PatternMatch found = mode == ScanMode::kLast ? FindPatternLast(compiled, text, 1, true)
                                               : FindPatternFirst(compiled, text, 1, true);
  if (!found.Found()) return false;
  match.start = static_cast<int64_t>(found.Start);
  match.end = static_cast<int64_t>(found.Start + found.Length) - 1;
  return true;
}

// The second rule serves kLast only, since kAny stops at its first hit. In "xabc", BC spans 3 to 4
// and ABC 2 to 4, so ABC wins by its smaller start.
bool IsBetter(const ScanMatch& candidate, const ScanMatch& best, ScanMode mode) {
  if (mode == ScanMode::kFirst) {
    return candidate.start < best.start || (candidate.start == best.start && candidate.end > best.end);
  }
  return candidate.end > best.end || (candidate.end == best.end && candidate.start < best.start);
}

}  // namespace

bool ScanPosn(std::string& startPosition, std::string& endPosition, std::string_view text, std::string_view list,
              std::string_view controls) {
  EnterCommand(kCmdScanPosn);
  // Copies first: the variables being set may be the ones that hold the text, list or controls.
  std::string source(text);
  std::string written(list);
  std::string setting(controls);
  // Set before the controls are checked, so errors and early returns leave "0" in both. After this
  // only the copies may be read, as the views may point into these strings.
  startPosition = "0";
  endPosition = "0";

  std::string letters = MatchOptionWords(setting, kScanPosnOptions);
  if (CountOf(letters, "AFL") > 1 || CountOf(letters, "GM") > 1) {
    RaiseCommandError(kCatParameter, "Ambiguous or redundant control setting (" + setting + ").",
                      {kVariableMarker, kVariableMarker, source, written, setting});
  }
  if (source.empty() || written.empty()) return false;

  const ScanMode mode = Has(letters, 'F') ? ScanMode::kFirst : Has(letters, 'L') ? ScanMode::kLast : ScanMode::kAny;
  const bool ignoreCase = !Has(letters, 'M');
  const bool patterns = Has(letters, 'R');
  std::string searched = ignoreCase ? UpperCase1252(source) : source;
  std::string items = ignoreCase ? UpperCase1252(written) : written;

  const char separator = items[0];
  bool found = false;
  ScanMatch best;
  size_t from = 1;
  // A lone separator never enters the loop. For "///CAT/" the starts 1 and 2 give empty items, 3
  // gives CAT, and 7 ends the loop.
  while (from < items.size()) {
    size_t next = items.find(separator, from);
    size_t to = next == std::string::npos ? items.size() : next;
    if (to > from) {
      ScanMatch match;
      // Patterns are compiled from the list as written: upper-casing the pattern text would turn
      // an escape such as \t into a literal T.
      bool hit = patterns ? FindPattern(searched, std::string_view(written).substr(from, to - from), ignoreCase,
                                        mode, match)
                          : FindItem(searched, std::string_view(items).substr(from, to - from), mode, match);
      if (hit && (!found || IsBetter(match, best, mode))) {
        best = match;
        found = true;
        if (mode == ScanMode::kAny) break;
      }
    }
    from = to + 1;
  }
  if (found) {
    startPosition = IntegerText(best.start);
    endPosition = IntegerText(best.end);
  }
  return found;
}

// With "/Mon/Tue/Wed" and Tue, the key "/TUE/" is found at offset 4 and is 5 long, so the result
// runs from 9 up to the separator at 12: "Wed".
std::string ScanFollow(std::string_view item, std::string_view list, std::string_view defaultValue,
                       std::string_view caseControl) {
  EnterCommand(kCmdScanFollow);
  std::string letters = MatchOptionWords(caseControl, kScanFollowOptions);
  if (item.empty() || list.size() < 2) return std::string(defaultValue);

  const bool ignoreCase = Has(letters, 'G');
  std::string written(list);
  std::string searched = ignoreCase ? UpperCase1252(written) : written;
  const char separator = searched[0];
  // Both strings grow together, because offsets found in searched are used to cut written.
  if (searched.back() != separator) {
    searched.push_back(separator);
    written.push_back(written[0]);
  }
  std::string key;
  key.reserve(item.size() + 2);
  key.push_back(separator);
  key.append(ignoreCase ? UpperCase1252(item) : std::string(item));
  key.push_back(separator);

  size_t at = searched.find(key);
  if (at == std::string::npos) return std::string(defaultValue);
  size_t start = at + key.size();
  // The key ended at the closing separator, so the item was the last one.
  if (start >= searched.size()) return std::string(defaultValue);
  size_t end = searched.find(separator, start);
  return written.substr(start, end - start);
}

}  // namespace loom
