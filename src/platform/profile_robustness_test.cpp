// Reproducers of what fuzzing the settings (INI) reader found: each test is one finding.
#include <gtest/gtest.h>

#include "platform/profile.h"
#include "platform/temp_folder.h"

namespace loom {
namespace {

// A line ended by CR CR LF gave a value ending in CR; writing any other key rewrote the line
// with one CR less, so the value changed without being written.
TEST(ProfileRobustnessTest, AStrayCarriageReturnIsNoPartOfAValue) {
  TempFolder tmp;
  const std::string file = tmp.Write("set.ini", "[Window]\nLeft=10\r\r\nTop=20\n");
  EXPECT_EQ(ReadProfileString(file, "Window", "Left", "?"), "10");
  ASSERT_TRUE(WriteProfileString(file, "Other", "Key", "x"));
  EXPECT_EQ(ReadProfileString(file, "Window", "Left", "?"), "10");
  EXPECT_EQ(ReadProfileString(file, "Window", "Top", "?"), "20");
}

}  // namespace
}  // namespace loom
