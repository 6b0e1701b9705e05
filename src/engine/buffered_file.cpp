// Buffered writing to a file.
#include "engine/buffered_file.h"

#include <utility>

namespace loom {

// Gathers small writes in memory, passes them to the held file once the next one no longer fits,
// and sends large blocks straight through.
void TBufferedFile::Attach(File file) {
  file_ = std::move(file);
  buffer_.clear();
  buffer_.reserve(kBufferSize);
}

int TBufferedFile::Write(std::string_view bytes) {
  if (buffer_.size() + bytes.size() <= kBufferSize) {
    buffer_.append(bytes);
    return 0;
  }
  // Older bytes must reach the file first to keep the order; if that fails, the new bytes are not
  // taken.
  if (int code = Flush()) return code;
  if (bytes.size() >= kBufferSize) return file_.Write(bytes);
  buffer_.append(bytes);
  return 0;
}

int TBufferedFile::Flush() {
  if (buffer_.empty() || !file_.IsOpen()) return 0;
  int code = file_.Write(buffer_);
  buffer_.clear();
  return code;
}

int TBufferedFile::Close() {
  if (!file_.IsOpen()) return 0;
  int code = Flush();
  int closeCode = file_.Close();
  buffer_.clear();
  buffer_.shrink_to_fit();
  return code != 0 ? code : closeCode;
}

}  // namespace loom
