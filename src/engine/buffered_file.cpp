// Buffered writing to a file.
#include "engine/buffered_file.h"

#include <utility>

namespace loom {

void TBufferedFile::Attach(File file) {
  file_ = std::move(file);
  if (!buffer_) buffer_ = std::make_unique<char[]>(kBufferSize);
  capacity_ = kBufferSize;
  used_ = 0;
}

int TBufferedFile::WriteThrough(std::string_view bytes) {
  if (!buffer_) {
    buffer_ = std::make_unique<char[]>(kBufferSize);
    capacity_ = kBufferSize;
  }
  if (bytes.size() <= capacity_ - used_) {
    Put(bytes);
    return 0;
  }
  if (int code = Flush()) return code;
  // The buffer is empty after the flush, so a shorter text is certain to fit, and one of
  // kBufferSize or more skips the copy.
  if (bytes.size() >= kBufferSize) return file_.Write(bytes);
  Put(bytes);
  return 0;
}

int TBufferedFile::Flush() {
  if (used_ == 0 || !file_.IsOpen()) return 0;
  int code = file_.Write(std::string_view(buffer_.get(), used_));
  used_ = 0;
  return code;
}

int TBufferedFile::Close() {
  if (!file_.IsOpen()) return 0;
  // Flush does nothing once the file is closed, so it must come first.
  int code = Flush();
  int closeCode = file_.Close();
  buffer_.reset();
  // With no capacity, the next non-empty Write goes to WriteThrough, which allocates the buffer
  // again.
  capacity_ = 0;
  used_ = 0;
  return code != 0 ? code : closeCode;
}

}  // namespace loom
