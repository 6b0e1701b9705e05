// The file layer: names resolved ignoring letter case, attributes, wildcard search, file I/O.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "platform/codepage.h"
#include "platform/fault_injection.h"

namespace loom {

namespace {

// Turns names as a user types them into names on disk and runs POSIX calls on them, reporting
// failures as small integer codes. Path functions first pass their argument through
// ResolveExistingName or ResolveNewName, and errno values go through IoCodeFromErrno. A File owns
// one descriptor: the ways of opening it end in Adopt, errors are recorded in lastCode_, and Close
// must run before another descriptor is taken. Whole-file helpers and FileLock are built on File.
// The two check pointers here are process-wide, and decide whether a waiting open or read goes on
// or ends with kIoCancelled.
std::atomic<bool (*)()> g_stopCheck{nullptr};
std::atomic<bool (*)()> g_streamWaitCheck{nullptr};
constexpr int kStreamWaitSliceMs = 50;

// Whether a call that a signal interrupted is to end as cancelled.
bool StopChecked() {
  // The pointer is loaded once into a local, so a concurrent SetStopCheck(nullptr) cannot clear it
  // between the test and the call. The check is reached only after EINTR, so a signal meant to
  // stop a blocked call needs a handler installed without SA_RESTART.
  bool (*check)() = g_stopCheck.load();
  return check != nullptr && check();
}

// Waits until fd is ready for events (or has lost its other end), in slices that the stream
// wait check handles events between. False when the check cancelled the wait.
bool WaitReadyBetweenEvents(int fd, short events, bool (*check)()) {
  while (true) {
    pollfd one{fd, events, 0};
    int ready = ::poll(&one, 1, kStreamWaitSliceMs);
    // A poll error other than EINTR also counts as ready: the open or read that follows then meets
    // the problem itself and reports its errno. A timeout (0) and an interruption both fall
    // through to the check.
    if (ready > 0 || (ready < 0 && errno != EINTR)) return true;
    if (check()) return false;
  }
}

// Uses stat rather than lstat, so a symbolic link to a FIFO counts as one. A name that does not
// exist gives false, and the caller takes the ordinary open.
bool IsFifo(const std::string& name) {
  struct stat st;
  return ::stat(name.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

void ClearNonBlocking(int fd) {
  int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}

// Compares byte by byte through the Windows-1252 table, so names of different byte length never
// match.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (ToUpper1252(a[i]) != ToUpper1252(b[i])) return false;
  }
  return true;
}

// Uses lstat so that a dangling link still counts as an entry; name resolution then keeps its
// exact name instead of searching for another spelling.
bool EntryExists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// The one entry of folder whose name equals component ignoring case; nothing when there is none
// or more than one.
std::optional<std::string> FindIgnoringCase(const std::string& folder, std::string_view component) {
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return std::nullopt;
  std::optional<std::string> found;
  bool ambiguous = false;
  while (dirent* entry = ::readdir(dir)) {
    std::string_view entryName(entry->d_name);
    if (!SameIgnoringCase(entryName, component)) continue;
    // A second match settles the matter, as choosing by readdir order would be arbitrary. With
    // "Readme" and "README" in a folder, a search for "readme" finds nothing.
    if (found) {
      ambiguous = true;
      break;
    }
    found = std::string(entryName);
  }
  ::closedir(dir);
  if (ambiguous) return std::nullopt;
  return found;
}

// Expects st to describe path, and name to be its last part. A regular file ".cfg" that this user
// cannot write gets 0x20 + 0x01 + 0x02 = 0x23; folders never get the read-only bit.
uint32_t AttributesOf(const struct stat& st, std::string_view name, const std::string& path) {
  uint32_t attributes = 0;
  if (S_ISDIR(st.st_mode)) {
    attributes |= kFaDirectory;
  } else if (S_ISREG(st.st_mode)) {
    attributes |= kFaArchive;
  } else {
    attributes |= kFaSysFile;
  }
  if (!S_ISDIR(st.st_mode) && ::access(path.c_str(), W_OK) != 0) attributes |= kFaReadOnly;
  if (!name.empty() && name[0] == '.' && name != "." && name != "..") attributes |= kFaHidden;
  return attributes;
}

// Trailing slashes are dropped first, so "a/b/" gives "b". The name "/" gives an empty part, which
// AttributesOf has to tolerate before it looks at the first character.
std::string_view LastPart(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Glob matching of upper-cased texts with backtracking to the last "*".
bool MatchUpper(std::string_view pattern, std::string_view name) {
  size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string_view::npos) {
      // Retries from just after the star with one more character given to it. Only the last star
      // needs remembering, because widening an earlier one could not help where the last one
      // fails.
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace

// Zero passes through as zero, and so does an errno value without a case, such as EISDIR. Callers
// must read errno before another library call can change it.
int IoCodeFromErrno(int err) {
  switch (err) {
    case ENOENT:
      return 2;
    case ENOTDIR:
    case EINVAL:
    case ENAMETOOLONG:
      return 3;
    case EMFILE:
    case ENFILE:
      return 4;
    case EACCES:
    case EPERM:
      return 5;
    case EBADF:
      return 6;
    case ENOMEM:
      return 8;
    case ENOSPC:
      return 101;
    case EROFS:
      return 150;
    case EIO:
      return 162;
    default:
      return err;
  }
}

std::string NativePath(std::string_view name) {
  std::string result(name);
  std::replace(result.begin(), result.end(), '\\', '/');
  return result;
}

std::string ResolveExistingName(std::string_view name) {
  std::string path = NativePath(name);
  // An entry with the exact spelling wins, even when its folder holds others that differ only in
  // case. This also spares the folder scans for the usual correct name.
  if (path.empty() || EntryExists(path)) return path;

  std::string result;
  size_t pos = 0;
  if (path[0] == '/') {
    result = "/";
    pos = 1;
  }
  // Builds the on-disk name part by part, with result always holding the prefix settled so far.
  // Given "Docs\A.TXT" and "docs/a.txt" on disk, "Docs" becomes "docs", a slash is added, and
  // "A.TXT" is then looked up in "docs/".
  while (pos < path.size()) {
    size_t slash = path.find('/', pos);
    size_t end = slash == std::string::npos ? path.size() : slash;
    std::string_view component(path.data() + pos, end - pos);
    if (!component.empty()) {
      std::string candidate = result + std::string(component);
      if (!EntryExists(candidate)) {
        std::optional<std::string> found;
        if (component != "." && component != "..") found = FindIgnoringCase(result, component);
        if (!found) {
          // Nothing (or more than one entry) fits: the rest stays as given.
          result += path.substr(pos);
          return result;
        }
        candidate = result + *found;
      }
      result = std::move(candidate);
    }
    if (slash == std::string::npos) break;
    // Keep the separators as given (a trailing one included).
    if (result.empty() || result.back() != '/' || component.empty()) result += '/';
    pos = slash + 1;
  }
  return result;
}

std::string ResolveNewName(std::string_view name) {
  std::string path = NativePath(name);
  size_t slash = path.rfind('/');
  if (slash == std::string::npos || slash + 1 == path.size()) return path.empty() ? path : ResolveExistingName(path);
  // The only folder here is the root, which needs no lookup, and cutting at position 0 would leave
  // an empty folder name.
  if (slash == 0) return path;
  // The cut falls before the slash, so the folder is resolved alone and the slash stays with the
  // last part: "Docs/New.txt" becomes "docs" + "/New.txt".
  return ResolveExistingName(path.substr(0, slash)) + path.substr(slash);
}

// Passing nullptr switches the check off. It runs on the thread whose call was interrupted, which
// need not be the one that set it.
void SetStopCheck(bool (*check)()) { g_stopCheck = check; }

void SetStreamWaitCheck(bool (*check)()) { g_streamWaitCheck = check; }

std::optional<FileInfo> GetFileInfo(std::string_view name, int* code) {
  std::string path = ResolveExistingName(name);
  struct stat st;
  if (path.empty() || ::stat(path.c_str(), &st) != 0) {
    // For an empty name stat was not called, so errno would hold an unrelated older value; ENOENT
    // is put in its place.
    int err = path.empty() ? ENOENT : errno;
    if (code != nullptr) {
      *code = IoCodeFromErrno(err);
      if (err == ENOENT) {
        // A missing folder on the way is "path not found", as the original platform says.
        std::string_view folder(path);
        while (!folder.empty() && folder.back() == '/') folder.remove_suffix(1);
        size_t slash = folder.rfind('/');
        // Tells the two cases apart by testing the parent: for "a/b/c" the code is 2 when only "c"
        // is missing and 3 when "a/b" is missing too. A name directly under the root, or without a
        // folder, keeps 2.
        if (slash != std::string_view::npos && slash > 0) {
          struct stat parent;
          if (::stat(std::string(folder.substr(0, slash)).c_str(), &parent) != 0) *code = kIoPathNotFound;
        }
      }
    }
    return std::nullopt;
  }
  FileInfo info;
  info.name = path;
  info.attributes = AttributesOf(st, LastPart(path), path);
  info.isFolder = S_ISDIR(st.st_mode);
  info.isRegular = S_ISREG(st.st_mode);
  struct stat linkStat;
  // The first stat followed links, so finding out whether the name itself is a link takes a
  // separate lstat.
  info.isLink = ::lstat(path.c_str(), &linkStat) == 0 && S_ISLNK(linkStat.st_mode);
  info.mode = st.st_mode & 07777;
  info.owner = st.st_uid;
  info.group = st.st_gid;
  info.size = S_ISREG(st.st_mode) ? static_cast<uint64_t>(st.st_size) : 0;
  info.modifiedSeconds = st.st_mtime;
  info.modified = LocalTimeOf(st.st_mtime);
  return info;
}

int FileAttributes(std::string_view name) {
  std::optional<FileInfo> info = GetFileInfo(name);
  return info ? static_cast<int>(info->attributes) : -1;
}

// Because GetFileInfo follows links, a dangling link does not exist here, although IsSymbolicLink
// returns true for it.
bool FileExists(std::string_view name) {
  std::optional<FileInfo> info = GetFileInfo(name);
  return info && !info->isFolder;
}

bool FolderExists(std::string_view name) {
  std::optional<FileInfo> info = GetFileInfo(name);
  return info && info->isFolder;
}

bool IsRegularFile(std::string_view name) {
  std::optional<FileInfo> info = GetFileInfo(name);
  return info && info->isRegular;
}

bool IsProcessStreamName(std::string_view name) {
  namespace fs = std::filesystem;
  std::string path = ResolveExistingName(name);
  // A chain of links is followed one link at a time; the folder of each step is made canonical,
  // which also resolves /dev/fd and /proc/self.
  for (int step = 0; step < 40 && !path.empty(); ++step) {
    fs::path entry(path);
    fs::path folder = entry.has_parent_path() ? entry.parent_path() : fs::path(".");
    std::error_code error;
    // Only the folder is made canonical. Doing the same to the whole name would follow the last
    // link too, and a redirected /dev/stdout would show up as the regular file behind it.
    // /dev/stdout leads to /proc/self/fd/1, whose folder lies in /proc.
    std::string canonical = fs::weakly_canonical(folder, error).string();
    if (!error && (canonical == "/proc" || canonical.starts_with("/proc/"))) return true;
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return false;
    std::string target(PATH_MAX, '\0');
    ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
    if (length <= 0) return false;
    // readlink writes no terminating zero, so the buffer is cut to the returned length.
    target.resize(static_cast<size_t>(length));
    // A relative link target counts from the folder that holds the link, not from the current
    // folder.
    path = target.starts_with('/') ? target : (folder / target).string();
  }
  return false;
}

int RemoveFile(std::string_view name) {
  std::string path = ResolveExistingName(name);
  if (int err = InjectedFileError(FileOperation::kRemove, path)) return IoCodeFromErrno(err);
  if (::unlink(path.c_str()) != 0) return IoCodeFromErrno(errno);
  return 0;
}

int RenameFile(std::string_view from, std::string_view to) {
  std::string source = ResolveExistingName(from);
  std::string target = ResolveNewName(to);
  int err = InjectedFileError(FileOperation::kRename, source);
  // The fault hook is asked about both names, so a failure can be set up for either side before
  // anything on disk changes.
  if (err == 0) err = InjectedFileError(FileOperation::kRename, target);
  if (err != 0) return IoCodeFromErrno(err);
  if (::rename(source.c_str(), target.c_str()) != 0) return IoCodeFromErrno(errno);
  return 0;
}

int CopyOwnerAndMode(const FileInfo& from, std::string_view to) {
  std::string path = ResolveExistingName(to);
  // Only a privileged process can give a file away; for others it is theirs already.
  if (::geteuid() == 0 && ::chown(path.c_str(), from.owner, from.group) != 0) {
    // The file keeps the owner it was created with.
  }
  // The mode is set after the owner because chown can clear the set-user-ID and set-group-ID bits.
  if (::chmod(path.c_str(), from.mode) != 0) return IoCodeFromErrno(errno);
  return 0;
}

bool IsSymbolicLink(std::string_view name) {
  struct stat st;
  std::string path = ResolveExistingName(name);
  return !path.empty() && ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

std::string LinkTarget(std::string_view name) {
  std::string path = ResolveExistingName(name);
  // With a null buffer realpath allocates the result, which must go back through free.
  char* target = ::realpath(path.c_str(), nullptr);
  if (target == nullptr) return std::string();
  std::string result(target);
  std::free(target);
  return result;
}

int CreateFolder(std::string_view name) {
  // Resolving as an existing name means that a single folder differing only in case is found, and
  // mkdir then fails with EEXIST instead of making a near-duplicate.
  std::string path = ResolveExistingName(name);
  if (::mkdir(path.c_str(), 0777) != 0) return IoCodeFromErrno(errno);
  return 0;
}

std::optional<std::string> ReadWholeFile(std::string_view name, int* code) {
  File file;
  int result = file.Open(name, File::Mode::kRead);
  std::string data;
  if (result == 0) {
    char buffer[65536];
    while (true) {
      std::optional<size_t> got = file.Read(buffer, sizeof buffer);
      // Data read before the error is dropped, so a caller never sees a partial content.
      if (!got) {
        result = file.LastCode();
        break;
      }
      if (*got == 0) break;
      data.append(buffer, *got);
    }
  }
  if (result != 0) {
    if (code != nullptr) *code = result;
    return std::nullopt;
  }
  if (code != nullptr) *code = 0;
  return data;
}

int WriteWholeFile(std::string_view name, std::string_view data) {
  File file;
  int result = file.Open(name, File::Mode::kWrite);
  if (result != 0) return result;
  result = file.Write(data);
  // Closed explicitly because the destructor would discard a late write error. When both steps
  // fail, the write's code is the one returned.
  int closed = file.Close();
  return result != 0 ? result : closed;
}

std::string ReplacementName(std::string_view name) { return std::string(name) + ".~tmp"; }

int ReplaceWholeFile(std::string_view name, std::string_view data) {
  std::string path = ResolveExistingName(name);
  if (path.empty()) return WriteWholeFile(path, data);
  struct stat st;
  bool existing = false;
  if (::lstat(path.c_str(), &st) == 0) {
    if (S_ISLNK(st.st_mode)) {
      char* target = ::realpath(path.c_str(), nullptr);
      if (target == nullptr) return WriteWholeFile(path, data);  // a dangling link: as before
      // The target's real name is used from here on, so the temporary file lands beside the target
      // and the rename replaces the target rather than the link.
      path = target;
      std::free(target);
      // st still described the link; the type test and the permission bits below need those of the
      // target.
      if (::stat(path.c_str(), &st) != 0) return IoCodeFromErrno(errno);
    }
    if (!S_ISREG(st.st_mode)) return WriteWholeFile(path, data);
    // A rename needs write permission on the folder only, so without this test a read-only file
    // would be replaced.
    if (::access(path.c_str(), W_OK) != 0) return IoCodeFromErrno(errno);
    existing = true;
  }
  const std::string temporary = ReplacementName(path);
  int code = WriteWholeFile(temporary, data);
  // The temporary file was created with default permissions, so it takes over the old file's bits
  // before the rename makes it visible under the real name.
  if (code == 0 && existing && ::chmod(temporary.c_str(), st.st_mode & 07777) != 0) code = IoCodeFromErrno(errno);
  if (code == 0) code = RenameFile(temporary, path);
  if (code != 0) ::unlink(temporary.c_str());
  return code;
}

bool WildcardMatch(std::string_view pattern, std::string_view name) {
  if (pattern == "*.*") return true;
  std::string upperPattern = UpperCase1252(pattern);
  std::string upperName = UpperCase1252(name);
  if (MatchUpper(upperPattern, upperName)) return true;
  // Drops the ".*" and tries again: "abc.*" fails against "abc" for want of a dot, but "ABC" alone
  // matches.
  if (upperPattern.size() >= 2 && upperPattern.ends_with(".*")) {
    return MatchUpper(std::string_view(upperPattern).substr(0, upperPattern.size() - 2), upperName);
  }
  return false;
}

// Collects and sorts the matches at once, so files deleted or created while the caller steps
// through them do not disturb the walk. Sizes and attributes are those at the time of this call.
int FileSearch::First(std::string_view pattern, uint32_t attributeMask) {
  Close();
  std::string native = NativePath(pattern);
  size_t slash = native.rfind('/');
  // The folder keeps its trailing slash, so an entry name can be appended directly below.
  std::string folder = slash == std::string::npos ? "" : native.substr(0, slash + 1);
  std::string namePattern = slash == std::string::npos ? native : native.substr(slash + 1);
  if (namePattern.empty()) return kIoFileNotFound;

  std::string folderOnDisk = folder.empty() ? "" : ResolveExistingName(folder);
  DIR* dir = ::opendir(folderOnDisk.empty() ? "." : folderOnDisk.c_str());
  if (dir == nullptr) {
    int err = errno;
    return err == ENOENT || err == ENOTDIR ? kIoPathNotFound : IoCodeFromErrno(err);
  }
  // The mask permits kinds of entry rather than requiring them. With mask 0 the excluded bits are
  // 0x1E, leaving plain files; with kFaDirectory they are 0x0E, and folders are listed along with
  // files. Read-only and archive never exclude an entry.
  const uint32_t excluded = ~attributeMask & (kFaHidden | kFaSysFile | kFaVolumeId | kFaDirectory);
  while (dirent* entry = ::readdir(dir)) {
    std::string_view entryName(entry->d_name);
    if (entryName == "." || entryName == "..") continue;
    if (!WildcardMatch(namePattern, entryName)) continue;
    std::string path = folderOnDisk + std::string(entryName);
    struct stat st;
    // A dangling link fails stat but passes lstat, and is then listed as a system file.
    if (::stat(path.c_str(), &st) != 0 && ::lstat(path.c_str(), &st) != 0) continue;
    SearchMatch match;
    match.name = std::string(entryName);
    match.attributes = AttributesOf(st, entryName, path);
    if ((match.attributes & excluded) != 0) continue;
    match.size = S_ISREG(st.st_mode) ? static_cast<uint64_t>(st.st_size) : 0;
    match.modified = LocalTimeOf(st.st_mtime);
    matches_.push_back(std::move(match));
  }
  ::closedir(dir);
  if (matches_.empty()) return kIoFileNotFound;
  std::sort(matches_.begin(), matches_.end(),
            [](const SearchMatch& a, const SearchMatch& b) { return a.name < b.name; });
  index_ = 0;
  return 0;
}

int FileSearch::Next() {
  // Written as index_ + 1 because size() - 1 would wrap around on an empty list. At the end the
  // index stays on the last match.
  if (index_ + 1 >= matches_.size()) {
    index_ = matches_.empty() ? 0 : matches_.size() - 1;
    return kIoNoMoreFiles;
  }
  ++index_;
  return 0;
}

void FileSearch::Close() {
  matches_.clear();
  index_ = 0;
}

File::~File() { Close(); }

File::File(File&& other) noexcept
    : fd_(other.fd_), stream_(other.stream_), name_(std::move(other.name_)), lastCode_(other.lastCode_) {
  // Exactly one object may own the descriptor; otherwise both destructors would close it, the
  // second perhaps hitting an unrelated file that got the same number.
  other.fd_ = -1;
}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    stream_ = other.stream_;
    name_ = std::move(other.name_);
    lastCode_ = other.lastCode_;
    other.fd_ = -1;
  }
  return *this;
}

int File::Fail(int err) {
  // A later successful read or write leaves this code in place; only Adopt resets it. So test an
  // operation's own result before asking for LastCode().
  lastCode_ = IoCodeFromErrno(err);
  return lastCode_;
}

int File::Open(std::string_view name, Mode mode) {
  Close();
  name_ = mode == Mode::kWrite || mode == Mode::kCreate ? ResolveNewName(name) : ResolveExistingName(name);
  if (name_.empty()) return Fail(ENOENT);
  int flags = O_CLOEXEC;
  switch (mode) {
    case Mode::kRead:
      flags |= O_RDONLY;
      break;
    case Mode::kReadWrite:
      flags |= O_RDWR;
      break;
    case Mode::kWrite:
      flags |= O_WRONLY | O_CREAT | O_TRUNC;
      break;
    case Mode::kAppend:
      flags |= O_WRONLY | O_CREAT | O_APPEND;
      break;
    case Mode::kCreate:
      // No O_TRUNC here, so existing content survives; FileLock opens its file this way.
      flags |= O_WRONLY | O_CREAT;
      break;
  }
  if (int err = InjectedFileError(FileOperation::kOpen, name_)) return Fail(err);
  // Only a FIFO can keep open waiting for its other end in the way handled here, so other names
  // take the plain open even with a check set.
  if (bool (*check)() = g_streamWaitCheck.load(); check != nullptr && IsFifo(name_)) {
    return OpenFifoBetweenEvents(flags, check);
  }
  int fd;
  while ((fd = ::open(name_.c_str(), flags, 0666)) < 0 && errno == EINTR) {
    // Opening a FIFO waits for its other end; a stop request ends the wait.
    if (StopChecked()) {
      lastCode_ = kIoCancelled;
      return lastCode_;
    }
  }
  if (fd < 0) return Fail(errno);
  struct stat st;
  // The system lets a folder be opened for reading, so this must be caught after the open.
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    // A folder is not a file, and the report says so.
    ::close(fd);
    return Fail(EISDIR);
  }
  return Adopt(fd);
}

// Overwrites fd_ without closing it, so callers must have called Close first.
int File::Adopt(int fd) {
  struct stat st;
  stream_ = ::fstat(fd, &st) == 0 && !S_ISREG(st.st_mode);
  fd_ = fd;
  lastCode_ = 0;
  return 0;
}

int File::OpenFifoBetweenEvents(int flags, bool (*check)()) {
  // A FIFO opened without waiting: for reading that always succeeds, and the wait for a writer
  // becomes a wait for its first bytes (or its going away, the end of the input); for writing it
  // fails with ENXIO until a reader is there, so it is tried again a slice later.
  int fd;
  while (true) {
    fd = ::open(name_.c_str(), flags | O_NONBLOCK, 0666);
    if (fd >= 0) break;
    if (errno == EINTR) continue;
    if (errno != ENXIO) return Fail(errno);
    ::poll(nullptr, 0, kStreamWaitSliceMs);
    if (check()) {
      lastCode_ = kIoCancelled;
      return lastCode_;
    }
  }
  // Only a pure reader waits here; a writer gets its descriptor only once a reader exists.
  if ((flags & O_ACCMODE) == O_RDONLY && !WaitReadyBetweenEvents(fd, POLLIN, check)) {
    ::close(fd);
    lastCode_ = kIoCancelled;
    return lastCode_;
  }
  // Back to blocking mode, which later reads and writes expect; O_NONBLOCK served only to keep the
  // open from waiting.
  ClearNonBlocking(fd);
  return Adopt(fd);
}

int File::OpenDescriptor(int fd, std::string_view name) {
  Close();
  name_ = std::string(name);
  // The copy is numbered 3 or higher, so it never fills a closed standard stream's slot. It shares
  // its file position with the original.
  int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
  if (copy < 0) return Fail(errno);
  return Adopt(copy);
}

int File::OpenAnonymous() {
  Close();
  const char* tmp = std::getenv("TMPDIR");
  std::string folder = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
  // Holds just the folder, for want of a file name, so IsStillNamed is false for such a file.
  name_ = folder;
  int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
    // A file system without nameless files: a named one, unlinked at once.
    std::string pattern = folder + (folder.back() == '/' ? "" : "/") + ".~loom-XXXXXX";
    // mkostemp writes the chosen name into pattern, which is why the unlink below removes the
    // right file.
    fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd >= 0) ::unlink(pattern.c_str());
  }
  if (fd < 0) return Fail(errno);
  return Adopt(fd);
}

