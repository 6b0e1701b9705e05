// Tests of the home folder rule, the installed data folder, shipped files and the Documents folder.
#include "platform/home.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>

#include "platform/files.h"
#include "platform/temp_folder.h"

namespace loom {
namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnvironment {
 public:
  // A null value removes the variable, which is not the same as setting it to an empty text.
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    // The old value is copied into a string because the pointer from getenv may no longer hold it
    // once setenv or unsetenv has run.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  // No value in old_ means the variable was not set before, so it is removed again; a variable
  // that held an empty text gets that empty text back.
  ~ScopedEnvironment() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; the tests here pass string
  // literals.
  const char* name_;
  std::optional<std::string> old_;
};

// Each test gets its own fixture object and so its own folder trees. The program folder and the
// home folder are process-wide, which is why TearDown has to undo them.
class HomeTest : public testing::Test {
 protected:
  void SetUp() override {
    // An installation: usr/bin/ with usr/share/dataloom/ beside it; and a build tree without it.
    tmp_.Write("usr/bin/LoomRun", "");
    tmp_.Write("usr/share/dataloom/ThingsToDo.txt", "shipped");
    tmp_.Write("build/bin/LoomRun", "");
    tmp_.Write("odd/bin/LoomRun", "");
    // A plain file takes the name of the data folder here, so a check that only asks whether the
    // name exists would see an installation.
    tmp_.Write("odd/share/dataloom", "a file, not a folder");
    installedBin_ = tmp_ / "usr/bin/";
    installedData_ = tmp_ / "usr/share/dataloom/";
  }
  // Runs after the locals of the test body are gone, so each ScopedEnvironment has already put its
  // variable back. The next lookup of the home folder then sees the real program folder and the
  // real environment.
  void TearDown() override {
    SetProgramFolder("");
    SetHomeFolder("");
  }

