// The regular-expression matcher: compiled element strings, first and last matches, and
// agreement with a plain backtracking matcher on generated cases.
#include "engine/regex.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>

namespace loom {
namespace {

using namespace std::string_literals;

TEST(RegexTest, FirstMatches) {
  struct Case {
    std::string pattern;
    std::string text;
    size_t start;
    size_t length;
  } cases[] = {
      {"abc", "xxabcxx", 3, 3},
      {"a.c", "abc", 1, 3},
      {"^abc", "xabc", 0, 0},
      {"^abc", "abcx", 1, 3},
      {"abc$", "xabc", 2, 3},
      {"abc$", "abcd", 0, 0},
      {"a*b", "aaab", 1, 4},
      {"a*b", "b", 1, 1},
      {"a*b", "xaab", 2, 3},
      {"[0-9]*", "123x", 1, 3},
      {"[^0-9]", "12x", 3, 1},
      {"[^0-9]", "1x", 2, 1},
      {"x*", "abc", 1, 0},
      {"\\.", "a.b", 2, 1},
      {"[a-]", "-", 1, 1},
      {"a**", "anything", 1, 0},
      {"anything", "", 0, 0},
      {"", "", 0, 0},
      {"", "abc", 1, 0},
      {"$", "abc", 0, 0},        // nothing starts after the last character
      {"x*$", "abc", 0, 0},
      {"c*$", "abc", 3, 1},
      {"a*a*b", "aab", 1, 3},
      {".*b", "abab", 1, 4},     // greedy: the longest count for which the rest matches
      {"a.*c", "abcabc", 1, 6},
      {"*a", "x*ab", 2, 2},      // a leading star is a literal
      {"**", "**a", 1, 2},      // a literal star, repeated
      {"a^b", "xa^b", 2, 3},     // "^" not first is a literal
      {"a$b", "a$b", 1, 3},      // "$" not last is a literal
      {"a\\$", "a$", 1, 2},
      {"a\\t", "xa\t", 2, 2},
      {"\\T", "tT", 2, 1},
      {"a\\", "a\\", 1, 2},      // a backslash at the end stands for itself
      {"[\\]]", "a]", 2, 1},
      {"[a\\-c]", "b-", 2, 1},   // an escaped "-" makes no range
      {"[c-a]", "b-a", 2, 1},    // reversed: three literals c, -, a
      {"[9-0]*", "-", 1, 1},
      {"[-a]", "b-", 2, 1},
      {"[!-~]", " -", 2, 1},     // "!" and "~" are not letters or digits: no range
      {"[a-c", "xb", 2, 1},      // never closed: the class takes the rest
      {"[]x", "ax", 0, 0},       // an empty class matches nothing
      {"[^]", "q", 1, 1},
      {"b*", "\0b"s, 1, 0},
      {"\0"s, "a\0"s, 2, 1},
      {"\xE9*\xC9", "\xE9\xE9\xC9", 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("pattern '" + c.pattern + "' text '" + c.text + "'");
    PatternMatch match = FindPatternFirst(CompilePattern(c.pattern), c.text, 1, true);
    EXPECT_EQ(match.Start, c.start);
    EXPECT_EQ(match.Length, c.length);
  }
}

TEST(RegexTest, CompiledElements) {
  struct Case {
    std::string pattern;
    std::string compiled;
  } cases[] = {
      {"a.c", "@a.@c"},
      {"^ab$", "^@a@b$"},
      {"[0-3x]", "[\x05" "0123x"},
      {"[^a-c]*", "*!\x03" "abc"},
      {"\\.\\*\\\\\\t", "@.@*@\\@\t"},
      {"*", "@*"},
      {"a**", ""},
      {"^*", ""},
      {"$*", "*@$"},
      {"[A-z]", "[\x3A" "ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz"},
      {"[", "[\0"s},
      {"[^", "!\0"s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(CompilePattern(c.pattern), c.compiled);
  }
}

TEST(RegexTest, ClassesLongerThanTheCountByte) {
  // 5 x "a-z" is 130 characters; 10 x would overflow the count byte without merging repeats.
  std::string many;
  for (int i = 0; i < 10; ++i) many += "a-z";
  std::string compiled = CompilePattern("[" + many + "]x");
  EXPECT_EQ(compiled, "[\x1A" "abcdefghijklmnopqrstuvwxyz@x");
  EXPECT_EQ(FindPatternFirst(compiled, "1qx", 1, true).Start, 2u);

  std::string every;  // every byte escaped, except "t" ("\t" is the tab)
  for (int b = 0; b < 256; ++b) {
    if (b != 't') every += '\\';
    every += static_cast<char>(b);
  }
  EXPECT_EQ(CompilePattern("[" + every + "]"), ".");
  std::string none = CompilePattern("[^" + every + "]");
  EXPECT_EQ(none, "[\0"s);
  EXPECT_FALSE(FindPatternFirst(none, "abc", 1, true).Found());
}

TEST(RegexTest, FromAndExact) {
  std::string compiled = CompilePattern("ab");
  EXPECT_EQ(FindPatternFirst(compiled, "abab", 2, true).Start, 3u);
  EXPECT_EQ(FindPatternFirst(compiled, "abab", 0, true).Start, 1u);
  EXPECT_FALSE(FindPatternFirst(compiled, "abab", 5, true).Found());
  EXPECT_FALSE(FindPatternFirst(compiled, "xAB", 1, true).Found());
  EXPECT_EQ(FindPatternFirst(compiled, "xAB", 1, false).Start, 2u);
  EXPECT_EQ(FindPatternFirst(CompilePattern("[^a]"), "Ab", 1, false).Start, 2u);
  // Only ASCII letters fold.
  EXPECT_FALSE(FindPatternFirst(CompilePattern("\xE9"), "\xC9", 1, false).Found());
  // An anchor at position 1 holds only when the search reaches position 1.
  EXPECT_FALSE(FindPatternFirst(CompilePattern("^b"), "bb", 2, true).Found());
}

TEST(RegexTest, LastMatches) {
  struct Case {
    std::string pattern;
    std::string text;
    size_t from;
    size_t start;
    size_t length;
  } cases[] = {
      {"ab", "abxab", 1, 4, 2},  {"a*", "aaa", 1, 3, 1},   {"x*", "abc", 1, 3, 0},
      {"^a", "aaa", 1, 1, 1},    {"^a", "aaa", 2, 0, 0},   {"a$", "aab", 1, 0, 0},
      {"b.", "bbbb", 1, 3, 2},   {"q", "abc", 1, 0, 0},    {"a*b", "abab", 1, 4, 1},
      {"", "abc", 1, 3, 0},      {"ab", "abab", 4, 0, 0},  {"a*b", "aab", 1, 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("pattern '" + c.pattern + "' text '" + c.text + "'");
    PatternMatch match = FindPatternLast(CompilePattern(c.pattern), c.text, c.from, true);
    EXPECT_EQ(match.Start, c.start);
    EXPECT_EQ(match.Length, c.length);
  }
}

TEST(RegexTest, MalformedCompiledPatternIsReported) {
  struct Case {
    std::string compiled;
    std::string message;
  } cases[] = {
      {"@a?", "Error RE-MO-3 (?)\r\n@a?"},
      {"*^", "Error RE-MO-2 (^)\r\n*^"},
      {"[\x05" "ab", "Error RE-MO-1 ([)\r\n[\x05" "ab"},
      {"@", "Error RE-MO-1 (@)\r\n@"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.compiled);
    try {
      FindPatternFirst(c.compiled, "abc", 1, true);
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(error.what(), c.message);
    }
  }
}

TEST(RegexTest, UpperCaseCompiledPattern) {
  EXPECT_EQ(UpperCaseCompiledPattern(CompilePattern("a\\t[b\xe9]*.[^c]")), "@A@\t*[\x02" "B\xC9.!\x01" "C");
  // The class count byte is never touched, even when it looks like a letter.
  std::string letters(97, 'q');  // count byte 97 is 'a'
  EXPECT_EQ(UpperCaseCompiledPattern(CompilePattern("[" + letters + "]")), "[a" + std::string(97, 'Q'));
}

TEST(RegexTest, LongTextsNeitherRecurseNorRescan) {
  // 2,048,000 bytes with no "b": every start fails after taking all the a's.
  std::string text(2048000, 'a');
  std::string compiled = CompilePattern("a*b");
  EXPECT_FALSE(FindPatternFirst(compiled, text, 1, true).Found());
  EXPECT_FALSE(FindPatternLast(compiled, text, 1, true).Found());
  text.back() = 'b';
  PatternMatch first = FindPatternFirst(compiled, text, 1, true);
  EXPECT_EQ(first.Start, 1u);
  EXPECT_EQ(first.Length, text.size());
  PatternMatch last = FindPatternLast(compiled, text, 1, true);
  EXPECT_EQ(last.Start, text.size());
  EXPECT_EQ(last.Length, 1u);
  EXPECT_EQ(FindPatternFirst(CompilePattern(".*.*a*"), text, 1, true).Length, text.size());
}

// The matching rule written out directly: greedy repetition by recursion and trying every start.
// Only for short texts.
class Backtracker {
 public:
  Backtracker(std::string_view compiled, std::string_view text) : p_(compiled), t_(text) {}

  // Length of the match at 0-based position q, or -1.
  long MatchAt(size_t q) const { return Rest(0, q, q); }

  PatternMatch First(size_t from) const {
    for (size_t q = from - 1; q < t_.size(); ++q) {
      long length = MatchAt(q);
      if (length >= 0) return {q + 1, static_cast<size_t>(length)};
    }
    return {};
  }
  PatternMatch Last(size_t from) const {
    PatternMatch result;
    for (size_t q = from - 1; q < t_.size(); ++q) {
      long length = MatchAt(q);
      if (length >= 0) result = {q + 1, static_cast<size_t>(length)};
    }
    return result;
  }

 private:
  size_t ElementSize(size_t i) const {
    char kind = p_[i];
    if (kind == '@') return 2;
    if (kind == '[' || kind == '!') return 2 + static_cast<unsigned char>(p_[i + 1]);
    return 1;
  }
  bool One(size_t i, size_t q) const {
    if (q >= t_.size()) return false;
    char c = t_[q];
    switch (p_[i]) {
      case '@': return p_[i + 1] == c;
      case '.': return true;
      default: {
        bool in = p_.substr(i + 2, static_cast<unsigned char>(p_[i + 1])).find(c) != std::string_view::npos;
        return p_[i] == '[' ? in : !in;
      }
    }
  }
  long Rest(size_t i, size_t q, size_t start) const {
    if (i == p_.size()) return static_cast<long>(q - start);
    if (p_[i] == '^') return q == 0 ? Rest(i + 1, q, start) : -1;
    if (p_[i] == '$') return q == t_.size() ? Rest(i + 1, q, start) : -1;
    if (p_[i] == '*') {
      size_t count = 0;
      while (One(i + 1, q + count)) ++count;
      for (size_t c = count + 1; c-- > 0;) {
        long length = Rest(i + 1 + ElementSize(i + 1), q + c, start);
        if (length >= 0) return length;
      }
      return -1;
    }
    return One(i, q) ? Rest(i + ElementSize(i), q + 1, start) : -1;
  }

  std::string_view p_;
  std::string_view t_;
};

TEST(RegexTest, AgreesWithBacktracking) {
  std::mt19937 random(20240611);
  const std::string patternChars = "ab.*^$[]-\\";
  const std::string textChars = "ab-^";
  for (int round = 0; round < 20000; ++round) {
    std::string pattern;
    for (int i = random() % 7; i > 0; --i) pattern += patternChars[random() % patternChars.size()];
    std::string text;
    for (int i = random() % 9; i > 0; --i) text += textChars[random() % textChars.size()];
    size_t from = 1 + random() % 3;
    std::string compiled = CompilePattern(pattern);
    SCOPED_TRACE("pattern '" + pattern + "' text '" + text + "' from " + std::to_string(from));
    Backtracker reference(compiled, text);
    PatternMatch expected = reference.First(from);
    PatternMatch first = FindPatternFirst(compiled, text, from, true);
    ASSERT_EQ(first.Start, expected.Start);
    ASSERT_EQ(first.Length, expected.Length);
    expected = reference.Last(from);
    PatternMatch last = FindPatternLast(compiled, text, from, true);
    ASSERT_EQ(last.Start, expected.Start);
    ASSERT_EQ(last.Length, expected.Length);
  }
}

}  // namespace
}  // namespace loom
