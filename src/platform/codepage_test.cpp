// Tests of the Windows-1252 case table and conversions.
#include "platform/codepage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace loom {
namespace {

// Checks the case mapping on chosen pairs and on bytes without a partner, then the conversions by
// round trips over all 256 bytes and by single examples. The locale tests rewrite the process's
// environment through a small guard class that restores it, so that the cases do not affect each
// other or later tests.
TEST(CodepageTest, CasePairs) {
  struct Case {
    unsigned char lower, upper;
  } pairs[] = {{'a', 'A'}, {'z', 'Z'}, {0xE9, 0xC9}, {0x9A, 0x8A}, {0x9C, 0x8C},
               {0x9E, 0x8E}, {0xFF, 0x9F}, {0xE0, 0xC0}, {0xFE, 0xDE}};
  for (const Case& c : pairs) {
    SCOPED_TRACE(testing::Message() << int(c.lower));
    EXPECT_EQ(ToUpper1252(char(c.lower)), char(c.upper));
    EXPECT_EQ(ToLower1252(char(c.upper)), char(c.lower));
    EXPECT_TRUE(IsAlpha1252(char(c.lower)));
    EXPECT_TRUE(IsAlpha1252(char(c.upper)));
  }
  // No partner: unchanged either way.
  for (unsigned char c : {0xDFu, 0xB5u, 0xF7u, 0xD7u, 0x00u, unsigned('1'), unsigned('_'), 0x80u}) {
    SCOPED_TRACE(int(c));
    EXPECT_EQ(ToUpper1252(char(c)), char(c));
    EXPECT_EQ(ToLower1252(char(c)), char(c));
  }
  // Having no partner does not settle whether a byte is a letter: 0xDF is one, 0xF7 is not.
  EXPECT_TRUE(IsAlpha1252(char(0xDF)));
  EXPECT_FALSE(IsAlpha1252(char(0xF7)));
  EXPECT_FALSE(IsAlpha1252('5'));
}

TEST(CodepageTest, MappingKeepsLengthAndNul) {
  // The explicit length keeps the NUL and what follows it; a plain literal would end after "ab".
  std::string text("ab\0\xe9\xff", 5);
  EXPECT_EQ(UpperCase1252(text), std::string("AB\0\xc9\x9f", 5));
  EXPECT_EQ(LowerCase1252(UpperCase1252(text)), text);
}

TEST(CodepageTest, EveryByteSurvivesARoundTrip) {
  std::string all;
  for (int i = 0; i < 256; ++i) all += char(i);
  EXPECT_EQ(EncodeWindows1252(DecodeWindows1252(all)), all);
  EXPECT_EQ(Utf8ToWindows1252(Windows1252ToUtf8(all)), all);
}

TEST(CodepageTest, Conversions) {
  EXPECT_EQ(DecodeWindows1252("\x80\x97\xe9"), u"\u20ac\u2014\u00e9");
  EXPECT_EQ(Windows1252ToUtf8("\x80"), "\xe2\x82\xac");
  EXPECT_EQ(EncodeWindows1252(u"a\u4e2db"), "a?b");
  // One '?' although the character takes two UTF-16 units.
  EXPECT_EQ(EncodeWindows1252(u"\U0001F600"), "?");
  // 0xC3 0xA9 gives 0xE9, 0xFF cannot lead and gives '?', and the cut-off 0xE2 0x82 gives a single
  // '?' for both bytes.
  EXPECT_EQ(Utf8ToWindows1252("\xc3\xa9\xff\xe2\x82"), "\xe9??");
}

// Sets or unsets the locale variables for one case and puts them back afterwards.
class LocaleVariables {
 public:
  LocaleVariables(const char* all, const char* ctype, const char* lang) {
    for (int i = 0; i < 3; ++i) {
      const char* old = std::getenv(kNames[i]);
      // The value is copied because later setenv and unsetenv calls may invalidate getenv's
      // pointer. An empty optional means the variable was not set, which differs from set but
      // empty.
      saved_[i] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    Set(0, all);
    Set(1, ctype);
    Set(2, lang);
  }
  ~LocaleVariables() {
    for (int i = 0; i < 3; ++i) Set(i, saved_[i] ? saved_[i]->c_str() : nullptr);
  }

 private:
  // A null value unsets the variable, while "" sets it to empty, so the cases below can test both.
  static void Set(int i, const char* value) {
    if (value) {
      setenv(kNames[i], value, 1);
    } else {
      unsetenv(kNames[i]);
    }
  }
  static constexpr const char* kNames[3] = {"LC_ALL", "LC_CTYPE", "LANG"};
  std::optional<std::string> saved_[3];
};

TEST(CodepageTest, TextForAPersonIsInTheLocaleEncoding) {
  struct Case {
    const char* name;
    const char* all;
    const char* ctype;
    const char* lang;
    bool utf8;
  };
  const Case cases[] = {
      {"LANG UTF-8", nullptr, nullptr, "de_DE.UTF-8", true},
      {"utf8 in any case", nullptr, "en_US.Utf8", nullptr, true},
      {"LC_ALL wins over LANG", "C", nullptr, "C.UTF-8", false},
      {"LC_CTYPE wins over LANG", nullptr, "en_GB.ISO-8859-1", "en_GB.UTF-8", false},
      {"an empty LC_ALL is skipped", "", nullptr, "C.UTF-8", true},
      {"nothing set", nullptr, nullptr, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // This must be a named object: it holds the variables until the end of the iteration, whereas
    // a temporary would restore them before the checks run.
    LocaleVariables locale(c.all, c.ctype, c.lang);
    EXPECT_EQ(LocaleIsUtf8(), c.utf8);
    // An em dash, é and a NUL: UTF-8 under a UTF-8 locale, the bytes as they are otherwise.
    EXPECT_EQ(ForLocale(std::string("\x97\xe9\0a", 4)),
              c.utf8 ? std::string("\xe2\x80\x94\xc3\xa9\0a", 7) : std::string("\x97\xe9\0a", 4));
  }
}

}  // namespace
}  // namespace loom
