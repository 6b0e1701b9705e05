// The INI profile store: sections of keys and values in a text file, read and written the way
// the original platform's private-profile functions do.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace loom {

// Every call opens the file, does its work and closes it again; nothing is cached.
//
// The file: section lines "[name]" and key lines "key=value", ended by CR LF or LF. Blanks
// (and tabs and stray CRs) around section names, keys and values are ignored; section names and keys are matched ignoring
// letter case; when a section or key appears twice the first one counts. A value enclosed in
// double quotes is read without them. Lines before the first section, lines without "=", and
// lines starting with ";" are ignored when reading and kept as they are when writing. Values are
// byte strings (Windows-1252).

// The value of key in section, or defaultValue when the file, the section or the key is missing.
std::string ReadProfileString(std::string_view fileName, std::string_view section, std::string_view key,
                              std::string_view defaultValue);

// True when the key is present in the section (even with an empty value).
bool ProfileKeyExists(std::string_view fileName, std::string_view section, std::string_view key);

// The keys of a section in file order, as written.
std::vector<std::string> ReadProfileKeys(std::string_view fileName, std::string_view section);

// Writes key=value into section, creating the file, the section (at the end of the file) and the
// key (after the last key of its section) as needed; an existing key keeps its place and its
// spelling. The file keeps its line ends (CR LF for a new file). CR and LF inside the value,
// which would break the file, are written as blanks. The file is replaced as a whole
// (ReplaceWholeFile), so a failed write leaves it as it was. Returns false when the file cannot
// be read or written, or the section or key is empty; callers do not report it.
bool WriteProfileString(std::string_view fileName, std::string_view section, std::string_view key,
                        std::string_view value);

// Removes a key from a section. Returns false when the file cannot be written.
bool DeleteProfileKey(std::string_view fileName, std::string_view section, std::string_view key);

}  // namespace loom