bool File::IsStream() const { return fd_ >= 0 && stream_; }

bool File::IsStillNamed() const {
  struct stat open;
  struct stat named;
  // Device and inode together identify a file; a new file under the same name has a different pair
  // from the one still open.
  return fd_ >= 0 && ::fstat(fd_, &open) == 0 && ::stat(name_.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
         open.st_ino == named.st_ino;
}

bool File::ReadyToRead() const {
  if (fd_ < 0) return true;
  pollfd one{fd_, POLLIN, 0};
  int ready;
  while ((ready = ::poll(&one, 1, 0)) < 0 && errno == EINTR) {
  }
  // A failed poll counts as ready, as does a closed file, so that the caller goes on to Read and
  // gets the error there.
  return ready != 0;
}

std::optional<size_t> File::Read(char* buffer, size_t size) {
  if (fd_ < 0) {
    Fail(EBADF);
    return std::nullopt;
  }
  if (int err = InjectedFileError(FileOperation::kRead, name_)) {
    Fail(err);
    return std::nullopt;
  }
  // Regular files skip this wait. For a stream, read is called only once data or the end is there,
  // so the events go on being handled in the meantime.
  if (bool (*check)() = g_streamWaitCheck.load(); check != nullptr && IsStream() &&
      !WaitReadyBetweenEvents(fd_, POLLIN, check)) {
    lastCode_ = kIoCancelled;
    return std::nullopt;
  }
  while (true) {
    ssize_t got = ::read(fd_, buffer, size);
    if (got >= 0) return static_cast<size_t>(got);
    int err = errno;
    // A stream handed over in non-blocking mode (a parent that set it on a shared descriptor)
    // has nothing yet: wait for it as a blocking read would.
    if (err == EAGAIN || err == EWOULDBLOCK) {
      pollfd one{fd_, POLLIN, 0};
      if (::poll(&one, 1, -1) >= 0) continue;
      err = errno;
    }
    if (err != EINTR) {
      Fail(err);
      return std::nullopt;
    }
    // Reached only after an interruption, either of the read or of the poll above; without a stop
    // request the read starts over.
    if (StopChecked()) {
      lastCode_ = kIoCancelled;
      return std::nullopt;
    }
  }
}

int File::Write(std::string_view data) {
  if (fd_ < 0) return Fail(EBADF);
  if (int err = InjectedFileError(FileOperation::kWrite, name_)) return Fail(err);
  while (!data.empty()) {
    ssize_t written = ::write(fd_, data.data(), data.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        // A non-blocking stream that is full: wait until it takes more.
        pollfd one{fd_, POLLOUT, 0};
        if (::poll(&one, 1, -1) >= 0 || errno == EINTR) continue;
      }
      return Fail(errno);
    }
    // A write may take only part of the data: if 4096 of 10000 bytes went out, the loop goes on
    // with the remaining 5904.
    data.remove_prefix(static_cast<size_t>(written));
  }
  return 0;
}

