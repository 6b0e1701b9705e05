// Parse, FindPosn and ParseCore: pieces, positions, Cut, and the exact error reports.
#include "engine/parse.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/command_table.h"
#include "engine/engine_state.h"
#include "engine/errors.h"

namespace loom {
namespace {

// Fixture for the whole suite. ParseCore and its callers read and write the global EngineState
// (current command, Nested mark, last error), so the records are reset before each test and no
// test depends on what ran earlier.
class ParseTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetEngineRecords(); }
};

// The report raised by f, or "(no error)".
template <typename F>
std::string ErrorOf(F&& f) {
  // Only EParse is turned into text. An exception of another type passes through and fails the
  // test, so a wrong error class cannot pass for an expected report. Whatever f returns is
  // discarded; callers that need the result assign it inside the lambda.
  try {
    f();
  } catch (const EParse& error) {
    return error.what();
  }
  return "(no error)";
}

// Must stay equal to the text ErrorOf returns when nothing is raised, since the tests compare the
// two by content.
constexpr const char* kNoError = "(no error)";

// One row of a table. Rows are filled by position, so a new field belongs at the end or every
// table has to change. When error is set, piece and after are not looked at, and such rows leave
// them empty.
struct ParseCase {
  const char* name;
  std::string source;
  std::string from;
  std::string to;
  std::string controls;
  std::string piece;     // expected piece
  std::string after;     // expected source afterwards
  const char* error;     // fragment of the expected report, or nullptr
  // Compared only when error is set. Most failing rows leave it out; the reversed-position rows
  // give kCatReversedIndices instead.
  uint8_t category = kCatParameter;
};

void RunCases(const std::vector<ParseCase>& cases) {
  TParseMemo memo;
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.name);
    EngineState.Nested = false;
    std::string source = c.source;
    std::string piece = "(unset)";
    std::string report = ErrorOf([&] { piece = Parse(source, c.from, c.to, c.controls); });
    if (c.error != nullptr) {
      EXPECT_NE(report.find(c.error), std::string::npos) << report;
      EXPECT_EQ(EngineState.LastErrorCategory, c.category);
      EXPECT_EQ(source, c.source) << "an error must leave the source unchanged";
    } else {
      EXPECT_EQ(report, kNoError);
      EXPECT_EQ(piece, c.piece);
      EXPECT_EQ(source, c.after);
    }
    // ParseInto gives the same piece in a target that already holds text, and leaves the
    // target alone on an error: without a memo, and twice with one memo shared by every case
    // (texts decoded anew, then taken from the memo).
    for (int run = 0; run < 3; ++run) {
      SCOPED_TRACE(run);
      EngineState.Nested = false;
      source = c.source;
      std::string target = "a target long enough to be on the heap";
      report = ErrorOf([&] { ParseInto(target, source, c.from, c.to, c.controls, run == 0 ? nullptr : &memo); });
      if (c.error != nullptr) {
        EXPECT_NE(report.find(c.error), std::string::npos) << report;
        EXPECT_EQ(target, "a target long enough to be on the heap");
        EXPECT_EQ(source, c.source);
      } else {
        EXPECT_EQ(report, kNoError);
        EXPECT_EQ(target, c.piece);
        EXPECT_EQ(source, c.after);
      }
    }
    // The memo now holds this case's texts when they decoded: ParseByKeptTexts, which does not
    // compare them, gives the same piece when it serves (find strings without Cut or Relaxed)
    // and otherwise leaves everything to ParseInto.
    if (c.error == nullptr) {
      EngineState.Nested = false;
      source = c.source;
      std::string target = "a target long enough to be on the heap";
      const bool plain = memo.Valid() && memo.Plain();
      EXPECT_EQ(ParseByKeptTexts(target, source, memo), plain);
      EXPECT_EQ(target, plain ? c.piece : "a target long enough to be on the heap");
      EXPECT_EQ(source, plain ? c.source : c.source);
    }
  }
}

