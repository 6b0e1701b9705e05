// Tests of the back history, of splitting a program's command into words and of where a link
// to LoomScan starts it.
#include "viewer/links.h"

#include <gtest/gtest.h>

#include "platform/temp_folder.h"

namespace loom {
namespace {

// Checks the back history's limit and order, the word splitting and the choice of the LoomScan to
// start. The history and the splitter are called directly, while the LoomScan cases go through
// ResolveLink with real files in a temporary folder, because the choice depends on which files
// exist.
TEST(LinksTest, BackHistoryKeepsTheNewest50) {
  TBackHistory history;
  EXPECT_FALSE(history.Pop());
  for (int64_t i = 0; i < 60; ++i) history.Push(TViewPlace{i, i * 10});
  EXPECT_EQ(history.Size(), TBackHistory::kEntries);
  std::optional<TViewPlace> place = history.Pop();
  ASSERT_TRUE(place);
  EXPECT_EQ(place->firstVisibleLine, 59);
  EXPECT_EQ(place->caret, 590);
  // The 60 places pushed leave 10 to 59. One pop took 59, these 48 take 58 down to 11, and the
  // next must give 10.
  for (int i = 0; i < 48; ++i) history.Pop();
  place = history.Pop();
  ASSERT_TRUE(place);
  EXPECT_EQ(place->firstVisibleLine, 10);  // the ten oldest fell off
  EXPECT_FALSE(history.Pop());
}

// The cases pin down that runs of blanks make no empty words, that "" makes one, and that a
// semicolon is an ordinary character, not the end of a command.
TEST(LinksTest, CommandWords) {
  struct Case {
    const char* command;
    std::vector<std::string> words;
  } cases[] = {
      {"tool", {"tool"}},
      {"  tool  -x   a.txt ", {"tool", "-x", "a.txt"}},
      {"\"/opt/my tool\" \"two words\" x\"y z\"w \"\"", {"/opt/my tool", "two words", "xy zw", ""}},
      {"tool ; rm -rf x", {"tool", ";", "rm", "-rf", "x"}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    EXPECT_EQ(SplitCommandWords(c.command), c.words);
  }
}

TEST(LoomScanLinkTest, TheHomeFolderCopyComesBeforeTheInstalledOne) {
  TempFolder tmp;
  tmp.Write("bin/LoomScan", "");
  tmp.Write("own/LoomScan", "");
  // Gives the third folder a file that is not LoomScan, so the search there finds nothing.
  tmp.Write("empty/Help-A.txt", "");
  struct Case {
    const char* name;
    std::string home;
    std::string programFolder;
    std::string expected;
  } cases[] = {
      {"not installed: the home folder", tmp / "empty/", "", tmp / "empty/LoomScan"},
      {"installed, none in the home folder", tmp / "empty/", tmp / "bin/", tmp / "bin/LoomScan"},
      {"installed, the user's own in the home folder", tmp / "own/", tmp / "bin", tmp / "own/LoomScan"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TLinkContext context{"None", c.home, "/a;/b", c.programFolder};
    TLinkAction action = ResolveLink(TViewerDocument(), "EXEC:LOOMSCAN", context);
    EXPECT_EQ(action.kind, TLinkAction::Kind::kStartProgram);
    EXPECT_EQ(action.program, c.expected);
    // The home folder stays the working folder even when the program comes from bin.
    EXPECT_EQ(action.workingFolder, c.home);
    EXPECT_FALSE(action.ask);
  }
}

}  // namespace
}  // namespace loom
