// Tests of the search path, the default output folder and TSearchStack.
#include "common/search_path.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "common/messages.h"
#include "common/settings.h"
#include "common/string_list.h"
#include "platform/home.h"
#include "platform/temp_folder.h"
#include "platform/test_host.h"

namespace loom {
namespace {

// Builds a small folder tree in a temporary folder before each test and points the process-wide
// home folder, settings file and search path at it, so that every expected name can be worked out
// from the files written here. Lookups go straight to the path set in SetUp, while the loading
// tests first store settings in the INI file and then read them back through LoadSearchPath.
// Messages end up in the test host's list, where a test can compare them or require that there
// were none. List walks go through the helper Walk, which drives SearchFirst and SearchNext.
class SearchPathTest : public testing::Test {
 protected:
  // Data.txt lies in both search folders, so the full name that comes back shows which folder won.
  // The other names lie in one folder each, so finding them shows that the search goes on past a
  // folder without a match.
  void SetUp() override {
    home_ = tmp_ / "home/";
    first_ = tmp_ / "first/";
    second_ = tmp_ / "Second Folder/";
    tmp_.Write("home/Program.ini", "");
    tmp_.Write("first/Data.txt", "1");
    tmp_.Write("first/notes.csv", "");
    tmp_.Write("Second Folder/Data.txt", "2");
    tmp_.Write("Second Folder/only.txt", "");
    tmp_.Write("Second Folder/b.log", "");
    tmp_.Write("Second Folder/a.log", "");
    tmp_.Write("Second Folder/Folder.txt/x", "");  // a folder, never a file
    SetHomeFolder(home_);
    SetSettingsFile(home_ + "LoomTool.ini");
    SetSearchPath({first_, second_, home_});
  }
  // These values are global and would otherwise carry the folders of one test into the next.
  void TearDown() override {
    SetProgramFolder("");
    SetSearchPath({});
    SetHomeFolder("");
    SetMessageCaption("");
  }

