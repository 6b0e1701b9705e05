// Failing I/O through whole tasks: for the output file, its backup, the processing log, the
// error file, the settings file, lookup files, the input and the script, a failed open, read,
// write, close, rename or delete gives its File problem report (or the documented behaviour),
// the previous output survives untouched or as the ".bak" copy, and the next task runs normally.
// GCC 12 in optimised builds takes the std::string inside the FileFault of the case tables below
// for "maybe used uninitialized" (a known false positive of that release on aggregates holding
// strings, gone in GCC 13); silenced in this file alone.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "common/messages.h"
#include "common/search_path.h"
#include "common/settings.h"
#include "engine/engine.h"
#include "engine/engine_info.h"
#include "engine/engine_state.h"
#include "engine/error_report.h"
#include "engine/errors.h"
#include "engine/lookup.h"
#include "platform/fault_injection.h"
#include "platform/files.h"
#include "platform/home.h"
#include "platform/temp_folder.h"
#include "platform/test_host.h"
#include "runner/host_customisation.h"
#include "runner/task_run.h"
#include "script/compiler.h"
#include "script/script_state.h"

namespace loom {
namespace {

constexpr const char* kCopyScript =
    "; Copies every record and logs the count.\r\n"
    "TaskInit\r\n"
    "  Count = 0\r\n"
    "End\r\n"
    "Inc Count\r\n"
    "OutEnd $Data\r\n"
    "TaskDone\r\n"
    "  LogMsg 'Records: ' Count\r\n"
    "End\r\n";

constexpr const char* kLookupScript =
    "TaskInit\r\n"
    "  LookupFile 'States' 'LufStates.txt' 1 2\r\n"
    "End\r\n"
    "Name = Lookup $Data 'States'\r\n"
    "OutEnd $Data '=' Name\r\n";

class IoFaultsTest : public ::testing::Test {
 protected:
  IoFaultsTest() {
    ResetEngineFiles();
    ReleaseLookupTables();
    ResetScriptState();
    ResetEngineRecords();
    SetCloseMode(TCloseMode::None);
    SetHomeFolder(home.Path());
    ApplyHostCustomisation();
    SetSettingsFile(home / "LoomTool.ini");
    SetSettingsSection("Settings");
    SetMessageCaption(EngineInfo.ProjectName);
    EngineInfo.LogFileName = home / "LoomTool-Log.txt";
    EngineInfo.ErrorLogFileName = "LoomTool-Error.txt";
    home.Write("in.txt", "NY\r\nCA\r\n");
    home.Write("ScrCopy.txt", kCopyScript);
    home.Write("ScrLookup.txt", kLookupScript);
    home.Write("LufStates.txt", "NY,\"New York\"\r\nCA,California\r\n");
    home.Write("Out.txt", "previous output\r\n");
  }
  ~IoFaultsTest() override {
    ResetEngineFiles();
    ReleaseLookupTables();
    ResetScriptState();
    SetHomeFolder("");
  }

  // Starts a task as LoomRun does after its Config step: settings and search path read first.
  TaskOutcome Run(const std::string& script = "ScrCopy.txt", bool append = false) {
    host->shown.clear();
    LoadSearchPath(EngineInfo.DefaultOutputFolder);
    TaskSettings settings;
    settings.InputSpec = "in.txt";
    settings.OutputName = "Out.txt";
    settings.ScriptName = script;
    settings.Append = append;
    TaskFrontEnd frontEnd;
    return StartTask(settings, frontEnd);
  }

  // The message of the one report shown (dialog or plain message).
  std::string Report() {
    std::string text;
    for (const TestHost::Shown& shown : host->shown) {
      if (shown.kind == TestHost::Kind::kErrorReport) text += shown.report.message;
      if (shown.kind == TestHost::Kind::kPlainMessage) text += shown.text;
    }
    return text;
  }