int File::Seek(uint64_t offset) {
  if (fd_ < 0) return Fail(EBADF);
  if (::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0) return Fail(errno);
  return 0;
}

std::optional<uint64_t> File::Position() {
  if (fd_ < 0) {
    Fail(EBADF);
    return std::nullopt;
  }
  // Moving by 0 from the current place reports the offset without changing it.
  off_t position = ::lseek(fd_, 0, SEEK_CUR);
  if (position < 0) {
    Fail(errno);
    return std::nullopt;
  }
  return static_cast<uint64_t>(position);
}

std::optional<uint64_t> File::Size() {
  struct stat st;
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) {
    Fail(fd_ < 0 ? EBADF : errno);
    return std::nullopt;
  }
  return static_cast<uint64_t>(st.st_size);
}

int File::TryLock() {
  if (fd_ < 0) return Fail(EBADF);
  // flock locks belong to the open file, not the process, so a second File on the same name is
  // refused even within one process.
  while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) {
      lastCode_ = kIoLocked;
      return lastCode_;
    }
    if (errno != EINTR) return Fail(errno);
  }
  return 0;
}

int File::Truncate() {
  if (fd_ < 0) return Fail(EBADF);
  // The file position does not move. After writing 10 bytes, a Truncate and a 5-byte Write without
  // Seek(0) give a 15-byte file that starts with 10 zero bytes.
  if (::ftruncate(fd_, 0) != 0) return Fail(errno);
  return 0;
}

