// The rules behind the main window's browse images and View buttons: the kinds of file field with
// their viewer settings, the open dialog's filters and the pattern guessed from a field, how a
// chosen file is entered, and the messages for files that are not there. Plain C++.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace loom {

// The viewer slots: one for each file field and one for the help pages.
enum class FileKind { kInput, kOutput, kScript, kSupport, kHelp };
inline constexpr int kFileKindCount = 5;

struct FileKindInfo {
  std::string_view kindWord;      // in the viewer's title: ProjectName + " - View " + kindWord
  std::string_view settingsName;  // keys the viewer's placement and display width
  uint32_t background;            // $BBGGRR
  std::string_view browseWord;    // in the open dialog's title (empty for help)
};
// Indexed by FileKind: keep in its order.
const FileKindInfo& KindInfo(FileKind kind);

// Filters in their stored form: description and pattern pairs separated by bars, the patterns
// of one entry separated by ";".
inline constexpr std::string_view kBaseFilter =
    "All files (*.*)|*.*|Text files (*.txt)|*.txt|Comma-separated values (*.csv)|*.csv|Tab-delimited values "
    "(*.tab)|*.tab|Hypertext markup (*.htm; *.html)|*.htm;*.html";
inline constexpr std::string_view kScriptFilter =
    "Script files (Scr*.txt)|Scr*.txt|Text files (*.txt)|*.txt|All files (*.*)|*.*";
inline constexpr std::string_view kSupportFilter =
    "Text files (*.txt)|*.txt|All files (*.*)|*.*|Dataloom Lookup files (Luf*.txt)|Luf*.txt|Comma-separated "
    "values (*.csv)|*.csv";

// The stored filter as the file dialog's filters, in their order: each entry "name (p1 p2 ...)",
// where name is the description without a closing " (...)" part and p1, p2 are the entry's
// patterns (split at ";", trimmed). The dialog reads the patterns inside the parentheses and
// splits them at blanks, so a blank or parenthesis inside a pattern becomes "?". An entry with no
// pattern is left out; an entry without a description is named after its patterns.
std::vector<std::string> DialogFilters(std::string_view filter);

// DialogFilters of the filter with the pattern's own entry "pattern (pattern)" in front, unless
// the first entry already has exactly that pattern: the dialog starts with the first entry
// chosen, so it lists what the pattern matches.
std::vector<std::string> DialogFiltersFor(std::string_view filter, std::string_view pattern);

// The filter of the output kind: kBaseFilter, after "Output (" + mask + ")|" + mask + "|" when
// TEngineInfo.OutputFileMask is set; otherwise, when the output field shows the automatic-name
// placeholder and the engine's current output file (ActualOFN, "None" counting as none) is
// known, after "Auto (*." + ext + ")|*." + ext + "|" with that file's extension.
std::string OutputFilter(std::string_view outputField);

// The pattern the open dialog starts with for a field's text, and the filter it shows.
struct BrowsePattern {
  std::string pattern;
  std::string filter;
};
// Of the text up to its first ";": the name itself when it holds "?" or "*"; with an extension
// "*." + extension ("Scr*." + extension for a script name beginning with "SCR" in any case); for
// the script kind with an empty name or "None" "Scr*.txt"; else the name + "*.*" ("*.*" for an
// empty name or "None"). Every pattern but "Scr*.txt" gets an entry "User (" + pattern + ")| " +
// pattern + "|" in front of the filter. A field showing the automatic-name placeholder takes the
// pattern from the filter's "Output (...)" entry, else its "Auto (...)" entry, else "*.*", and
// adds no entry.
BrowsePattern ChooseBrowsePattern(std::string_view fieldText, FileKind kind, std::string_view filter);

// The folder the output rule writes a name into: its own folder, or for a name without one (an
// empty name too) the default output folder in use.
std::string OutputFolderOf(std::string_view name);

// How a file chosen in the open dialog goes into its field: by its name alone or by its full
// name. The output kind enters the name alone only when the output rule would put that name in
// the chosen file's folder (so the task writes the file chosen); the other kinds when the file
// is the processing log or the error file, or when the name is found on the search path as
// exactly the chosen file. Folders are compared exactly: letter case matters to this platform.
std::string EnteredName(std::string_view chosen, FileKind kind);

// The message of OpenViewer for a file that is not there, name as given: the support file's
// message when the name is an entry of TEngineInfo.SupportFiles (entries follow the separator
// that is the list's first character; compared whole); the processing log's and the error
// file's when the name, in the home folder when it has no folder, is one of them; else the name
// so made full (or "The file" when empty) + " was not found".
std::string MissingFileMessage(std::string_view name);

}  // namespace loom
