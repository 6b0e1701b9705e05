// The sample scripts shipped in samples/ run as end-to-end cases (tests/cases/sample-*), each
// from its own copy of the sample's files: the copies are the shipped files, byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "help_text.h"

namespace loom {
namespace {

namespace fs = std::filesystem;

TEST(SamplesTest, EverySampleScriptRunsAsACaseFromTheShippedFiles) {
  const fs::path samples = LOOM_SAMPLES_DIR;
  size_t cases = 0;
  for (const auto& folder : fs::directory_iterator(LOOM_CASES_DIR)) {
    if (!folder.path().filename().string().starts_with("sample-")) continue;
    ++cases;
    size_t copies = 0;
    for (const auto& file : fs::directory_iterator(folder.path())) {
      if (!file.is_regular_file() || !fs::exists(samples / file.path().filename())) continue;
      ++copies;
      EXPECT_EQ(FileBytes(file.path()), FileBytes(samples / file.path().filename())) << file.path();
    }
    EXPECT_GE(copies, 2u) << folder.path() << " runs a shipped script on a shipped input";
  }
  size_t scripts = 0;
  for (const auto& file : fs::directory_iterator(samples)) {
    if (file.path().filename().string().starts_with("ScriptSample")) ++scripts;
  }
  EXPECT_EQ(cases, scripts) << "one case for every sample script";
}

}  // namespace
}  // namespace loom