int File::Close() {
  if (fd_ < 0) return 0;
  int result = ::close(fd_);
  // Cleared before the result is examined, since a failed close must not be repeated: on Linux the
  // descriptor is gone even after EINTR, and its number may already be reused.
  fd_ = -1;
  if (result != 0 && errno != EINTR) return Fail(errno);
  // Asked only after the real close, so a simulated failure leaks no descriptor.
  if (int err = InjectedFileError(FileOperation::kClose, name_)) return Fail(err);
  return 0;
}

int FileLock::Acquire(std::string_view name) {
  Release();
  // A holder that releases deletes the file while it still holds the lock: a file opened just
  // before that has no name any more once it is locked, and the lock is taken again.
  for (int attempt = 0; attempt < 100; ++attempt) {
    if (int code = file_.Open(name, File::Mode::kCreate)) return code;
    if (int code = file_.TryLock()) {
      // Plain Close and not Release, which would delete a lock file that belongs to the current
      // holder. It also keeps IsHeld false, as that only looks at whether the file is open.
      file_.Close();
      return code;
    }
    if (file_.IsStillNamed()) return 0;
    file_.Close();
  }
  // After 100 files in a row lost their names before the lock was confirmed, the lock is reported
  // as taken.
  return kIoLocked;
}

void FileLock::Release() {
  // An open file_ means a held lock, because Acquire closes it on its failing paths. The unlink
  // must precede the close: once the lock is dropped, another task could lock this same file and
  // then have it deleted under it.
  if (!file_.IsOpen()) return;
  ::unlink(file_.Name().c_str());
  file_.Close();
}

}  // namespace loom
