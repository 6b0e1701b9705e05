// The home folder and the program's time stamp.
#include "platform/home.h"

#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "platform/files.h"

namespace loom {

namespace {

std::optional<std::string>& CachedHome() {
  static std::optional<std::string> home;
  return home;
}

std::string ProgramFile() {
  char buffer[4096];
  ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  return length > 0 ? std::string(buffer, static_cast<size_t>(length)) : std::string();
}

std::string WithSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

// LOOM_HOME when it is set and not empty.
const char* HomeOverride() {
  const char* override = std::getenv("LOOM_HOME");
  return override != nullptr && *override != '\0' ? override : nullptr;
}

std::string FindHome() {
  // A LOOM_HOME that names no folder is never replaced by another folder: the program refuses
  // to run (HomeFolderProblem), rather than writing its files where nobody looks for them.
  if (const char* override = HomeOverride()) return WithSlash(NativePath(override));
  std::string program = ProgramFile();
  size_t slash = program.rfind('/');
  if (slash == std::string::npos) return "/";
  return program.substr(0, slash + 1);
}

}  // namespace

const std::string& HomeFolder() {
  auto& home = CachedHome();
  if (!home) home = FindHome();
  return *home;
}

std::string HomeFolderProblem() {
  const char* override = HomeOverride();
  if (override == nullptr || FolderExists(override)) return std::string();
  const char* reason = FileExists(override) ? "is not a folder" : "does not exist";
  return "The home folder named by LOOM_HOME " + std::string(reason) + ": " + override;
}

void SetHomeFolder(const std::string& folder) {
  if (folder.empty()) {
    CachedHome().reset();
  } else {
    CachedHome() = WithSlash(NativePath(folder));
  }
}

LocalDateTime ProgramTimeStamp() {
  std::optional<FileInfo> info = GetFileInfo(ProgramFile());
  return info ? info->modified : LocalDateTime{};
}

}  // namespace loom
