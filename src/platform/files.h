// The file layer: names resolved ignoring letter case, attributes, wildcard search in name
// order, whole-file and block I/O, with errno mapped to the codes of IoErrorText.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"

namespace loom {

// Every function here accepts "\" as well as "/" as the folder separator, and matches names of
// existing files and folders ignoring letter case (Windows-1252 table) when the exact name does
// not exist. Results and error codes follow the original platform; 0 means success.

// Attribute bits of a file, as the original platform reports them.
inline constexpr uint32_t kFaReadOnly = 0x01;  // not writable by this user
inline constexpr uint32_t kFaHidden = 0x02;    // name starts with "."
inline constexpr uint32_t kFaSysFile = 0x04;   // device, FIFO, socket
inline constexpr uint32_t kFaVolumeId = 0x08;  // never set
inline constexpr uint32_t kFaDirectory = 0x10;
inline constexpr uint32_t kFaArchive = 0x20;   // every regular file
inline constexpr uint32_t kFaAnyFile = 0x3F;

// Error codes beyond those of errno's mapping.
inline constexpr int kIoFileNotFound = 2;
inline constexpr int kIoPathNotFound = 3;
inline constexpr int kIoNoMoreFiles = 18;
inline constexpr int kIoReadPastEnd = 100;
// An advisory lock that another task holds.
inline constexpr int kIoLocked = 996;
// A blocked open or read ended by a stop request (see SetStopCheck).
inline constexpr int kIoCancelled = 995;

// The IoErrorText code of an errno value: ENOENT 2; ENOTDIR, EINVAL, ENAMETOOLONG 3; EMFILE,
// ENFILE 4; EACCES, EPERM 5; EBADF 6; ENOMEM 8; ENOSPC 101; EROFS 150; EIO 162; any other value
// is returned as it is (shown as "Return code = " + the value).
int IoCodeFromErrno(int err);

// The name with every "\" turned into "/".
std::string NativePath(std::string_view name);

// The name of an existing file or folder as it is on disk. Each part of the path that does not
// exist exactly is looked up in its folder ignoring letter case; exactly one match is taken,
// none or several leave that part and the rest as given. So the result is the existing entry
// when there is one, and otherwise a name whose existing folders carry their on-disk case (the
// name to create a new file under). Separators become "/".
std::string ResolveExistingName(std::string_view name);

// The name a new file is created under: its folders resolved as ResolveExistingName does, its
// last part exactly as given, so that creating a file never takes over another file whose name
// differs only in letter case.
std::string ResolveNewName(std::string_view name);

// A check that a blocked open or read consults when a signal interrupts it: when it returns true
// the call ends with kIoCancelled (a FIFO without a writer, a pipe whose writer is stuck),
// otherwise the call is resumed. Nothing is consulted while none is set.
void SetStopCheck(bool (*check)());

// For a program whose user interface runs on the thread of the task (nothing there interrupts a
// call with a signal): while an open or a read waits for a stream (a FIFO without its other end,
// a pipe with nothing in it yet), the wait is cut into slices of about 50 ms and check is called
// between them; it handles the window's events and returns true when the wait is to end as
// cancelled (kIoCancelled). Without one set, such calls simply block.
void SetStreamWaitCheck(bool (*check)());

struct FileInfo {
  std::string name;         // full name as resolved on disk
  uint32_t attributes = 0;  // kFa* bits
  bool isFolder = false;
  bool isRegular = false;   // a regular file (after following links)
  bool isLink = false;      // the name itself is a symbolic link
  uint32_t mode = 0;        // permission bits
  uint32_t owner = 0;
  uint32_t group = 0;
  uint64_t size = 0;
  int64_t modifiedSeconds = 0;  // since the epoch
  LocalDateTime modified;       // local time
};

// Information about an existing file or folder (links followed); nothing when it does not exist.
// code, when given, receives the reason (2 for a missing file, 3 for a missing folder, ...).
std::optional<FileInfo> GetFileInfo(std::string_view name, int* code = nullptr);

// The kFa* attributes of a file or folder, -1 when it does not exist.
int FileAttributes(std::string_view name);

// True when the name exists and is not a folder (regular files and special files such as
// /dev/stdin).
bool FileExists(std::string_view name);
// True when the name exists and is a folder.
bool FolderExists(std::string_view name);
// True when the name exists and is a regular file (after following links).
bool IsRegularFile(std::string_view name);
// True when the name, or a link it leads to, lies in /proc: /dev/stdout, /dev/stderr, /dev/fd/N
// and /proc/self/fd/N are windows onto streams the process was handed (often a regular file that
// the shell opened), so such a name must be written as it is and never renamed or replaced.
bool IsProcessStreamName(std::string_view name);

// Deletes a file; returns 0 or the code.
int RemoveFile(std::string_view name);
// Renames a file (replacing an existing target); returns 0 or the code. The source is found in
// any letter case, the target is taken as a new name (ResolveNewName).
int RenameFile(std::string_view from, std::string_view to);
// Gives a file the permission bits, and where the process may, the owner and group of another
// file's information; returns 0 or the code of the failed change of permissions.
int CopyOwnerAndMode(const FileInfo& from, std::string_view to);
// True when the name itself is a symbolic link (one that leads nowhere included).
bool IsSymbolicLink(std::string_view name);
// The full name a link leads to, all links followed; empty when it leads nowhere.
std::string LinkTarget(std::string_view name);
// Creates a folder (not its parents); returns 0 or the code.
int CreateFolder(std::string_view name);

// The whole content of a file. Nothing on failure, with the code in *code. A read error is an
// error, never a short file.
std::optional<std::string> ReadWholeFile(std::string_view name, int* code = nullptr);
// Creates or replaces a file with data; returns 0 or the code.
int WriteWholeFile(std::string_view name, std::string_view data);

// Replaces the content of a regular file (or creates it) without ever leaving it half written:
// the data goes to ReplacementName(name) first, which then takes the file's name. On failure the
// file keeps its old content and the replacement is removed. A file that is not writable is
// refused (code 5) as WriteWholeFile would; a link is followed, so the link stays; a special
// file (device, FIFO) is written in place. Returns 0 or the code.
int ReplaceWholeFile(std::string_view name, std::string_view data);
// The temporary file ReplaceWholeFile writes: the name + ".~tmp" (a "~" extension, which the
// input search never takes).
std::string ReplacementName(std::string_view name);

// True when name matches pattern, ignoring letter case: "*" matches any run of characters, "?"
// exactly one, "*.*" every name (with or without a dot), and a pattern ending in ".*" also
// matches the name without that ending ("abc.*" matches "abc").
bool WildcardMatch(std::string_view pattern, std::string_view name);

// One match of a file search.
struct SearchMatch {
  std::string name;  // name only, without folder
  uint32_t attributes = 0;
  uint64_t size = 0;
  LocalDateTime modified;
};

// A wildcard search over one folder, in the manner of the original platform's FindFirst and
// FindNext. Wildcards stand only in the last part of the pattern; a pattern without a folder
// searches the current folder. Matches come in byte order of their names. An entry is listed when
// it has none of the attributes hidden, system and directory that the mask leaves out (so
// kFaAnyFile lists everything); "." and ".." are never listed.
class FileSearch {
 public:
  // Starts a search: 0 when a match is current, 2 when nothing matches, 3 when the folder does
  // not exist.
  int First(std::string_view pattern, uint32_t attributeMask);
  // Moves to the next match: 0, or 18 when there are no more.
  int Next();
  // Ends the search.
  void Close();
  // The current match; valid after First or Next returned 0.
  const SearchMatch& Current() const { return matches_[index_]; }

