// Whole numbers read from texts and written as texts.
#include "common/numbers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace loom {
namespace {

// IntegerText, and a counter text rewritten in place whatever it held before (longer, shorter,
// the same length, or text that is no number at all), read like the library's decimal form.
TEST(NumbersTest, AssignIntegerTextMatchesIntegerText) {
  const int64_t values[] = {0, 7, -7, 9, 10, 99, 100, 123456789, -1000000,
                            std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min()};
  const char* before[] = {"", "5", "abcdefghijklmnopqrstuvwxyz", "-0", "0123456789"};
  for (int64_t value : values) {
    const std::string expected = std::to_string(value);
    EXPECT_EQ(IntegerText(value), expected);
    for (const char* old : before) {
      SCOPED_TRACE(old);
      std::string text = old;
      AssignIntegerText(text, value);
      EXPECT_EQ(text, expected);
    }
  }
}

}  // namespace
}  // namespace loom
