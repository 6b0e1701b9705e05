// Tests of the file-name helpers with this platform's separator rules.
#include "common/file_names.h"

#include <gtest/gtest.h>

namespace loom {
namespace {

// Runs the name helpers over tables of names and expected results, without creating files. The
// rows concentrate on the edges: names without a folder, dots in folder names, leading and
// trailing dots, a bare root and the empty name. Drive-style names are included to pin down that a
// colon has no special meaning here.
TEST(FileNamesTest, Parts) {
  struct Case {
    const char* name;
    // Expected with its final slash, so folder and namePart joined give the converted name.
    const char* folder;
    const char* namePart;
    const char* base;
    // Base and extension both leave out the dot they split at: "archive.tar.gz" gives "archive"
    // and "tar.gz". Only the extension is trimmed; for "name. txt " the name part keeps its
    // blanks.
    const char* extension;
  } cases[] = {
      {"/data/in/report.txt", "/data/in/", "report.txt", "report", "txt"},
      {"C:\\data\\report.txt", "C:/data/", "report.txt", "report", "txt"},  // no drives: "C:" is a folder name
      {"C:x.txt", "", "C:x.txt", "C:x", "txt"},                             // ":" is ordinary
      {"archive.tar.gz", "", "archive.tar.gz", "archive", "tar.gz"},
      {"/old.data/report", "/old.data/", "report", "report", ""},
      {"dir/.profile", "dir/", ".profile", "", "profile"},
      {"dir/name.", "dir/", "name.", "name", ""},
      {"dir/name. txt ", "dir/", "name. txt ", "name", "txt"},
      {"dir/", "dir/", "", "", ""},
      {"/", "/", "", "", ""},
      {"", "", "", "", ""},
      {"my file \xe9.txt", "", "my file \xe9.txt", "my file \xe9", "txt"},
  };
  for (const Case& c : cases) {
    // Adds the row's name to a failure message, since all rows share the same expectations.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FolderPart(c.name), c.folder);
    EXPECT_EQ(NamePart(c.name), c.namePart);
    EXPECT_EQ(BaseName(c.name), c.base);
    EXPECT_EQ(ExtensionPart(c.name), c.extension);
  }
}

TEST(FileNamesTest, Separators) {
  EXPECT_EQ(ToNativeSeparators("a\\b/c\\"), "a/b/c/");
  EXPECT_TRUE(HasFolder("a\\b"));
  EXPECT_TRUE(HasFolder("/x"));
  // Without a slash or backslash there is no folder, even after a drive letter.
  EXPECT_FALSE(HasFolder("C:x.txt"));
  struct Case {
    const char* name;
    const char* with;
    const char* without;
  } cases[] = {
      {"", "", ""},
      {"/", "/", "/"},  // the root keeps its separator, as a drive root did
      {"/home/loom/", "/home/loom/", "/home/loom"},
      {"/home/loom", "/home/loom/", "/home/loom"},
      {"C:\\dir\\", "C:/dir/", "C:/dir"},
      {"a//", "a//", "a/"},  // only one separator goes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both helpers start from the row's own name; the second does not work on the first one's
    // result.
    EXPECT_EQ(WithTrailingSeparator(c.name), c.with);
    EXPECT_EQ(WithoutTrailingSeparator(c.name), c.without);
  }
}

TEST(FileNamesTest, Wildcards) {
  EXPECT_TRUE(HasWildcard("*.txt"));
  EXPECT_TRUE(HasWildcard("a?.txt"));
  // The semicolon separates names in a list and counts only for HasWildcardOrList.
  EXPECT_FALSE(HasWildcard("a.txt;b.txt"));
  EXPECT_TRUE(HasWildcardOrList("a.txt;b.txt"));
  EXPECT_FALSE(HasWildcardOrList("/a/b.txt"));
}

TEST(FileNamesTest, AddDefaultExtension) {
  struct Case {
    const char* name;
    bool changed;
    const char* result;
  } cases[] = {
      {"script", true, "script.txt"},
      {"script.dat", false, "script.dat"},
      {"/my.folder/script", true, "/my.folder/script.txt"},  // a dot in a folder does not count
      {"C:", true, "C:.txt"},                                // no drives here
      {"", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The helper edits its argument in place, so each row needs a string of its own.
    std::string name = c.name;
    EXPECT_EQ(AddDefaultExtension(name, "txt"), c.changed);
    // Checked for unchanged rows too: a false result must go with an untouched name.
    EXPECT_EQ(name, c.result);
  }
}

}  // namespace
}  // namespace loom
