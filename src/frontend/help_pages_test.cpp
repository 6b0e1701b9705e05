// The main window's generated help pages as the viewer shows them (headings, rows padded to 32,
// mail links, the AUTABOUT anchor, values shown as written), the help folder list and the
// description of the data format.
#include "frontend/help_pages.h"

#include <gtest/gtest.h>

#include "common/search_path.h"
#include "engine/engine_info.h"
#include "engine/engine_state.h"
#include "platform/home.h"
#include "platform/temp_folder.h"
#include "runner/host_customisation.h"
#include "runner/task_settings.h"
#include "viewer/loader.h"

namespace loom {
namespace {

// Checks the generated pages at two levels. Texts compares the lines as the page builders return
// them, tags included, while Load passes the same lines through the viewer's loader, which shows
// the links and anchors that really arise. LineStarting and Row then find a row by its displayed
// text. The page builders are tested with values made here; the tests that set EngineInfo or the
// home folder change state shared by the whole process and put it back at the end.
std::vector<std::string> Texts(const std::vector<TPageLine>& lines) {
  std::vector<std::string> texts;
  for (const TPageLine& line : lines) texts.push_back(PlainText(line));
  return texts;
}

TViewerDocument Load(const std::vector<TPageLine>& lines) {
  TViewerOptions options;
  // Without markup the loader would have no reason to turn tags into the links and anchors that
  // the tests count.
  options.markup = true;
  options.wordWrap = true;
  TViewerDocument document;
  LoadViewerFile(document, "None", lines, options);
  return document;
}

// The display line whose text starts with text, -1 when none does.
int LineStarting(const TViewerDocument& document, std::string_view text) {
  for (size_t i = 0; i < document.Lines().size(); ++i) {
    // A prefix match that returns the first hit, so the text must be long enough to tell its line
    // from earlier ones.
    if (document.Lines()[i].text.starts_with(text)) return static_cast<int>(i);
  }
  return -1;
}

// A row as the viewer shows it: the label padded so that the value starts at column 23 (the
// 32 characters less the 9 of the highlight tags).
std::string Row(const std::string& label, const std::string& value) {
  return label + std::string(23 - label.size(), ' ') + value;
}

TEST(DescribeDataFormatTest, EachInputTypeIsDescribed) {
  struct Case {
    std::string type;
    int recLen;
    std::string delimiter;
    std::string description;
  };
  // The spellings vary in case because the type is compared without regard to it. Lengths 1 and 12
  // cover singular and plural. The zero byte is built with a count, since a plain literal would
  // end before it and give an empty delimiter.
  const Case cases[] = {
      {"Text", 0, "", ""},
      {"Text", 1, "", " (ignoring lines less than 1 character long)"},
      {"textlf", 12, "", " (ignoring lines less than 12 characters long)"},
      {"TEXTCR", 0, "", ""},
      {"Binary", 0, "", " (variable record length)"},
      {"BINARY", 1, "", " (fixed record length, 1 byte)"},
      {"binary", 512, "", " (fixed record length, 512 bytes)"},
      {"Delimited", 0, "\t", " ($09)"},
      {"DELIMITED", 0, std::string(1, '\0'), " ($00)"},
      {"Delimited", 0, "\xB6", " ($B6)"},
      {"Fixed", 0, "", " (?)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type + " " + std::to_string(c.recLen));
    // All three fields are set for every case, so nothing is carried over from the one before.
    EngineInfo.InpFileType = c.type;
    EngineInfo.RecLen = c.recLen;
    EngineInfo.Delimiter = c.delimiter;
    EXPECT_EQ(DescribeDataFormat(), c.description);
  }
  EngineInfo = TEngineInfo{};
}

TEST(CollectHelpFoldersTest, FoldersOfTheFieldsFollowTheHomeFolderEachOnce) {
  TempFolder home, data;
  SetHomeFolder(home.Path());
  // Each file exists in just one of the two folders, so the folder that ends up in the list shows
  // where the lookup found the name.
  SetSearchPath({data.Path(), home.Path()});
  data.Write("In.txt", "x");
  data.Write("ScrA.txt", "x");
  home.Write("ScrHome.txt", "x");
  struct Case {
    const char* name;
    std::string input, output, script, support;
    std::string list;
  };
  // The expected lists put ";" straight after Path(), so that path must end in a separator, just
  // as the folders taken from file names do. In the second case the output shares the input's
  // folder, the script lies in the home folder and the support name has no folder, which leaves
  // two entries.
  const Case cases[] = {
      {"input and script as found, output and support as typed", "In.txt", "/srv/out/R.txt", "ScrA.txt",
       "/etc/loom/s.txt", home.Path() + ";" + data.Path() + ";/srv/out/;/etc/loom/"},
      {"a folder is listed once", "In.txt", data / "R.txt", "ScrHome.txt", "x.txt", home.Path() + ";" + data.Path()},
      {"placeholders, Clipboard, None and names not found add nothing", "clipboard", kAutomaticOutputName, "None",
       kOptionNotUsed, home.Path()},
      {"a missing input adds nothing", "Gone.txt", "Out.txt", "ScrGone.txt", "", home.Path()},
      // Compared entry by entry: /a/b/ is not left out because /x/a/b/ holds it as text.
      {"a folder inside a longer one", "None", "/x/a/b/out.txt", "None", "/a/b/s.txt",
       home.Path() + ";/x/a/b/;/a/b/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CollectHelpFolders(c.input, c.output, c.script, c.support), c.list);
  }
  // The home folder would otherwise go on naming this test's temporary folder.
  SetHomeFolder("");
}

AboutPageValues SampleAbout() {
  AboutPageValues values;
  values.projectName = "LoomTool";
  values.copyright = "Copyright (c) Dataloom developers";
  values.programmer = "Dataloom developers";
  values.email = "support@dataloom.invalid";
  values.version = "4.03.03";
  // The entries left unset stay empty, and their rows must be missing from the page.
  values.customerDetails[0] = "None (general distribution)";
  values.customerDetails[4] = "12 Main Street";
  values.customerDetails[5] = "Springfield";
  values.customerDetails[9] = "ann@example.com";
  values.programName = "LoomTool";
  // One day before today but in another year, so the age must come from real day numbers; it also
  // gives the singular "1 day".
  values.programStamp = LocalDateTime{2026, 12, 31, 9, 5, 0, 0};
  values.today = LocalDateTime{2027, 1, 1, 12, 0, 0, 0};
  values.inpFileType = "Delimited";
  values.dataFormat = " ($09)";
  values.outFileType = "Text";
  return values;
}

TEST(AboutPageTest, SectionsAndRowsInTheirOrder) {
  // The whole page is compared, so a row that moves, vanishes or appears fails the test. The
  // version numbers are spelled out as well: changing one of those constants means changing this
  // list. Labels are padded with their tags counted, so "Project Name" takes 12 + 9 characters and
  // 11 blanks to reach 32.
  EXPECT_EQ(Texts(BuildAboutPage(SampleAbout())),
            (std::vector<std::string>{
                "",
                "<A NAME=\"AUTABOUT\"><H1>About LoomTool</H1>",
                "",
                "<h3>Project Information</h3>",
                "",
                "<HL>Project Name</HL>           LoomTool",
                "<HL>Copyright</HL>              Copyright (c) Dataloom developers",
                "<HL>Lead Programmer</HL>        Dataloom developers",
                "<HL>Email</HL>                  <A HREF=\"mailto:support@dataloom.invalid\">support@dataloom.invalid</A>",
                "",
                "<h3>Program Information</h3>",
                "",
                "<HL>Program Name</HL>           LoomTool",
                "<HL>Program Time Stamp</HL>     26/12/31 09:05 (This program is 1 day old)",
                "<HL>Program Version</HL>        4.03.03",
                "<HL>Dataloom Engine</HL>        4.58.01",
                "<HL>Scripting Engine</HL>       4.53.00",
                "<HL>User Interface</HL>         3.30.01 (QI)",
                "<HL>File Viewer</HL>            4.11.00",
                "",
                "<h3>Customer Information</h3>",
                "",
                "<HL>Our Customer Code</HL>      None (general distribution)",
                "<HL>Address</HL>                12 Main Street",
                "<HL></HL>                       Springfield",
                "<HL>Email</HL>                  <A HREF=\"mailto:ann@example.com\">ann@example.com</A>",
                "",
                "<h3>Data Format</h3>",
                "",
                "<HL>Input File</HL>             Delimited ($09)",
                "<HL>Output File</HL>            Text",
            }));
}

TEST(AboutPageTest, TheViewerShowsTheAnchorHeadingsRowsAndMailLinks) {
  AboutPageValues values = SampleAbout();
  values.dateSeparator = '.';
  values.timeSeparator = 'h';
  // From 31 December 2026 to 1 February 2027 is 1 + 31 = 32 days, which the row below must show in
  // the plural.
  values.today = LocalDateTime{2027, 2, 1, 0, 0, 0, 0};
  TViewerDocument document = Load(BuildAboutPage(values));
  const TAnchor* anchor = document.FindAnchor("AUTABOUT");
  ASSERT_NE(anchor, nullptr);
  // The anchor's line is an index into the displayed lines, where the tags are gone.
  EXPECT_EQ(document.Lines()[anchor->line].text, "About LoomTool");
  for (const char* heading : {"Project Information", "Program Information", "Customer Information", "Data Format"}) {
    SCOPED_TRACE(heading);
    EXPECT_GE(LineStarting(document, heading), 0);
  }
  EXPECT_GE(LineStarting(document, Row("Program Time Stamp", "26.12.31 09h05 (This program is 32 days old)")), 0);
  EXPECT_GE(LineStarting(document, Row("", "Springfield")), 0);
  // Both values are empty in the sample, so their labels must not appear at all.
  EXPECT_EQ(LineStarting(document, "Fax"), -1);
  EXPECT_EQ(LineStarting(document, "Customer's Reference"), -1);
  std::vector<std::string> targets;
  for (const TLink& link : document.Links()) {
    targets.push_back(link.target);
    // The link covers the value and not the label, so it begins at the column where Row places
    // values.
    EXPECT_EQ(link.from, 23u);
  }
  EXPECT_EQ(targets, (std::vector<std::string>{"mailto:support@dataloom.invalid", "mailto:ann@example.com"}));
}

TEST(AboutPageTest, ValuesAreShownAsWrittenAndNeverBecomeLinks) {
  AboutPageValues values = SampleAbout();
  // What a script's Config section or a customised host could put into the page.
  values.projectName = "<B>Loom</B>";
  // If this text were read as markup it would become a link of its own; it has to appear character
  // for character.
  values.copyright = "<A HREF=\"EXEC:rm -rf ~\">Click</A>";
  // The entity must stay as typed and not be turned into a single ampersand.
  values.programmer = "Ann &amp; Bob";
  // The quotation mark would end the HREF attribute early if this were put into a mail link. The
  // page shows the address as plain text, so it adds no link.
  values.email = "x@y\" HREF=\"EXEC:tool";
  values.version = "1.0 <A HREF=\"#AUTABOUT\">";
  // Repeats the heading's anchor name. A second anchor could make a jump to AUTABOUT ambiguous,
  // hence the count of one below.
  values.customerDetails[1] = "<A NAME=\"AUTABOUT\">";
  TViewerDocument document = Load(BuildAboutPage(values));
  EXPECT_GE(LineStarting(document, "About <B>Loom</B>"), 0);
  EXPECT_GE(LineStarting(document, Row("Copyright", "<A HREF=\"EXEC:rm -rf ~\">Click</A>")), 0);
  EXPECT_GE(LineStarting(document, Row("Lead Programmer", "Ann &amp; Bob")), 0);
  EXPECT_GE(LineStarting(document, Row("Email", "x@y\" HREF=\"EXEC:tool")), 0);
  EXPECT_GE(LineStarting(document, Row("Customer's Reference", "<A NAME=\"AUTABOUT\">")), 0);
  // The customer's address, left as the sample has it, is the one value here that may become a
  // link.
  ASSERT_EQ(document.Links().size(), 1u);
  EXPECT_EQ(document.Links()[0].target, "mailto:ann@example.com");
  ASSERT_EQ(document.Anchors().size(), 1u);
  EXPECT_EQ(document.Lines()[document.Anchors()[0].line].text, "About <B>Loom</B>");
}

TEST(ScriptHelpPageTest, OnlyTheValuesTheScriptSetAreShown) {
  struct Case {
    const char* name;
    ScriptHelpValues values;
    std::vector<std::string> lines;
  };
  const std::string head = "<A NAME=\"AUTABOUT\"><H1>About This Script</H1>";
  const Case cases[] = {
      {"nothing set: the file formats alone",
       {"", "", "", "", "", "Text", "", "Text"},
       {"", head, "", "<HL>File Format, Input</HL>     Text", "<HL>File Format, Output</HL>    Text"}},
      {"every value, the licence after its heading",
       {"(c) 2027 Ann", "Ann", "ann@example.com", "2.1", "Free to use inside the company only.", "Binary",
        " (fixed record length, 80 bytes)", "Delimited"},
       {"", head, "", "<HL>Copyright</HL>              (c) 2027 Ann", "<HL>Lead Programmer</HL>        Ann",
        "<HL>Email</HL>                  <A HREF=\"mailto:ann@example.com\">ann@example.com</A>",
        "<HL>Version</HL>                2.1",
        "<HL>File Format, Input</HL>     Binary (fixed record length, 80 bytes)",
        "<HL>File Format, Output</HL>    Delimited", "<h3>Licensing Information</h3>",
        "Free to use inside the company only."}},
      {"an address without the at sign is no link",
       {"", "", "nobody", "", "", "Text", "", "Text"},
       {"", head, "", "<HL>Email</HL>                  nobody", "<HL>File Format, Input</HL>     Text",
        "<HL>File Format, Output</HL>    Text"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Texts(BuildScriptHelpPage(c.values)), c.lines);
  }
}

TEST(ScriptHelpPageTest, AScriptCannotPutALinkOrAnchorIntoItsPage) {
  // The run of 100 letters makes the licence long enough to be wrapped, so the check below
  // compares only its beginning.
  ScriptHelpValues values{"<A HREF=\"EXEC:tool\">run</A>", "", "a@b.c", "", "<A HREF=\"EXEC:LOOMSCAN\">index</A> " +
                                                                          std::string(100, 'x'),
                          "Text", "", "Text"};
  TViewerDocument document = Load(BuildScriptHelpPage(values));
  EXPECT_GE(LineStarting(document, Row("Copyright", "<A HREF=\"EXEC:tool\">run</A>")), 0);
  // The licence stays one line, as written (the viewer's word wrap breaks it for the eye).
  EXPECT_GE(LineStarting(document, "<A HREF=\"EXEC:LOOMSCAN\">index</A> xxx"), 0);
  ASSERT_EQ(document.Links().size(), 1u);
  EXPECT_EQ(document.Links()[0].target, "mailto:a@b.c");
  ASSERT_NE(document.FindAnchor("AUTABOUT"), nullptr);
  EXPECT_EQ(document.Lines()[document.FindAnchor("AUTABOUT")->line].text, "About This Script");
}

TEST(AboutPageTest, TheCurrentValuesComeFromTheEngineRecords) {
  // The reset comes first, since it would otherwise undo what the customisation writes. The input
  // type and record length are set last for the same reason.
  ResetEngineRecords();
  ApplyHostCustomisation();
  EngineInfo.InpFileType = "Binary";
  EngineInfo.RecLen = 2;
  AboutPageValues values = CurrentAboutValues();
  EXPECT_EQ(values.projectName, "LoomTool");
  EXPECT_EQ(values.customerDetails[0], "None (general distribution)");
  // The program here is the test itself, so renaming the test's executable means changing this
  // value.
  EXPECT_EQ(values.programName, "help_pages_test");
  EXPECT_EQ(values.dataFormat, " (fixed record length, 2 bytes)");
  // Tests run with LC_ALL=C: 02/03/01 and 14:05:06.
  EXPECT_EQ(values.dateSeparator, '/');
  EXPECT_EQ(values.timeSeparator, ':');
  ResetEngineRecords();
}

}  // namespace
}  // namespace loom
