// The help page of the search path dialog: help markup made from the project name and the
// folders in use, for the viewer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "viewer/page_line.h"

namespace loom {

// The values the page shows, as page text (Windows-1252). They are shown as written: markup
// characters in a folder name are never read as tags.
struct SearchPathHelpValues {
  std::string projectName;
  std::string defaultOutputFolder;  // the default output folder in use, without trailing "/"
  std::string logFileName;          // name part of the processing log
  std::string errorFileName;        // name part of the error file
  std::string homeFolder;           // without trailing "/"
  std::string firstFolder;          // the first folder of the list, without trailing "/"
};

// The sections of the page in their order, each an anchor and its heading; the table of contents
// links to them.
struct SearchPathHelpSection {
  std::string_view anchor;
  std::string_view heading;       // with the project name after it when afterProject is set
  std::string_view afterProject;  // follows the project name; empty: the heading names none
  bool indented;                  // listed further in in the table of contents
};
inline constexpr SearchPathHelpSection kSearchPathHelpSections[] = {
    {"INTRODUC", "Introduction", "", false},
    {"HOWTHESP", "How the Search Path Works", "", false},
    {"EXCEPT01", "Exception # 1 \x97 Default Output Folder", "", true},
    {"EXCEPT02", "Exception # 2 \x97 ", " Log Files", true},
    {"EXAMPLES", "Using the Search Path", "", false},
    {"INPUTFIL", "Example # 1 \x97 Input Files", "", true},
    {"LOOKUPFL", "Example # 2 \x97 Lookup Files", "", true},
    {"OVERRIDE", "Overriding the Search Path", "", false},
    {"MODIFYLS", "Modifying the Path List", "", false},
};

// The page: the title, the table of contents and the sections above, in help markup, with the
// em dash 0x97 in the headings of the exceptions and examples and the bullet 0x95 in the list of
// the files found through the search path. Highlighted lines are enclosed in <hl> and </hl>.
std::vector<TPageLine> BuildSearchPathHelp(const SearchPathHelpValues& values);

}  // namespace loom