  TempFolder tmp_;
  ScopedTestHost host_;
  // All three end in "/", so expected full names are made by plain joining.
  std::string home_, first_, second_;
};

TEST_F(SearchPathTest, FindOnSearchPath) {
  struct Case {
    std::string name, expected;
  } cases[] = {
      {"Data.txt", first_ + "Data.txt"},  // earlier folders win
      {"only.txt", second_ + "only.txt"},
      {"ONLY.TXT", second_ + "ONLY.TXT"},  // found ignoring case, returned as asked
      {"only.txt;Data.txt", second_ + "only.txt"},  // only the first of a list
      {"missing.txt", ""},
      {"Folder.txt", ""},  // a folder is not a file
      {"None", ""},
      {"", ""},
      {"sub/none.txt", "sub/none.txt"},  // with a folder: unchanged, not checked
      {"sub\\none.txt", "sub\\none.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FindOnSearchPath(c.name), c.expected);
  }
  // A path folder that does not exist is passed over without an error. With first_ off the path,
  // Data.txt now comes from second_.
  SetSearchPath({tmp_ / "vanished/", second_});
  EXPECT_EQ(FindOnSearchPath("Data.txt"), second_ + "Data.txt");
}

TEST_F(SearchPathTest, LocateFileAndInHomeFolder) {
  std::string name = "only.txt;other";
  EXPECT_TRUE(LocateFile(name, false, false));
  EXPECT_EQ(name, second_ + "only.txt");
  name = "None";
  // With allowNone the answer is the third argument itself, so the same name gives true here and
  // false in the next call.
  EXPECT_TRUE(LocateFile(name, true, true));
  EXPECT_FALSE(LocateFile(name, true, false));
  EXPECT_FALSE(LocateFile(name, false, true));  // "None" is then a plain name, not found
  // A name with a folder is matched ignoring case but keeps the spelling asked for. Only the part
  // from ";" is cut off.
  name = first_ + "DATA.TXT;x";
  EXPECT_TRUE(LocateFile(name, false, false));
  EXPECT_EQ(name, first_ + "DATA.TXT");
  name = first_ + "gone.txt";
  EXPECT_FALSE(LocateFile(name, false, false));
  name = "";
  // The empty name is refused even when "None" would be accepted with true.
  EXPECT_FALSE(LocateFile(name, true, true));

  EXPECT_EQ(InHomeFolder(""), "");
  EXPECT_EQ(InHomeFolder("LoomTool-Log.txt"), home_ + "LoomTool-Log.txt");
  EXPECT_EQ(InHomeFolder("/var/log.txt"), "/var/log.txt");
}

TEST_F(SearchPathTest, LoadSearchPath) {
  struct Case {
    const char* name;
    std::vector<std::string> stored;
    std::vector<std::string> expected;
  } cases[] = {
      {"empty list: home only", {}, {home_}},
      {"home appended at the end", {first_, second_}, {first_, second_, home_}},
      {"trailing separators added", {tmp_ / "first", home_}, {first_, home_}},
      {"home already there", {home_, first_}, {home_, first_}},
      {"empty entries dropped", {"", first_}, {first_, home_}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptying the INI file keeps the list of the previous case out of this one. It also leaves
    // cboDefaultOutDir.Text missing, so the output folder takes its default, the home folder, and
    // no Note appears.
    tmp_.Write("home/LoomTool.ini", "");
    SaveStringList("MySearchPath", c.stored);
    std::string outputFolder;
    LoadSearchPath(outputFolder);
    EXPECT_EQ(SearchPath(), c.expected);
    EXPECT_EQ(outputFolder, home_);
  }
  EXPECT_TRUE(host_->shown.empty());
}

TEST_F(SearchPathTest, DefaultOutputFolderCheck) {
  SetMessageCaption("LoomTool");
  WriteSetting("cboDefaultOutDir.Text", second_);
  std::string folder;
  LoadSearchPath(folder);
  EXPECT_EQ(folder, second_);
  EXPECT_TRUE(host_->shown.empty());

  folder = tmp_ / "first";  // valid, but without the separator
  CheckDefaultOutputFolder(folder);
  EXPECT_EQ(folder, first_);

  struct Case {
    std::string stored;
    std::string attribute;
  } cases[] = {{tmp_ / "gone/", "-1"}, {first_ + "Data.txt", "32"}};
  // The first stored folder does not exist, which gives -1. The second exists but is a file, so
  // the Note carries that file's attribute value instead.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // Each case must show exactly one message, so those of the case before are dropped first.
    host_->shown.clear();
    WriteSetting("cboDefaultOutDir.Text", c.stored);
    LoadSearchPath(folder);
    EXPECT_EQ(folder, home_);
    // The replacement is written back too, so a later load reads a valid folder.
    EXPECT_EQ(ReadSetting("cboDefaultOutDir.Text", ""), home_);
    ASSERT_EQ(host_->shown.size(), 1u);
    EXPECT_EQ(host_->shown[0].caption, "LoomTool");
    // The Note names both folders without their trailing "/". The file name in the second case has
    // none to remove.
    std::string stored = c.stored;
    if (stored.back() == '/') stored.pop_back();
    EXPECT_EQ(host_->shown[0].text, "Note: the current default output folder is not valid   (Error code " +
                                        c.attribute + ")\r\r" + stored + "\r\rIt has been changed to:\r\r" +
                                        home_.substr(0, home_.size() - 1));
  }
}

// Placing the program in usr/bin with its data in usr/share/dataloom makes this an installed copy.
// That adds a second fixed folder after home and moves the standard output folder to Documents.
TEST_F(SearchPathTest, InstalledCopyAddsItsDataFolderAndWritesToTheDocumentsFolder) {
  tmp_.Write("usr/bin/LoomRun", "");
  tmp_.Write("usr/share/dataloom/ThingsToDo.txt", "shipped");
  tmp_.Write("Documents/x", "");
  const std::string data = tmp_ / "usr/share/dataloom/";
  const std::string documents = tmp_ / "Documents/";
  const char* oldDocuments = std::getenv("XDG_DOCUMENTS_DIR");
  // The value is copied before setenv, because the pointer from getenv may no longer be valid
  // afterwards. Later the pointer only tells whether the variable was set at all.
  const std::string savedDocuments = oldDocuments != nullptr ? oldDocuments : "";
  ::setenv("XDG_DOCUMENTS_DIR", documents.c_str(), 1);
  SetProgramFolder(tmp_ / "usr/bin/");
  SetSearchPath({});

  struct Case {
    const char* name;
    std::vector<std::string> stored;
    std::vector<std::string> expected;
  } cases[] = {
      {"empty list: home, then the data folder", {}, {home_, data}},
      {"both appended after the user's folders", {first_}, {first_, home_, data}},
      {"the stored places are kept", {data, first_, home_}, {data, first_, home_}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tmp_.Write("home/LoomTool.ini", "");
    SaveStringList("MySearchPath", c.stored);
    std::string outputFolder;
    LoadSearchPath(outputFolder);
    // A fixed folder is appended only when no stored entry equals it, so in the third case data
    // stays first and nothing is added.
    EXPECT_EQ(SearchPath(), c.expected);
    EXPECT_EQ(outputFolder, documents);
    EXPECT_EQ(FindOnSearchPath("ThingsToDo.txt"), data + "ThingsToDo.txt");
  }
  EXPECT_TRUE(host_->shown.empty());

  // A default output folder that is gone falls back to the Documents folder, not the hidden home.
  WriteSetting("cboDefaultOutDir.Text", tmp_ / "gone/");
  std::string outputFolder;
  LoadSearchPath(outputFolder);
  EXPECT_EQ(outputFolder, documents);
  EXPECT_EQ(ReadSetting("cboDefaultOutDir.Text", ""), documents);
  ASSERT_EQ(host_->shown.size(), 1u);
  // "/" binds tighter than "+", so the Documents path is built first and then joined to the text.
  // It has no trailing "/", as in the Note.
  EXPECT_NE(host_->shown[0].text.find("It has been changed to:\r\r" + tmp_ / "Documents"), std::string::npos);

  // A variable that was not set is removed again rather than left behind as an empty one.
  if (oldDocuments != nullptr) {
    ::setenv("XDG_DOCUMENTS_DIR", savedDocuments.c_str(), 1);
  } else {
    ::unsetenv("XDG_DOCUMENTS_DIR");
  }
}

// Collects the full names of all matches in the order they arrive. The loop ends at the first code
// other than 0, and lastCode hands that code out so that a test can tell why the walk stopped.
std::vector<std::string> Walk(std::string_view list, int* lastCode = nullptr) {
  std::vector<std::string> names;
  TSearchStack stack;
  int code = SearchFirst(list, kFaAnyFile, stack);
  for (; code == 0; code = SearchNext(stack)) names.push_back(stack.FullName());
  if (lastCode != nullptr) *lastCode = code;
  return names;
}

TEST_F(SearchPathTest, SearchStackWalksTheList) {
  int code = 0;
  // Three entries give four matches: two logs from the first pattern, one file located through the
  // search path, and notes.csv, which *.CSV matches ignoring case.
  EXPECT_EQ(Walk(second_ + "*.log;only.txt;" + first_ + "*.CSV", &code),
            (std::vector<std::string>{second_ + "a.log", second_ + "b.log", second_ + "only.txt", first_ + "notes.csv"}));
  EXPECT_EQ(code, kSearchNothingLocated);  // the list is used up

  // A plain name is found through the search path; the platform search returns its disk name.
  EXPECT_EQ(Walk("DATA.txt"), std::vector<std::string>{first_ + "Data.txt"});

  // Entries that cannot be located are skipped.
  EXPECT_EQ(Walk("missing.txt;;only.txt"), std::vector<std::string>{second_ + "only.txt"});
  Walk("missing.txt;other.txt", &code);
  EXPECT_EQ(code, kSearchNothingLocated);
  // An entry with a folder goes to the platform search, whose own code comes back: 2 when the
  // folder exists but nothing matches, 3 when the folder itself is missing.
  Walk(first_ + "*.xyz", &code);
  EXPECT_EQ(code, 2);
  Walk(tmp_ / "gone/*.txt", &code);
  EXPECT_EQ(code, 3);
}

TEST_F(SearchPathTest, PatternWithoutFolderUsesTheFirstFolderWhereItMatches) {
  // first_ holds no log files, so the pattern moves on to second_.
  EXPECT_EQ(Walk("*.log"), (std::vector<std::string>{second_ + "a.log", second_ + "b.log"}));
  // Both folders hold *.txt files: only the first folder's are listed.
  EXPECT_EQ(Walk("*.txt"), std::vector<std::string>{first_ + "Data.txt"});
  // The match is in the last path folder. LoomTool.ini is not listed, since SetUp only sets its
  // name and nothing here writes to it.
  EXPECT_EQ(Walk("*.ini"), std::vector<std::string>{home_ + "Program.ini"});
  int code = 0;
  EXPECT_TRUE(Walk("*.none", &code).empty());
  // A pattern that matches in no folder ends with the platform's code of the last search tried,
  // not with kSearchNothingLocated.
  EXPECT_EQ(code, 2);
}

}  // namespace
}  // namespace loom