 private:
  std::vector<SearchMatch> matches_;
  size_t index_ = 0;
};

// An open file with explicit error codes. Not copyable; closes itself when destroyed.
class File {
 public:
  enum class Mode {
    kRead,       // existing file, reading
    kReadWrite,  // existing file, reading and writing
    kWrite,      // created, or replaced when it exists; a device or FIFO is opened as it is.
                 // The last part of the name is taken exactly (ResolveNewName).
    kCreate,     // created when missing, kept as it is when it exists; name as for kWrite
    kAppend,     // created when missing, written at its end
  };

  File() = default;
  ~File();
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // Opens name (resolved ignoring case); returns 0 or the code. An open file is closed first.
  int Open(std::string_view name, Mode mode);
  // Opens a copy of the descriptor fd (standard input or output), which stays open when this
  // file is closed; name is what Name() reports. Returns 0 or the code (6 for a closed fd).
  int OpenDescriptor(int fd, std::string_view name);
  // Opens a private temporary file for reading and writing in $TMPDIR (or /tmp). It has no name
  // in any folder, so it is gone when it is closed, however the process ends. Returns 0 or the
  // code.
  int OpenAnonymous();
  // True when the open file is not a regular file (a pipe, a terminal, a FIFO, a device, a
  // socket): its size says nothing, it cannot be positioned, and a read may wait for its writer.
  bool IsStream() const;
  // True when a read would not wait: data or the end of the stream is there (always true for a
  // regular file).
  bool ReadyToRead() const;
  // True when Name() still leads to the open file: it was neither deleted nor replaced since.
  bool IsStillNamed() const;
  bool IsOpen() const { return fd_ >= 0; }
  // The name as opened (resolved on disk).
  const std::string& Name() const { return name_; }