// Find strings are located as a plain search of the bytes would: the first, the m-th
// (non-overlapping) and the last (overlapping) occurrence, over random texts of a few bytes
// with NUL among them. The bytes differ in how common they are in text (space, letters, '='),
// so that the byte a search looks for first stands at every place of a find string.
TEST_F(ParseTest, FindStringsMatchAPlainSearch) {
  std::mt19937 random(42);
  const char alphabet[] = {'a', 'b', '\0', ' ', '='};
  auto text = [&](size_t maxSize) {
    std::string t(std::uniform_int_distribution<size_t>(0, maxSize)(random), 'a');
    for (char& c : t) c = alphabet[random() % std::size(alphabet)];
    return t;
  };
  for (int i = 0; i < 40000; ++i) {
    const std::string source = text(14);
    std::string needle = text(4);
    if (needle.empty() || needle[0] == '\0') needle.insert(0, "b");  // a find string, never a number
    const std::string_view hay(source);
    // The m-th occurrence, each search resuming after the previous match.
    const int occurrence = static_cast<int>(random() % 3) + 1;
    size_t expected = std::string_view::npos;
    size_t from = 0;
    for (int k = 0; k < occurrence; ++k) {
      expected = hay.find(needle, from);
      if (expected == std::string_view::npos) break;
      from = expected + needle.size();
    }
    SCOPED_TRACE(testing::PrintToString(source) + " " + testing::PrintToString(needle));
    const std::string decapsulator = occurrence == 1 ? needle : std::to_string(occurrence) + "*" + needle;
    EXPECT_EQ(FindPosn(source, decapsulator, "Include MatchCase"),
              source.empty() || expected == std::string_view::npos ? "0" : std::to_string(expected + 1));
    const size_t last = hay.rfind(needle);
    EXPECT_EQ(FindPosn(source, ">*" + needle, "Include MatchCase"),
              source.empty() || last == std::string_view::npos ? "0" : std::to_string(last + 1));
  }
}

// Walks one memo through changes of From, To, control text and command, checking after each that
// the answer belongs to the current call and not to the last one.
TEST_F(ParseTest, MemoFollowsChangedTextsAndCommand) {
  TParseMemo memo;
  // The delimiters stand at position 2 (=), 4 (;) and 6 (the comma), so every pair used below
  // gives a different piece.
  std::string source = "k=v;w,x";
  std::string target;
  std::string from = "=";
  ParseInto(target, source, from, ";", "", &memo);
  EXPECT_EQ(target, "v");
  from[0] = ';';  // the same text object with other contents
  // From is now ";" at position 4 and the empty To means the end, so the piece is positions 5 to
  // 7.
  ParseInto(target, source, from, "", "", &memo);
  EXPECT_EQ(target, "w,x");
  ParseInto(target, source, from, ",", "Include", &memo);
  EXPECT_EQ(target, ";w,");
  // A text that fails is not kept: the next call with the kept texts still works.
  EXPECT_NE(ErrorOf([&] { ParseInto(target, source, "0*;", ",", "Include", &memo); }), kNoError);
  EXPECT_EQ(target, ";w,");
  ParseInto(target, source, from, ",", "Include", &memo);
  EXPECT_EQ(target, ";w,");
  // An empty control text means Exclude for Parse and Include for ParseName.
  ParseInto(target, source, "=", ";", "", &memo);
  EXPECT_EQ(target, "v");
  // The three texts stay the same as in the call before and only the command differs. The memo
  // must miss on the command alone, or the Exclude default decoded for Parse would give "v" again.
  EngineState.CurrentCommand = kCmdParseName;
  // Without the mark the call would set the current command back to Parse and lose the ParseName
  // defaults.
  EngineState.Nested = true;
  ParseInto(target, source, "=", ";", "", &memo);
  EngineState.Nested = false;
  EXPECT_EQ(target, "=v;");
}

// ParseByKeptTexts serves only a memo kept by Parse itself, outside a sub-step, for a piece
// that is not its source, and never raises: a reversed span is left to ParseInto's report.
TEST_F(ParseTest, KeptTextsServeOnlyPlainParse) {
  std::string source = "a=b;c=d";
  std::string target = "unchanged";
  TParseMemo memo;
  EXPECT_FALSE(ParseByKeptTexts(target, source, memo));  // nothing kept yet
  ParseInto(target, source, "=", "@*;", "", &memo);
  EXPECT_EQ(target, "b");
  target = "unchanged";
  source = "x=yz;";
  EXPECT_TRUE(ParseByKeptTexts(target, source, memo));
  EXPECT_EQ(target, "yz");
  EngineState.Nested = true;
  EXPECT_FALSE(ParseByKeptTexts(target, source, memo));
  EngineState.Nested = false;
  EXPECT_FALSE(ParseByKeptTexts(source, source, memo));
  EXPECT_EQ(source, "x=yz;");
  // The To is found before the From: ParseInto raises the report, ParseByKeptTexts declines.
  source = "z=";
  ParseInto(target, source, "z", "=", "", &memo);
  EXPECT_EQ(target, "");  // the delimiters stand next to each other
  source = "=z";
  target = "unchanged";
  EXPECT_FALSE(ParseByKeptTexts(target, source, memo));
  EXPECT_EQ(target, "unchanged");
  EXPECT_NE(ErrorOf([&] { ParseInto(target, source, "z", "=", "", &memo); }).find("exceeds"), std::string::npos);
  // A memo kept by ParseName (a sub-step) is not Parse's.
  EngineState.CurrentCommand = kCmdParseName;
  EngineState.Nested = true;
  ParseInto(target, source, "=", "", "", &memo);
  EngineState.Nested = false;
  EXPECT_FALSE(ParseByKeptTexts(target, source, memo));
}

