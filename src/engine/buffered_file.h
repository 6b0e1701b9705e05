// A file written through a memory buffer: the output file and the processing log.
#pragma once

#include <cstring>
#include <memory>
#include <string_view>

#include "platform/files.h"

namespace loom {

// Owns one open file and collects writes in a buffer that goes to the file when it is full, on
// Flush and on Close. Each call that writes returns 0 or the IoErrorText code of the failed
// write; the owner turns that into its own report. After a failure the buffered bytes are
// dropped, so a later Close does not report the same failure again.
class TBufferedFile {
 public:
  static constexpr size_t kBufferSize = 65536;

  // Takes an open file (closing any file held before, without flushing it).
  void Attach(File file);
  bool IsOpen() const { return file_.IsOpen(); }

  int Write(std::string_view bytes) {
    if (bytes.size() <= capacity_ - used_) {
      Put(bytes);
      return 0;
    }
    return WriteThrough(bytes);
  }
  // Writes first and then second when both fit in the buffer as it stands (nothing can fail
  // then) and gives true; otherwise writes nothing and gives false.
  bool WriteBothIfRoom(std::string_view first, std::string_view second) {
    if (first.size() + second.size() > capacity_ - used_) return false;
    Put(first);
    Put(second);
    return true;
  }
  // Room for size bytes at the end of the buffer, taken as written, when they fit as it stands;
  // nullptr (and nothing taken) otherwise. The caller fills them before the next call.
  char* Reserve(size_t size) {
    if (size > capacity_ - used_) return nullptr;
    char* room = buffer_.get() + used_;
    used_ += size;
    return room;
  }
  int Flush();
  // Flushes and closes; 0 or the code of the first failure. Harmless when nothing is open.
  int Close();

 private:
  void Put(std::string_view bytes) {
    if (!bytes.empty()) std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
  }
  // Write when the bytes do not fit: flushes first, and writes large texts straight through.
  int WriteThrough(std::string_view bytes);

  File file_;
  std::unique_ptr<char[]> buffer_;
  size_t capacity_ = 0;  // kBufferSize once the buffer is there
  size_t used_ = 0;
};

}  // namespace loom
