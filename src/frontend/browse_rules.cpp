// The browse and view rules of the main window's file fields.
#include "frontend/browse_rules.h"

#include <array>
#include <optional>

#include "common/file_names.h"
#include "common/search_path.h"
#include "common/text.h"
#include "engine/engine_info.h"
#include "engine/engine_state.h"
#include "engine/output.h"
#include "platform/codepage.h"
#include "runner/task_settings.h"

namespace loom {

namespace {

// Keep in the order of FileKind.
constexpr std::array<FileKindInfo, kFileKindCount> kKinds = {{
    {"Input File", "frmBrowseInput", 0xF8FFF8, "Input"},
    {"Output File", "frmBrowseOutput", 0xF4FFFF, "Output"},
    {"Script File", "frmBrowseScript", 0xFFFDFF, "Script"},
    {"Support File", "frmBrowseSupport", 0xFFFDFF, "Support"},
    {"Help", "frmBrowseHelp", 0xFFFFFF, ""},
}};

// Empty pieces are kept, so "a||b" gives "a", "" and "b", and a text without the separator, even
// an empty one, gives a single piece. The pieces are views into the text, which must outlive them.
std::vector<std::string_view> SplitAt(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t at = 0;
  while (true) {
    size_t next = text.find(separator, at);
    parts.push_back(text.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at));
    if (next == std::string_view::npos) return parts;
    at = next + 1;
  }
}

// The text between opening and the next ")" in the filter; nothing when opening is not there.
std::optional<std::string> Enclosed(std::string_view filter, std::string_view opening) {
  size_t start = filter.find(opening);
  if (start == std::string_view::npos) return std::nullopt;
  start += opening.size();
  size_t end = filter.find(')', start);
  // An opening without a ")" after it counts as not found too, so ChooseBrowsePattern goes on to
  // its next choice.
  if (end == std::string_view::npos) return std::nullopt;
  return std::string(filter.substr(start, end - start));
}

}  // namespace

// The index is not checked: kind must be one of the enumerators. The reference points into the
// constant table and stays valid.
const FileKindInfo& KindInfo(FileKind kind) { return kKinds[static_cast<size_t>(kind)]; }

std::vector<std::string> DialogFilters(std::string_view filter) {
  std::vector<std::string> filters;
  std::vector<std::string_view> parts = SplitAt(filter, '|');
  // Parts go in pairs, description then patterns. The bound i + 1 drops a last description without
  // patterns, and an empty filter, which splits into one part, gives no entry.
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    std::string patterns;
    for (std::string_view piece : SplitAt(parts[i + 1], ';')) {
      std::string pattern(TrimBlanks(piece));
      if (pattern.empty()) continue;
      for (char& c : pattern) {
        if (c == ' ' || c == '(' || c == ')') c = '?';
      }
      if (!patterns.empty()) patterns += ' ';
      patterns += pattern;
    }
    if (patterns.empty()) continue;
    std::string_view name = TrimBlanks(parts[i]);
    if (name.ends_with(')')) {
      // Only the last parenthesis group is cut: "Data (old) (*.dat)" becomes "Data (old)". A
      // description that is nothing but such a group ends up empty and is named after its
      // patterns.
      size_t open = name.rfind('(');
      if (open != std::string_view::npos) name = TrimBlanks(name.substr(0, open));
    }
    filters.push_back((name.empty() ? patterns : std::string(name)) + " (" + patterns + ")");
  }
  return filters;
}

std::vector<std::string> DialogFiltersFor(std::string_view filter, std::string_view pattern) {
  std::vector<std::string> filters = DialogFilters(filter);
  // The pattern serves as description and pattern at once and takes the same path as the stored
  // filter, so both sides are trimmed and replaced alike before they are compared. An empty
  // pattern makes "|", which yields no entry.
  std::vector<std::string> own = DialogFilters(std::string(pattern) + "|" + std::string(pattern));
  if (own.empty()) return filters;
  // DialogFilters turns blanks and parentheses inside patterns into "?", so the last " (" is where
  // it appended the pattern list. Each entry has one, so rfind finds it.
  auto patternsOf = [](const std::string& entry) { return entry.substr(entry.rfind(" (")); };
  if (filters.empty() || patternsOf(filters.front()) != patternsOf(own.front())) filters.insert(filters.begin(), own.front());
  return filters;
}

