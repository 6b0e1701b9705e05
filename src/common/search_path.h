// The search path (the folders consulted for names given without a folder), the default output
// folder check, locating files on the path, and TSearchStack, which walks a list of names and
// wildcard patterns separated by ";".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace loom {

// The search path: folders ending in "/", earlier ones first. Until replaced it holds the fixed
// folders (FixedSearchFolders).
const std::vector<std::string>& SearchPath();
void SetSearchPath(std::vector<std::string> folders);

// The folders that are always on the search path: the home folder, then, for an installed copy,
// the installed data folder (where the shipped samples and help files are).
std::vector<std::string> FixedSearchFolders();

// The default output folder until the user chooses one: the user's Documents folder for an
// installed copy (its home folder is hidden), else the home folder. Ends in "/".
std::string StandardOutputFolder();

// Reads the default output folder (key cboDefaultOutDir.Text of the current section, default
// StandardOutputFolder) into defaultOutputFolder and checks it (CheckDefaultOutputFolder); then
// loads the list MySearchPath as the search path, every entry with a trailing "/" (empty entries
// dropped), and appends each fixed folder (FixedSearchFolders) that no entry equals exactly.
void LoadSearchPath(std::string& defaultOutputFolder);
// Only the second half of LoadSearchPath: the search path from MySearchPath and the fixed
// folders, without reading, checking or writing the default output folder.
void LoadSearchPathFolders();

// When defaultOutputFolder is not an existing folder: shows a Note naming it (with its attribute
// value, -1 when it does not exist) and StandardOutputFolder, sets it to that folder and writes
// it to cboDefaultOutDir.Text. A valid folder is given a trailing "/" when it lacks one.
void CheckDefaultOutputFolder(std::string& defaultOutputFolder);

// The text before the first ";"; empty for an empty name or exactly "None"; a name with a
// folder unchanged (not checked); otherwise the first search-path folder + name that exists as a
// file (not a folder), or empty when there is none.
std::string FindOnSearchPath(std::string_view name);

// FindOnSearchPath in place. An empty name gives false; with allowNone, exactly "None" gives
// resultForNone. The text from the first ";" is cut off the name; a name with a folder gives
// whether that file exists; a name found on the search path is replaced by the full name.
bool LocateFile(std::string& name, bool allowNone, bool resultForNone);

// Empty stays empty, a name with a folder stays as it is, any other name gets the home folder in
// front (no existence check).
std::string InHomeFolder(std::string_view name);

// No entry of the list could be located.
inline constexpr int kSearchNothingLocated = 999999;

// A file enumeration over a list of names and patterns separated by ";". Each entry is found
// through the search path; a pattern without a folder (such as "*.txt") is tried in each
// search-path folder in turn and the first folder where it matches anything is used.
struct TSearchStack {
  FileSearch search;   // the platform's search over the current entry
  uint32_t mask = 0;   // attribute mask of the search (kFa* bits)
  std::string rest;    // the part of the list not yet taken
  std::string folder;  // folder of the current entry ("/" at the end), empty when it had none

  // The current match's name, and the folder + that name.
  const std::string& MatchName() const { return search.Current().name; }
  std::string FullName() const { return folder + search.Current().name; }
};

// Stores the list and mask in the stack and moves to the first match. Returns 0 when a match is
// current, kSearchNothingLocated when no entry could be located, else the platform's code of
// the last search tried (2 nothing matches, 3 no such folder).
int SearchFirst(std::string_view list, uint32_t mask, TSearchStack& stack);

// Moves to the next match: of the current entry, then of the following entries. Returns as
// SearchFirst, so kSearchNothingLocated once the whole list is used up.
int SearchNext(TSearchStack& stack);

}  // namespace loom
