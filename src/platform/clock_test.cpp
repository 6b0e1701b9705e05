// Tests of the clock and the locale's date and time formats.
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace loom {
namespace {

TEST(ClockTest, FormatsOfTheCLocale) {
  ::setenv("LC_ALL", "C", 1);
  LocalDateTime when{1999, 12, 31, 23, 59, 58, 0};
  EXPECT_EQ(ShortDateText(when), "12/31/99");
  EXPECT_EQ(LongTimeText(when), "23:59:58");
  EXPECT_EQ(ShortDateText({2005, 3, 7, 0, 0, 0, 0}), "03/07/05");
}

TEST(ClockTest, NowAndTicks) {
  LocalDateTime now = SystemNow();
  EXPECT_GE(now.year, 2020);
  EXPECT_GE(now.month, 1);
  EXPECT_LE(now.month, 12);
  EXPECT_LT(now.millisecond, 1000);
  uint32_t first = SystemTickCount();
  uint32_t second = SystemTickCount();
  EXPECT_LT(second - first, 1000u);  // steady: never goes back
}

}  // namespace
}  // namespace loom
