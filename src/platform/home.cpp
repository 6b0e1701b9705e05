// The home folder and the program's time stamp.
#include "platform/home.h"

#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "platform/files.h"

namespace loom {

namespace {

// Empty means not looked up yet. The reference lets HomeFolder and SetHomeFolder work on the same
// value.
std::optional<std::string>& CachedHome() {
  static std::optional<std::string> home;
  return home;
}

std::string ProgramFile() {
  char buffer[4096];
  ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  // readlink adds no terminating NUL, so the string is built from the returned length; failure
  // gives an empty name.
  return length > 0 ? std::string(buffer, static_cast<size_t>(length)) : std::string();
}

std::string WithSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

std::string FindHome() {
  const char* override = std::getenv("LOOM_HOME");
  if (override != nullptr && *override != '\0' && FolderExists(override)) return WithSlash(NativePath(override));
  std::string program = ProgramFile();
  size_t slash = program.rfind('/');
  if (slash == std::string::npos) return "/";
  // Keeps the slash: "/opt/app/prog" gives "/opt/app/".
  return program.substr(0, slash + 1);
}

}  // namespace

// The reference points into the stored value, so copy the text if it must outlive a call of
// SetHomeFolder.
const std::string& HomeFolder() {
  auto& home = CachedHome();
  if (!home) home = FindHome();
  return *home;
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
