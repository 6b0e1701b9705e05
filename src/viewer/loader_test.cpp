// Tests of loading beyond the golden cases: the stop check between blocks, status texts with
// a file date, and the loading bar.
#include "viewer/loader.h"

#include <gtest/gtest.h>

#include <string>

namespace loom {
namespace {

TEST(LoaderTest, StopBetweenBlocksInterruptsTheLoad) {
  std::string bytes;
  for (int i = 0; i < 1000; ++i) bytes += "line " + std::to_string(i) + "\r\n";
  TViewerDocument document;
  std::vector<uint64_t> calls;
  LoadViewerBytes(document, bytes, {Markup("page")}, TViewerOptions{}, [&calls](uint64_t done) {
    calls.push_back(done);
    return calls.size() < 2;
  });
  EXPECT_EQ(calls, (std::vector<uint64_t>{kLoadBlockSize, 2 * kLoadBlockSize}));
  const auto& lines = document.Lines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines.front().text, "line 0");
  EXPECT_EQ(lines[lines.size() - 2].text, "page");
  EXPECT_EQ(lines.back().kind, TLineKind::kMarker);
  EXPECT_EQ(lines.back().text, MarkerText(kInterruptedMarker));
  EXPECT_TRUE(document.Incomplete());
  EXPECT_LT(lines.size(), 1000u);
}

TEST(LoaderTest, StatusTexts) {
  TViewerDocument document;
  TViewerOptions options;
  LoadViewerBytes(document, "a\nb\n", {}, options);
  EXPECT_EQ(StatusPanel3(document), "  2 lines");
  LocalDateTime saved{2024, 3, 9, 14, 5, 6, 0};
  setenv("LC_ALL", "C", 1);
  EXPECT_EQ(StatusPanel3(document, &saved), "  2 lines, saved 03/09/24 14:05:06");
  EXPECT_EQ(StatusPanel2(options), "");
  options.noiseSuppression = options.wordWrap = true;
  EXPECT_EQ(StatusPanel2(options), "BW");
}

TEST(LoaderTest, LoadingBarForLargerFiles) {
  EXPECT_FALSE(ShowsLoadingBar(30000, true));
  EXPECT_TRUE(ShowsLoadingBar(30001, true));
  EXPECT_FALSE(ShowsLoadingBar(60000, false));
  EXPECT_TRUE(ShowsLoadingBar(60001, false));
}

}  // namespace
}  // namespace loom
