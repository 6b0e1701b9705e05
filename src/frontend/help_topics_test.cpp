// The help chooser's topics (which help files and which help browser are there) and its button
// layouts for two and three topics.
#include "frontend/help_topics.h"

#include <gtest/gtest.h>

#include "common/search_path.h"
#include "engine/engine_info.h"
#include "platform/home.h"
#include "platform/temp_folder.h"
#include "runner/host_customisation.h"

namespace loom {
namespace {

// These tests run FindHelpTopics, ChooserLayout and HelpIndexArguments on real files in temporary
// folders. Before each test the fixture sets the home folder and the search path, which the tested
// functions read by themselves, to the folders of that test, and writes one script without a help
// file. A test then adds the help files and the browser it needs and compares the result. The
// installed folder is not set up front: it is handed to FindHelpTopics as an argument. The layout
// test needs no files, because it fills in HelpTopics by hand.
class HelpTopicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ApplyHostCustomisation();
    SetHomeFolder(home.Path());
    SetSearchPath({scripts.Path(), home.Path()});
    scripts.Write("ScrOrders.txt", "OutEnd $Data\r\n");
  }
  void TearDown() override { SetHomeFolder(""); }

  TempFolder home, scripts, installed;
};

TEST_F(HelpTopicsTest, TopicsAreTheHelpFilesAndTheBrowserThatExist) {
  // The heading is on the second line and holds an entity, so the title has to be searched for in
  // the text and decoded: "&amp;" becomes "&".
  scripts.Write("Help-ScrOrders.txt", "Intro\r\n<H1>Orders &amp; Returns</H1>\r\n");
  home.Write("Help-LoomTool.txt", "<H1>LoomTool</H1>\r\n");
  home.Write("LoomScan", "");
  HelpTopics topics = FindHelpTopics("ScrOrders.txt", installed.Path());
  EXPECT_EQ(topics.scriptHelp, scripts / "Help-ScrOrders.txt");
  EXPECT_EQ(topics.scriptTitle, "Orders & Returns");
  EXPECT_EQ(topics.applicationHelp, home / "Help-LoomTool.txt");
  EXPECT_EQ(topics.browser, home / "LoomScan");
  EXPECT_EQ(topics.Count(), 3);

  // The help browser of an installed copy, when the home folder has none.
  ::remove((home / "LoomScan").c_str());
  installed.Write("LoomScan", "");
  topics = FindHelpTopics("ScrOrders.txt", installed.Path());
  EXPECT_EQ(topics.browser, installed / "LoomScan");
  EXPECT_TRUE(topics.present[2]);
  // The home copy was removed above and no installed folder is given, so there is no place left to
  // find the browser in.
  topics = FindHelpTopics("ScrOrders.txt", "");
  EXPECT_FALSE(topics.present[2]);
}

TEST_F(HelpTopicsTest, AScriptThatIsNoneOrNotFoundHasNoHelp) {
  // A script help file in the current folder or the home folder must not be taken for a script
  // that is not found.
  home.Write("Help-ScrGone.txt", "x");
  // This is the name that "Help-" and the field would give if "None" were treated as an ordinary
  // script name.
  home.Write("Help-None", "x");
  for (const char* script : {"None", "ScrGone.txt", ""}) {
    SCOPED_TRACE(script);
    HelpTopics topics = FindHelpTopics(script, "");
    EXPECT_TRUE(topics.scriptHelp.empty());
    EXPECT_FALSE(topics.present[1]);
  }
  // A script found without a help file: the help file's name, but no topic.
  HelpTopics topics = FindHelpTopics("ScrOrders.txt", "");
  EXPECT_EQ(topics.scriptHelp, scripts / "Help-ScrOrders.txt");
  EXPECT_FALSE(topics.present[1]);
}

TEST_F(HelpTopicsTest, TheChooserLaysOutTwoOrThreeTopics) {
  struct Expected {
    bool visible, enabled;
    int top, height;
  };
  struct Case {
    const char* name;
    std::array<bool, 3> present;
    std::array<Expected, 3> buttons;
    int defaultButton;
  };
  // Two present topics alone do not give the tall layout. In the last case the script and the help
  // index are there, yet the three rows stay, with the application button visible but disabled.
  // The default is button 1 whenever the script has help.
  const Case cases[] = {
      {"all three", {true, true, true}, {{{true, true, 60, 25}, {true, true, 100, 25}, {true, true, 140, 25}}}, 1},
      {"application and script: two tall buttons, no help index",
       {true, true, false},
       {{{true, true, 62, 42}, {true, true, 122, 42}, {false, false, 140, 25}}},
       1},
      {"application and help index: two tall buttons, no script",
       {true, false, true},
       {{{true, true, 62, 42}, {false, false, 100, 25}, {true, true, 122, 42}}},
       0},
      {"script and help index: three rows, the application greyed",
       {false, true, true},
       {{{true, false, 60, 25}, {true, true, 100, 25}, {true, true, 140, 25}}},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HelpTopics topics;
    // Only the flags and the title are set, so the layout must follow from these and not from the
    // file paths.
    topics.present = c.present;
    topics.scriptTitle = "Orders & Returns";
    HelpChooserLayout layout = ChooserLayout(topics, "LoomTool");
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(layout.buttons[i].visible, c.buttons[i].visible);
      EXPECT_EQ(layout.buttons[i].enabled, c.buttons[i].enabled);
      EXPECT_EQ(layout.buttons[i].top, c.buttons[i].top);
      EXPECT_EQ(layout.buttons[i].height, c.buttons[i].height);
    }
    EXPECT_EQ(layout.defaultButton, c.defaultButton);
    EXPECT_EQ(layout.buttons[0].caption, c.present[0] ? "LoomTool" : "&Application");
    // A single "&" in a button caption marks the mnemonic and is not drawn, so "Orders & Returns"
    // needs "&&" to be shown as written.
    EXPECT_EQ(layout.buttons[1].caption, c.present[1] ? "Orders && Returns" : "(No script help found)");
    EXPECT_EQ(layout.buttons[2].caption, "Help &Index");
  }
}

TEST_F(HelpTopicsTest, TheHelpIndexGetsTheSearchPathAsOneArgument) {
  SetSearchPath({"/data/in/", home.Path(), "/data/in/", "/data/in/b/"});
  // The second "/data/in/" is dropped and the first keeps its place. "/data/in/b/" stays, because
  // entries are compared whole and not by how they begin.
  EXPECT_EQ(HelpIndexArguments(), (std::vector<std::string>{"/D/data/in/;" + home.Path() + ";/data/in/b/"}));
}

}  // namespace
}  // namespace loom
