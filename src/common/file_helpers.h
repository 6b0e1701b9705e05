// File helpers: error texts of file error codes, backup copies, deleting, and opening a text
// file for reading with its message kept for the caller.
#pragma once

#include <string>
#include <string_view>

#include "platform/files.h"

namespace loom {

// The message for a file error code (the codes of IoCodeFromErrno), also kept as the last code:
// 2 "File not found", 3 "Invalid path or file name", 5 "File access denied", 101 "Disk write
// error (may be full)", ..., any other "Return code = " + the code, followed by the system's
// description of that error number in parentheses when it has one ("Return code = 40 (Too many
// levels of symbolic links)").
std::string IoErrorText(int code);
// The message for the last code.
std::string IoErrorText();

// The last file error code that a helper here recorded.
int LastIoCode();
void SetLastIoCode(int code);

// Renames an existing regular file to folder + BaseName + ".bak", deleting an older file of that
// name first, and on success sets name to the backup name. False with the last code set when the
// name is empty (3), the file is missing (2), it is not a regular file (5), or the delete or the
// rename fails (their code).
bool MakeBackupCopy(std::string& name);

// Deletes the file when it exists and is a regular file; failures are ignored.
void DeleteIfExists(std::string_view name);

// The message of the last OpenTextRead that failed.
const std::string& LastFileMessage();

// Opens name for reading into file. When isOpen is already set the message is "File " + name +
// " is already open" and the result false. A failure leaves IoErrorText of its code as the
// message. Success sets isOpen. Reading never writes, so readOnly changes nothing here.
bool OpenTextRead(File& file, std::string_view name, bool& isOpen, bool readOnly);

// Closes file when isOpen is set, then clears isOpen.
void CloseText(File& file, bool& isOpen);

}  // namespace loom
