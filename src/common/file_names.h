// File-name helpers: folder, name, base name and extension of a name, trailing separators,
// wildcards and default extensions, by this platform's rules.
#pragma once

#include <string>
#include <string_view>

namespace loom {

// Every helper first turns "\" into "/" (names from scripts and settings may use either), and its
// result uses "/". There are no drives: ":" is an ordinary character, a name has a folder when it
// holds a separator, and an absolute name starts with "/".

// The name with every "\" turned into "/".
std::string ToNativeSeparators(std::string_view name);

// True when the name holds a separator ("/" or "\").
bool HasFolder(std::string_view name);

// Everything up to and including the last separator; empty when there is none.
std::string FolderPart(std::string_view name);

// The text after the last separator (empty when the name ends with one), or all of it.
std::string NamePart(std::string_view name);

// In the name part, the text after the first dot, trimmed of blanks; empty when there is no dot
// or the dot is the last character. "archive.tar.gz" has the extension "tar.gz".
std::string ExtensionPart(std::string_view name);

// The name part up to its first dot; all of it when it has no dot; empty when the dot is first
// (".profile").
std::string BaseName(std::string_view name);

// Appends "." + extension when the name is not empty and the part after its last separator
// holds no dot. Returns whether the name was changed.
bool AddDefaultExtension(std::string& name, std::string_view extension);

// Empty stays empty; otherwise the name ends with exactly the one "/" it had or was given.
std::string WithTrailingSeparator(std::string_view name);

// Empty stays empty; a name longer than one character ending with "/" loses that one separator.
// The root "/" stays "/".
std::string WithoutTrailingSeparator(std::string_view name);

// Holds "?" or "*".
bool HasWildcard(std::string_view name);
// Holds "?", "*" or ";" (a list of names).
bool HasWildcardOrList(std::string_view name);

}  // namespace loom
