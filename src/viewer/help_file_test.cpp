// The help files shipped in samples/ as loomview shows them: every tag is rendered (none is
// left in the text) and every link to a place in the page has its anchor.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "viewer/loomview.h"

namespace loom {
namespace {

TEST(HelpFileTest, TheViewersHelpHasNoStrayTagsAndEveryLinkItsAnchor) {
  std::ostringstream out, err;
  ASSERT_EQ(RunLoomView({"--markup", "--wrap", LOOM_SAMPLES_DIR "Help-VevoZavura.txt"}, out, err), 0);
  std::set<std::string> anchors;
  std::vector<std::string> targets;
  size_t textLines = 0;
  std::istringstream listing(out.str());
  for (std::string line; std::getline(listing, line);) {
    SCOPED_TRACE(line);
    if (line.starts_with("L")) {
      ++textLines;
      const std::string shown = line.substr(line.find('"'));
      EXPECT_EQ(shown.find('<'), std::string::npos);
      EXPECT_EQ(shown.find('>'), std::string::npos);
      EXPECT_EQ(shown.find('&'), std::string::npos);
    } else if (line.starts_with("anchor \"")) {
      anchors.insert(line.substr(8, line.find('"', 8) - 8));
    } else if (line.starts_with("link ")) {
      const size_t quote = line.find('"');
      targets.push_back(line.substr(quote + 1, line.size() - quote - 2));
    } else {
      EXPECT_FALSE(line.starts_with("msg ")) << "the help file loads without a message";
    }
  }
  EXPECT_GT(textLines, 80u);
  EXPECT_GE(targets.size(), 8u);
  for (const std::string& target : targets) {
    if (target.starts_with("#")) {
      EXPECT_EQ(anchors.count(target.substr(1)), 1u) << target;
    }
  }
}

}  // namespace
}  // namespace loom
