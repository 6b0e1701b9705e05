// Reproducers of what fuzzing the engine's readers found: each test is one finding, kept so
// that it cannot come back.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/files_test_support.h"

namespace loom {
namespace {

class RobustnessTest : public EngineFilesTest {};

// $CfgRecLen accepts values up to 2,147,483,647; a binary input with such a record length
// reserved that many bytes for the record before reading a small file.
TEST_F(RobustnessTest, HugeBinaryRecordLengthReservesNoMoreThanTheFile) {
  EngineInfo.RecLen = INT_MAX;
  EngineState.InputType = InputKind::Binary;
  OpenInputFile(home.Write("in.dat", std::string("ab\0cd", 5)));
  EXPECT_LE(EngineState.Data.capacity(), size_t{64});
  ASSERT_TRUE(ReadNextData());
  EXPECT_EQ(EngineState.Data, std::string("ab\0cd", 5));
  EXPECT_FALSE(ReadNextData());
}

}  // namespace
}  // namespace loom
