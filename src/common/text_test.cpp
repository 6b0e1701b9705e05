// Tests of the shared text routines.
#include "common/text.h"

#include <gtest/gtest.h>

namespace loom {
namespace {

// Checks the shared text routines against fixed results, mostly through tables of cases that name
// the failing input with SCOPED_TRACE. The routines treat texts as bytes with positions counted
// from 1, so many cases sit at the edges: empty texts, positions outside the text, NUL and bytes
// above 127. Texts holding NUL are built with an explicit length, because a plain literal would
// end at the first NUL. The tests do not depend on each other, but the label layout is global
// state and is put back after use.
TEST(TextTest, YesNoFlags) {
  EXPECT_EQ(YesNoText(true), "Y");
  EXPECT_EQ(YesNoText(false), "N");
  struct Case {
    const char* text;
    bool valid;
    bool value;
  } cases[] = {{"yes", true, true}, {"Y", true, true}, {"no", true, false}, {"n", true, false},
               {"x", false, true}, {"", false, true}, {" Y", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Starting from true, "no" must really write false, while "x", the empty text and " Y" must
    // leave the value alone. The last fails because its first byte is a blank.
    bool value = true;  // unchanged when not valid
    EXPECT_EQ(ParseYesNo(c.text, value), c.valid);
    EXPECT_EQ(value, c.value);
  }
}

TEST(TextTest, ParseCount) {
  struct Case {
    const char* text;
    bool allowNegative;
    bool emptyMeansZero;
    bool valid;
    int64_t value;
  } cases[] = {
      {"12", false, false, true, 12},   {"  +7", false, false, true, 7}, {"-3", false, false, false, 99},
      {"-3", true, false, true, -3},    {"", false, true, true, 0},      {"", false, false, false, 99},
      {"12 ", false, false, false, 99}, {"1a", true, true, false, 99},   {"$1F", false, false, true, 31},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // No case parses to 99, so finding it afterwards proves that a refused text did not touch the
    // value. "$1F" is read as hexadecimal: 1 * 16 + 15 = 31.
    int64_t value = 99;
    EXPECT_EQ(ParseCount(c.text, c.allowNegative, c.emptyMeansZero, value), c.valid);
    EXPECT_EQ(value, c.value);
  }
}

TEST(TextTest, ColumnSlice) {
  struct Case {
    int64_t from, to;
    const char* expected;
  } cases[] = {{0, 3, "abc"}, {4, 99, "def"}, {7, 9, ""}, {3, 2, ""}, {-5, 1, "a"}, {6, 6, "f"}};
  // Limits outside the text are pulled in: 0..3 becomes 1..3 and 4..99 becomes 4..6. A start of 7
  // lies beyond the six characters and gives nothing.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << ".." << c.to);
    EXPECT_EQ(ColumnSlice("abcdef", c.from, c.to), c.expected);
  }
  EXPECT_EQ(ColumnSlice("", 1, 5), "");
  EXPECT_EQ(ColumnSlice(std::string("a\0b", 3), 2, 3), std::string("\0b", 2));
}

TEST(TextTest, PosFromAndLastPos) {
  EXPECT_EQ(PosFrom(1, "b", "abcabc"), 2u);
  // The b at position 2 lies before the start and is skipped. The result counts from the beginning
  // of the text, not from the start position.
  EXPECT_EQ(PosFrom(3, "b", "abcabc"), 5u);
  EXPECT_EQ(PosFrom(-4, "a", "abc"), 1u);
  EXPECT_EQ(PosFrom(4, "a", "abc"), 0u);  // start beyond the text
  EXPECT_EQ(PosFrom(1, "", "abc"), 0u);
  EXPECT_EQ(PosFrom(1, "abcd", "abc"), 0u);
  EXPECT_EQ(PosFrom(1, "B", "abc"), 0u);  // case matters
  EXPECT_EQ(PosFrom(1, std::string("\0", 1), std::string("x\0y", 3)), 2u);
  EXPECT_EQ(LastPos("aa", "aaa"), 2u);
  EXPECT_EQ(LastPos("c", "abcabc"), 6u);
  EXPECT_EQ(LastPos("z", "abc"), 0u);
  EXPECT_EQ(LastPos("", "abc"), 0u);
}

TEST(TextTest, Pad) {
  // Three fill characters are needed and (6 - 3) / 2 = 1 goes on the left, so the odd one lands on
  // the right. Width 7 below splits evenly, two on each side.
  EXPECT_EQ(Pad("abc", 'C', '*', 6), "*abc**");
  EXPECT_EQ(Pad("abc", 'c', '*', 7), "**abc**");
  EXPECT_EQ(Pad("abc", 'C', '*', 2), "abc");
  EXPECT_EQ(Pad("abc", 'l', '0', 5), "00abc");
  EXPECT_EQ(Pad("abc", 'R', ' ', 5), "abc  ");
  EXPECT_EQ(Pad("abc", 'X', ' ', 5), "abc");
  // A negative width must count as smaller than the length, not turn into a huge unsigned number.
  EXPECT_EQ(Pad("abc", 'L', ' ', -1), "abc");
}

TEST(TextTest, LabelledValue) {
  SetLabelLayout(20, '.', 2);
  // Behind the indent, "Input " takes 6 characters and 13 dots fill up to width - 1 = 19. One
  // blank then comes before the value.
  EXPECT_EQ(LabelledValue("Input", "x.txt", "[Null]"), "  Input ............. x.txt");
  EXPECT_EQ(LabelledValue("Input", "", "[Null]"), "  Input ............. [Null]");
  // The label is longer than 19 characters, so no dots are added. The two blanks are the one that
  // belongs to the label and the one before the value.
  EXPECT_EQ(LabelledValue("A label much longer than that", "v", ""), "  A label much longer than that  v");
  SetLabelLayout(26, '.', 0);
  EXPECT_EQ(LabelledValue("Records Read", "12", "[Null]"), "Records Read ............ 12");
  // The layout stays in force until set again, so the defaults are restored for whatever runs
  // next.
  SetLabelLayout(40, '.', 0);
}

TEST(TextTest, ReplaceAll) {
  struct Case {
    const char* text;
    const char* find;
    const char* replacement;
    char mode;
    const char* expected;
  } cases[] = {
      {"aaaa", "aa", "a", ' ', "aa"},
      {"aaaa", "aa", "a", 'M', "a"},
      {"aaa", "a", "aa", 'M', "aaaaaa"},  // replacement holds find: one pass only
      {"a      b", "  ", " ", 'M', "a b"},
      {"a      b", "  ", " ", 'S', "a   b"},
      {"abcabc", "bc", "", ' ', "aa"},
      {"abc", "abcd", "x", 'M', "abc"},
      {"x.y.z", ".", "::", ' ', "x::y::z"},
  };
  // Only mode 'M' repeats. Six blanks become three in one pass, and further passes bring them to
  // two and then one. For "aaa" the replacement contains the find text, so even 'M' stops after
  // one pass with six letters.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.text << " / " << c.find << " / " << c.mode);
    std::string text = c.text;
    ReplaceAll(text, c.find, c.replacement, c.mode);
    EXPECT_EQ(text, c.expected);
  }
  std::string withNul("a\0\0b", 4);
  ReplaceAll(withNul, std::string("\0", 1), "-", ' ');
  EXPECT_EQ(withNul, "a--b");
}

TEST(TextTest, HexAndBits) {
  EXPECT_EQ(HexByte(0), "00");
  EXPECT_EQ(HexByte(0xAF), "AF");
  EXPECT_EQ(HexBytes("AB", false), "41 42");
  EXPECT_EQ(HexBytes("AB", true), "$41 $42");
  // Byte 0xFF must give two digits even where char is signed and the byte reads as -1.
  EXPECT_EQ(HexBytes(std::string("\0\xff", 2), false), "00 FF");
  EXPECT_EQ(HexBytes("", true), "");
  EXPECT_EQ(BitString("AB", false), "0100_0001 0100_0010");
  EXPECT_EQ(BitString("AB", true), "0100000101000010");
  EXPECT_EQ(BitString("\xff", false), "1111_1111");
}

TEST(TextTest, PluralAndTimeStamp) {
  EXPECT_EQ(PluralSuffix(1), "");
  EXPECT_EQ(PluralSuffix(0), "s");
  EXPECT_EQ(PluralSuffix(-1), "s");
  LocalDateTime when{2005, 3, 7, 9, 5, 59, 0};
  // The 59 seconds are dropped, not rounded up to the next minute.
  EXPECT_EQ(TimeStamp(when), "050307-0905");
  EXPECT_EQ(TimeStamp({1999, 12, 31, 23, 59, 0, 0}), "991231-2359");
}

TEST(TextTest, JoinList) {
  std::vector<std::string> items{"a", "b", "a", "ab"};
  EXPECT_EQ(JoinList(items, ",", false, false, true), "a,b,a,ab");
  // The second "a" is left out because ",a," already occurs in ",a,b,". "ab" stays, since ",ab,"
  // does not, although both of its letters do.
  EXPECT_EQ(JoinList(items, ",", false, false, false), "a,b,ab");
  EXPECT_EQ(JoinList(items, ";", true, true, false), ";a;b;ab;");
  // With no items even lead and trail add no separator.
  EXPECT_EQ(JoinList({}, ",", true, true, true), "");
  EXPECT_EQ(JoinList({"A", "a"}, ",", false, false, false), "A,a");  // case-sensitive
}

TEST(TextTest, RemoveChars) {
  EXPECT_EQ(RemoveChars(" a-b.c ", "-.", false, false), " abc ");
  // Upper-casing covers the accented letter too: 0xE9 becomes 0xC9.
  EXPECT_EQ(RemoveChars(" a-b\xe9 ", "-", true, true), "AB\xc9");
  EXPECT_EQ(RemoveChars("abc", "", false, false), "abc");
}

TEST(TextTest, WipeString) {
  std::string code = "secret";
  WipeString(code);
  EXPECT_TRUE(code.empty());
}

TEST(TextTest, DayNumbers) {
  EXPECT_EQ(DayNumber(1988, 1, 1), 1);
  EXPECT_EQ(DayNumber(88, 1, 1), 1);
  EXPECT_EQ(DayNumber(1988, 12, 31), 366);  // 1988 is a leap year
  EXPECT_EQ(DayNumber(1989, 1, 1), 367);
  EXPECT_EQ(DayNumber(2000, 3, 1) - DayNumber(2000, 2, 28), 2);
  EXPECT_EQ(DayNumber(2100, 3, 1) - DayNumber(2100, 2, 28), 1);  // 2100 is no leap year
  // Years 1966 to 1987 give day 1 whatever the month and day.
  EXPECT_EQ(DayNumber(1970, 6, 15), 1);
  EXPECT_EQ(DayNumber(70, 1, 1), 1);
  // Offset 5 is below 66 and therefore means 2005, not 1905.
  EXPECT_EQ(DayNumber(5, 1, 1), DayNumber(2005, 1, 1));
  // 1988-01-01 to 2024-01-01: 36 years with 9 leap days (1988 .. 2020).
  EXPECT_EQ(DayNumber(2024, 1, 1), 36 * 365 + 9 + 1);
}

TEST(TextTest, Trims) {
  EXPECT_EQ(TrimBlanks("  a b  "), "a b");
  EXPECT_EQ(TrimLeftBlanks("  a "), "a ");
  EXPECT_EQ(TrimRightBlanks("  a "), "  a");
  EXPECT_EQ(TrimBlanks("   "), "");
  EXPECT_EQ(TrimBlanks("\ta\t"), "\ta\t");  // only blanks
  // The view made from this literal ends before its NUL, so the next line passes a length to have
  // NUL trimmed as well.
  EXPECT_EQ(TrimBlanksAndControls("\t\r a \n\0"), "a");
  EXPECT_EQ(TrimBlanksAndControls(std::string("\0 a\0", 4)), "a");
}

// SameBytes reads words and the overlapping last word: a difference at any place of a text of
// any length up to past the library call's threshold is seen, NUL and high bytes included.
TEST(TextTest, SameBytesSeesEveryDifference) {
  // Lengths 0 to 40 reach every branch: single bytes below 4, half words from 4, words from 8 and
  // memcmp above 32.
  for (size_t n = 0; n <= 40; ++n) {
    std::string a(n, '\0');
    // Every third byte is NUL and the others are 0x80 + i. The highest is below 0xA8, so the sum
    // fits a byte.
    for (size_t i = 0; i < n; ++i) a[i] = static_cast<char>(i % 3 == 0 ? 0 : 0x80 + i);
    SCOPED_TRACE(n);
    EXPECT_TRUE(SameBytes(a, std::string(a)));
    EXPECT_FALSE(SameBytes(a, a + "x"));
    EXPECT_FALSE(SameBytes(a + "x", a));
    for (size_t i = 0; i < n; ++i) {
      std::string b = a;
      // Flipping the lowest bit changes exactly one byte. With n = 20 and i = 19 only the last
      // word, bytes 12 to 19, can see it, as the loop compares bytes 0 to 15.
      b[i] = static_cast<char>(b[i] ^ 1);
      EXPECT_FALSE(SameBytes(a, b)) << "difference at " << i;
    }
  }
}

}  // namespace
}  // namespace loom
