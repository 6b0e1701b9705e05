// Failing file operations on purpose, for tests: a chosen open, read, write, close, rename or
// delete of a chosen file fails with a chosen error, so that tests can show what the system
// does when the disk is full, a file is locked or a device breaks. Nothing fails unless a test
// arms a fault.
#pragma once

#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

namespace loom {

enum class FileOperation {
  kOpen,    // File::Open in any mode (ReadWholeFile and WriteWholeFile open through it)
  kRead,    // File::Read
  kWrite,   // File::Write: nothing of the data is written
  kClose,   // File::Close: the file is closed all the same, as after a late write error
  kRename,  // RenameFile; the fault's name may be the source or the target
  kRemove,  // RemoveFile
};

// One fault: the operation on a file whose name (as the file layer resolved it) is name, or
// ends with "/" + name; an empty name matches every file. The first `skip` matching calls
// succeed, the next `count` fail with `error` (an errno value; -1 for count: every later call).
struct FileFault {
  FileOperation operation;
  std::string name;
  int error = EIO;
  int skip = 0;
  int count = 1;
};

// Arms faults for its own lifetime; only one set is armed at a time (the constructor replaces
// any set armed before, the destructor disarms).
class ScopedFileFaults {
 public:
  explicit ScopedFileFaults(std::vector<FileFault> faults);
  ~ScopedFileFaults();
  ScopedFileFaults(const ScopedFileFaults&) = delete;
  ScopedFileFaults& operator=(const ScopedFileFaults&) = delete;

  // How many calls have failed so far, for tests that must know their fault was reached.
  int Injected() const;
};

// For the file layer: the errno value that this operation on this file fails with, or 0. One
// test of a flag when nothing is armed.
int InjectedFileError(FileOperation operation, std::string_view name);

}  // namespace loom
