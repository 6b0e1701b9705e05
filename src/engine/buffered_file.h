// A file written through a memory buffer: the output file and the processing log.
#pragma once

#include <string>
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

  int Write(std::string_view bytes);
  int Flush();
  // Flushes and closes; 0 or the code of the first failure. Harmless when nothing is open.
  int Close();

 private:
  File file_;
  std::string buffer_;
};

}  // namespace loom
