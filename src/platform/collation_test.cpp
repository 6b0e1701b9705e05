// Tests of locale-aware ordering.
#include "platform/collation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace loom {
namespace {

// Checks comparison, sort keys and locale choice against each other and against known letter
// orders. The collation locale is state of the whole process, so the fixture sets it to "C" before
// each test, which keeps the environment's locale out of the results, and hands the choice back to
// the environment afterwards. Tests that switch locales rely on each switch dropping the cached
// collators, so that the next comparison builds new ones.
class CollationTest : public testing::Test {
 protected:
  void SetUp() override { SetCollationLocale("C"); }
  void TearDown() override { SetCollationLocale(""); }
};

// Reduces a result to -1, 0 or 1: std::string::compare promises only the sign, so its raw value
// cannot be matched against the comparator's.
int Sign(int value) { return (value > 0) - (value < 0); }

TEST_F(CollationTest, CLocaleMeansRootNotCodePoints) {
  EXPECT_EQ(CollationLocaleName(), "");
  // Code-point order would put "B" before "a" and "z" before "\xe9".
  EXPECT_LT(CompareTextLocale("a", "B", false), 0);
  EXPECT_LT(CompareTextLocale("\xe9", "z", false), 0);
  EXPECT_LT(CompareTextLocale("a", "A", false), 0);  // lower case first at tertiary strength
  EXPECT_EQ(CompareTextLocale("abc", "abc", false), 0);
}

TEST_F(CollationTest, IgnoreCaseIsSecondaryStrength) {
  EXPECT_EQ(CompareTextLocale("Hello", "hELLO", true), 0);
  EXPECT_NE(CompareTextLocale("Hello", "hELLO", false), 0);
  EXPECT_NE(CompareTextLocale("e", "\xe9", true), 0);  // accents still count
  EXPECT_EQ(CompareTextLocale("\xc9T\xc9", "\xe9t\xe9", true), 0);
}

TEST_F(CollationTest, KeysOrderLikeTheComparison) {
  // The words of 301 bytes exceed the 256-character stack buffer of the collation code and so take
  // its heap path.
  std::vector<std::string> words{"b", "A", "a", "\xe9t\xe9", "ete", "Z", "", "10", "9", std::string("a\0b", 3),
                                 std::string(300, 'x') + "a", std::string(300, 'x') + "B"};
  for (bool ignoreCase : {false, true}) {
    for (const std::string& x : words) {
      for (const std::string& y : words) {
        SCOPED_TRACE(testing::Message() << x << " vs " << y << " ignoreCase=" << ignoreCase);
        int byKey = Sign(CollationKey(x, ignoreCase).compare(CollationKey(y, ignoreCase)));
        EXPECT_EQ(byKey, Sign(CompareTextLocale(x, y, ignoreCase)));
      }
    }
  }
  EXPECT_EQ(CollationKey("Abc", true), CollationKey("aBC", true));
  EXPECT_EQ(CollationKey("x", false).find('\0'), std::string::npos);
}

TEST_F(CollationTest, LocaleChoice) {
  SetCollationLocale("de_DE.UTF-8@euro");
  EXPECT_EQ(CollationLocaleName(), "de_DE");
  SetCollationLocale("POSIX");
  EXPECT_EQ(CollationLocaleName(), "");
  // Swedish sorts "\xe4" after "z"; root sorts it with "a".
  SetCollationLocale("sv_SE");
  EXPECT_GT(CompareTextLocale("\xe4", "z", false), 0);
  SetCollationLocale("C");
  EXPECT_LT(CompareTextLocale("\xe4", "z", false), 0);
  // An unknown locale is root as well.
  SetCollationLocale("xx_YY");
  EXPECT_LT(CompareTextLocale("\xe4", "z", false), 0);
  // "B" is 0x42 and "a" is 0x61, so this tells root from a fallback to POSIX ordering.
  EXPECT_LT(CompareTextLocale("a", "B", false), 0);
}

}  // namespace
}  // namespace loom
