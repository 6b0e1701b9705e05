// The About page, "About This Script", the help folder list and the data format description.
#include "frontend/help_pages.h"


#include <cctype>
#include <cstdio>

#include "common/file_names.h"
#include "common/search_path.h"
#include "common/text.h"
#include "engine/engine_info.h"
#include "engine/error_report.h"
#include "platform/codepage.h"
#include "platform/home.h"
#include "platform/host.h"
#include "runner/task_settings.h"
#include "script/script_state.h"
#include "viewer/help_page.h"

namespace loom {

namespace {

// Gathers the values of the generated help pages and turns them into lines of markup. The two
// steps are separate: CurrentAboutValues and CurrentScriptHelpValues copy what the engine and
// script records hold at that moment, and the Build functions work from the struct they are given,
// so a page can also be made from sample values. DescribeDataFormat serves both pages.
// CollectHelpFolders stands apart and joins folder names into one list.
std::string TwoDigits(int value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", value % 100);
  return text;
}

// The first byte of a formatted date or time that is not a digit or blank: the separator of the
// locale's format.
char SeparatorOf(const std::string& formatted, char fallback) {
  for (char c : formatted) {
    // The cast is needed because isdigit is undefined for negative values, which bytes above 127
    // can be in a plain char.
    if (!std::isdigit(static_cast<unsigned char>(c)) && c != ' ') return c;
  }
  return fallback;
}

// The text arrives as a TPageLine, so the caller decides which parts are markup and which are
// literal; only the fixed tags are added here.
TPageLine AutAboutHeading(const TPageLine& text) {
  return Markup("<A NAME=\"AUTABOUT\"><H1>") + text + Markup("</H1>");
}

}  // namespace

std::string DescribeDataFormat() {
  const std::string type = UpperCase1252(EngineInfo.InpFileType);
  const int64_t length = EngineInfo.RecLen;
  std::string description;
  // A prefix test, so "TextLF" counts as text too. With RecLen 0 the description stays empty, and
  // the last line then returns nothing instead of empty parentheses.
  if (type.starts_with("TEXT")) {
    if (length != 0) {
      description = "ignoring lines less than " + std::to_string(length) + " character" + PluralSuffix(length) + " long";
    }
  } else if (type == "BINARY") {
    description = length != 0 ? "fixed record length, " + std::to_string(length) + " byte" + PluralSuffix(length)
                              : "variable record length";
  } else if (type == "DELIMITED") {
    // Only the first byte is described: a tab gives "$09". On an empty delimiter substr returns an
    // empty string and does not throw.
    description = HexBytes(EngineInfo.Delimiter.substr(0, 1), true);
  } else {
    description = "?";
  }
  // The leading blank belongs to the result, so callers append it directly to the type name.
  return description.empty() ? "" : " (" + description + ")";
}

std::string CollectHelpFolders(const std::string& input, const std::string& output, const std::string& script,
                               const std::string& support) {
  std::vector<std::string> folders{HomeFolder()};
  auto add = [&folders](const std::string& name) {
    if (name == kOptionNotUsed || name == kAutomaticOutputName || UpperCase1252(name) == "CLIPBOARD") return;
    // The folder keeps its trailing separator: "/srv/out/R.txt" gives "/srv/out/". Entries are
    // compared as exact text, so the same folder spelled differently would be listed twice.
    std::string folder = FolderPart(name);
    if (folder.empty()) return;
    for (const std::string& listed : folders) {
      if (listed == folder) return;
    }
    folders.push_back(folder);
  };
  // The lookup lets a bare name contribute the folder it was found in. A failed lookup gives an
  // empty string, which has no folder and adds nothing.
  add(FindOnSearchPath(input));
  add(output);
  add(FindOnSearchPath(script));
  add(support);
  std::string list;
  for (const std::string& folder : folders) list += (list.empty() ? "" : ";") + folder;
  return list;
}

AboutPageValues CurrentAboutValues() {
  const TEngineInfo& info = EngineInfo;
  AboutPageValues values;
  values.projectName = info.ProjectName;
  values.copyright = info.Copyright;
  values.programmer = info.Programmer;
  values.email = info.Email;
  values.version = info.Version;
  values.customerDetails = info.CustomerDetails;
  values.programName = NamePart(ProgramFile());
  values.programStamp = ProgramTimeStamp();
  values.today = CurrentHost().Now();
  // A fixed moment, formatted only to discover the locale's separators; "02/03/01" yields the
  // slash and "14:05:06" the colon.
  LocalDateTime sample;
  sample.year = 2001;
  sample.month = 2;
  sample.day = 3;
  sample.hour = 14;
  sample.minute = 5;
  sample.second = 6;
  values.dateSeparator = SeparatorOf(ShortDateText(sample), '/');
  values.timeSeparator = SeparatorOf(LongTimeText(sample), ':');
  values.inpFileType = info.InpFileType;
  values.dataFormat = DescribeDataFormat();
  values.outFileType = info.OutFileType;
  return values;
}

std::vector<TPageLine> BuildAboutPage(const AboutPageValues& values) {
  THelpPage page;
  page.BeginHelpPage();
  page.AddHelpBlank();
  page.AddHelpLine(AutAboutHeading(Markup("About ") + Literal(values.projectName)));
  const auto& customer = values.customerDetails;

  page.AddHelpHeading("<h3>Project Information</h3>");
  page.AddHelpRow("Project Name", values.projectName);
  page.AddHelpRow("Customer's Reference", customer[1]);
  page.AddHelpRow("Copyright", values.copyright);
  page.AddHelpRow("Lead Programmer", values.programmer);
  page.AddHelpRow("Email", MailLink(values.email));

  page.AddHelpHeading("<h3>Program Information</h3>");
  page.AddHelpRow("Program Name", values.programName);
  const LocalDateTime& stamp = values.programStamp;
  // Counts calendar days, not spans of 24 hours: a stamp on 31 December is 1 day old on 1 January,
  // whatever the times.
  const int64_t age = DayNumber(values.today.year, values.today.month, values.today.day) -
                      DayNumber(stamp.year, stamp.month, stamp.day);
  // The order year, month, day is fixed and only the separator follows the locale. TwoDigits keeps
  // the last two digits, so 2026 becomes "26".
  const std::string date = TwoDigits(stamp.year) + values.dateSeparator + TwoDigits(stamp.month) +
                           values.dateSeparator + TwoDigits(stamp.day);
  const std::string time = TwoDigits(stamp.hour) + values.timeSeparator + TwoDigits(stamp.minute);
  page.AddHelpRow("Program Time Stamp", date + " " + time + " (This program is " + std::to_string(age) + " day" +
                                            PluralSuffix(age) + " old)");
  page.AddHelpRow("Program Version", values.version);
  page.AddHelpRow(TEngineIdentity::DisplayName, TEngineIdentity::Version);
  page.AddHelpRow("Scripting Engine", kScriptingEngineVersion);
  page.AddHelpRow("User Interface", std::string(kUserInterfaceVersion) + " (" + std::string(kUserInterfaceCode) + ")");
  page.AddHelpRow("File Viewer", kFileViewerVersion);

  page.AddHelpHeading("<h3>Customer Information</h3>");
  page.AddHelpRow("Our Customer Code", customer[0]);
  page.AddHelpRow("Contact Name", customer[2]);
  page.AddHelpRow("Company", customer[3]);
  page.AddHelpRow("Address", customer[4]);
  // Further address lines have no label. Empty ones produce no row, so the address closes up.
  for (size_t line = 5; line <= 8; ++line) page.AddHelpRow("", customer[line]);
  page.AddHelpRow("Email", MailLink(customer[9]));
  page.AddHelpRow("Phone", customer[10]);
  page.AddHelpRow("Fax", customer[11]);

  page.AddHelpHeading("<h3>Data Format</h3>");
  // No blank is added here because dataFormat brings its own: "Delimited" and " ($09)".
  page.AddHelpRow("Input File", values.inpFileType + values.dataFormat);
  page.AddHelpRow("Output File", values.outFileType);
  return page.Lines();
}

ScriptHelpValues CurrentScriptHelpValues() {
  const TCfg& cfg = ScriptState.Cfg;
  // Filled by position, and every field is a string, so a changed order in ScriptHelpValues would
  // still compile but show values under the wrong labels.
  return ScriptHelpValues{cfg.Copyright,           cfg.Programmer,         cfg.Email,
                          cfg.Version,             cfg.License,            EngineInfo.InpFileType,
                          DescribeDataFormat(),    EngineInfo.OutFileType};
}

std::vector<TPageLine> BuildScriptHelpPage(const ScriptHelpValues& values) {
  THelpPage page;
  page.BeginHelpPage();
  page.AddHelpBlank();
  page.AddHelpLine(AutAboutHeading(Markup("About This Script")));
  page.AddHelpBlank();
  page.AddHelpRow("Copyright", values.copyright);
  page.AddHelpRow("Lead Programmer", values.programmer);
  page.AddHelpRow("Email", MailLink(values.email));
  page.AddHelpRow("Version", values.version);
  page.AddHelpRow("File Format, Input", values.inpFileType + values.dataFormat);
  page.AddHelpRow("File Format, Output", values.outFileType);
  if (!values.license.empty()) {
    // The licence is not a labelled row, so it is appended to a copy of the finished lines. Its
    // heading therefore lacks the blank lines that AddHelpHeading puts around the others.
    std::vector<TPageLine> lines = page.Lines();
    lines.push_back(Markup("<h3>Licensing Information</h3>"));
    // The script author's statement of terms, as written, on one line.
    lines.push_back(Literal(values.license));
    return lines;
  }
  return page.Lines();
}

}  // namespace loom