  TempFolder tmp_;
  std::string installedBin_, installedData_;
};

TEST_F(HomeTest, InstalledDataFolderIsRecognisedBesideTheProgramFolder) {
  // The expected folder is the same with or without a slash at the end of the program folder:
  // usr/bin/ and usr/bin both give usr/share/dataloom/.
  struct Case {
    const char* name;
    std::string programFolder;
    std::string expected;
  } cases[] = {
      {"installed", installedBin_, installedData_},
      {"installed, no trailing slash", tmp_ / "usr/bin", installedData_},
      {"build tree", tmp_ / "build/bin/", ""},
      {"share/dataloom is a file", tmp_ / "odd/bin/", ""},
      {"missing program folder", tmp_ / "nowhere/bin/", ""},
      {"empty", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(InstalledDataFolderOf(c.programFolder), c.expected);
  }
}

// Names such as /srv/loom and /data need not exist, since the rule only puts texts together.
// Whether a copy is installed is looked up on disk, so the program folders come from the fixture's
// trees.
TEST_F(HomeTest, ChooseHomeFolder) {
  const std::string build = tmp_ / "build/bin/";
  struct Case {
    const char* name;
    THomeEnvironment environment;
    std::string expected;
  } cases[] = {
      {"LOOM_HOME wins over an installed copy", {"/srv/loom", installedBin_, "/data", "/home/u"}, "/srv/loom/"},
      {"LOOM_HOME wins over the build tree", {"/srv/loom/", build, "", "/home/u"}, "/srv/loom/"},
      {"installed: XDG_DATA_HOME", {"", installedBin_, "/data", "/home/u"}, "/data/dataloom/"},
      {"installed: XDG_DATA_HOME with slash", {"", installedBin_, "/data/", "/home/u"}, "/data/dataloom/"},
      {"installed: default data folder", {"", installedBin_, "", "/home/u"}, "/home/u/.local/share/dataloom/"},
      {"installed: relative XDG_DATA_HOME ignored", {"", installedBin_, "data", "/home/u/"},
       "/home/u/.local/share/dataloom/"},
      {"installed: no home at all", {"", installedBin_, "", ""}, ""},
      {"build tree: the program folder", {"", build, "/data", "/home/u"}, build},
      {"a file named share/dataloom is no installation", {"", tmp_ / "odd/bin/", "/data", "/home/u"},
       tmp_ / "odd/bin/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ChooseHomeFolder(c.environment), c.expected);
  }
}

TEST_F(HomeTest, InstalledCopyCreatesItsHomeAndFindsShippedFiles) {
  // A LOOM_HOME set in the shell that runs the tests would win and hide the rule for installed
  // copies.
  ScopedEnvironment noOverride("LOOM_HOME", nullptr);
  ScopedEnvironment data("XDG_DATA_HOME", (tmp_ / "user/data").c_str());
  SetProgramFolder(installedBin_);
  // Without this, a home folder taken earlier in the process would be returned below.
  SetHomeFolder("");
  const std::string home = tmp_ / "user/data/dataloom/";
  // Nothing has made user/data yet, so this call has to create that parent as well as dataloom/
  // inside it.
  EXPECT_EQ(HomeFolder(), home);
  EXPECT_TRUE(FolderExists(home));
  EXPECT_EQ(HomeFolderProblem(), "");
  EXPECT_EQ(InstalledDataFolder(), installedData_);
  EXPECT_EQ(InstalledProgramFolder(), installedBin_);

  // Must be in place before the table below, because its ShippedProgram calls run while the table
  // is built.
  tmp_.Write("usr/bin/LoomScan", "");
  // The found values are worked out when the array is initialised, while the home folder is still
  // empty, so the lookups go past it. The user's copies written after the loop need fresh calls.
  struct Case {
    const char* name;
    std::string found;
    std::string expected;
  } cases[] = {
      {"shipped file from the data folder", ShippedFile("ThingsToDo.txt"), installedData_ + "ThingsToDo.txt"},
      {"missing shipped file: in the home folder", ShippedFile("Help-None.txt"), home + "Help-None.txt"},
      {"program from bin/", ShippedProgram("LoomScan"), installedBin_ + "LoomScan"},
      {"missing program: in the home folder", ShippedProgram("NoSuch"), home + "NoSuch"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.found, c.expected);
  }
  // The user's own copies in the home folder win.
  tmp_.Write("user/data/dataloom/ThingsToDo.txt", "mine");
  tmp_.Write("user/data/dataloom/LoomScan", "");
  EXPECT_EQ(ShippedFile("ThingsToDo.txt"), home + "ThingsToDo.txt");
  EXPECT_EQ(ShippedProgram("LoomScan"), home + "LoomScan");
}

TEST_F(HomeTest, BuildTreeCopyShipsNothingBesideItsHome) {
  ScopedEnvironment noOverride("LOOM_HOME", nullptr);
  const std::string build = tmp_ / "build/bin/";
  SetProgramFolder(build);
  SetHomeFolder("");
  EXPECT_EQ(HomeFolder(), build);
  EXPECT_EQ(InstalledDataFolder(), "");
  EXPECT_EQ(InstalledProgramFolder(), "");
  // Neither file exists in build/bin/, so both answers are the last resort: a name in the home
  // folder.
  EXPECT_EQ(ShippedFile("ThingsToDo.txt"), build + "ThingsToDo.txt");
  EXPECT_EQ(ShippedProgram("LoomScan"), build + "LoomScan");
}

TEST_F(HomeTest, HomeFolderProblems) {
  // One file serves two rows: as LOOM_HOME itself, and as XDG_DATA_HOME, where dataloom/ cannot be
  // created beneath a plain file.
  tmp_.Write("blocker", "a file where the data folder should be");
  struct Case {
    const char* name;
    const char* loomHome;
    std::string xdgDataHome;
    std::string expected;  // a fragment of the problem; empty: no problem
  } cases[] = {
      {"LOOM_HOME missing", "/no/such/folder", "", "LOOM_HOME does not exist: /no/such/folder"},
      {"LOOM_HOME is a file", nullptr, "", ""},  // filled in below
      {"installed home cannot be created", nullptr, tmp_ / "blocker", "The home folder cannot be created: " +
                                                                           tmp_ / "blocker/dataloom/"},
  };
  // The row holds only a pointer to these characters, so the string must live until the loop has
  // ended.
  const std::string file = tmp_ / "blocker";
  cases[1].loomHome = file.c_str();
  cases[1].expected = "LOOM_HOME is not a folder: " + file;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The null in the last row unsets LOOM_HOME, so that the lookup gets as far as XDG_DATA_HOME.
    // Both objects end with each pass, and no row sees the variables of the row before.
    ScopedEnvironment home("LOOM_HOME", c.loomHome);
    ScopedEnvironment data("XDG_DATA_HOME", c.xdgDataHome.c_str());
    SetProgramFolder(installedBin_);
    // Comes after the variables and the program folder are set, so that the lookup in
    // HomeFolderProblem works from this row's values.
    SetHomeFolder("");
    std::string problem = HomeFolderProblem();
    EXPECT_NE(problem.find(c.expected), std::string::npos) << problem;
  }
}

TEST_F(HomeTest, ChooseDocumentsFolder) {
  const std::string user = tmp_ / "user";
  // The files named x only make their folders exist, since a folder that is missing is passed
  // over. Papers and gone are left out on purpose.
  tmp_.Write("user/Documents/x", "");
  tmp_.Write("user/Dokumente/x", "");
  tmp_.Write("elsewhere/x", "");
  const std::string documents = tmp_ / "user/Documents/";
  // In the CR LF row the carriage return stands after the closing quote and must not end up in the
  // folder name.
  struct Case {
    const char* name;
    std::string environment;
    std::string userDirs;
    std::string expected;
  } cases[] = {
      {"from the environment", tmp_ / "elsewhere", "", tmp_ / "elsewhere/"},
      {"from user-dirs.dirs with $HOME", "", "# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                             "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n", tmp_ / "user/Dokumente/"},
      {"user-dirs.dirs with CR LF and an absolute name", "", "XDG_DOCUMENTS_DIR=\"" + documents + "\"\r\n",
       documents},
      {"environment names a missing folder", tmp_ / "gone", "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"", documents},
      {"relative environment value ignored", "Documents", "", user + "/"},
      {"missing Documents folder: the user's home", "", "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"", user + "/"},
      {"a longer key is another key", "", "XDG_DOCUMENTS_DIR_OLD=\"$HOME/Documents\"", user + "/"},
      {"nothing at all: the user's home", "", "", user + "/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ChooseDocumentsFolder(c.environment, c.userDirs, user), c.expected);
  }
  // Stands outside the table because the loop passes the same user home for each row.
  EXPECT_EQ(ChooseDocumentsFolder("", "", ""), "");
}

}  // namespace
}  // namespace loom