// A memo's kept texts give the same piece, or the same refusal, as a Parse that decodes its
// texts anew, over random sources and the decapsulator shapes the memo takes shortcuts for
// (first, m-th, last and next occurrences, empty ends, Include and IgnoreCase). One target takes
// every piece, so that pieces are written over longer and shorter ones, within its storage and
// beyond it.
TEST_F(ParseTest, KeptTextsAgreeWithAFreshParse) {
  std::mt19937 random(7);
  const char alphabet[] = {'a', 'B', ';', '='};
  auto text = [&](size_t minSize, size_t maxSize) {
    std::string t(std::uniform_int_distribution<size_t>(minSize, maxSize)(random), 'a');
    for (char& c : t) c = alphabet[random() % std::size(alphabet)];
    return t;
  };
  const char* const fromShapes[] = {"", "", "2*", ">*"};
  const char* const toShapes[] = {"", "", "@*", "2*", ">*"};
  const char* const controls[] = {"", "", "Include", "IgnoreCase"};
  std::string kept;
  for (int i = 0; i < 20000; ++i) {
    const std::string source = text(0, i % 3 == 0 ? 40 : 10);
    const bool emptyFrom = random() % 6 == 0;
    const bool emptyTo = random() % 6 == 0;
    const std::string from = emptyFrom ? "" : fromShapes[random() % std::size(fromShapes)] + text(1, 2);
    const std::string to = emptyTo ? "" : toShapes[random() % std::size(toShapes)] + text(1, 2);
    const std::string control = controls[random() % std::size(controls)];
    SCOPED_TRACE(testing::PrintToString(source) + " " + testing::PrintToString(from) + " " +
                 testing::PrintToString(to) + " " + control);
    EngineState.CurrentCommand = kCmdParse;
    std::string fresh = "(unset)";
    std::string copy = source;
    const bool reversed = ErrorOf([&] { fresh = Parse(copy, from, to, control); }) != kNoError;
    // Kept by one call on another source, then used on this one.
    TParseMemo memo;
    std::string other = "Ba=;aB;=a";
    std::string piece;
    ErrorOf([&] { ParseInto(piece, other, from, to, control, &memo); });
    std::string held = source;
    if (memo.Valid()) {
      const bool served = ParseByKeptTexts(kept, held, memo);
      if (served) {
        EXPECT_FALSE(reversed);
        EXPECT_EQ(kept, fresh);
      } else {
        EXPECT_TRUE(reversed || !memo.Plain());
      }
    }
    std::string viaMemo = "(unset)";
    const bool memoReversed = ErrorOf([&] { ParseInto(viaMemo, held, from, to, control, &memo); }) != kNoError;
    EXPECT_EQ(memoReversed, reversed);
    if (!reversed) {
      EXPECT_EQ(viaMemo, fresh);
    }
  }
}

TEST_F(ParseTest, ParseIntoTextsThatViewThePiece) {
  // The find strings may be views of the target itself (X = Parse $Data X ';').
  std::string source = "key=value; other";
  std::string target = "=";
  // target is both the From text and the place the piece goes. Writing the piece before the find
  // string has been used would destroy the find string.
  ParseInto(target, source, target, ";", "");
  EXPECT_EQ(target, "value");
  target = "zzz";
  // Not finding From is no error, so the target is emptied rather than left at "zzz" as it would
  // be after an error.
  ParseInto(target, source, target, "", "");
  EXPECT_EQ(target, "");  // not found
  // The target may be the source: the piece replaces what Cut left of it.
  std::string both = "a,b,c";
  // The first comma is at position 2. Cut removes ",b,c" and leaves "a" in the source, then the
  // piece "b,c" is stored over it, so the order of these two writes decides the result.
  ParseInto(both, both, ",", "", "Cut");
  EXPECT_EQ(both, "b,c");
}

