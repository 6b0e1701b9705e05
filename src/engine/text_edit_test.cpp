// Change, ChangeCase, KeepChar, Insert, Overlay, Cols, AlphaNumPatt and Bookmark.
#include "engine/text_edit.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/command_table.h"
#include "engine/engine_state.h"
#include "engine/errors.h"
#include "engine/record_reader.h"
#include "engine/failure_testlib.h"
#include "platform/files.h"
#include "platform/temp_folder.h"

namespace loom {
namespace {

using namespace std::string_literals;


// The commands leave their mark in the global EngineState (CurrentCommand, Nested), so the records
// are reset before each test and no test depends on the one before it.
class TextEditTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetEngineRecords(); }
};

// MultiPass on four blanks, replacing two by one: the first pass turns the two pairs into two
// blanks, the second turns those into one, and then no pair is left. OnePass stops after the first
// pass with two blanks. With "a" to "aa" further passes would never run out of finds, so "aaa"
// gets a single pass and ends at six characters.
TEST_F(TextEditTest, Change) {
  struct Case {
    std::string value;
    std::string find;
    std::string replacement;
    // Options may be shortened and in any letter case here: "one" and "Mul" select OnePass and
    // MultiPass.
    const char* mode;
    std::string result;
  } cases[] = {
      {"a    b", "  ", " ", "MultiPass", "a b"},
      {"a    b", "  ", " ", "OnePass", "a  b"},
      {"aaa", "a", "aa", "MultiPass", "aaaaaa"},  // the replacement holds the find text: one pass
      {"abc", "", "x", "Bogus", "abc"},           // an empty find text decodes nothing
      {"Abc abc", "abc", "x", "one", "Abc x"},
      {"a\0b\0c"s, "\0"s, "-", "Mul", "a-b-c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value + " / " + c.find + " / " + c.mode);
    std::string value = c.value;
    Change(value, c.find, c.replacement, c.mode);
    EXPECT_EQ(value, c.result);
  }
  std::string value = "abc";
  // The find text does occur in the value, so the unchanged "abc" afterwards shows that the mode
  // is decoded before anything is replaced. The message quotes the word upper-cased.
  Failure mode = FailureOf([&] { Change(value, "b", "x", "Many"); });
  EXPECT_EQ(mode.message.substr(0, 38), "Unrecognized word (MANY) in Change con");
  EXPECT_EQ(value, "abc");
}

// A character counts as a letter when its two cases differ. In "1st place" the digit has equal
// cases, so the "s" after it is raised, giving "1St Place". Capitalize leaves the other letters as
// they are ("mIxEd" becomes "MIxEd"), while HardCaps lower-cases first, which turns "VITAL" into
// "Vital".
TEST_F(TextEditTest, ChangeCase) {
  struct Case {
    // Some literals are split after a hex escape because the next character, such as "e" or "C",
    // is itself a hex digit and would be read as part of the escape.
    std::string text;
    const char* option;
    std::string result;
  } cases[] = {
      {"mcdonald's farm", "HardCaps", "Mcdonald'S Farm"},
      {"mIxEd", "Capitalize", "MIxEd"},
      {"o'brien", "cap", "O'Brien"},
      {"it's", "Capitalize", "It'S"},
      {"1st place", "Capitalize", "1St Place"},
      {"\xE9lan VITAL", "HardCaps", "\xC9lan Vital"},
      {"h\xE9llo w\xF6rld", "Uppercase", "H\xC9LLO W\xD6RLD"},
      {"stra\xDF" "e \xB5", "Uppercase", "STRA\xDF" "E \xB5"},  // sharp s and micro have no capital
      {"\x9A\xFF\x9C", "upper", "\x8A\x9F\x8C"},
      {"\xC9" "COLE", "Lowercase", "\xE9" "cole"},
      {"MiXeD", "NoChange", "MiXeD"},
      {"", "Uppercase", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " " + c.option);
    EXPECT_EQ(ChangeCase(c.text, c.option), c.result);
    EXPECT_EQ(EngineState.CurrentCommand, kCmdChangeCase);
  }
  Failure empty = FailureOf([] { ChangeCase("abc", ""); });
  EXPECT_EQ(empty.message,
            "Error in ChangeCase command\r\n\r\nOption list is empty\r\n\r\nParameters:\r\nParm1: 'abc'\r\nParm2: ''");
  EXPECT_EQ(empty.category, kCatParameter);
  // Both words are valid options on their own; it is giving two of them that fails.
  EXPECT_EQ(FailureOf([] { ChangeCase("abc", "Upper Lower"); }).message.substr(0, 60),
            "A single option was expected for the ChangeCase control sett");
}

// The first character is taken as the separator whatever it is: in ",;" the comma separates and
// ";" is the one item, so "a,b;c" keeps just ";". In "/90/-" the items are the range 0 to 9 and
// the single "-", which leaves "-12" of "abc-12".
TEST_F(TextEditTest, KeepChar) {
  struct Case {
    std::string value;
    // Specifications and values with a zero byte need the s suffix, since a plain literal would
    // end at that byte when converted to a string.
    std::string specification;
    std::string result;
  } cases[] = {
      {"(555) 123-4567", "/09", "5551234567"},
      {"abc-12", "/90/-", "-12"},  // a range may be written either way
      {"abc", "/", ""},
      {"a/b", "//", ""},  // empty items name nothing
      {"", "/09", ""},
      {"abc", "", "abc"},
      {"a,b;c", ",;", ";"},
      {"x1y2.", "/za/09", "x1y2"},
      {"\xE9t\xE9", "/\xE0\xFF", "\xE9\xE9"},
      {"a\0b"s, "/\0"s, "\0"s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value + " with " + c.specification);
    std::string value = c.value;
    KeepChar(value, c.specification);
    EXPECT_EQ(value, c.result);
  }

  std::string value = "a1";
  // The valid item "09" comes before the bad one and would reduce "a1" to "1". The value must stay
  // "a1", so all items up to the bad one are checked before the variable is touched. The message
  // names "abc", the first bad item, and not "defg".
  Failure item = FailureOf([&] { KeepChar(value, "/09/abc/defg"); });
  EXPECT_EQ(item.message,
            "Error in KeepChar command\r\n\r\nThe keep specification (abc) is not valid\r\nIt must be a single "
            "character (meaning that specific character) or two characters (meaning an inclusive range of "
            "characters)\r\n\r\nParameters:\r\nParm1: (Variable being set)\r\nParm2: '/09/abc/defg'");
  EXPECT_EQ(item.category, kCatParameter);
  EXPECT_EQ(value, "a1");

  // As a sub-step the calling command stays named.
  EngineState.CurrentCommand = kCmdCalcReal;
  // With the nested mark set, KeepChar leaves CurrentCommand alone, so the error is headed with
  // CalcReal.
  SetNested(true);
  EXPECT_EQ(FailureOf([&] { KeepChar(value, "/abc"); }).message.substr(0, 27), "Error in CalcReal command\r\n");
  SetNested(false);
}

// The position comes from the decapsulator: "2*," is the second comma, "-1" the last character.
// With "ef" and Exclude in "abcdef" the position is 7, one past the end, so both commands append.
// Overlaying "XYZ" from "e" (position 5) replaces two characters and adds a third, giving
// "abcdXYZ".
TEST_F(TextEditTest, InsertAndOverlay) {
  struct Case {
    bool overlay;
    std::string value;
    const char* decapsulator;
    const char* text;
    const char* controls;
    std::string result;
    bool success;
  } cases[] = {
      {false, "abcdef", "c", "XY", "Include MatchCase", "abXYcdef", true},
      {false, "abcdef", "c", "XY", "Exclude", "abcXYdef", true},
      {false, "abcdef", "z", "XY", "Include MatchCase", "abcdef", false},
      {false, "abcdef", "c", "", "Include MatchCase", "abcdef", false},
      {false, "", "", "XY", "Include MatchCase", "XY", true},
      {false, "", "c", "XY", "Include MatchCase", "", false},
      {false, "abcdef", "ef", "XY", "Exclude", "abcdefXY", true},  // past the end: appended
      {false, "abcdef", "3", "XY", "", "abXYcdef", true},
      {false, "abcdef", "-1", "XY", "", "abcdeXYf", true},
      {false, "abCdef", "c", "XY", "IgnoreCase", "abXYCdef", true},
      {false, "a,b,c", "2*,", "XY", "", "a,bXY,c", true},
      {true, "abcdef", "e", "XYZ", "Include MatchCase", "abcdXYZ", true},
      {true, "abcdef", "c", "XY", "Include MatchCase", "abXYef", true},
      {true, "abcdef", "ef", "XYZ", "Exclude", "abcdefXYZ", true},
      {true, "abcdef", "z", "XYZ", "", "abcdef", false},
      {true, "", "", "XY", "", "XY", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.overlay ? "Overlay " : "Insert ") + c.value + " at " + c.decapsulator + " " +
                 c.controls);
    std::string value = c.value;
    bool success = c.overlay ? Overlay(value, c.decapsulator, c.text, c.controls)
                             : Insert(value, c.decapsulator, c.text, c.controls);
    EXPECT_EQ(value, c.result);
    EXPECT_EQ(success, c.success);
    // The search runs as a nested sub-step, so these two checks make sure that it neither replaces
    // the command's name nor leaves the nested mark set, also when nothing was found.
    EXPECT_EQ(EngineState.CurrentCommand, c.overlay ? kCmdOverlay : kCmdInsert);
    EXPECT_FALSE(EngineState.Nested);
  }

  std::string value = "abcdef";
  Failure cut = FailureOf([&] { Insert(value, "c", "XY", "Include Cut"); });
  EXPECT_EQ(cut.message.substr(0, 59), "Error in Insert command\r\n\r\nUnrecognized option: Include Cut");
  // The nested mark has to be cleared on the error path too; left set, it would keep the next
  // command from recording its own name.
  EXPECT_FALSE(EngineState.Nested);
  Failure decapsulator = FailureOf([&] { Overlay(value, "<x", "XY", ""); });
  EXPECT_EQ(decapsulator.message.substr(0, 54), "Error in Overlay command\r\n\r\nInvalid decapsulator: <x\r\n");
  EXPECT_EQ(value, "abcdef");
}

