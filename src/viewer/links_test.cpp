// Tests of where a link to LoomScan starts it: the home folder's copy, else the installed one.
#include "viewer/links.h"

#include <gtest/gtest.h>

#include "platform/temp_folder.h"

namespace loom {
namespace {

TEST(LoomScanLinkTest, TheHomeFolderCopyComesBeforeTheInstalledOne) {
  TempFolder tmp;
  tmp.Write("bin/LoomScan", "");
  tmp.Write("own/LoomScan", "");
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
    EXPECT_EQ(action.workingFolder, c.home);
    EXPECT_FALSE(action.ask);
  }
}

}  // namespace
}  // namespace loom