// The control text the executor supplies for Parse. It also appears word for word as Parm4 in the
// reports below.
const std::string kEM = "Exclude MatchCase";

TEST_F(ParseTest, WorkedExamples) {
  const std::string name = "Name: John Smith; Age: 42";
  // In "second then next", "2*," finds the comma at position 4 and "@*," the next one at 6, so
  // Exclude leaves position 5, "c". Without the "@", To is searched from the start: "-" and "-"
  // both find position 2 and the piece is empty. In "reversed", y is at 5 but the first "=" is at
  // 2, hence the error.
  RunCases({
      {"between find strings", name, "Name: ", ";", kEM, "John Smith", name, nullptr},
      {"include", name, "Name: ", ";", "Include", "Name: John Smith;", name, nullptr},
      {"cut to the end", name, "Age: ", "", "Cut", "42", "Name: John Smith; ", nullptr},
      {"second then next", "a,b,c,d", "2*,", "@*,", kEM, "c", "a,b,c,d", nullptr},
      {"last", "a,b,c,d", ">*,", "", kEM, "d", "a,b,c,d", nullptr},
      {"both find the first", "a-b-c", "-", "-", kEM, "", "a-b-c", nullptr},
      {"next occurrence", "a-b-c", "-", "@*-", kEM, "b", "a-b-c", nullptr},
      {"positions include", "a,b,c,d", "3", "5", "Include", "b,c", "a,b,c,d", nullptr},
      {"negative position", "a,b,c,d", "-3", "", "Include", "c,d", "a,b,c,d", nullptr},
      {"positions cut", "one two three", "4", "7", "Cut", " two", "one three", nullptr},
      {"include cut", "[A][B][C]", "2*[", "@*]", "Include Cut", "[B]", "[A][C]", nullptr},
      {"position after end", "abcdef", "2", "10", kEM, "", "", "points to a position after the end"},
      {"relaxed position", "abcdef", "2", "10", "Relaxed", "bcdef", "abcdef", nullptr},
      {"to not found", "key=value", "=", "X", kEM, "", "key=value", nullptr},
      {"to not found relaxed", "key=value", "=", "X", "Relaxed", "value", "key=value", nullptr},
      {"from not found relaxed", "key=value", "X", "", "Relaxed", "", "key=value", nullptr},
      {"reversed", "x=1;y=2", "y", "=", "Include", "", "",
       "\"From\" position (5) exceeds \"To\" position (2)", kCatReversedIndices},
      {"ignore case", "the cat sat", "CAT", "", "IgnoreCase", " sat", "the cat sat", nullptr},
      {"marker without star", "<b>bold</b>", "<b>", "</b>", kEM, "", "", "requires a * afterwards"},
      {"first occurrences", "<b>bold</b>", "1*<b>", "1*</b>", kEM, "bold", "<b>bold</b>", nullptr},
  });
}