std::string OutputFilter(std::string_view outputField) {
  const std::string& mask = EngineInfo.OutputFileMask;
  // The mask is tested first and so wins over the current output file. The "Output (" and "Auto ("
  // written here are what ChooseBrowsePattern searches for; change them together.
  if (!mask.empty()) return "Output (" + mask + ")|" + mask + "|" + std::string(kBaseFilter);
  const std::string& current = EngineState.ActualOFN;
  if (outputField == kAutomaticOutputName && !current.empty() && current != "None") {
    const std::string ext = ExtensionPart(current);
    return "Auto (*." + ext + ")|*." + ext + "|" + std::string(kBaseFilter);
  }
  return std::string(kBaseFilter);
}

BrowsePattern ChooseBrowsePattern(std::string_view fieldText, FileKind kind, std::string_view filter) {
  BrowsePattern result{"", std::string(filter)};
  if (fieldText == kAutomaticOutputName) {
    std::optional<std::string> pattern = Enclosed(filter, "Output (");
    // The order matches OutputFilter, where the mask goes before the current output's extension.
    if (!pattern) pattern = Enclosed(filter, "Auto (");
    result.pattern = pattern ? *pattern : "*.*";
    return result;
  }
  const std::string_view first = fieldText.substr(0, fieldText.find(';'));
  const std::string extension = ExtensionPart(first);
  const std::string name = NamePart(first);
  const bool script = kind == FileKind::kScript;
  if (HasWildcard(name)) {
    result.pattern = name;
  } else if (!extension.empty()) {
    // The extension comes without its dot and may hold several parts: "archive.tar.gz" gives
    // "*.tar.gz".
    result.pattern = (script && UpperCase1252(name).starts_with("SCR") ? "Scr*." : "*.") + extension;
  } else if (script && (name.empty() || name == "None")) {
    result.pattern = "Scr*.txt";
  } else {
    result.pattern = (name.empty() || name == "None" ? "" : name) + "*.*";
  }
  // The test is on the pattern, not the kind: a wildcard "Scr*.txt" typed into an input field gets
  // no User entry either.
  if (result.pattern != "Scr*.txt") result.filter = "User (" + result.pattern + ")| " + result.pattern + "|" + result.filter;
  return result;
}

std::string OutputFolderOf(std::string_view name) {
  // Any name without a folder stands for the rule's folder.
  return FolderPart(ResolveOutputName(HasFolder(name) ? name : std::string_view("name")));
}

std::string EnteredName(std::string_view chosen, FileKind kind) {
  const std::string name = NamePart(chosen);
  // The empty name asks for the folder a bare output name would be written to.
  if (kind == FileKind::kOutput) return OutputFolderOf("") == FolderPart(chosen) ? name : std::string(chosen);
  // LogFileName is compared as it stands, while ErrorLogFileName is first put into the home
  // folder.
  if (chosen == EngineInfo.LogFileName || chosen == InHomeFolder(EngineInfo.ErrorLogFileName)) return name;
  // With the same name in two search path folders, the file in the later one is entered in full,
  // since its bare name would lead to the other copy.
  return FindOnSearchPath(name) == chosen ? name : std::string(chosen);
}

std::string MissingFileMessage(std::string_view name) {
  const std::string full = InHomeFolder(name);
  const std::string& project = EngineInfo.ProjectName;
  const std::string& support = EngineInfo.SupportFiles;
  bool listed = false;
  // A non-empty list is needed for front and substr(1). The name is tested because a list such as
  // "|A.txt||B.txt" holds an empty entry that an empty name would match.
  if (!support.empty() && !name.empty()) {
    // Entries of the list, each after the separator that is the list's first character.
    for (std::string_view entry : SplitAt(std::string_view(support).substr(1), support.front())) listed |= entry == name;
  }
  if (listed) {
    return "The " + project + " support file " + std::string(name) + "\r\n is not available.\r\n" +
           "It may be required for this application.";
  }
  // Without the test for an empty full name, no name at all would match a log file name that is
  // not set.
  if (!full.empty() && full == EngineInfo.LogFileName) {
    return "The " + project + " processing log file \r\n" + full + "\r\nis available only after processing";
  }
  if (!full.empty() && full == InHomeFolder(EngineInfo.ErrorLogFileName)) {
    return "The " + project + " error log file \r\n" + full + "\r\nis created only when an error occurs";
  }
  return (full.empty() ? std::string("The file") : full) + " was not found";
}

}  // namespace loom
