// Whole numbers read from texts and written as texts.
#include "common/numbers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace loom {
namespace {

// A counter text rewritten in place must read like IntegerText, whatever it held before:
// longer, shorter, the same length, or text that is no number at all.
TEST(NumbersTest, AssignIntegerTextMatchesIntegerText) {
  const int64_t values[] = {0, 7, -7, 9, 10, 99, 100, 123456789, -1000000,
                            std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min()};
  const char* before[] = {"", "5", "abcdefghijklmnopqrstuvwxyz", "-0", "0123456789"};
  for (int64_t value : values) {
    for (const char* old : before) {
      SCOPED_TRACE(old);
      std::string text = old;
      AssignIntegerText(text, value);
      EXPECT_EQ(text, IntegerText(value));
    }
  }
}

}  // namespace
}  // namespace loom