TEST_F(ParseTest, EdgeCases) {
  // The "<3" row has 63 letters; occurrence 13 starts at position 13 and leaves 51. For "2*aa" in
  // "aaaa" the second match starts at position 3; an overlapping one would start at 2 and give
  // "aaa". Cutting between "-" and "-" removes the one shared delimiter, so "a-b-c" becomes
  // "ab-c". Strings holding NUL are built with an explicit length, because a plain literal would
  // end at the first NUL.
  RunCases({
      {"empty source, malformed decapsulators", "", "<x", "@x", "Bogus", "", "", nullptr},
      {"two empty decapsulators", "abc", "", "", kEM, "abc", "abc", nullptr},
      {"two empty decapsulators cut", "abc", "", "", "Cut", "abc", "", nullptr},
      {"empty From, To 1", "abc", "", "1", kEM, "a", "abc", nullptr},
      {"empty From, To 2", "abc", "", "2", kEM, "ab", "abc", nullptr},
      {"From ends at the last character", "abc=", "=", "", kEM, "", "abc=", nullptr},
      {"occurrence 1000", "xx", "1000*x", "", kEM, "", "xx", nullptr},
      {"occurrence 1001", "xx", "1001*x", "", kEM, "", "", "Occurrence number exceeds maximum of 1000"},
      {"occurrence 0", "xx", "0*x", "", kEM, "", "", "0 (zero) cannot be used as an occurrence number"},
      {"occurrence 05", "xx", "05*x", "", kEM, "", "", "0 (zero) cannot be used as an occurrence number"},
      {"negative occurrence", "xx", "-1*x", "", kEM, "", "", "A negative number cannot be used"},
      {"@ in From", "xx", "@*x", "", kEM, "", "", "can only be used in the second (\"To\") decapsulator"},
      {"star at the end", "xx", "2*", "", kEM, "", "", "A find string must be specified after the *"},
      {"non-numeric occurrence", "xx", "2a*x", "", kEM, "", "",
       "Non-numeric occurrence count \"From\" or \"To\" in decapsulator"},
      {"star first is a find string", "a*xb", "*x", "", kEM, "b", "a*xb", nullptr},
      {"further stars belong to the find string", "1*2*3", "1*2*", "", kEM, "3", "1*2*3", nullptr},
      {"'<3' is occurrence 13", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "<3*a", "", "Include",
       std::string(51, 'a'), std::string(63, 'a'), nullptr},
      {"'>3' is occurrence 3", "ababab", ">3*a", "", "Include", "ab", "ababab", nullptr},
      {"'12' is a position", "abcdefghijklmn", "12", "", "Include", "lmn", "abcdefghijklmn", nullptr},
      {"'12 ' is a find string", "a12 b", "12 ", "", kEM, "b", "a12 b", nullptr},
      {"'$A' is a find string", "x$Ay", "$A", "", kEM, "y", "x$Ay", nullptr},
      {"'0x0A' is position 10", "abcdefghijkl", "0x0A", "", "Include", "jkl", "abcdefghijkl", nullptr},
      {"'-abc' is a find string", "x-abcy", "-abc", "", kEM, "y", "x-abcy", nullptr},
      {"'+5' is a find string", "a+5b", "+5", "", kEM, "b", "a+5b", nullptr},
      {"last match overlaps", "aaaa", ">*aa", "", "Include", "aa", "aaaa", nullptr},
      {"second match does not overlap", "aaaa", "2*aa", "", "Include", "aa", "aaaa", nullptr},
      {"ignore case keeps the source's case", "Key=VaLuE", "KEY=", "", "IgnoreCase", "VaLuE", "Key=VaLuE", nullptr},
      {"ignore case of accented letters", "x\xE9t\xE9y", "\xC9T\xC9", "", "Ignore", "y", "x\xE9t\xE9y", nullptr},
      {"match case misses", "the cat", "CAT", "", kEM, "", "the cat", nullptr},
      {"To searched from the start", "abca", "c", "a", "Include", "", "", "\"From\" position (3) exceeds \"To\" position (1)",
       kCatReversedIndices},
      {"To with @ searched after From", "abca", "c", "@*a", "Include", "ca", "abca", nullptr},
      {"@ after a positional From", "aXbXc", "2", "@*X", "Include", "XbX", "aXbXc", nullptr},
      {"@ after an empty From", "XaX", "", "@*X", "Include", "X", "XaX", nullptr},
      {"@ with a number", "XaXbX", "", "@2*X", "Include", "XaX", "XaXbX", nullptr},
      {"zero position", "abc", "0", "", kEM, "", "", "A positional decapsulator of zero (0) is supported only in Relaxed mode"},
      {"zero position relaxed", "abc", "0", "0", "Relaxed", "abc", "abc", nullptr},
      {"too negative", "abc", "-4", "", kEM, "", "", "The negative positional decapsulator (-4) points back"},
      {"too negative relaxed", "abc", "-4", "", "Relaxed Include", "abc", "abc", nullptr},
      {"smallest integer", "abc", "-2147483648", "", kEM, "", "", "decapsulator (-2147483648) points back"},
      {"beyond 32 bits is a find string", "a2147483648b", "2147483648", "", kEM, "b", "a2147483648b", nullptr},
      {"cut an empty piece", "a-b-c", "-", "-", "Cut", "", "ab-c", nullptr},
      {"cut with a relaxed To", "k=v;w", "=", "X", "Cut Relaxed", "v;w", "k", nullptr},
      {"To at position 1 is empty", "abc", "", "a", kEM, "", "abc", nullptr},
      {"NUL bytes are data", std::string("a\0b\0c", 5), std::string("\0", 1), std::string("@*\0", 3), kEM, "b",
       std::string("a\0b\0c", 5), nullptr},
      {"bytes above 127", "\x80\xFF\x81", "\xFF", "", "Include", "\xFF\x81", "\x80\xFF\x81", nullptr},
  });
}

