// The two text encodings of the desktop programs: Windows-1252 bytes (file contents, script
// values, settings, captions from scripts, messages) and the system's file-name encoding (file
// names in fields, dialogs and titles), each to and from QString.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace loom {

// Windows-1252 bytes to text. Every byte has its own character: the five bytes the code page
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control characters U+0081 and so
// on, and NUL is kept, so ToWindows1252 gives every byte string back unchanged.
QString FromWindows1252(std::string_view bytes);

// Text to Windows-1252 bytes; a character the code page cannot hold becomes '?' (one for a
// character outside the basic plane, too).
std::string ToWindows1252(const QString& text);

// Windows-1252 text for a message box or a text box: CR LF, a lone CR and a lone LF each end a
// line (as LF).
QString MessageText(std::string_view bytes);

// A file name as the system stores it (bytes in its file-name encoding) to text, and back.
QString FromFileName(std::string_view name);
std::string ToFileName(const QString& name);

}  // namespace loom
