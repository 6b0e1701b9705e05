// The search path dialog's help page.
#include "frontend/search_path_help.h"

#include <algorithm>

#include "common/file_names.h"
#include "viewer/help_page.h"

namespace loom {

namespace {

// Collects the page: prose is wrapped by the help page builder; highlighted lines, which may hold
// a long folder name, stay whole so that the highlight covers all of them.
class PageWriter {
 public:
  // Wraps the text in a page builder of its own, so one call may append several lines and no
  // wrapping state carries over to the next call.
  void Line(const TPageLine& text) {
    THelpPage page;
    page.AddHelpLine(text);
    lines_.insert(lines_.end(), page.Lines().begin(), page.Lines().end());
  }
  // For fixed text only: the string is read as markup, so a value from outside has to come in as
  // Literal through the other overload.
  void Line(std::string_view markup) { Line(Markup(markup)); }
  void Blank() { lines_.emplace_back(); }
  // Skips the page builder. Wrapping could put the opening and closing tags on different lines, so
  // the result may be longer than the builder's width.
  void Highlighted(const TPageLine& text) { lines_.push_back(Markup("<hl>") + text + Markup("</hl>")); }
  void Highlighted(std::string_view markup) { Highlighted(Markup(markup)); }
  // The anchor and heading of a section, with an empty line before and after.
  void Section(const SearchPathHelpSection& section, std::string_view tag, std::string_view project) {
    Blank();
    // The anchor and the heading share one unwrapped line, so a jump to the anchor lands on the
    // heading itself. EXCEPT01 with tag h3 starts with <A NAME="EXCEPT01"><h3> and ends with
    // </h3>.
    lines_.push_back(Markup("<A NAME=\"" + std::string(section.anchor) + "\"><" + std::string(tag) + ">") +
                     HeadingText(section, project) + Markup("</" + std::string(tag) + ">"));
    Blank();
  }
  // The project name goes in as Literal between the two parts. With "LoomTool", EXCEPT02 reads
  // "Exception # 2 \x97 LoomTool Log Files". When afterProject is empty, project is ignored.
  static TPageLine HeadingText(const SearchPathHelpSection& section, std::string_view project) {
    if (section.afterProject.empty()) return Markup(section.heading);
    return Markup(section.heading) + Literal(project) + Markup(section.afterProject);
  }
  // Moves the lines out, so this has to be the last call on the writer.
  std::vector<TPageLine> Take() { return std::move(lines_); }

