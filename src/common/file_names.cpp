// File-name helpers by this platform's rules.
#include "common/file_names.h"

#include "common/text.h"
#include "platform/files.h"

namespace loom {

// Splits and edits file names as text. The folder, name and trailing-separator helpers convert the
// separators first and then look only for "/". ExtensionPart and BaseName work on NamePart's
// result, so dots in folder names cannot mislead them, and both split at the first dot.
std::string ToNativeSeparators(std::string_view name) { return NativePath(name); }

bool HasFolder(std::string_view name) { return name.find_first_of("/\\") != std::string_view::npos; }

std::string FolderPart(std::string_view name) {
  std::string native = ToNativeSeparators(name);
  size_t slash = native.rfind('/');
  // The slash stays with the folder, so FolderPart + NamePart gives the whole converted name:
  // "C:/data/" + "report.txt".
  return slash == std::string::npos ? std::string() : native.substr(0, slash + 1);
}

std::string NamePart(std::string_view name) {
  std::string native = ToNativeSeparators(name);
  size_t slash = native.rfind('/');
  return slash == std::string::npos ? native : native.substr(slash + 1);
}

std::string ExtensionPart(std::string_view name) {
  std::string namePart = NamePart(name);
  size_t dot = namePart.find('.');
  if (dot == std::string::npos || dot + 1 == namePart.size()) return "";
  return std::string(TrimBlanks(std::string_view(namePart).substr(dot + 1)));
}

std::string BaseName(std::string_view name) {
  std::string namePart = NamePart(name);
  size_t dot = namePart.find('.');
  // For ".profile" the dot is at 0, so the base name is empty.
  return dot == std::string::npos ? namePart : namePart.substr(0, dot);
}

bool AddDefaultExtension(std::string& name, std::string_view extension) {
  if (name.empty()) return false;
  if (NamePart(name).find('.') != std::string::npos) return false;
  // Appended to the name as passed, so its backslashes stay as they are.
  name += '.';
  name += extension;
  return true;
}

std::string WithTrailingSeparator(std::string_view name) {
  std::string native = ToNativeSeparators(name);
  // The empty test guards back() and keeps an empty name from turning into the root "/".
  if (!native.empty() && native.back() != '/') native += '/';
  return native;
}

std::string WithoutTrailingSeparator(std::string_view name) {
  std::string native = ToNativeSeparators(name);
  // The size test spares the root; one separator goes at most, so "a//" becomes "a/".
  if (native.size() > 1 && native.back() == '/') native.pop_back();
  return native;
}

bool HasWildcard(std::string_view name) { return name.find_first_of("?*") != std::string_view::npos; }

bool HasWildcardOrList(std::string_view name) { return name.find_first_of("?*;") != std::string_view::npos; }

}  // namespace loom
