// A temporary folder under /tmp that is removed with everything in it when the object goes;
// for tests and for scratch work.
#pragma once

#include <string>
#include <string_view>

namespace loom {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The folder, ending in "/".
  const std::string& Path() const { return path_; }
  // Path() + name.
  std::string operator/(std::string_view name) const { return path_ + std::string(name); }
  // Writes a file (and its folders) below the folder; returns its full name.
  std::string Write(std::string_view name, std::string_view content) const;
  // Reads a file below the folder; empty when it cannot be read.
  std::string Read(std::string_view name) const;

 private:
  std::string path_;
};

}  // namespace loom