TEST_F(ParseTest, ControlTexts) {
  // Words are recognised by their first three letters in either case, so "ign" and "INCLUDEXYZ"
  // count while "In" and "I" do not. The pieces show which defaults applied: in "aXbxc" a search
  // for "x" finds position 4 when case matters and position 2 with IgnoreCase. A text of blanks
  // only behaves like an empty one.
  RunCases({
      {"defaults to exclude", "a(b)c", "(", ")", "MatchCase", "b", "a(b)c", nullptr},
      {"defaults to match case", "aXbxc", "x", "", "Include", "xc", "aXbxc", nullptr},
      {"any order and case", "aXbxc", "x", "", "ignorecase include", "Xbxc", "aXbxc", nullptr},
      {"repeated words", "a(b)c", "(", ")", "Cut Cut", "b", "ac", nullptr},
      {"include and exclude", "abc", "a", "", "Include Exclude", "", "",
       "Ambiguous control setting\r\nYou must specify either Exclude or Include"},
      {"ignore and match", "abc", "a", "", "Ign Mat", "", "", "Ambiguous control setting\r\nYou must specify either IgnoreCase or MatchCase"},
      {"unknown word", "abc", "a", "", "Exclude Sideways", "", "", "Unrecognized word (SIDEWAYS) in Parse control setting"},
      {"two letters name no Parse option", "abc", "a", "", "Cut In", "", "",
       "Unrecognized word (IN) in Parse control setting:  'Cut In'\r\n\r\nAvailable options are:  Include Exclude"},
      {"one letter names nothing", "abc", "a", "", "I", "", "", "Unrecognized word (I) in Parse control setting:  'I'"},
      {"three letters are enough", "aXbxc", "x", "", " INCLUDEXYZ   ign\tore ", "Xbxc", "aXbxc", nullptr},
      {"blanks only", "a(b)c", "(", ")", "   ", "b", "a(b)c", nullptr},
  });
}

// Compares complete reports, so wording, line breaks and the order of the parameters are all fixed
// here. Any change to the report layout has to be made in these strings too.
TEST_F(ParseTest, WholeReports) {
  std::string source = "abcdef";
  // The source has 6 bytes, so From at 2 is valid and it is To at 10 that raises.
  EXPECT_EQ(ErrorOf([&] { Parse(source, "2", "10", kEM); }),
            "Error in Parse command\r\n\r\nThe positional decapsulator (10) points to a position after the end of "
            "the source string. In some cases this can be solved by using Relaxed mode.\r\n\r\nParameters:\r\n"
            "Parm1: 'abcdef'\r\nParm2: '2'\r\nParm3: '10'\r\nParm4: 'Exclude MatchCase'");
  EXPECT_EQ(EngineState.LastErrorCategory, kCatParameter);
  EXPECT_TRUE(EngineState.ErrorRaised);

  source = "<b>bold</b>";
  EXPECT_EQ(ErrorOf([&] { Parse(source, "<b>", "</b>", kEM); }),
            "Error in Parse command\r\n\r\nInvalid decapsulator: <b>\r\nA decapsulator that starts with < or > or @ "
            "requires a * afterwards, then a find string\r\n\r\nParameters:\r\nParm1: '<b>bold</b>'\r\nParm2: '<b>'"
            "\r\nParm3: '</b>'\r\nParm4: 'Exclude MatchCase'");

  // The From decapsulator is read before the To decapsulator, and both before the control text.
  source = "abc";
  // Three things are wrong at once here, then two, then one. Which error comes out shows the order
  // in which the texts are read.
  EXPECT_NE(ErrorOf([&] { Parse(source, "0*a", "-1*b", "Bogus"); }).find("Invalid decapsulator: 0*a\r\n"),
            std::string::npos);
  EXPECT_NE(ErrorOf([&] { Parse(source, "a", "-1*b", "Bogus"); }).find("Invalid decapsulator: -1*b\r\n"),
            std::string::npos);
  EXPECT_NE(ErrorOf([&] { Parse(source, "a", "b", "Bogus"); }).find("Unrecognized word (BOGUS)"), std::string::npos);
  // A From that is not found stops before the To is located.
  EXPECT_EQ(ErrorOf([&] { EXPECT_EQ(Parse(source, "z", "99", kEM), ""); }), kNoError);
}

TEST_F(ParseTest, LongSourceIsShortenedInReports) {
  std::string source(100, 'q');
  // Position 200 lies past the 100 bytes and forces a report. It shows the first 52 bytes of the
  // long source, then dots and the full size.
  std::string report = ErrorOf([&] { Parse(source, "200", "", kEM); });
  EXPECT_NE(report.find("Parm1: '" + std::string(52, 'q') + "...' (100 bytes)  \r\nParm2: '200'"), std::string::npos)
      << report;
}

