// The title of a help file, as the help browser and the main window's help chooser show it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace loom {

// The lines ReadHelpTitle looks at for a title.
inline constexpr size_t kHelpTitleLines = 100;

// The title of a help file: nothing when the file cannot be opened (the caller keeps its own
// value). Otherwise the file name without its folder, unless lookForTitle is set and the first
// of the first 100 lines (ended by CR LF, LF or CR) that holds "<H1>" (any case) has a "</H1>"
// after it that does not follow at once: then the text between them, its entities replaced by
// their plain texts ("(TM)", "&", "(C)", ">", "<", the em dash, a blank).
std::optional<std::string> ReadHelpTitle(std::string_view fileName, bool lookForTitle);

}  // namespace loom
