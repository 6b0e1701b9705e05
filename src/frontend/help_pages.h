// The generated help pages of the main window (the About page and "About This Script"), the
// help folder list and the description of the data format. Plain C++: the pages are lines of
// help markup whose values are literal pieces.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "viewer/page_line.h"

namespace loom {

// The description of TEngineInfo's input type in parentheses after a blank, or empty: for a
// type beginning with "TEXT" (any case) and RecLen not 0 "ignoring lines less than N
// character(s) long"; for "BINARY" "fixed record length, N byte(s)" or "variable record
// length"; for "DELIMITED" the delimiter byte as "$" + two hexadecimal digits; "?" otherwise.
std::string DescribeDataFormat();

// The help folder list: the home folder, then the folders of the four file fields (the input
// and script as found on the search path, the output and support as typed), ";" between them.
// Placeholders, "Clipboard" and names without a folder add nothing; a folder already in the list
// (the same entry, not a part of a longer one) is not added again.
std::string CollectHelpFolders(const std::string& input, const std::string& output, const std::string& script,
                               const std::string& support);

// What the About page shows. Texts are Windows-1252 bytes, shown as written.
struct AboutPageValues {
  std::string projectName, copyright, programmer, email, version;
  std::array<std::string, 12> customerDetails;  // as TEngineInfo.CustomerDetails
  std::string programName;                      // the program file's name part
  LocalDateTime programStamp;                   // the program file's last write
  LocalDateTime today;
  char dateSeparator = '/';
  char timeSeparator = ':';
  std::string inpFileType, dataFormat, outFileType;  // dataFormat: DescribeDataFormat()
};
// The values of TEngineInfo, the running program and the host's clock.
AboutPageValues CurrentAboutValues();

// The About page: an empty line, the anchor AUTABOUT with the heading "About " + project name,
// then the Project, Program, Customer and Data Format sections as rows (empty values left out).
std::vector<TPageLine> BuildAboutPage(const AboutPageValues& values);

// What "About This Script" shows: the script's Config values and the data format.
struct ScriptHelpValues {
  std::string copyright, programmer, email, version, license;
  std::string inpFileType, dataFormat, outFileType;
};
// The values of the script's Config section (TCfg) and TEngineInfo.
ScriptHelpValues CurrentScriptHelpValues();

// An empty line, the anchor AUTABOUT with the heading "About This Script", an empty line, the
// rows of the Config values that are set and of the file formats, and the licence after its
// heading when there is one.
std::vector<TPageLine> BuildScriptHelpPage(const ScriptHelpValues& values);

// The file viewer's version on the About page (the other parts' versions are the error
// report's, engine/error_report.h).
inline constexpr const char* kFileViewerVersion = "4.11.00";

}  // namespace loom