// Empty bounds read as 0: from is then raised to 1 while to stays 0, so the range is empty. With
// "0" and "2" the same raising gives columns 1 to 2, "ab". The values "$2" and " 3" are accepted
// as 2 and 3.
TEST_F(TextEditTest, Cols) {
  struct Case {
    const char* text;
    const char* from;
    const char* to;
    const char* result;
  } cases[] = {
      {"abcdef", "3", "3", "c"},  {"abcdef", "3", "99", "cdef"}, {"abcdef", "", "", ""},
      {"abcdef", "0", "2", "ab"}, {"abcdef", "5", "2", ""},      {"abc", "5", "6", ""},
      {"abcdef", "$2", " 3", "bc"}, {"", "1", "3", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " " + c.from + ".." + c.to);
    EXPECT_EQ(Cols(c.text, c.from, c.to), c.result);
  }
  Failure failure = FailureOf([] { Cols("abcdef", "x", "x"); });
  EXPECT_EQ(failure.message,
            "Error in Cols command\r\n\r\nNon-integer or non-numeric parameter\r\n\r\n"
            "Parameters:\r\nParm1: 'abcdef'\r\nParm2: 'x'\r\nParm3: 'x'");
  EXPECT_EQ(failure.category, kCatParameter);
}

// Upper-casing comes first, so byte 9A becomes 8A and FF becomes 9F, both listed capitals, and
// each gives "A". Byte 9C becomes 8C, which is not listed and therefore stays as 8C. Trimming
// works on the finished pattern: "  AA NN  " with "B " gives "AA NN".
TEST_F(TextEditTest, AlphaNumPatt) {
  struct Case {
    std::string text;
    const char* trim;
    std::string result;
  } cases[] = {
      {"AB12-x", "", "AANN-A"},
      {"ab-12 C\xE9", "", "AA-NN AA"},
      {"", "B ", ""},
      {"\x9A\xFF\xDF\x9C\xD7\xF7", "", "AA\xDF\x8C\xD7\xF7"},  // only the listed capitals are letters
      {"  ab 12  ", "B ", "AA NN"},
      {"a  b", "M ", "A A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(AlphaNumPatt(c.text, c.trim), c.result);
    // In the rows with a trim specification TrimChar has run as well, yet the recorded command
    // must still be AlphaNumPatt.
    EXPECT_EQ(EngineState.CurrentCommand, kCmdAlphaNumPatt);
  }
  Failure trim = FailureOf([] { AlphaNumPatt("ab", "X "); });
  EXPECT_EQ(trim.message.substr(0, 68), "Error in AlphaNumPatt command\r\n\r\nUnrecognized TrimChar specification");
  EXPECT_FALSE(EngineState.Nested);
}

// Attaches a real four-line file by hand and sets the reader's state to that of a text input with
// nothing read yet.
class BookmarkTest : public TextEditTest {
 protected:
  void SetUp() override {
    // Has to come first: it resets the engine records, which would undo the input state set below.
    TextEditTest::SetUp();
    // Each test has a folder of its own: the tests run side by side as separate processes.
    path_ = folder_.Write("input.txt", "one\r\ntwo\r\nthree\r\nfour\r\n");
    File file;
    ASSERT_EQ(file.Open(path_, File::Mode::kRead), 0);
    AttachInputFile(std::move(file));
    EngineState.InputType = InputKind::Text;
    EngineState.ActualIFN = path_;
    EngineState.ReadLines = "0";
    SetEndOfData(false);
  }
  // TearDown runs before the fixture's members are destroyed, so the engine lets go of the file
  // while folder_ still exists.
  void TearDown() override { CloseInputFile(); }

  TempFolder folder_;
  std::string path_;
};

// "one" and its CR LF take 5 bytes, so the bookmark holds offset 5 with Data "one" and an empty
// PrevData. Two more reads move on to "three" before Goto returns there.
TEST_F(BookmarkTest, GotoRereadsFromTheSavedPosition) {
  ASSERT_TRUE(ReadNextData());
  ASSERT_EQ(EngineState.Data, "one");
  Bookmark("Save", "Mark");
  EXPECT_EQ(EngineState.CurrentCommand, kCmdBookmark);
  ASSERT_TRUE(ReadNextData());
  ASSERT_TRUE(ReadNextData());
  ASSERT_EQ(EngineState.Data, "three");
  std::string readLines = EngineState.ReadLines;

  Bookmark("goto", "MARK");  // names ignore letter case
  EXPECT_EQ(EngineState.Data, "one");
  EXPECT_EQ(EngineState.PrevData, "");
  EXPECT_EQ(EngineState.BytesIn, 5);
  EXPECT_EQ(EngineState.BytesRead, 5);
  // Goto does not turn the line count back: lines read again are counted again.
  EXPECT_EQ(EngineState.ReadLines, readLines);
  ASSERT_TRUE(ReadNextData());
  // Data and PrevData must be restored along with the offset, because this read moves the current
  // Data into PrevData: "one" here, where it would otherwise be "three".
  EXPECT_EQ(EngineState.Data, "two");
  EXPECT_EQ(EngineState.PrevData, "one");

  // A second Save under the same name replaces the first.
  Bookmark("Save", "mark");
  ASSERT_TRUE(ReadNextData());
  // The replaced bookmark stands after "two", at offset 10, so the next read gives "three"; the
  // first one, at offset 5, would give "two" again.
  Bookmark("Goto", "Mark");
  ASSERT_TRUE(ReadNextData());
  EXPECT_EQ(EngineState.Data, "three");
}

TEST_F(BookmarkTest, UnknownNamesAndNoInput) {
  Failure missing = FailureOf([] { Bookmark("Goto", "nope"); });
  EXPECT_EQ(missing.message,
            "Error in Bookmark command\r\n\r\nCould not find bookmark 'nope'\r\n\r\n"
            "Parameters:\r\nParm1: 'Goto'\r\nParm2: 'nope'");
  EXPECT_EQ(missing.category, kCatBookmarkNotFound);
  // "x" was never saved either, so the parameter category shows that the setting is decoded before
  // the name is looked up.
  EXPECT_EQ(FailureOf([] { Bookmark("Go", "x"); }).category, kCatParameter);

  Bookmark("Save", "M\xE4rk");
  // The name is found although its accented letter differs in case: folding covers Windows-1252
  // letters, not just ASCII.
  Bookmark("Goto", "M\xC4RK");
  AttachNoInput();
  // These values are set after the Save, so a Goto that restored anything would overwrite them.
  EngineState.Data = "None";
  EngineState.BytesIn = 4;
  Bookmark("Goto", "m\xE4rk");  // no input file: nothing happens
  EXPECT_EQ(EngineState.Data, "None");
  EXPECT_EQ(EngineState.BytesIn, 4);

  FreeBookmarks();
  // There is still no input file here, yet the unknown name is an error: the name is looked up
  // before the input is considered.
  EXPECT_EQ(FailureOf([] { Bookmark("Goto", "M\xE4rk"); }).category, kCatBookmarkNotFound);
}

}  // namespace
}  // namespace loom