  // Reads up to size bytes and returns how many were read: 0 only at the end of the file.
  // Nothing on a read error, with the code in LastCode(): never taken for the end.
  std::optional<size_t> Read(char* buffer, size_t size);
  // Writes all of data; returns 0 or the code.
  int Write(std::string_view data);
  // Moves to a byte offset from the start; returns 0 or the code.
  int Seek(uint64_t offset);
  // The current byte offset, or nothing on error.
  std::optional<uint64_t> Position();
  // The size of the open file, or nothing on error.
  std::optional<uint64_t> Size();
  // Takes an advisory lock on the whole file for this process, without waiting: 0, kIoLocked
  // when another open file holds it, or the code.
  int TryLock();
  // Cuts the file to length 0; returns 0 or the code.
  int Truncate();
  // Closes the file; returns 0 or the code of a failed close (a late write error).
  int Close();
  // The code of the last failed operation.
  int LastCode() const { return lastCode_; }

 private:
  int Fail(int err);
  // Open of a FIFO under a stream wait check (SetStreamWaitCheck).
  int OpenFifoBetweenEvents(int flags, bool (*check)());
  // Takes fd as the open file (and notes whether it is a stream); returns 0.
  int Adopt(int fd);

  int fd_ = -1;
  bool stream_ = false;  // not a regular file (noted when opened)
  std::string name_;
  int lastCode_ = 0;
};

// An advisory lock on a lock file, held from Acquire until Release or destruction (or the end of
// the process, however it ends). The lock file is created when missing and deleted when the lock
// is released, so that tasks leave no lock files behind; one left by a task that died is taken
// over. A lock taken on a file that lost its name in the meantime (its holder released it) is
// taken again on the file that has the name now, so that two holders never lock two files of
// one name.
class FileLock {
 public:
  FileLock() = default;
  ~FileLock() { Release(); }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Creates the file when missing and locks it without waiting: 0, kIoLocked when another open
  // file holds the lock (another process, or another FileLock of this one), or the code of the
  // failed creation. A lock already held is released first.
  int Acquire(std::string_view name);
  // Deletes the lock file and releases the lock (nothing when none is held).
  void Release();
  bool IsHeld() const { return file_.IsOpen(); }

 private:
  File file_;
};

}  // namespace loom
