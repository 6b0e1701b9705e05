// Tests of the INI profile store.
#include "platform/profile.h"

#include <gtest/gtest.h>

#include "platform/temp_folder.h"

namespace loom {
namespace {

// Checks the profile functions against real files in a temporary folder that each test gets for
// itself. Reading tests lay down a hand-written file and look values up; writing tests compare the
// file's exact bytes afterwards, so line ends, blank lines and key spelling are covered as well as
// values. Steps within a writing test build on the file left by the step before.
class ProfileTest : public testing::Test {
 protected:
  TempFolder tmp_;
  // Uses tmp_, so it must stay declared after it: members are initialised in the order of
  // declaration.
  std::string file_ = tmp_ / "Settings.ini";
};

TEST_F(ProfileTest, ReadsAHandWrittenFile) {
  tmp_.Write("Settings.ini",
             "stray=before any section\r\n"
             "; a comment=not a key\r\n"
             "  [ settings ]  \r\n"
             "   cboInputFile.Text   =   Data File.txt   \r\n"
             "garbage line without equals\r\n"
             "=no key\r\n"
             "Quoted=\"  padded  \"\r\n"
             "Empty=\r\n"
             "Eq=a=b\r\n"
             "High=\xe9\x97\r\n"
             "[Window]\n"  // mixed line ends
             "frmStartUp.Left=12\n"
             "[SETTINGS]\r\n"
             "Second=from the second section\r\n"
             "cboInputFile.Text=ignored duplicate\r\n");
  // Each row looks up one key; "<default>" as the expected text means that the line must not be
  // found as a key of that section.
  struct Case {
    const char* section;
    const char* key;
    const char* expected;
  } cases[] = {
      {"Settings", "cboInputFile.Text", "Data File.txt"},
      {"SETTINGS", "CBOINPUTFILE.TEXT", "Data File.txt"},
      {"Settings", "Quoted", "  padded  "},
      {"Settings", "Empty", ""},
      {"Settings", "Eq", "a=b"},
      {"Settings", "High", "\xe9\x97"},
      {"window", "frmstartup.left", "12"},
      {"Settings", "stray", "<default>"},
      {"Settings", "; a comment", "<default>"},
      {"Settings", "garbage line without equals", "<default>"},
      {"Settings", "Second", "<default>"},  // only the first section of a name counts
      {"Nowhere", "x", "<default>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.section << "/" << c.key);
    EXPECT_EQ(ReadProfileString(file_, c.section, c.key, "<default>"), c.expected);
  }
  // A key with nothing after "=" still exists; only the lookup's value is empty.
  EXPECT_TRUE(ProfileKeyExists(file_, "settings", "empty"));
  EXPECT_FALSE(ProfileKeyExists(file_, "settings", "missing"));
  // Keys come back in the file's own spelling, without the comment, the "=no key" line or the
  // second section's keys.
  EXPECT_EQ(ReadProfileKeys(file_, "Settings"),
            (std::vector<std::string>{"cboInputFile.Text", "Quoted", "Empty", "Eq", "High"}));
}

TEST_F(ProfileTest, MissingFileReadsDefaults) {
  EXPECT_EQ(ReadProfileString(file_, "Settings", "Key", "dflt"), "dflt");
  EXPECT_EQ(ReadProfileString(tmp_ / "no/folder.ini", "Settings", "Key", ""), "");
  EXPECT_TRUE(ReadProfileKeys(file_, "Settings").empty());
}

TEST_F(ProfileTest, WritesCreateFileSectionAndKey) {
  EXPECT_TRUE(WriteProfileString(file_, "Settings", "A", "1"));
  // The first section in a new file gets no blank line before it.
  EXPECT_EQ(tmp_.Read("Settings.ini"), "[Settings]\r\nA=1\r\n");
  EXPECT_TRUE(WriteProfileString(file_, "Window", "frm.Left", "-5"));
  EXPECT_TRUE(WriteProfileString(file_, "settings", "B", "two words"));
  EXPECT_TRUE(WriteProfileString(file_, "SETTINGS", "a", "changed"));
  // B lands above the blank line that the Window write added, and writing "a" keeps the spelling
  // "A".
  EXPECT_EQ(tmp_.Read("Settings.ini"), "[Settings]\r\nA=changed\r\nB=two words\r\n\r\n[Window]\r\nfrm.Left=-5\r\n");
  EXPECT_EQ(ReadProfileString(file_, "Settings", "B", ""), "two words");
  // The parent folder does not exist, and a write does not create it.
  EXPECT_FALSE(WriteProfileString(tmp_ / "no/folder.ini", "S", "K", "V"));
  EXPECT_FALSE(WriteProfileString(file_, "", "K", "V"));
}

TEST_F(ProfileTest, WritesKeepTheRestOfAHandWrittenFile) {
  tmp_.Write("Settings.ini",
             "; kept comment\n"
             "[Settings]\n"
             "  Key = old  \n"
             "Other=x\n"
             "\n"
             "junk\n"
             "[Next]\n"
             "N=1");  // no line end after the last line
  EXPECT_TRUE(WriteProfileString(file_, "settings", "KEY", "new"));
  // CR and LF each become one blank, hence two between a and b below.
  EXPECT_TRUE(WriteProfileString(file_, "Settings", "Added", "a\r\nb"));  // line breaks cannot be stored
  // An empty value is still written, as "M=". The last line, "N=1", must get its line end first or
  // the two would run together.
  EXPECT_TRUE(WriteProfileString(file_, "next", "M", ""));
  EXPECT_EQ(tmp_.Read("Settings.ini"),
            "; kept comment\n"
            "[Settings]\n"
            "Key=new\n"
            "Other=x\n"
            "Added=a  b\n"
            "\n"
            "junk\n"
            "[Next]\n"
            "N=1\n"
            "M=\n");
  EXPECT_TRUE(DeleteProfileKey(file_, "SETTINGS", "other"));
  EXPECT_EQ(ReadProfileString(file_, "Settings", "Other", "gone"), "gone");
  EXPECT_EQ(ReadProfileString(file_, "Settings", "Added", ""), "a  b");
}

// The store passes file names on unchanged, so matching them without regard to case rests on
// ReadWholeFile and ReplaceWholeFile. The mark must be stripped before parsing, or the first line
// would not begin with "[", and put back on writing.
TEST_F(ProfileTest, FileNameIgnoresCaseAndBomIsTolerated) {
  tmp_.Write("LoomTool.ini", "\xEF\xBB\xBF[Settings]\r\nK=v\r\n");
  EXPECT_EQ(ReadProfileString(tmp_ / "loomtool.INI", "Settings", "K", ""), "v");
  EXPECT_TRUE(WriteProfileString(tmp_ / "LOOMTOOL.ini", "Settings", "K", "w"));
  EXPECT_EQ(tmp_.Read("LoomTool.ini"), "\xEF\xBB\xBF[Settings]\r\nK=w\r\n");
}

}  // namespace
}  // namespace loom
