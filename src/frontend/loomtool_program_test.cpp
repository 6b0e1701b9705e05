// LoomTool as a whole, offscreen: unattended runs through the two test seams end with the status
// of their task, and the program's own options need no display.
#include "frontend/loomtool_program.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/home.h"
#include "platform/temp_folder.h"

namespace loom {
namespace {

// Each test calls RunLoomTool inside the test process and checks its exit status and what it left
// behind. The environment variables set by the fixture choose an offscreen display, the home
// folder and the two files to which the test seams write dialogs and widgets, so no person has to
// answer anything. Run turns a list of switches into the argument array of a program. The home
// folder starts with an input file, a working script and a broken one.
class LoomToolProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("LOOM_HOME", home.Path().c_str(), 1);
    setenv("LOOM_TEST_DIALOGS", (home / "dialogs.txt").c_str(), 1);
    setenv("LOOM_TEST_WIDGETS", (home / "widgets.txt").c_str(), 1);
    SetHomeFolder(home.Path());
    home.Write("ThingsToDo.txt", "one\r\ntwo\r\n");
    home.Write("ScriptSample01.txt", "OutEnd 'Line ' $Data\r\n");
    home.Write("ScrBroken.txt", "TaskInit\r\n  NextRecord\r\nEnd\r\n");
  }
  void TearDown() override {
    for (const char* name : {"LOOM_HOME", "LOOM_TEST_DIALOGS", "LOOM_TEST_WIDGETS"}) unsetenv(name);
    SetHomeFolder("");
  }
  int Run(std::vector<std::string> args) {
    // RunLoomTool reads its options from index 1, so index 0 has to hold a program name.
    args.insert(args.begin(), "LoomTool");
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so args must not be changed after this loop. It
    // is a copy owned by Run and outlives the call.
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    return RunLoomTool(static_cast<int>(args.size()), argv.data());
  }

  TempFolder home;
};

TEST_F(LoomToolProgramTest, AnUnattendedRunEndsWithTheStatusOfItsTask) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string output;
  };
  const Case cases[] = {
      {{"/R", "/CA"}, 0, "Line one\r\nLine two\r\n"},
      {{"/IMissing.txt", "/R", "/CA"}, 2, ""},
      // The fields remember the last values given, as typed ones.
      {{"/IThingsToDo.txt", "/SScrBroken.txt", "/R", "/CA"}, 160, ""},
      {{"/SScrBroken.txt", "/R", "/CS"}, 0, ""},
  };
  // The cases share one home folder, so what one run stores there is seen by the next and their
  // order matters. Just the output, widget and dialog files are removed in between.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args.back());
    std::remove((home / "Output.txt").c_str());
    std::remove((home / "widgets.txt").c_str());
    std::remove((home / "dialogs.txt").c_str());
    EXPECT_EQ(Run(c.args), c.status);
    EXPECT_EQ(home.Read("Output.txt"), c.output);
    // The window wrote its widgets before it closed, itself or through the seam.
    EXPECT_NE(home.Read("widgets.txt").find("btnStart|QPushButton|"), std::string::npos);
    const std::string dialogs = home.Read("dialogs.txt");
    // /CA keeps quiet even when the task fails, and the failure shows in the status alone. With
    // /CS the same broken script gives status 0 and an error report.
    if (c.args.back() == "/CA") {
      EXPECT_EQ(dialogs, "");
    } else {
      EXPECT_EQ(dialogs.rfind("report|LoomTool - Error Report|Command out of context", 0), 0u) << dialogs;
    }
  }
}

TEST_F(LoomToolProgramTest, AHomeFolderThatIsNoFolderIsReportedAndEndsTheProgram) {
  const std::string missing = home / "missing";
  setenv("LOOM_HOME", missing.c_str(), 1);
  EXPECT_EQ(Run({"/R", "/CS"}), 2);
  EXPECT_EQ(home.Read("dialogs.txt"),
            "message|LoomTool|The home folder named by LOOM_HOME does not exist: " + missing + "\n");
  // The program ends before it makes the main window, so no widgets are written.
  EXPECT_EQ(home.Read("widgets.txt"), "");
}

TEST_F(LoomToolProgramTest, HelpAndVersionNeedNoDisplay) {
  // Qt ends the process when it cannot load its platform plugin, so a passing test shows that no
  // desktop application was created.
  setenv("QT_QPA_PLATFORM", "no-such-platform", 1);
  testing::internal::CaptureStdout();
  // The option is found although another switch stands before it, and that switch is not carried
  // out.
  EXPECT_EQ(Run({"/R", "--version"}), 0);
  EXPECT_EQ(Run({"--help"}), 0);
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(printed.rfind("LoomTool 4.03.03, Dataloom Engine 4.58.01\n", 0), 0u) << printed;
  EXPECT_NE(printed.find("Command Line Parameter Summary"), std::string::npos);
  EXPECT_NE(printed.find("LoomTool-Error.txt"), std::string::npos);
}

}  // namespace
}  // namespace loom
