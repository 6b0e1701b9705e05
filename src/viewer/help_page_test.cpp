// Tests of the help page builder, and of its pages as the viewer shows them.
#include "viewer/help_page.h"

#include <gtest/gtest.h>

#include <sstream>

#include "viewer/loader.h"
#include "viewer/loomview.h"

namespace loom {
namespace {

// Checks the page builder at two levels: the raw lines and pieces it produces, and the listing the
// viewer makes of them. The first tests flatten the lines to compare wrapping, padding and links
// as plain text, or look at the pieces directly where the literal flag matters. The last one loads
// a page into a viewer document and compares the complete listing.
std::vector<std::string> Texts(const std::vector<TPageLine>& lines) {
  std::vector<std::string> texts;
  for (const TPageLine& line : lines) texts.push_back(PlainText(line));
  return texts;
}

TEST(HelpPageTest, LinesWrapAt79Characters) {
  THelpPage page;
  page.BeginHelpPage();
  page.AddHelpLine("");
  // Exactly 79 characters is the longest text that is added without looking for a cut.
  page.AddHelpLine(std::string(79, 'x'));
  // 60 + 1 + 30 characters: the cut follows the blank.
  page.AddHelpLine(std::string(60, 'a') + " " + std::string(30, 'b'));
  // The last break within 79 characters wins: "," at 70.
  page.AddHelpLine(std::string(50, 'c') + " " + std::string(18, 'd') + "," + std::string(40, 'e'));
  // A word longer than a line stays whole.
  page.AddHelpLine(std::string(90, 'f') + " g");
  // No cut inside a tag: the blank of the tag is passed over.
  page.AddHelpLine(std::string(70, 'h') + "<A HREF=\"#x\">" + std::string(20, 'i') + "</A>");
  // The line with the tag has 107 characters and its only blank lies inside the tag, so no cut is
  // found in either direction and it stays whole. The 90-character word is cut after its blank, at
  // 91, which leaves "g" for the next line.
  EXPECT_EQ(Texts(page.Lines()),
            (std::vector<std::string>{"", std::string(79, 'x'), std::string(60, 'a') + " ", std::string(30, 'b'),
                                      std::string(50, 'c') + " " + std::string(18, 'd') + ",", std::string(40, 'e'),
                                      std::string(90, 'f') + " ", "g",
                                      std::string(70, 'h') + "<A HREF=\"#x\">" + std::string(20, 'i') + "</A>"}));
  page.BeginHelpPage();
  EXPECT_TRUE(page.Lines().empty());
}

TEST(HelpPageTest, LiteralPiecesStayLiteralAcrossCuts) {
  THelpPage page;
  // The markup piece has 74 characters and the whole text 98, so the cut after the blank falls
  // exactly between the two pieces. Each line must then hold one piece, with no empty remainder of
  // the other.
  page.AddHelpLine(Markup("<B>" + std::string(70, 'a') + " ") + Literal(std::string(20, 'b') + " <x>"));
  ASSERT_EQ(page.Lines().size(), 2u);
  EXPECT_EQ(page.Lines()[0].size(), 1u);
  EXPECT_FALSE(page.Lines()[0][0].literal);
  ASSERT_EQ(page.Lines()[1].size(), 1u);
  EXPECT_TRUE(page.Lines()[1][0].literal);
  EXPECT_EQ(page.Lines()[1][0].text, std::string(20, 'b') + " <x>");
}

TEST(HelpPageTest, RowsHeadingsAndMailLinks) {
  THelpPage page;
  page.AddHelpHeading("<h3>Project Information</h3>");
  page.AddHelpRow("Project Name", "Loom");
  // An empty value drops the row, so nothing for it appears in the expected list, whereas the
  // empty label below still makes a row.
  page.AddHelpRow("Fax", "");
  page.AddHelpRow("", "line 2");
  page.AddHelpRow("Email", MailLink("a@b.c"));
  page.AddHelpRow("Email", MailLink("<a@b.c>"));
  page.AddHelpRow("Email", MailLink("nobody"));
  // The quote would end the HREF value early and turn the rest into attributes, so the address has
  // to come back as a literal without a link.
  page.AddHelpRow("Email", MailLink("x@y\" HREF=\"EXEC:tool"));
  // "Project Name" with its tags takes 21 characters and gets 11 blanks; the empty label's tags
  // take 9 and get 23.
  EXPECT_EQ(Texts(page.Lines()),
            (std::vector<std::string>{"", "<h3>Project Information</h3>", "",
                                      "<HL>Project Name</HL>           Loom", "<HL></HL>                       line 2",
                                      "<HL>Email</HL>                  <A HREF=\"mailto:a@b.c\">a@b.c</A>",
                                      "<HL>Email</HL>                  <a@b.c>", "<HL>Email</HL>                  nobody",
                                      "<HL>Email</HL>                  x@y\" HREF=\"EXEC:tool"}));
}

TEST(HelpPageTest, ViewerShowsValuesAsWritten) {
  THelpPage page;
  page.BeginHelpPage();
  page.AddHelpBlank();
  // The literal piece sits inside the heading: its tag and entity must show as typed, yet still
  // take the heading's format from the markup around it.
  page.AddHelpLine(Markup("<A NAME=\"AUTABOUT\"><H1>About ") + Literal("<B>&amp;") + Markup("</H1>"));
  page.AddHelpRow("Copyright", "&copy; <I>me</I> <A HREF=#AUTABOUT>x");
  page.AddHelpRow("Email", MailLink("a@b.c"));
  TViewerOptions options;
  options.markup = options.wordWrap = true;
  // Sets the length of the rules around the heading; the longer row lines are still expected
  // undivided in the listing.
  options.displayWidth = 20;
  TViewerDocument document;
  LoadViewerFile(document, "None", page.Lines(), options);
  std::ostringstream out;
  WriteListing(out, document, options);
  // "Email" is followed by 18 blanks once its tags are gone, so the link starts at column 23 and
  // its five characters end at 28. The count of 6 leaves out the closing marker.
  EXPECT_EQ(out.str(),
            "L1 text \"\"\n"
            "L2 rule \"" + QuoteBytes(std::string(20, '\x97')) + "\"\n"
            "L3 text \"About <B>&amp;\"\n"
            "    fmt 0:{b,sans,x2.6,c000070}\n"
            "L4 rule \"" + QuoteBytes(std::string(20, '\x97')) + "\"\n"
            "L5 text \"Copyright              &copy; <I>me</I> <A HREF=#AUTABOUT>x\"\n"
            "    fmt 0:{c800000} 9:{}\n"
            "L6 text \"Email                  a@b.c\"\n"
            "    fmt 0:{c800000} 5:{} 23:{c0101FF}\n"
            "L7 marker \"" + QuoteBytes(MarkerText(kEndOfFileMarker)) + "\"\n"
            "anchor \"AUTABOUT\" L3\n"
            "link L6 23-28 \"mailto:a@b.c\"\n"
            "incomplete 0\ncount 6\nstatus2 \"W\"\nstatus3 \"  6 lines\"\n");
}

}  // namespace
}  // namespace loom
