// The search path, the default output folder and TSearchStack.
#include "common/search_path.h"

#include <algorithm>
#include <optional>

#include "common/file_names.h"
#include "common/messages.h"
#include "common/settings.h"
#include "common/string_list.h"
#include "common/numbers.h"
#include "platform/home.h"

namespace loom {

namespace {

// Keeps the list of folders in which bare file names are looked up, checks the default output
// folder, and walks semicolon lists of names and patterns. The folder list is one shared value: it
// starts unset, SearchPath fills it with the fixed folders on first use, and SetSearchPath
// replaces it, so a reference from SearchPath must not be kept across a reload. SearchFirst resets
// a TSearchStack and SearchNext continues it; both rely on Advance, which takes entries off the
// list until a search succeeds.
std::optional<std::vector<std::string>>& StoredSearchPath() {
  static std::optional<std::vector<std::string>> folders;
  return folders;
}

// Takes the entry before the next ";" (or the whole rest) off the rest.
std::string TakeEntry(std::string& rest) {
  size_t semicolon = rest.find(';');
  std::string entry = rest.substr(0, semicolon);
  rest = semicolon == std::string::npos ? std::string() : rest.substr(semicolon + 1);
  return entry;
}

int Advance(TSearchStack& stack) {
  int result = kSearchNothingLocated;
  while (!stack.rest.empty() && result != 0) {
    std::string entry = TakeEntry(stack.rest);
    // A pattern without a folder stays in the first path folder that has a match: with *.inc files
    // in two folders, those of the second are not listed.
    if (!HasFolder(entry) && HasWildcard(entry)) {
      for (const std::string& folder : SearchPath()) {
        result = stack.search.First(folder + entry, stack.mask);
        if (result == 0) {
          stack.folder = folder;
          break;
        }
      }
      continue;
    }
    std::string located = FindOnSearchPath(entry);
    stack.folder = FolderPart(located);
    if (!located.empty()) result = stack.search.First(located, stack.mask);
  }
  return result;
}

}  // namespace

std::vector<std::string> FixedSearchFolders() {
  std::vector<std::string> folders{HomeFolder()};
  if (std::string data = InstalledDataFolder(); !data.empty() && data != HomeFolder()) folders.push_back(data);
  return folders;
}

const std::vector<std::string>& SearchPath() {
  auto& folders = StoredSearchPath();
  if (!folders) folders = FixedSearchFolders();
  return *folders;
}

void SetSearchPath(std::vector<std::string> folders) { StoredSearchPath() = std::move(folders); }

void LoadSearchPath(std::string& defaultOutputFolder) {
  defaultOutputFolder = ReadSetting("cboDefaultOutDir.Text", StandardOutputFolder());
  CheckDefaultOutputFolder(defaultOutputFolder);
  LoadSearchPathFolders();
}

void LoadSearchPathFolders() {
  std::vector<std::string> stored;
  LoadStringList("MySearchPath", stored);
  std::vector<std::string> folders;
  for (const std::string& entry : stored) {
    // An empty entry would mean "the current folder", which nobody can have meant.
    if (entry.empty()) continue;
    folders.push_back(WithTrailingSeparator(entry));
  }
  // The home folder, then the installed data folder, are always on the path: at the end unless
  // the stored list places them.
  for (const std::string& fixed : FixedSearchFolders()) {
    // The comparison is of exact text, so it relies on the separator added to the stored entries
    // above.
    if (std::find(folders.begin(), folders.end(), fixed) == folders.end()) folders.push_back(fixed);
  }
  SetSearchPath(std::move(folders));
}

void CheckDefaultOutputFolder(std::string& defaultOutputFolder) {
  int attributes = defaultOutputFolder.empty() ? -1 : FileAttributes(defaultOutputFolder);
  // -1 has every bit set and would pass the folder test, so it is ruled out first.
  if (attributes != -1 && (attributes & static_cast<int>(kFaDirectory)) != 0) {
    defaultOutputFolder = WithTrailingSeparator(defaultOutputFolder);
    return;
  }
  // The message quotes the rejected folder, so it must come before the assignment below.
  ShowPlainMessage("Note: the current default output folder is not valid   (Error code " + IntegerText(attributes) +
                   ")\r\r" + WithoutTrailingSeparator(defaultOutputFolder) + "\r\rIt has been changed to:\r\r" +
                   WithoutTrailingSeparator(StandardOutputFolder()));
  defaultOutputFolder = StandardOutputFolder();
  WriteSetting("cboDefaultOutDir.Text", defaultOutputFolder);
}

std::string StandardOutputFolder() {
  if (InstalledDataFolder().empty()) return HomeFolder();
  std::string documents = DocumentsFolder();
  return documents.empty() ? HomeFolder() : documents;
}

std::string FindOnSearchPath(std::string_view name) {
  name = name.substr(0, name.find(';'));
  if (name.empty() || name == "None") return "";
  // A name with a folder is returned without checking that it exists; LocateFile makes that check
  // itself.
  if (HasFolder(name)) return std::string(name);
  for (const std::string& folder : SearchPath()) {
    std::string candidate = folder + std::string(name);
    if (FileExists(candidate)) return candidate;
  }
  return "";
}

bool LocateFile(std::string& name, bool allowNone, bool resultForNone) {
  if (name.empty()) return false;
  if (allowNone && name == "None") return resultForNone;
  size_t semicolon = name.find(';');
  // The cut stays in the caller's name even when the search fails: "a.txt;b.txt" comes back as
  // "a.txt" with false.
  if (semicolon != std::string::npos) name.erase(semicolon);
  if (HasFolder(name)) return FileExists(name);
  std::string found = FindOnSearchPath(name);
  if (found.empty()) return false;
  name = std::move(found);
  return true;
}

std::string InHomeFolder(std::string_view name) {
  if (name.empty() || HasFolder(name)) return std::string(name);
  return HomeFolder() + std::string(name);
}

int SearchFirst(std::string_view list, uint32_t mask, TSearchStack& stack) {
  // Ends a search left from an earlier list before the stack is filled again.
  stack.search.Close();
  stack.rest = std::string(list);
  stack.mask = mask;
  stack.folder.clear();
  return Advance(stack);
}

int SearchNext(TSearchStack& stack) {
  int result = stack.search.Next();
  // A nonzero code moves on to the next entry, so the code from Next itself is not returned; with
  // nothing left in the list the caller gets kSearchNothingLocated.
  if (result != 0) result = Advance(stack);
  return result;
}

}  // namespace loom
