// File helpers: error texts, backup copies, deleting, opening text files.
#include "common/file_helpers.h"

#include <cstring>

#include "common/file_names.h"
#include "common/numbers.h"

namespace loom {

namespace {

// Turns file error codes into messages and keeps the last code and the last failed open's message
// for callers to fetch afterwards. IoErrorText(code) both records and translates, so asking for a
// message also changes what LastIoCode returns. MakeBackupCopy records only a code, while
// OpenTextRead stores a finished message and pairs with CloseText through a flag the caller owns.
// Both records are process-wide, so a later failure overwrites an earlier one.
int lastIoCode = 0;

std::string& FileMessage() {
  static std::string message;
  return message;
}

}  // namespace

int LastIoCode() { return lastIoCode; }

void SetLastIoCode(int code) { lastIoCode = code; }

std::string IoErrorText(int code) {
  lastIoCode = code;
  switch (code) {
    case 2:
      return "File not found";
    case 3:
      return "Invalid path or file name";
    case 4:
      return "Too many open files";
    case 5:
      return "File access denied";
    case 6:
      return "Invalid file handle";
    case 8:
      return "Insufficient memory";
    case 100:
      return "Attempt to read past end of file";
    case 101:
      return "Disk write error (may be full)";
    case 102:
    case 103:
    case 104:
    case 105:
      return "File not prepared for operation (RC=" + IntegerText(code) + ")";
    case 150:
      return "Disk is write-protected";
    case 152:
      return "Drive not ready";
    case 156:
      return "Disk seek error";
    case 158:
      return "Sector not found";
    case 159:
      return "Out of paper";
    case 160:
      return "Device not ready";
    case 161:
      return "Device read fault";
    case 162:
      return "Hardware failure";
    case 216:
      return "General protection fault";
    case kIoCancelled:
      return "Stopped while waiting for the file";
    case kIoLocked:
      return "The file is in use by another task";
    default: {
      // Other codes are the system's own error numbers: the number, and the system's words.
      std::string text = "Return code = " + IntegerText(code);
      // strerrordesc_np gives null for a number the system does not know, so 999999 yields only
      // "Return code = 999999". The test for a positive code keeps 0 from being described as a
      // success.
      if (const char* words = code > 0 ? ::strerrordesc_np(code) : nullptr) text.append(" (").append(words).append(")");
      return text;
    }
  }
}

std::string IoErrorText() { return IoErrorText(lastIoCode); }

bool MakeBackupCopy(std::string& name) {
  if (name.empty()) {
    lastIoCode = 3;
    return false;
  }
  std::optional<FileInfo> info = GetFileInfo(name);
  if (!info || info->isFolder) {
    lastIoCode = 2;
    return false;
  }
  if (!info->isRegular) {
    // Devices and pipes are written as they are, never renamed.
    lastIoCode = 5;
    return false;
  }
  // BaseName stops at the first dot, so a.txt and a.tar.gz in one folder share the backup name
  // a.bak.
  std::string backup = FolderPart(name) + BaseName(name) + ".bak";
  if (FileExists(backup)) {
    int code = RemoveFile(backup);
    if (code != 0) {
      lastIoCode = code;
      return false;
    }
  }
  int code = RenameFile(name, backup);
  if (code != 0) {
    lastIoCode = code;
    return false;
  }
  // The name changes only here, after the rename, so on a failure the caller still holds the name
  // it passed in.
  name = backup;
  return true;
}

void DeleteIfExists(std::string_view name) {
  // The regular-file test keeps folders and devices from reaching RemoveFile.
  if (!name.empty() && IsRegularFile(name)) RemoveFile(name);
}

const std::string& LastFileMessage() { return FileMessage(); }

bool OpenTextRead(File& file, std::string_view name, bool& isOpen, bool /*readOnly*/) {
  if (isOpen) {
    FileMessage() = "File " + std::string(name) + " is already open";
    return false;
  }
  int code = file.Open(name, File::Mode::kRead);
  if (code != 0) {
    // Going through IoErrorText also records the code, which the already-open refusal above does
    // not do.
    FileMessage() = IoErrorText(code);
    return false;
  }
  isOpen = true;
  return true;
}

void CloseText(File& file, bool& isOpen) {
  if (isOpen) file.Close();
  isOpen = false;
}

}  // namespace loom
