// Tests of the settings file: typed values, histories, placements and numbered lists.
#include "common/settings.h"

#include <gtest/gtest.h>

#include "common/history.h"
#include "common/placement.h"
#include "common/string_list.h"
#include "platform/home.h"
#include "platform/profile.h"
#include "platform/temp_folder.h"
#include "platform/test_host.h"

namespace loom {
namespace {

// Checks settings, histories, window placements and string lists by writing an INI file in a
// temporary folder and comparing what is read back, or the file's exact bytes. The home folder,
// file name and current section are process-wide, so SetUp points them at this test's folder and
// at Settings. TearDown sets the section again because some tests leave another one current. Tests
// that write raw INI text replace the whole file, so nothing stored earlier affects the reads that
// follow.
class SettingsTest : public testing::Test {
 protected:
  void SetUp() override {
    SetHomeFolder(tmp_.Path());
    SetSettingsFile(ini_);
    SetSettingsSection("Settings");
  }
  void TearDown() override {
    SetHomeFolder("");
    SetSettingsSection("Settings");
  }

  TempFolder tmp_;
  // Initialised from tmp_, so it has to be declared after it.
  std::string ini_ = tmp_ / "LoomTool.ini";
};

TEST_F(SettingsTest, TypedReads) {
  // The section name is in lower case and Number has blanks around "=", and the reads below must
  // work all the same.
  tmp_.Write("LoomTool.ini",
             "[settings]\n"
             "Number = 42\n"
             "Hex=$10\n"
             "Text=abc\n"
             "Empty=\n"
             "Huge=99999999999\n"
             "Yes=Y\n"
             "LowYes=y\n"
             "No=N\n"
             "[Other]\n"
             "Key=other value\n");
  EXPECT_EQ(ReadSettingInt("Number", 7), 42);
  EXPECT_EQ(ReadSettingInt("hex", 7), 16);
  EXPECT_EQ(ReadSettingInt("Text", 7), 0);  // not a number: 0, not the default
  // 99999999999 is a valid 64-bit number but too large for an int.
  EXPECT_EQ(ReadSettingInt("Huge", 7), 0);
  EXPECT_EQ(ReadSettingInt("Empty", 7), 7);
  EXPECT_EQ(ReadSettingInt("Missing", 7), 7);
  EXPECT_TRUE(ReadSettingYN("Yes", false));
  EXPECT_FALSE(ReadSettingYN("LowYes", true));  // only "Y" is yes
  EXPECT_FALSE(ReadSettingYN("No", true));
  EXPECT_TRUE(ReadSettingYN("Empty", true));
  EXPECT_FALSE(ReadSettingYN("Missing", false));
  EXPECT_EQ(ReadSetting("Text", "d"), "abc");
  // Key exists only in section Other, so a read from the current section gives the default.
  EXPECT_EQ(ReadSetting("Key", "d"), "d");
  EXPECT_EQ(ReadSetting("Other", "Key", "d"), "other value");
  SetSettingsSection("OTHER");
  EXPECT_EQ(ReadSetting("key", "d"), "other value");
}

TEST_F(SettingsTest, WritesAndDefaultFile) {
  WriteSetting("A", "text");
  WriteSettingInt("B", -12);
  WriteSettingYN("C", true);
  WriteSettingYN("D", CheckState::kGrayed);
  WriteSetting("Information", "FirstRun", "050307-0905");
  // Comparing the whole file also fixes the key order, the CRLF line ends and the blank line
  // between sections.
  EXPECT_EQ(tmp_.Read("LoomTool.ini"),
            "[Settings]\r\nA=text\r\nB=-12\r\nC=Y\r\nD=N\r\n\r\n[Information]\r\nFirstRun=050307-0905\r\n");

  SetSettingsFile(tmp_ / "Temp.ini");
  EXPECT_EQ(SettingsFile(), tmp_ / "Temp.ini");
}

TEST_F(SettingsTest, HistoryLoadSkipsGapsAndSaveKeepsKeysBeyond) {
  tmp_.Write("LoomTool.ini",
             "[Settings]\n"
             "cboInputFile.1=first\n"
             "cboInputFile.3=third\n"
             "cboInputFile.8=eighth\n"
             "cboInputFile.9=beyond the depth\n");
  // The "stale" item must disappear: loading replaces the items and does not add to them.
  HistoryBox box{"cboInputFile", "", {"stale"}, 8};
  LoadHistory(box, "ThingsToDo.txt", 8);
  EXPECT_EQ(box.items, (std::vector<std::string>{"first", "third", "eighth"}));
  EXPECT_EQ(box.text, "ThingsToDo.txt");  // no .Text key

  box.text = "typed";
  box.items = {"x", "y"};
  // Two items write only keys 1 and 2, so the third one from the file above survives.
  SaveHistory(box);
  EXPECT_EQ(ReadSetting("cboInputFile.Text", ""), "typed");
  EXPECT_EQ(ReadSetting("cboInputFile.1", ""), "x");
  EXPECT_EQ(ReadSetting("cboInputFile.2", ""), "y");
  EXPECT_EQ(ReadSetting("cboInputFile.3", ""), "third");  // left as it was
  // An empty text is a real value for a history, unlike in ReadSettingInt, where empty means the
  // default.
  WriteSetting("cboInputFile.Text", "");
  LoadHistory(box, "default", 8);
  EXPECT_EQ(box.text, "");  // present but empty: not the default
}

TEST_F(SettingsTest, AddToHistory) {
  HistoryBox box{"cbo", "", {"a.txt", "B.txt", "c.txt"}, 8};
  AddToHistory(box, "", true);  // empty text, empty default: nothing
  EXPECT_EQ(box.items.size(), 3u);

  box.text = "b.TXT";  // already there in other letter case: moves up, as typed
  AddToHistory(box, "", true);
  EXPECT_EQ(box.items, (std::vector<std::string>{"b.TXT", "a.txt", "c.txt"}));
  EXPECT_EQ(box.text, "b.TXT");

  // The entry keeps the spelling "b.TXT" from the step before, which shows that it was not
  // replaced.
  box.text = "B.TXT";  // at the top already: nothing changes
  AddToHistory(box, "", true);
  EXPECT_EQ(box.items[0], "b.TXT");

  box.text = "";
  AddToHistory(box, "Default.txt", true);
  EXPECT_EQ(box.text, "Default.txt");
  EXPECT_EQ(box.items[0], "Default.txt");

  // With letter case ignored this would match "a.txt". Here it counts as different, so four items
  // become five.
  box.text = "A.TXT";  // case-sensitive: a new entry
  AddToHistory(box, "", false);
  EXPECT_EQ(box.items.size(), 5u);

  // Eight different texts fill the depth of 8, so all five older items drop out and the newest
  // stands first.
  for (int i = 0; i < 8; ++i) {
    box.text = "new" + std::to_string(i);
    AddToHistory(box, "", true);
  }
  ASSERT_EQ(box.items.size(), 8u);  // the oldest were pushed out
  EXPECT_EQ(box.items.front(), "new7");
  EXPECT_EQ(box.items.back(), "new0");
}

TEST_F(SettingsTest, PlacementRestoresAndChecksTheScreen) {
  // The window is 400 by 200 on a 1000 by 600 screen, so centred means left 300 and top 200. The
  // furthest accepted position is left 615 and top 410, as 615 + 400 = 1000 + 15 and 410 + 200 =
  // 600 + 10.
  struct Case {
    const char* name;
    const char* stored;  // Window section lines
    bool sizeable;
    int left, top, width, height;
  } cases[] = {
      {"missing: centred", "", false, 300, 200, 400, 200},
      {"stored on screen", "f.Left=10\nf.Top=20\n", false, 10, 20, 400, 200},
      {"slightly off is accepted", "f.Left=-15\nf.Top=-15\n", false, -15, -15, 400, 200},
      {"too far left: centred", "f.Left=-16\nf.Top=20\n", false, 300, 200, 400, 200},
      {"too far right: centred", "f.Left=616\nf.Top=20\n", false, 300, 200, 400, 200},
      {"right edge + 15 is accepted", "f.Left=615\nf.Top=410\n", false, 615, 410, 400, 200},
      {"not a number reads as 0", "f.Left=abc\nf.Top=x\n", false, 0, 0, 400, 200},
      {"sizeable takes anything", "f.Left=-500\nf.Top=5000\nf.Width=300\nf.Height=100\n", true, -500, 5000, 300, 100},
      {"sizeable, size missing", "f.Left=1\n", true, 1, 200, 400, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tmp_.Write("LoomTool.ini", std::string("[Window]\n") + c.stored);
    PlacementModel window{"f", 0, 0, 400, 200, c.sizeable, 1000, 600};
    RestorePlacement(window);
    EXPECT_EQ(window.left, c.left);
    EXPECT_EQ(window.top, c.top);
    EXPECT_EQ(window.width, c.width);
    EXPECT_EQ(window.height, c.height);
    EXPECT_EQ(SettingsSection(), "Settings");
  }
  // A window larger than the screen is centred at 0, 0.
  tmp_.Write("LoomTool.ini", "[Window]\nbig.Left=5000\n");
  // Centring gives left (1000 - 1200) / 2 = -100 and top (600 - 700) / 2 = -50, and both are
  // raised to 0.
  PlacementModel big{"big", 0, 0, 1200, 700, false, 1000, 600};
  RestorePlacement(big);
  EXPECT_EQ(big.left, 0);
  EXPECT_EQ(big.top, 0);
}

TEST_F(SettingsTest, PlacementSave) {
  SetSettingsSection("Custom");
  PlacementModel window{"frmStartUp", 5, 6, 700, 500, true, 1000, 600};
  SavePlacement(window);
  // The name argument takes the place of the model's own name in the keys, and a window that is
  // not sizeable writes no Width or Height.
  SavePlacement({"frmTBFind", 1, 2, 3, 4, false, 0, 0}, "frmOther");
  EXPECT_EQ(SettingsSection(), "Settings");  // not the section it was before
  EXPECT_EQ(tmp_.Read("LoomTool.ini"),
            "[Window]\r\nfrmStartUp.Left=5\r\nfrmStartUp.Top=6\r\nfrmStartUp.Width=700\r\nfrmStartUp.Height=500\r\n"
            "frmOther.Left=1\r\nfrmOther.Top=2\r\n");
  // Starts at 10 by 10, so the height of 500 can only come from the file.
  PlacementModel restored{"frmStartUp", 0, 0, 10, 10, true, 1000, 600};
  RestorePlacement(restored);
  EXPECT_EQ(restored.left, 5);
  EXPECT_EQ(restored.height, 500);
}

TEST_F(SettingsTest, StringLists) {
  // Counted in bytes: each dash is the single byte \x97. The literal below is split before END
  // because E and D are hexadecimal digits and would be taken into the escape.
  ASSERT_EQ(kListEndMarker.size(), 11u);
  std::vector<std::string> list{"/a/", "", "/c/"};
  SaveStringList("MySearchPath", list);
  EXPECT_EQ(tmp_.Read("LoomTool.ini"),
            "[StringLists]\r\nMySearchPath.0=/a/\r\nMySearchPath.1=\r\nMySearchPath.2=/c/\r\n"
            "MySearchPath.3=[(\x97\x97" "END\x97\x97)]\r\n");
  // The "stale" entry must be replaced, and the list is found although its name is given in lower
  // case.
  std::vector<std::string> loaded{"stale"};
  LoadStringList("mysearchpath", loaded);
  EXPECT_EQ(loaded, list);  // the empty entry is kept
  EXPECT_EQ(SettingsSection(), "Settings");

  // A shorter list saved later: its marker hides the older entries behind it.
  SaveStringList("MySearchPath", {"/z/"});
  // The new marker went into key 1, so loading stops there although keys 2 and 3 of the longer
  // list are still in the file.
  LoadStringList("MySearchPath", loaded);
  EXPECT_EQ(loaded, std::vector<std::string>{"/z/"});

  // No marker at all: a missing key ends the list.
  LoadStringList("Other", loaded);
  EXPECT_TRUE(loaded.empty());
}

TEST_F(SettingsTest, LongStringLists) {
  ScopedTestHost host;
  std::vector<std::string> list;
  // 510 items exceed both the warning level of 450 and the cut at 500.
  for (int i = 0; i < 510; ++i) list.push_back("item" + std::to_string(i));
  SaveStringList("Big", list);
  EXPECT_EQ(host->PlainMessages(),
            std::vector<std::string>{"Warning: TStringList Big exceeds 450 items\r\nWill truncate at 500"});
  std::vector<std::string> loaded;
  LoadStringList("Big", loaded);
  // Indexes 0 to 500 are kept, which makes 501 items with "item500" as the last.
  ASSERT_EQ(loaded.size(), 501u);
  EXPECT_EQ(loaded.back(), "item500");

  host->shown.clear();
  // Exactly 450 items do not exceed the level, so no warning appears.
  SaveStringList("Small", std::vector<std::string>(450, "x"));
  EXPECT_TRUE(host->shown.empty());
}

}  // namespace
}  // namespace loom
