// A temporary folder removed with its content.
#include "platform/temp_folder.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace loom {

// Creates a uniquely named folder under /tmp for a test and deletes it with its content on
// destruction. Write and Read take names relative to it and transfer bytes unchanged.
TempFolder::TempFolder() {
  char pattern[] = "/tmp/loom-XXXXXX";
  // mkdtemp fills in the X's in place, so pattern must be a writable array.
  if (::mkdtemp(pattern) == nullptr) throw std::runtime_error("cannot create a temporary folder");
  path_ = std::string(pattern) + "/";
}

TempFolder::~TempFolder() {
  // Errors go into this code instead of being thrown, since an exception leaving a destructor
  // would end the program.
  std::error_code ignored;
  // Make read-only folders left by a test removable again.
  for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
    if (it->is_directory(ignored)) {
      std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ignored);
    }
  }
  std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::Write(std::string_view name, std::string_view content) const {
  std::string full = path_ + std::string(name);
  // Lets a name contain subfolders that do not exist yet.
  std::filesystem::create_directories(std::filesystem::path(full).parent_path());
  std::ofstream out(full, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  return full;
}

std::string TempFolder::Read(std::string_view name) const {
  std::ifstream in(path_ + std::string(name), std::ios::binary);
  // A file that cannot be opened reads as empty text.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace loom
