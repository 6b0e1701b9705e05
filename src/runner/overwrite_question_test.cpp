// The question before a task replaces a file whose name suggests a script, help or lookup file:
// a warning with Cancel as its default button, so that Return keeps the file.
#include <gtest/gtest.h>

#include "common/messages.h"
#include "common/search_path.h"
#include "common/settings.h"
#include "engine/engine.h"
#include "engine/engine_info.h"
#include "engine/engine_state.h"
#include "engine/error_report.h"
#include "engine/lookup.h"
#include "platform/home.h"
#include "platform/temp_folder.h"
#include "platform/test_host.h"
#include "runner/host_customisation.h"
#include "runner/task_run.h"
#include "script/script_state.h"

namespace loom {
namespace {

// Drives a whole StartTask over three small files in a temporary home folder, with a test host
// that gives queued answers and records each question. The engine, lookup tables and script live
// in global state, so the fixture resets them before the test and again after it. The same task
// then runs twice, refused and then accepted, and the content of ScrOld.txt shows which way it
// went.
class OverwriteQuestionTest : public ::testing::Test {
 protected:
  OverwriteQuestionTest() {
    ResetEngineFiles();
    ReleaseLookupTables();
    ResetScriptState();
    ResetEngineRecords();
    SetCloseMode(TCloseMode::None);
    SetHomeFolder(home.Path());
    ApplyHostCustomisation();
    SetSettingsFile(home / "LoomTool.ini");
    SetMessageCaption(EngineInfo.ProjectName);
    EngineInfo.LogFileName = home / "LoomTool-Log.txt";
    EngineInfo.ErrorLogFileName = "LoomTool-Error.txt";
    LoadSearchPath(EngineInfo.DefaultOutputFolder);
    home.Write("in.txt", "new\r\n");
    home.Write("ScrCopy.txt", "OutEnd $Data\r\n");
    home.Write("ScrOld.txt", "old script\r\n");
  }
  ~OverwriteQuestionTest() override {
    ResetEngineFiles();
    ReleaseLookupTables();
    ResetScriptState();
    SetHomeFolder("");
  }

  // ScrOld.txt reaches the question because it exists, has a .txt extension, is not appended to,
  // and its upper-case name SCROLD.TXT starts with SCR.
  TaskOutcome Run() {
    TaskSettings settings;
    settings.InputSpec = "in.txt";
    settings.OutputName = home / "ScrOld.txt";
    settings.ScriptName = "ScrCopy.txt";
    TaskFrontEnd frontEnd;
    return StartTask(settings, frontEnd);
  }

  TempFolder home;
  ScopedTestHost host;
};

TEST_F(OverwriteQuestionTest, AsksWithAWarningAndCancelAsDefault) {
  // The answer must be queued before Run, since the question is asked inside StartTask. A refusal
  // returns before the script is compiled, so nothing has opened the output yet.
  host->QueueAnswer(false);
  EXPECT_EQ(Run(), TaskOutcome::kRefused);
  ASSERT_EQ(host->shown.size(), 1u);
  const TestHost::Shown& question = host->shown[0];
  EXPECT_EQ(question.kind, TestHost::Kind::kOkCancel);
  EXPECT_EQ(question.caption, "LoomTool");
  EXPECT_EQ(question.icon, MessageIcon::kWarning);
  EXPECT_EQ(question.defaultButton, DefaultButton::kReject);
  EXPECT_NE(question.text.find("name suggests that it is a Script file."), std::string::npos);
  EXPECT_EQ(home.Read("ScrOld.txt"), "old script\r\n");

  host->shown.clear();
  host->QueueAnswer(true);
  EXPECT_EQ(Run(), TaskOutcome::kRan);
  EXPECT_EQ(home.Read("ScrOld.txt"), "new\r\n");
}

}  // namespace
}  // namespace loom