TEST_F(ParseTest, OutcomePositions) {
  std::string source = "key=value";
  // "=" is at position 4. Exclude moves From one past it to 5, and the empty To gives the last
  // byte, 9.
  TParseOutcome outcome = ParseCore(source, "=", "", kEM);
  EXPECT_EQ(outcome.Piece, "value");
  EXPECT_EQ(outcome.FromPosition, 5);
  EXPECT_EQ(outcome.ToPosition, 9);
  EXPECT_FALSE(outcome.EmptyResult);
  EXPECT_EQ(EngineState.CurrentCommand, kCmdParse);

  outcome = ParseCore(source, "=", "X", kEM);  // To not found: nothing, no error
  EXPECT_EQ(outcome.FromPosition, 0);
  EXPECT_EQ(outcome.Piece, "");

  source = "a-b";
  // Both decapsulators find the "-" at position 2, so nothing lies between them. EmptyResult is
  // what tells this empty piece from one that was not found.
  outcome = ParseCore(source, "-", "-", kEM);
  EXPECT_TRUE(outcome.EmptyResult);

  const std::string fixed = "a(b)c";
  // A string_view cannot bind to std::string&, so this picks the overload that leaves its source
  // alone.
  outcome = ParseCore(std::string_view(fixed), "(", ")", "Cut");  // the text form never cuts
  EXPECT_EQ(outcome.Piece, "b");
  EXPECT_EQ(fixed, "a(b)c");
}

TEST_F(ParseTest, FindPosn) {
  // The rows with "=" show the effect of the control text: Include gives the position of the
  // delimiter, 4, and Exclude the one after it, 5. The empty source answers "0" before its
  // malformed decapsulator and refused Cut are looked at.
  struct Case {
    std::string source;
    std::string decapsulator;
    std::string controls;
    std::string position;
  } cases[] = {
      {"key=value", "=", "Include MatchCase", "4"},
      {"key=value", "=", "Exclude", "5"},
      {"key=value", "X", "Include MatchCase", "0"},
      {"key=value", "", "Include MatchCase", "1"},
      {"", "<bad", "Cut", "0"},
      {"key=value", "", "", "1"},
      {"key=VALUE", "value", "IgnoreCase", "5"},
      {"key=value", "-1", "Include", "9"},
      {"x=1;y=2", "y", "Include", "5"},  // no reversed-position check for a locating command
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source + " / " + c.decapsulator + " / " + c.controls);
    EXPECT_EQ(FindPosn(c.source, c.decapsulator, c.controls), c.position);
    // A mark left set would make the next command keep FindPosn as its name and take its defaults.
    EXPECT_FALSE(EngineState.Nested);
  }
  EXPECT_EQ(EngineState.CurrentCommand, kCmdFindPosn);
}

TEST_F(ParseTest, FindPosnRefusesCutAndRelaxed) {
  // Parm3 is empty because FindPosn has no To text of its own, yet the report still shows all four
  // texts passed to the parsing step.
  EXPECT_EQ(ErrorOf([] { FindPosn("key=value", "=", "Include Cut"); }),
            "Error in FindPosn command\r\n\r\nUnrecognized option: Include Cut\r\n\r\nParameters shown are those "
            "passed to Parse routine\r\n\r\nParameters:\r\nParm1: 'key=value'\r\nParm2: '='\r\nParm3: ''\r\n"
            "Parm4: 'Include Cut'");
  EXPECT_EQ(EngineState.LastErrorCategory, kCatParameter);
  EXPECT_FALSE(EngineState.Nested) << "a failed sub-step must not leave the mark set";
  EXPECT_NE(ErrorOf([] { FindPosn("key=value", "=", "Relaxed"); }).find("Unrecognized option: Relaxed\r\n"),
            std::string::npos);
  // "0" is the answer only for a find string that is missing. A position beyond the 9 bytes is an
  // error, and it names FindPosn rather than Parse.
  EXPECT_NE(ErrorOf([] { FindPosn("key=value", "99", ""); }).find("Error in FindPosn command\r\n\r\nThe positional"),
            std::string::npos);
}