  // The task ended with a File problem whose report starts with headline, written to the
  // error file too.
  void ExpectFileProblem(const std::string& headline) {
    EXPECT_EQ(EngineState.LastErrorCategory, kCatFileProblem);
    EXPECT_EQ(Report().substr(0, headline.size()), headline) << Report();
    std::string errorFile = home.Read("LoomTool-Error.txt");
    EXPECT_NE(errorFile.find(headline), std::string::npos) << errorFile;
    EXPECT_NE(errorFile.find("File problem"), std::string::npos) << errorFile;
  }

  // Without faults, the next task runs from start to end as usual.
  void ExpectNextTaskRuns() {
    ASSERT_EQ(Run(), TaskOutcome::kRan);
    EXPECT_EQ(EngineState.LastErrorCategory, kCatSuccess) << Report();
    EXPECT_EQ(home.Read("Out.txt"), "NY\r\nCA\r\n");
    EXPECT_NE(home.Read("LoomTool-Log.txt").find("Records: 2"), std::string::npos);
    EXPECT_FALSE(FileExists(home / "LoomTool-Error.txt"));
  }

  TempFolder home;
  ScopedTestHost host;
};

TEST_F(IoFaultsTest, WithoutFaultsTheTaskCopiesItsInput) {
  ExpectNextTaskRuns();
  EXPECT_EQ(home.Read("Out.bak"), "previous output\r\n");
}

// Failures of the output file and its backup. A replaced output is written under its temporary
// name and takes its place when the engine closes it, the old output then becoming the backup.
TEST_F(IoFaultsTest, OutputFaults) {
  const std::string out = home / "Out.txt";
  const std::string bak = home / "Out.bak";
  const std::string temporary = home / ".~Out.txt.tmp";
  // 20,000 records of 4 bytes: more than the output's 64 KB buffer.
  std::string many;
  for (int i = 0; i < 20000; ++i) many += "NY\r\n";
  enum class Log { kNone, kClosedFirst, kErrorFooter };
  struct Case {
    const char* name;
    FileFault fault;
    std::string input;
    std::string headline;
    const char* olderBackup;  // the name the older backup has before the task
    const char* output;       // what Out.txt holds afterwards; nullptr: it does not exist
    const char* backup;       // what Out.bak holds afterwards; nullptr: it does not exist
    // No log when the engine did not open. The output's buffer is written out before the log
    // closes, but a late error of the close itself, and putting the output in place, come after
    // it, so the log does not mention them.
    Log log;
  };
  const std::string firstBlock = many.substr(0, 65536);
  const std::string incomplete = "\r\n\r\nDisk write error (may be full)\r\nOutput may be incomplete";
  const Case cases[] = {
      // Nothing was touched: the old output and its backup stay as they were.
      {"create refused", {FileOperation::kOpen, ".~Out.txt.tmp", EACCES}, "NY\r\nCA\r\n",
       "Could not create " + out + "\r\n", "Out.bak", "previous output\r\n", "older backup\r\n", Log::kNone},
      {"disk full after the first 64 KB", {FileOperation::kWrite, ".~Out.txt.tmp", ENOSPC, 1}, many,
       "Could not write to " + out + incomplete, "Out.bak", firstBlock.c_str(), "previous output\r\n",
       Log::kErrorFooter},
      {"disk full at the final write", {FileOperation::kWrite, ".~Out.txt.tmp", ENOSPC}, "NY\r\nCA\r\n",
       "Could not write to " + out + incomplete, "Out.bak", "", "previous output\r\n", Log::kErrorFooter},
      {"late write error on close", {FileOperation::kClose, ".~Out.txt.tmp", EIO}, "NY\r\nCA\r\n",
       "Could not write to " + out + "\r\n", "Out.bak", "NY\r\nCA\r\n", "previous output\r\n", Log::kClosedFirst},
      // The backup fails when the output is put in place: the old output and the older backup
      // stay, and the new output is dropped.
      {"backup rename refused", {FileOperation::kRename, "Out.bak", EACCES}, "NY\r\nCA\r\n",
       "Could not rename " + out + " to " + bak + "\r\n", "Out.bak", "previous output\r\n", "older backup\r\n",
       Log::kClosedFirst},
      {"older backup in another case cannot be deleted", {FileOperation::kRemove, "OUT.BAK", EPERM},
       "NY\r\nCA\r\n", "Could not delete the existing copy of " + bak + "\r\n", "OUT.BAK", "previous output\r\n",
       nullptr, Log::kClosedFirst},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    home.Write("in.txt", c.input);
    home.Write("Out.txt", "previous output\r\n");
    RemoveFile(bak);
    home.Write(c.olderBackup, "older backup\r\n");
    {
      ScopedFileFaults faults({c.fault});
      ASSERT_EQ(Run(), TaskOutcome::kRan);
      EXPECT_EQ(faults.Injected(), 1);
    }
    ExpectFileProblem(c.headline);
    if (c.output == nullptr) {
      EXPECT_FALSE(FileExists(out));
    } else {
      EXPECT_TRUE(home.Read("Out.txt") == c.output);  // no diff of 64 KB texts
    }
    if (c.backup == nullptr) {
      EXPECT_FALSE(IsRegularFile(bak) && GetFileInfo(bak)->name == bak);
    } else {
      EXPECT_EQ(home.Read("Out.bak"), c.backup);
    }
    EXPECT_FALSE(FileExists(temporary));
    const std::string log = home.Read("LoomTool-Log.txt");
    EXPECT_EQ(FileExists(home / "LoomTool-Log.txt"), c.log != Log::kNone);
    EXPECT_EQ(log.find("Processing ended with an error condition") != std::string::npos, c.log == Log::kErrorFooter);
    RemoveFile(home / c.olderBackup);
    home.Write("in.txt", "NY\r\nCA\r\n");
    ExpectNextTaskRuns();
  }
}

TEST_F(IoFaultsTest, AppendingToAFailingOutputKeepsWhatWasThere) {
  ScopedFileFaults faults({{FileOperation::kWrite, "Out.txt", ENOSPC, 0, -1}});
  ASSERT_EQ(Run("ScrCopy.txt", true), TaskOutcome::kRan);
  EXPECT_GE(faults.Injected(), 1);
  ExpectFileProblem("Could not write to " + home / "Out.txt" +
                    "\r\n\r\nDisk write error (may be full)\r\nOutput may be incomplete");
  EXPECT_EQ(home.Read("Out.txt"), "previous output\r\n");
  EXPECT_FALSE(FileExists(home / "Out.bak"));
}

TEST_F(IoFaultsTest, LogFaults) {
  const std::string log = home / "LoomTool-Log.txt";
  struct Case {
    const char* name;
    FileFault fault;
    std::string headline;
    bool refused;        // the log could not be created: the output and its backup are not touched
    const char* output;  // what Out.txt holds after a task that ran
  };
  const Case cases[] = {
      {"create refused", {FileOperation::kOpen, "LoomTool-Log.txt", EACCES}, "Could not create " + log + "\r\n", true,
       ""},
      {"disk full", {FileOperation::kWrite, "LoomTool-Log.txt", ENOSPC, 0, -1}, "Could not write to " + log + "\r\n",
       true, ""},
      {"disk full after the header", {FileOperation::kWrite, "LoomTool-Log.txt", ENOSPC, 1, -1},
       "Could not write to " + log + "\r\n", false, ""},  // at the end of TaskInit
      {"late write error on close", {FileOperation::kClose, "LoomTool-Log.txt", EIO},
       "Could not write to " + log + "\r\n", false, "NY\r\nCA\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    home.Write("Out.txt", "previous output\r\n");
    home.Write("Out.bak", "older backup\r\n");
    {
      ScopedFileFaults faults({c.fault});
      ASSERT_EQ(Run(), TaskOutcome::kRan);
      EXPECT_GE(faults.Injected(), 1);
    }
    ExpectFileProblem(c.headline);
    EXPECT_EQ(home.Read("Out.txt"), c.refused ? "previous output\r\n" : c.output);
    EXPECT_EQ(home.Read("Out.bak"), c.refused ? "older backup\r\n" : "previous output\r\n");
    EXPECT_FALSE(FileExists(home / ".~Out.txt.tmp"));
    ExpectNextTaskRuns();
  }
}

// A task of another process (LoomTool or LoomRun) holds the lock beside the log or the error
// file: the task is refused with a plain message, and neither file, nor the output, is touched.
TEST_F(IoFaultsTest, AnotherTaskUsingTheLogOrTheErrorFileRefusesTheTask) {
  const struct {
    const char* file;
    const char* kind;
  } cases[] = {{"LoomTool-Log.txt", "The processing log "}, {"LoomTool-Error.txt", "The error file "}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    home.Write("LoomTool-Log.txt", "the other task's log");
    home.Write("LoomTool-Error.txt", "the other task's error file");
    home.Write("Out.txt", "previous output\r\n");
    FileLock other;
    ASSERT_EQ(other.Acquire(TaskLockFileName(home / c.file)), 0);
    EXPECT_EQ(Run(), TaskOutcome::kRefused);
    ASSERT_EQ(host->shown.size(), 1u);
    EXPECT_EQ(host->shown[0].kind, TestHost::Kind::kPlainMessage);
    EXPECT_EQ(host->shown[0].text, std::string(c.kind) + (home / c.file) +
                                       " is in use by another task.\r\n\r\nTo run tasks side by side, give each "
                                       "its own log and error file (LoomRun: --log FILE and --error-file FILE) or "
                                       "its own home folder (LOOM_HOME).");
    EXPECT_EQ(home.Read("LoomTool-Log.txt"), "the other task's log");
    EXPECT_EQ(home.Read("LoomTool-Error.txt"), "the other task's error file");
    EXPECT_EQ(home.Read("Out.txt"), "previous output\r\n");
    EXPECT_FALSE(TaskLocksHeld());
    other.Release();
    ExpectNextTaskRuns();
    // The task released its locks when it ended.
    EXPECT_EQ(other.Acquire(TaskLockFileName(home / c.file)), 0);
  }
}

TEST_F(IoFaultsTest, AnErrorFileThatCannotBeWrittenIsNamedInTheReport) {
  home.Write("ScrBad.txt", "X = Parse $Data '0*a'\r\n");  // occurrence 0: a parameter error
  {
    ScopedFileFaults faults({{FileOperation::kWrite, "LoomTool-Error.txt", ENOSPC}});
    ASSERT_EQ(Run("ScrBad.txt"), TaskOutcome::kRan);
    EXPECT_EQ(faults.Injected(), 1);
  }
  EXPECT_EQ(EngineState.LastErrorCategory, kCatParameter);
  const std::string report = Report();
  EXPECT_NE(report.find("Invalid decapsulator: 0*a"), std::string::npos) << report;
  EXPECT_NE(report.find("The error file " + home / "LoomTool-Error.txt" + " could not be written: "),
            std::string::npos)
      << report;
  EXPECT_EQ(home.Read("Out.bak"), "previous output\r\n");
  ExpectNextTaskRuns();
}

TEST_F(IoFaultsTest, SettingsFileFaultsLeaveTheFileAsItWas) {
  // A default output folder that no longer exists is put right and written back.
  const std::string settings = "[Settings]\r\ncboDefaultOutDir.Text=" + home.Path() +
                               "gone/\r\nKeep=this\r\n\r\n[Window]\r\nLeft=10\r\n";
  struct Case {
    const char* name;
    FileFault fault;
  };
  // A write fails whether it goes to the file itself or to the replacement written first.
  const std::string replacement = ReplacementName("LoomTool.ini");
  const Case cases[] = {
      {"cannot be read", {FileOperation::kRead, "LoomTool.ini", EIO, 0, -1}},
      {"cannot be opened", {FileOperation::kOpen, "LoomTool.ini", EACCES, 0, -1}},
      {"disk full", {FileOperation::kWrite, "LoomTool.ini", ENOSPC, 0, -1}},
      {"late write error", {FileOperation::kClose, "LoomTool.ini", EIO, 0, -1}},
      {"cannot be renamed", {FileOperation::kRename, "LoomTool.ini", EACCES, 0, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    home.Write("LoomTool.ini", settings);
    {
      FileFault onReplacement = c.fault;
      onReplacement.name = replacement;
      ScopedFileFaults faults({c.fault, onReplacement});
      ASSERT_EQ(Run(), TaskOutcome::kRan);
      EXPECT_GE(faults.Injected(), 1);
    }
    // Settings are not reported: the task ran with the home folder as the output folder.
    EXPECT_EQ(EngineState.LastErrorCategory, kCatSuccess) << Report();
    EXPECT_EQ(home.Read("Out.txt"), "NY\r\nCA\r\n");
    EXPECT_EQ(home.Read("LoomTool.ini"), settings);
    EXPECT_FALSE(FileExists(home / replacement));
    ExpectNextTaskRuns();
    EXPECT_NE(home.Read("LoomTool.ini").find("cboDefaultOutDir.Text=" + home.Path() + "\r\nKeep=this\r\n"),
              std::string::npos);
  }
}

TEST_F(IoFaultsTest, LookupFileFaults) {
  const std::string lookup = home / "LufStates.txt";
  struct Case {
    const char* name;
    FileFault fault;
  };
  const Case cases[] = {
      {"cannot be opened", {FileOperation::kOpen, "LufStates.txt", EACCES}},
      {"cannot be read", {FileOperation::kRead, "LufStates.txt", EIO}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    home.Write("Out.txt", "previous output\r\n");
    {
      ScopedFileFaults faults({c.fault});
      ASSERT_EQ(Run("ScrLookup.txt"), TaskOutcome::kRan);
      EXPECT_EQ(faults.Injected(), 1);
    }
    ExpectFileProblem("Error in LookupFile command\r\n");
    EXPECT_NE(Report().find("Could not open Lookup file " + lookup), std::string::npos) << Report();
    EXPECT_EQ(home.Read("Out.bak"), "previous output\r\n");
    ASSERT_EQ(Run("ScrLookup.txt"), TaskOutcome::kRan);
    EXPECT_EQ(EngineState.LastErrorCategory, kCatSuccess) << Report();
    EXPECT_EQ(home.Read("Out.txt"), "NY=New York\r\nCA=California\r\n");
  }
}

TEST_F(IoFaultsTest, InputAndScriptFaults) {
  struct Case {
    const char* name;
    FileFault fault;
    std::string headline;
    uint8_t category;
  };
  const Case cases[] = {
      {"input cannot be opened", {FileOperation::kOpen, "in.txt", EACCES}, "Could not open " + home / "in.txt", 15},
      {"input read error", {FileOperation::kRead, "in.txt", EIO}, "Could not read " + home / "in.txt", 15},
      {"script cannot be read", {FileOperation::kRead, "ScrCopy.txt", EIO},
       "Could not open script file " + home / "ScrCopy.txt", 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      ScopedFileFaults faults({c.fault});
      Run();
      EXPECT_EQ(faults.Injected(), 1);
    }
    EXPECT_EQ(EngineState.LastErrorCategory, c.category);
    EXPECT_EQ(Report().substr(0, c.headline.size()), c.headline) << Report();
    EXPECT_NE(home.Read("LoomTool-Error.txt").find(c.headline), std::string::npos);
    ExpectNextTaskRuns();
  }
}

}  // namespace
}  // namespace loom
