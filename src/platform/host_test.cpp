// Tests of the host interface: the current host, message pumping and the test host.
#include "platform/host.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/files.h"

#include "platform/test_host.h"

namespace loom {
namespace {

TEST(HostTest, CurrentHostDefaultsToConsoleAndCanBeReplaced) {
  Host& builtIn = CurrentHost();
  EXPECT_NE(dynamic_cast<ConsoleHost*>(&builtIn), nullptr);
  {
    ScopedTestHost host;
    EXPECT_EQ(&CurrentHost(), &*host);
    host->tick = 1234;
    EXPECT_EQ(GetTickCount(), 1234u);
  }
  EXPECT_EQ(&CurrentHost(), &builtIn);
}

TEST(HostTest, ProcessMessagesPumpsOnlyEveryFewHundredCallsAndAfterThePeriod) {
  TestHost host;
  host.tick = 1000;
  for (uint32_t i = 0; i < Host::kPumpCheckInterval * 4; ++i) host.ProcessMessages();
  EXPECT_EQ(host.pumpCount, 1);  // the clock did not move after the first pump
  host.tick += Host::kPumpPeriodMs - 1;
  for (uint32_t i = 0; i < Host::kPumpCheckInterval; ++i) host.ProcessMessages();
  EXPECT_EQ(host.pumpCount, 1);
  host.tick += 1;
  for (uint32_t i = 0; i < Host::kPumpCheckInterval - 1; ++i) host.ProcessMessages();
  EXPECT_EQ(host.pumpCount, 1);  // the counter has not come round yet
  host.ProcessMessages();
  EXPECT_EQ(host.pumpCount, 2);
}

TEST(HostTest, TestHostRecordsAndAnswers) {
  TestHost host;
  host.ShowPlainMessage("Cap", "one");
  host.QueueAnswer(false);
  EXPECT_FALSE(host.AskOkCancel("Cap", "sure?", MessageIcon::kWarning, DefaultButton::kReject));
  EXPECT_TRUE(host.AskYesNo("Cap", "again?", MessageIcon::kQuestion, DefaultButton::kAccept));  // empty queue: yes
  host.QueueInput("secret");
  EXPECT_EQ(host.InputBox("Code", "Enter", "", true), "secret");
  EXPECT_EQ(host.InputBox("Code", "Enter", "", true), std::nullopt);
  ErrorReportView report;
  report.message = "Error";
  report.errorCode = "145";
  host.ShowErrorReportDialog(report);
  ASSERT_EQ(host.shown.size(), 6u);
  EXPECT_EQ(host.shown[0].kind, TestHost::Kind::kPlainMessage);
  EXPECT_EQ(host.shown[1].text, "sure?");
  EXPECT_EQ(host.shown[1].icon, MessageIcon::kWarning);
  EXPECT_EQ(host.shown[1].defaultButton, DefaultButton::kReject);
  EXPECT_EQ(host.shown[5].report.errorCode, "145");
  EXPECT_EQ(host.PlainMessages(), std::vector<std::string>{"one"});

  host.SetClipboardText(std::string("a\0b", 3));
  EXPECT_EQ(host.GetClipboardText(), std::string("a\0b", 3));
  EXPECT_TRUE(host.StartProgram("/home/LoomScan", {"/D\"a;b\""}, "/home"));
  EXPECT_EQ(host.startedPrograms[0], (std::vector<std::string>{"/home/LoomScan", "/D\"a;b\""}));
  EXPECT_EQ(host.startedFolders[0], "/home");
}

// Standard input taken as the clipboard: the whole text, NUL included; a host that asks to stop
// (LoomRun after Ctrl+C) does not wait for a writer that keeps the input open and sends nothing.
TEST(HostTest, ConsoleHostReadsStandardInputToItsEndUnlessToldToStop) {
  struct StoppableHost : ConsoleHost {
    bool stop = false;
    bool StopReadingInput() override { return stop; }
  };
  int savedStdin = ::dup(STDIN_FILENO);
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ASSERT_EQ(::dup2(fds[0], STDIN_FILENO), STDIN_FILENO);
  ::close(fds[0]);
  StoppableHost stopped;
  stopped.stop = true;
  EXPECT_EQ(stopped.GetClipboardText(), "");
  ASSERT_EQ(::write(fds[1], "a\0b", 3), 3);
  ::close(fds[1]);
  StoppableHost reading;
  EXPECT_EQ(reading.GetClipboardText(), std::string("a\0b", 3));
  EXPECT_EQ(reading.ClipboardReadError(), 0);
  // A folder as standard input cannot be read: that is reported, not taken for an empty input.
  int folder = ::open("/", O_RDONLY | O_DIRECTORY);
  ASSERT_GE(folder, 0);
  ::dup2(folder, STDIN_FILENO);
  ::close(folder);
  StoppableHost failing;
  EXPECT_EQ(failing.GetClipboardText(), "");
  EXPECT_EQ(failing.ClipboardReadError(), IoCodeFromErrno(EISDIR));
  ::dup2(savedStdin, STDIN_FILENO);
  ::close(savedStdin);
}

// Standard output as the clipboard: a text it does not take (a full device) is reported, not lost
// in silence; the next text that goes through clears the report.
TEST(HostTest, ConsoleHostReportsStandardOutputThatDoesNotTakeTheText) {
  int full = ::open("/dev/full", O_WRONLY);
  if (full < 0) GTEST_SKIP() << "no /dev/full here";
  std::fflush(stdout);
  int savedStdout = ::dup(STDOUT_FILENO);
  ASSERT_EQ(::dup2(full, STDOUT_FILENO), STDOUT_FILENO);
  ConsoleHost host;
  host.SetClipboardText("text");
  int fullCode = host.ClipboardWriteError();
  int null = ::open("/dev/null", O_WRONLY);
  ::dup2(null, STDOUT_FILENO);
  host.SetClipboardText("text");
  int nullCode = host.ClipboardWriteError();
  ::dup2(savedStdout, STDOUT_FILENO);
  ::close(savedStdout);
  ::close(null);
  ::close(full);
  EXPECT_EQ(fullCode, IoCodeFromErrno(ENOSPC));
  EXPECT_EQ(nullCode, 0);
}

// The arguments arrive as given, each one whole, and the program runs in the folder it was given;
// a program or a folder that does not exist is reported.
TEST(HostTest, ConsoleHostStartsProgramsWithoutAShellInTheirFolder) {
  char pattern[] = "/tmp/loom_host_test_XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::string folder = pattern;
  const std::vector<std::string> args = {"a b", "$(touch x)", "q\"uote'", "x;y", ""};
  // The started shell only prints its positional parameters, which it never evaluates.
  std::vector<std::string> call = {"-c", "pwd > out.tmp; printf '%s|' \"$@\" >> out.tmp; mv out.tmp out",
                                   "sh"};
  call.insert(call.end(), args.begin(), args.end());
  ConsoleHost host;
  ASSERT_TRUE(host.StartProgram("/bin/sh", call, folder));
  std::string out;
  for (int i = 0; i < 500 && out.empty(); ++i) {
    if (std::FILE* f = std::fopen((folder + "/out").c_str(), "rb")) {
      char buffer[512];
      out.assign(buffer, std::fread(buffer, 1, sizeof buffer, f));
      std::fclose(f);
    } else {
      ::usleep(10000);
    }
  }
  EXPECT_EQ(out, folder + "\na b|$(touch x)|q\"uote'|x;y||");
  EXPECT_NE(::access((folder + "/x").c_str(), F_OK), 0);
  EXPECT_FALSE(host.StartProgram("/nonexistent/program", {}, ""));
  EXPECT_FALSE(host.StartProgram("/bin/true", {}, folder + "/missing"));
  std::remove((folder + "/out").c_str());
  ::rmdir(folder.c_str());
}

}  // namespace
}  // namespace loom