 private:
  std::vector<TPageLine> lines_;
};

// Finds a section by its exact anchor. An unknown anchor gives the first section instead of an
// error, so a mistyped one shows up as a second "Introduction" heading.
const SearchPathHelpSection& SectionOf(std::string_view anchor) {
  for (const SearchPathHelpSection& section : kSearchPathHelpSections) {
    if (section.anchor == anchor) return section;
  }
  return kSearchPathHelpSections[0];
}

}  // namespace

std::vector<TPageLine> BuildSearchPathHelp(const SearchPathHelpValues& values) {
  // Literal keeps characters such as "<" or "&" in the name from being read as markup wherever the
  // name is joined into prose.
  const TPageLine project = Literal(values.projectName);
  PageWriter page;
  page.Line("<H1>The Define Search Path Dialog</H1>");
  page.Blank();
  page.Line("<H2>Table of Contents</H2>");
  page.Blank();
  page.Line("You can click on any section title below to jump directly to that section.");
  page.Blank();
  // The contents come from the table, but the sections below are written out by hand. A new or
  // moved section has to be changed in both places, or its link leads nowhere or the order
  // differs.
  for (const SearchPathHelpSection& section : kSearchPathHelpSections) {
    page.Line(Markup(section.indented ? "      " : "   ") + Markup("<A HREF=\"#" + std::string(section.anchor) + "\">") +
              PageWriter::HeadingText(section, values.projectName) + Markup("</A>"));
  }

  page.Section(SectionOf("INTRODUC"), "H2", values.projectName);
  page.Line(Markup("The search path is optional. It saves you time by telling ") + project +
            Markup(" where the files you use most often are kept, so that you can type their names without "
                   "a folder."));

  page.Section(SectionOf("HOWTHESP"), "H2", values.projectName);
  page.Line(Markup("When you give a file name without a folder, ") + project +
            Markup(" tries the folders of the search path one after another, from the first to the last, "
                   "until it finds the file. The search path is used for:"));
  page.Blank();
  // The space after \x95 also ends the hex escape; a letter from A to F or a digit placed directly
  // there would be taken as part of it.
  page.Highlighted("   \x95 Input files ");
  page.Highlighted("   \x95 Scripts ");
  page.Highlighted("   \x95 Support files");
  page.Blank();
  page.Line("There are two situations where the search path is not used; they are described below.");

  page.Section(SectionOf("EXCEPT01"), "h3", values.projectName);
  page.Line("The Output File box does not use the search path. An output file named without a folder is "
            "written to the default output folder, which is currently:");
  page.Blank();
  // The folder can be of any length, so it gets a highlighted line of its own and is not set into
  // the wrapped prose.
  page.Highlighted(Markup("   ") + Literal(values.defaultOutputFolder));
  page.Blank();
  page.Line("Hint: clicking the Output File caption copies the folder of the input file into the Output File "
            "box.");

  page.Section(SectionOf("EXCEPT02"), "h3", values.projectName);
  page.Line(project + Markup(" writes two logging files:"));
  page.Blank();
  // Lines up the two descriptions three spaces after the longer name. With names of 16 and 18
  // characters the width is 21, giving 5 and 3 spaces. The width exceeds both lengths, so the
  // subtractions below cannot wrap around.
  const size_t width = std::max(values.logFileName.size(), values.errorFileName.size()) + 3;
  page.Highlighted(Markup("   ") + Literal(values.logFileName) +
                   Markup(std::string(width - values.logFileName.size(), ' ') + "(log file)"));
  page.Highlighted(Markup("   ") + Literal(values.errorFileName) +
                   Markup(std::string(width - values.errorFileName.size(), ' ') + "(error file)"));
  page.Blank();
  page.Line(Markup("You can view them through the Support File box. They always lie in the home folder of ") +
            project + Markup(":"));
  page.Blank();
  page.Highlighted(Markup("   ") + Literal(values.homeFolder));
  page.Blank();
  page.Line("Every other support file name is found through the search path.");

  // Only a heading: its text is the two example sections that follow.
  page.Section(SectionOf("EXAMPLES"), "h2", values.projectName);

  page.Section(SectionOf("INPUTFIL"), "h3", values.projectName);
  page.Line(Markup("If you keep your input files in a folder of your own, add that folder to the list and move "
                   "it above the home folder of ") +
            project +
            Markup(". You can then type just the name of an input file. If files with the same name lie in "
                   "several folders, see:"));
  page.Blank();
  // The empty project name is harmless because the OVERRIDE heading has no afterProject. Taking
  // the heading from the table keeps the link text equal to the section's title.
  page.Line(Markup("   <A HREF=\"#OVERRIDE\">") + PageWriter::HeadingText(SectionOf("OVERRIDE"), "") + Markup("</A>"));

  page.Section(SectionOf("LOOKUPFL"), "h3", values.projectName);
  page.Line(Markup("If you change a lookup file that came with ") + project +
            Markup(", put your modified copy in a folder of your own and place that folder above the home "
                   "folder. Your copy is then found first, and installing an upgrade does not overwrite it."));

  page.Section(SectionOf("OVERRIDE"), "H2", values.projectName);
  page.Line("A file name without a folder is searched for along the search path, for example:");
  page.Blank();
  page.Highlighted("  MyFile.txt");
  page.Blank();
  page.Line("A file name with a folder is used as it is, and the search path is not consulted, for example:");
  page.Blank();
  // firstFolder comes without a trailing "/", so one is added before the name: "/data/in" gives
  // "/data/in/MyFile.txt". The whole path is Literal.
  page.Highlighted(Markup("  ") + Literal(WithTrailingSeparator(values.firstFolder) + "MyFile.txt"));

  page.Section(SectionOf("MODIFYLS"), "H2", values.projectName);
  page.Line(Markup("You can add folders to the list, remove them and change their order, except the home folder "
                   "of ") +
            project + Markup(":"));
  page.Blank();
  page.Highlighted(Markup("   ") + Literal(values.homeFolder));
  page.Blank();
  page.Line("It can be moved but never removed, and it is typically the last folder on the list. Removing a "
            "folder from the list does not delete the folder or any file in it.");
  return page.Take();
}

}  // namespace loom
