// The home folder, the installed data folder, shipped files and the program's time stamp.
#include "platform/home.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

#include "platform/files.h"

namespace loom {

namespace {

// Works out where the program keeps its data and where it finds shipped files and the user's
// documents. ProcessEnvironment gathers the variables, the program folder and the user's home;
// ChooseHomeFolder picks a folder from these values; FindHome creates that folder for an installed
// copy and records why it cannot. The record is cached on first use, so later changes to the
// environment or the program folder do not move the home folder until SetHomeFolder resets or
// replaces it. ShippedFile and ShippedProgram look in the home folder first, then in the installed
// folders.
struct THomeRecord {
  // Ends in a slash, so names are appended directly; empty when no home folder could be chosen.
  std::string folder;
  std::string problem;  // why an installed copy's home folder cannot be used
};

// An empty optional means not yet worked out, which differs from a record whose folder is empty.
std::optional<THomeRecord>& CachedHome() {
  static std::optional<THomeRecord> home;
  return home;
}

std::string& ProgramFolderOverride() {
  static std::string folder;
  return folder;
}

// An empty name becomes "/", the root, so callers for whom empty means "none" test for that before
// calling.
std::string WithSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

// An unset variable and one set to nothing both give an empty string, so callers treat them alike.
std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

// HOME, else the account's home folder from the user database.
std::string UserHome() {
  std::string home = Environment("HOME");
  if (!home.empty()) return home;
  if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr) {
    return entry->pw_dir;
  }
  return std::string();
}

THomeEnvironment ProcessEnvironment() {
  THomeEnvironment environment;
  environment.loomHome = Environment("LOOM_HOME");
  environment.programFolder = ProgramFolder();
  environment.xdgDataHome = Environment("XDG_DATA_HOME");
  environment.userHome = UserHome();
  return environment;
}

// Creates the folder and its missing parents with mode 0700 (the mode the user's data folders
// are given when they are missing); returns the errno of the first failure, or 0.
int CreateFolders(const std::string& folder) {
  std::string path;
  size_t start = 0;
  while (start < folder.size()) {
    // Searching from start + 1 steps over the slash that ended the previous part: "/a/b" gives
    // "/a", then "/a/b", so each parent exists before its child is made.
    size_t slash = folder.find('/', start + 1);
    if (slash == std::string::npos) slash = folder.size();
    path = folder.substr(0, slash);
    start = slash;
    if (path.empty()) continue;
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
      if (!S_ISDIR(info.st_mode)) return ENOTDIR;
      continue;
    }
    // EEXIST is accepted because another process may create the folder between the stat and the
    // mkdir.
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return errno;
  }
  return 0;
}

THomeRecord FindHome() {
  const THomeEnvironment environment = ProcessEnvironment();
  THomeRecord record;
  record.folder = ChooseHomeFolder(environment);
  // A LOOM_HOME that names no folder is never replaced by another folder: the program refuses
  // to run (HomeFolderProblem), rather than writing its files where nobody looks for them.
  if (!environment.loomHome.empty() || InstalledDataFolderOf(environment.programFolder).empty()) return record;
  // Reached only by an installed copy without LOOM_HOME, so no other case creates folders here.
  if (record.folder.empty()) {
    record.problem = "There is no home folder: HOME is not set and the user has none. "
                     "Set LOOM_HOME to the folder to use.";
  } else if (int error = CreateFolders(record.folder); error != 0) {
    record.problem = "The home folder cannot be created: " + record.folder + " (" + std::strerror(error) +
                     "). Set LOOM_HOME to the folder to use.";
  }
  return record;
}

// The reference points into the cache; a caller that needs the value across a SetHomeFolder call
// must copy it.
const THomeRecord& Home() {
  auto& home = CachedHome();
  if (!home) home = FindHome();
  return *home;
}

bool IsAbsolute(std::string_view name) { return !name.empty() && name.front() == '/'; }

// The value of a line `KEY="value"` of a user-dirs.dirs file, "$HOME" replaced; empty when the
// key is missing.
std::string UserDirsValue(std::string_view contents, std::string_view key, std::string_view userHome) {
  size_t start = 0;
  while (start < contents.size()) {
    size_t end = contents.find('\n', start);
    if (end == std::string_view::npos) end = contents.size();
    std::string_view line = contents.substr(start, end - start);
    start = end + 1;
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
    // The character right after the key must be "=", so a longer key that merely begins with this
    // one is passed over. The first matching line decides.
    if (!line.starts_with(key) || line.substr(key.size()).substr(0, 1) != "=") continue;
    std::string_view value = line.substr(key.size() + 1);
    // Quotes are taken off only as a pair; a lone quote stays part of the value.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    std::string result;
    if (value.starts_with("$HOME")) {
      // Skips the five characters of "$HOME": with the home /home/u, "$HOME/Docs" becomes
      // "/home/u/Docs".
      result = std::string(userHome) + std::string(value.substr(5));
    } else {
      result = std::string(value);
    }
    return result;
  }
  return std::string();
}

}  // namespace

