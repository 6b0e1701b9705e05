// LoomScan as a whole, offscreen: a home folder that is no folder ends the program with a message.
#include "helpbrowser/loomscan_program.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/home.h"
#include "platform/temp_folder.h"

namespace loom {
namespace {

// Runs the whole program in this process with LOOM_HOME naming first a missing path, then a plain
// file. Each run must return 2, log exactly one message and list no widgets, which shows that it
// ended before the list window.
TEST(LoomScanProgramTest, AHomeFolderThatIsNoFolderIsReportedAndEndsTheProgram) {
  TempFolder home;
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("LOOM_TEST_DIALOGS", (home / "dialogs.txt").c_str(), 1);
  setenv("LOOM_TEST_WIDGETS", (home / "widgets.txt").c_str(), 1);
  struct Case {
    const char* what;
    std::string home;
    std::string message;
  };
  const std::string file = home.Write("plain.txt", "x");
  const Case cases[] = {
      {"missing", home / "missing", "The home folder named by LOOM_HOME does not exist: " + (home / "missing")},
      {"a file", file, "The home folder named by LOOM_HOME is not a folder: " + file},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes the previous case's log, so that the comparison below can only see this run's
    // message.
    std::remove((home / "dialogs.txt").c_str());
    setenv("LOOM_HOME", c.home.c_str(), 1);
    // argv needs writable characters, which a string literal would not give.
    std::string program = "LoomScan";
    char* argv[] = {program.data(), nullptr};
    EXPECT_EQ(scan::RunLoomScan(1, argv), 2);
    EXPECT_EQ(home.Read("dialogs.txt"), "message|LoomScan|" + c.message + "\n");
    EXPECT_EQ(home.Read("widgets.txt"), "");
  }
  // The environment belongs to the process and would otherwise reach later tests.
  for (const char* name : {"LOOM_HOME", "LOOM_TEST_DIALOGS", "LOOM_TEST_WIDGETS"}) unsetenv(name);
  SetHomeFolder("");
}

}  // namespace
}  // namespace loom