// How Insert, Overlay and ParseName use ParseCore: they name themselves and set the nested mark.
TEST_F(ParseTest, SubStepsKeepTheCallingCommand) {
  std::string name = "John Q Public";
  EngineState.CurrentCommand = kCmdParseName;
  // The mark has to be set before the call, or ParseCore would replace ParseName with Parse as the
  // current command.
  SetNested(true);
  // The last blank is at position 7, so the cut removes positions 7 to 13 and leaves "John Q". The
  // next call takes everything up to the first blank at 5 and leaves "Q".
  TParseOutcome outcome = ParseCore(name, ">* ", "", "Cut IgnoreCase");  // ParseName's "Cut" means Exclude
  EXPECT_EQ(outcome.Piece, "Public");
  EXPECT_EQ(name, "John Q");
  outcome = ParseCore(name, "", " ", "Cut");
  EXPECT_EQ(outcome.Piece, "John");
  EXPECT_EQ(name, "Q");
  EXPECT_EQ(EngineState.CurrentCommand, kCmdParseName);
  // Only "Q" is left by now, so position 5 is past the end.
  std::string report = ErrorOf([&] { ParseCore(name, "5", "", "Cut"); });
  // rfind with start 0 can match only at the beginning, so this checks that the report starts with
  // the command name.
  EXPECT_EQ(report.rfind("Error in ParseName command\r\n\r\nThe positional decapsulator (5)", 0), 0u) << report;
  EXPECT_NE(report.find("Relaxed mode.\r\n\r\nParameters shown are those passed to Parse routine\r\n\r\nParameters:"),
            std::string::npos);
  SetNested(false);

  std::string var = "abcdef";
  EngineState.CurrentCommand = kCmdInsert;
  SetNested(true);
  // "c" is at position 3. Include reports that position and Exclude the one after it, 4.
  EXPECT_EQ(ParseCore(var, "c", "", "").FromPosition, 3);  // an empty control means Include for Insert
  EXPECT_EQ(ParseCore(var, "c", "", "Exclude").FromPosition, 4);
  EXPECT_NE(ErrorOf([&] { ParseCore(var, "c", "", "Cut"); }).find("Error in Insert command\r\n\r\nUnrecognized option: Cut"),
            std::string::npos);
  SetNested(false);
}

// Checks positions and cuts far into a source of about 2 MB that holds NUL and bytes above 127.
TEST_F(ParseTest, HugeAndBinarySources) {
  std::string source(2048000, '\0');
  // Neighbouring bytes differ by 7 modulo 251, so the filler runs through all values from 0 to 250
  // and cannot form either tag by chance. The tags planted below are the only ones.
  for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<char>(i * 7 % 251);
  // Each replacement is as long as what it replaces, so the size and the other offsets do not
  // move.
  source.replace(1000000, 5, "<key>");
  source.replace(2000000, 6, "</key>");
  // The piece starts after the 5-byte opening tag at offset 1000005 and ends before offset
  // 2000000, which makes 999995 bytes.
  std::string expected = source.substr(1000005, 999995);
  std::string copy = source;
  // The "1*" is needed because a decapsulator beginning with "<" is otherwise read as an
  // occurrence marker and refused.
  EXPECT_EQ(Parse(copy, "1*<key>", "1*</key>", kEM), expected);
  EXPECT_EQ(Parse(copy, "1*<KEY>", "1*</KEY>", "IgnoreCase"), expected);
  // Include adds both tags to the piece: 999995 + 5 + 6 = 1000006 bytes, and Cut takes the same
  // number out of copy.
  EXPECT_EQ(Parse(copy, "1*<key>", "1*</key>", "Include Cut").size(), 1000006u);
  EXPECT_EQ(copy.size(), source.size() - 1000006);
  // The cut ended well before the tail, so the last five bytes of copy are still those of source.
  EXPECT_EQ(Parse(copy, "-5", "", kEM), source.substr(source.size() - 5));
  EXPECT_EQ(FindPosn(source, "1*</key>", "Include"), "2000001");
  EXPECT_EQ(FindPosn(source, ">*" + std::string(1, '\0'), "Include"),
            std::to_string(source.rfind(std::string(1, '\0')) + 1));
  // Uses the highest occurrence number allowed, 1000. The byte has no upper or lower case, so the
  // searches with and without IgnoreCase must stop at the same position.
  EXPECT_EQ(FindPosn(source, "1000*" + std::string(1, '\x05'), "IgnoreCase"), FindPosn(source, "1000*\x05", ""));
  std::string empty;
  EXPECT_EQ(Parse(empty, "", "", ""), "");
}

}  // namespace
}  // namespace loom