std::string ChooseHomeFolder(const THomeEnvironment& environment) {
  if (!environment.loomHome.empty()) return WithSlash(NativePath(environment.loomHome));
  // A copy with no installed data folder beside it keeps its files in its own program folder.
  if (InstalledDataFolderOf(environment.programFolder).empty()) return WithSlash(environment.programFolder);
  // A relative XDG_DATA_HOME is not valid and is ignored, as with every XDG base folder.
  if (IsAbsolute(environment.xdgDataHome)) {
    return WithSlash(environment.xdgDataHome) + std::string(kInstalledHomeName) + "/";
  }
  // Empty tells FindHome that there is nowhere to go, which it turns into a problem text;
  // WithSlash would have made it the root.
  if (environment.userHome.empty()) return std::string();
  return WithSlash(environment.userHome) + ".local/share/" + std::string(kInstalledHomeName) + "/";
}

// The existence of this folder is what marks a copy as installed. The path is normalised as text,
// without following links, and the error_code overload makes a failed check count as "not
// installed" instead of throwing.
std::string InstalledDataFolderOf(std::string_view programFolder) {
  if (programFolder.empty()) return std::string();
  const std::filesystem::path candidate =
      (std::filesystem::path(WithSlash(std::string(programFolder))) / std::string(kInstalledDataRelative))
          .lexically_normal();
  std::error_code error;
  if (!std::filesystem::is_directory(candidate, error)) return std::string();
  return WithSlash(candidate.string());
}

const std::string& HomeFolder() { return Home().folder; }

std::string HomeFolderProblem() {
  // LOOM_HOME is read afresh here, not from the cache, so the answer follows the variable's
  // present value.
  const std::string override = Environment("LOOM_HOME");
  if (override.empty()) return Home().problem;
  if (FolderExists(override)) return std::string();
  const char* reason = FileExists(override) ? "is not a folder" : "does not exist";
  return "The home folder named by LOOM_HOME " + std::string(reason) + ": " + override;
}

void SetHomeFolder(const std::string& folder) {
  if (folder.empty()) {
    CachedHome().reset();
  } else {
    // The given folder is neither checked nor created, and its record carries no problem.
    CachedHome() = THomeRecord{WithSlash(NativePath(folder)), std::string()};
  }
}

// Leaves a cached home folder as it is, so call this before the first HomeFolder, or reset with
// SetHomeFolder("") afterwards.
void SetProgramFolder(const std::string& folder) { ProgramFolderOverride() = folder.empty() ? folder : WithSlash(folder); }

std::string ProgramFile() {
  char buffer[4096];
  ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  // readlink writes no terminating zero, so the string is built from the returned length; a
  // failure gives an empty name.
  return length > 0 ? std::string(buffer, static_cast<size_t>(length)) : std::string();
}

std::string ProgramFolder() {
  if (!ProgramFolderOverride().empty()) return ProgramFolderOverride();
  std::string program = ProgramFile();
  size_t slash = program.rfind('/');
  if (slash == std::string::npos) return "/";
  // Keeps the slash: "/opt/x/prog" gives "/opt/x/".
  return program.substr(0, slash + 1);
}

std::string InstalledDataFolder() { return InstalledDataFolderOf(ProgramFolder()); }

std::string InstalledProgramFolder() {
  std::string folder = ProgramFolder();
  return InstalledDataFolderOf(folder).empty() ? std::string() : folder;
}

namespace {

// The home folder's copy of name when there is one, else installedFolder's, else the home
// folder's name (which does not exist).
std::string ShippedIn(std::string_view name, const std::string& installedFolder) {
  // Looking here first lets a copy in the home folder take the place of the installed one.
  const std::string inHome = HomeFolder() + std::string(name);
  if (FileExists(inHome)) return inHome;
  if (!installedFolder.empty() && FileExists(installedFolder + std::string(name))) {
    return installedFolder + std::string(name);
  }
  return inHome;
}

}  // namespace

std::string ShippedFile(std::string_view name) { return ShippedIn(name, InstalledDataFolder()); }

std::string ShippedProgram(std::string_view name) { return ShippedIn(name, InstalledProgramFolder()); }

std::string ChooseDocumentsFolder(std::string_view environmentValue, std::string_view userDirsFile,
                                  std::string_view userHome) {
  std::string candidate(environmentValue);
  std::error_code error;
  // The absolute test comes first so that a relative name is not looked up against the current
  // folder.
  if (!IsAbsolute(candidate) || !std::filesystem::is_directory(candidate, error)) {
    candidate = UserDirsValue(userDirsFile, "XDG_DOCUMENTS_DIR", userHome);
  }
  // A Documents folder that is not there leaves the user's home folder.
  if (IsAbsolute(candidate) && std::filesystem::is_directory(candidate, error)) return WithSlash(candidate);
  return userHome.empty() ? std::string() : WithSlash(std::string(userHome));
}

std::string DocumentsFolder() {
  const std::string userHome = UserHome();
  std::string configHome = Environment("XDG_CONFIG_HOME");
  // Without an absolute XDG_CONFIG_HOME the settings are sought in .config under the user's home;
  // with no home either, the file is not read.
  if (!IsAbsolute(configHome)) configHome = userHome.empty() ? std::string() : WithSlash(userHome) + ".config";
  std::string userDirs;
  if (!configHome.empty()) {
    if (std::optional<std::string> contents = ReadWholeFile(WithSlash(configHome) + "user-dirs.dirs")) {
      userDirs = std::move(*contents);
    }
  }
  return ChooseDocumentsFolder(Environment("XDG_DOCUMENTS_DIR"), userDirs, userHome);
}

LocalDateTime ProgramTimeStamp() {
  std::optional<FileInfo> info = GetFileInfo(ProgramFile());
  // Falls back to a default LocalDateTime when the program file's details cannot be had.
  return info ? info->modified : LocalDateTime{};
}

}  // namespace loom
