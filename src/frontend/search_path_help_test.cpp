// The search path dialog's help page as the viewer shows it: sections in order, the table of
// contents leading to them, highlighted lines, the Windows-1252 dash and bullet, and values shown
// as written.
#include "frontend/search_path_help.h"

#include <gtest/gtest.h>

#include "viewer/links.h"
#include "viewer/loader.h"

namespace loom {
namespace {

class SearchPathHelpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    values.projectName = "LoomTool";
    values.defaultOutputFolder = "/srv/out";
    values.logFileName = "LoomTool-Log.txt";
    values.errorFileName = "LoomTool-Error.txt";
    values.homeFolder = "/opt/loom";
    values.firstFolder = "/data/in";
  }
  // The page loaded as the dialog shows it: file "None", markup and word wrap on.
  TViewerDocument Load() const {
    TViewerOptions options;
    options.markup = true;
    options.wordWrap = true;
    TViewerDocument document;
    LoadViewerFile(document, "None", BuildSearchPathHelp(values), options);
    return document;
  }
  // The display line that holds text (-1 when none does).
  static int LineWith(const TViewerDocument& document, std::string_view text) {
    for (size_t i = 0; i < document.Lines().size(); ++i) {
      if (document.Lines()[i].text.find(text) != std::string::npos) return static_cast<int>(i);
    }
    return -1;
  }
  static bool Highlighted(const TViewerDocument& document, int line) {
    if (line < 0) return false;
    for (const TFormatRun& run : document.Lines()[line].runs) {
      if (document.Style(run.style).colour == kHighlightColour) return true;
    }
    return false;
  }

  SearchPathHelpValues values;
};

TEST_F(SearchPathHelpTest, SectionsComeInOrderAndTheTableOfContentsLeadsToThem) {
  const TViewerDocument document = Load();
  EXPECT_TRUE(document.Messages().empty());
  EXPECT_EQ(document.Lines().front().kind, TLineKind::kRule);  // above the H1 title
  EXPECT_EQ(document.Lines()[1].text, "The Define Search Path Dialog");
  const TLinkContext context{"None", "/opt/loom/", "", ""};
  size_t previous = 0;
  std::vector<std::string> targets;
  for (const TLink& link : document.Links()) targets.push_back(link.target);
  const std::vector<std::string> expected{"#INTRODUC", "#HOWTHESP", "#EXCEPT01", "#EXCEPT02", "#EXAMPLES",
                                          "#INPUTFIL", "#LOOKUPFL", "#OVERRIDE", "#MODIFYLS", "#OVERRIDE"};
  EXPECT_EQ(targets, expected);
  for (size_t i = 0; i < std::size(kSearchPathHelpSections); ++i) {
    const SearchPathHelpSection& section = kSearchPathHelpSections[i];
    SCOPED_TRACE(std::string(section.anchor));
    const TAnchor* anchor = document.FindAnchor(section.anchor);
    ASSERT_NE(anchor, nullptr);
    EXPECT_GT(anchor->line, previous);
    previous = anchor->line;
    // The anchor's line is its heading, and the contents' link jumps there.
    std::string heading = std::string(section.heading);
    if (!section.afterProject.empty()) heading += "LoomTool" + std::string(section.afterProject);
    EXPECT_EQ(document.Lines()[anchor->line].text, heading);
    const TLink& link = document.Links()[i];
    EXPECT_NE(document.Lines()[link.line].text.find(heading), std::string::npos);
    const TLinkAction action = ResolveLink(document, link.target, context);
    EXPECT_EQ(action.kind, TLinkAction::Kind::kJump);
    EXPECT_EQ(action.line, anchor->line);
    // The entries of the exceptions and examples are indented further.
    EXPECT_EQ(document.Lines()[link.line].text.find_first_not_of(' '), section.indented ? 6u : 3u);
  }
  EXPECT_EQ(document.Anchors().size(), std::size(kSearchPathHelpSections));
  // The link of the input files example leads to the override section.
  EXPECT_GT(document.Links().back().line, document.FindAnchor("INPUTFIL")->line);
  EXPECT_EQ(ResolveLink(document, document.Links().back().target, context).line, document.FindAnchor("OVERRIDE")->line);
}

TEST_F(SearchPathHelpTest, ValuesAndTheHighlightedLines) {
  const TViewerDocument document = Load();
  // The dash of the headings: first in the table of contents, then at the section.
  EXPECT_EQ(LineWith(document, "Exception # 1 \x97 Default Output Folder"), static_cast<int>(document.Links()[2].line));
  for (const char* text : {"   \x95 Input files ", "   \x95 Scripts ", "   \x95 Support files", "   /srv/out",
                           "   LoomTool-Log.txt     (log file)", "   LoomTool-Error.txt   (error file)", "  MyFile.txt", "  /data/in/MyFile.txt"}) {
    SCOPED_TRACE(text);
    EXPECT_TRUE(Highlighted(document, LineWith(document, text)));
  }
  // The home folder twice: where the log files lie, and as the folder that stays on the list.
  const int first = LineWith(document, "   /opt/loom");
  EXPECT_TRUE(Highlighted(document, first));
  EXPECT_GT(first, static_cast<int>(document.FindAnchor("EXCEPT02")->line));
  EXPECT_LT(first, static_cast<int>(document.FindAnchor("EXAMPLES")->line));
  int last = -1;
  for (size_t i = document.FindAnchor("MODIFYLS")->line; i < document.Lines().size(); ++i) {
    if (document.Lines()[i].text == "   /opt/loom") last = static_cast<int>(i);
  }
  EXPECT_TRUE(Highlighted(document, last));
  // Prose is not highlighted, and every line fits the width of the page builder.
  EXPECT_FALSE(Highlighted(document, LineWith(document, "Every other support file name")));
  for (const TPageLine& line : BuildSearchPathHelp(values)) EXPECT_LE(PlainText(line).size(), 79u);
}

TEST_F(SearchPathHelpTest, ValuesAreShownAsWritten) {
  values.projectName = "Loom<B>&amp;";
  values.homeFolder = "/opt/<A HREF=\"#INTRODUC\">x";
  values.defaultOutputFolder = "/srv/" + std::string(120, 'o') + ".d";
  const TViewerDocument document = Load();
  EXPECT_EQ(document.Lines()[document.FindAnchor("EXCEPT02")->line].text, "Exception # 2 \x97 Loom<B>&amp; Log Files");
  EXPECT_GE(LineWith(document, "Loom<B>&amp; writes two logging files:"), 0);
  EXPECT_TRUE(Highlighted(document, LineWith(document, "   /opt/<A HREF=\"#INTRODUC\">x")));
  // Only the ten links of the page itself.
  EXPECT_EQ(document.Links().size(), 10u);
  // A folder longer than a line stays on one highlighted line.
  EXPECT_TRUE(Highlighted(document, LineWith(document, "   /srv/" + std::string(120, 'o') + ".d")));
}

}  // namespace
}  // namespace loom
