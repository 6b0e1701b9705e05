// Tests of loading beyond the golden cases: the stop check between blocks, status texts with
// a file date, and the loading bar.
#include "viewer/loader.h"

#include <gtest/gtest.h>

#include <string>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/temp_folder.h"

namespace loom {
namespace {

// Loads documents block by block in two ways, with the single call LoadViewerBytes and with a
// TViewerLoad object stepped by hand, and checks that both leave the same lines. In either way the
// load writes into a TViewerDocument owned by the test, which is then inspected through its lines,
// messages and flags. The extra page line handed to a load helps to show what still gets appended
// after an interruption. Further tests cover files that cannot be opened, the status panel texts
// and the sizes at which a loading bar appears.
TEST(LoaderTest, StopBetweenBlocksInterruptsTheLoad) {
  std::string bytes;
  // This makes 9890 bytes, which must stay above two blocks or the second callback would not
  // report 2 * kLoadBlockSize.
  for (int i = 0; i < 1000; ++i) bytes += "line " + std::to_string(i) + "\r\n";
  TViewerDocument document;
  std::vector<uint64_t> calls;
  LoadViewerBytes(document, bytes, {Markup("page")}, TViewerOptions{}, [&calls](uint64_t done) {
    calls.push_back(done);
    // The size is taken after the push, so the first call returns true (1 < 2) and the second
    // returns false, which stops the load.
    return calls.size() < 2;
  });
  // The callback gets the running total of bytes, not the size of the latest block.
  EXPECT_EQ(calls, (std::vector<uint64_t>{kLoadBlockSize, 2 * kLoadBlockSize}));
  const auto& lines = document.Lines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines.front().text, "line 0");
  // An interrupted load still appends the page lines, and the marker goes after them.
  EXPECT_EQ(lines[lines.size() - 2].text, "page");
  EXPECT_EQ(lines.back().kind, TLineKind::kMarker);
  EXPECT_EQ(lines.back().text, MarkerText(kInterruptedMarker));
  EXPECT_TRUE(document.Incomplete());
  EXPECT_LT(lines.size(), 1000u);
}

TEST(LoaderTest, StepwiseLoadGivesTheSameDocumentAndStopsBetweenBlocks) {
  std::string bytes;
  // The 300 lines add up to 4990 bytes; a size that is an exact multiple of the block size would
  // have no partial block for the step count below to include.
  for (int i = 0; i < 300; ++i) bytes += "<B>line</B> " + std::to_string(i) + "\r\n";
  TViewerOptions options;
  options.markup = true;
  TViewerDocument whole;
  LoadViewerBytes(whole, bytes, {Markup("page")}, options);

  TViewerDocument stepped;
  TViewerLoad load(stepped, TViewerLoad::TBytes{bytes}, {Markup("page")}, options);
  EXPECT_EQ(load.FileSize(), bytes.size());
  size_t steps = 0;
  while (!load.Done()) {
    load.Step();
    ++steps;
  }
  EXPECT_EQ(steps, bytes.size() / kLoadBlockSize + 2);  // the last, partial block and the end
  ASSERT_EQ(stepped.Lines().size(), whole.Lines().size());
  for (size_t i = 0; i < whole.Lines().size(); ++i) EXPECT_EQ(stepped.Lines()[i].text, whole.Lines()[i].text);

  TViewerDocument stopped;
  TViewerLoad interrupted(stopped, TViewerLoad::TBytes{bytes}, {Markup("page")}, options);
  interrupted.Step();
  EXPECT_EQ(interrupted.BytesRead(), kLoadBlockSize);
  interrupted.Stop();
  EXPECT_TRUE(interrupted.Done());
  interrupted.Step();  // nothing once done
  EXPECT_EQ(stopped.Lines().back().text, MarkerText(kInterruptedMarker));
  EXPECT_EQ(stopped.Lines()[stopped.Lines().size() - 2].text, "page");
  EXPECT_TRUE(stopped.Incomplete());
}

TEST(LoaderTest, FilesThatCannotBeLoadedAreDoneAtOnce) {
  TViewerDocument document;
  TViewerLoad missing(document, "/nonexistent/folder/x.txt", {}, TViewerOptions{});
  EXPECT_TRUE(missing.Done());
  EXPECT_EQ(document.Messages(), (std::vector<std::string>{"/nonexistent/folder/x.txt not found"}));
  // A socket exists but cannot be opened as a file (even by root): the system's message, and no
  // note of a Windows sharing error.
  TempFolder folder;
  const std::string name = folder / "socket";
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // std::string::copy adds no terminator; the zeroed address and the limit of one byte less than
  // the array keep the path terminated.
  name.copy(address.sun_path, sizeof address.sun_path - 1);
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  TViewerDocument unreadable;
  TViewerLoad load(unreadable, name, {}, TViewerOptions{});
  close(fd);
  EXPECT_TRUE(load.Done());
  ASSERT_EQ(unreadable.Messages().size(), 1u);
  EXPECT_EQ(unreadable.Messages()[0],
            "Could not open " + name + "\r\nError message: Invalid file handle" +
                "\r\n\r\nThis appears to be an internal program error.\r\nPlease inform the programmer.");
  EXPECT_FALSE(unreadable.Loaded());
}

TEST(LoaderTest, StatusTexts) {
  TViewerDocument document;
  TViewerOptions options;
  LoadViewerBytes(document, "a\nb\n", {}, options);
  EXPECT_EQ(StatusPanel3(document), "  2 lines");
  LocalDateTime saved{2024, 3, 9, 14, 5, 6, 0};
  // The expected month/day/year form is that of the C locale, so this comes before the dated call;
  // the setting stays for later tests in the same process.
  setenv("LC_ALL", "C", 1);
  EXPECT_EQ(StatusPanel3(document, &saved), "  2 lines, saved 03/09/24 14:05:06");
  EXPECT_EQ(StatusPanel2(options), "");
  options.noiseSuppression = options.wordWrap = true;
  EXPECT_EQ(StatusPanel2(options), "BW");
}

TEST(LoaderTest, LoadingBarForLargerFiles) {
  // Both limits are exclusive: exactly 30000 or 60000 shows no bar, one more does.
  EXPECT_FALSE(ShowsLoadingBar(30000, true));
  EXPECT_TRUE(ShowsLoadingBar(30001, true));
  EXPECT_FALSE(ShowsLoadingBar(60000, false));
  EXPECT_TRUE(ShowsLoadingBar(60001, false));
}

}  // namespace
}  // namespace loom
