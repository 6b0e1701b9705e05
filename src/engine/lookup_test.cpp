// Lookup tables: the lookup file reader, its line errors, loading and reloading, Lookup and
// MassChange.
#include "engine/lookup.h"

#include <gtest/gtest.h>

#include <functional>

#include "common/search_path.h"
#include "engine/command_table.h"
#include "engine/engine_state.h"
#include "engine/errors.h"
#include "platform/codepage.h"
#include "platform/temp_folder.h"

namespace loom {
namespace {

// What one captured command raised, so that a test can check the report text and the category
// together.
struct Raised {
  std::string message;
  // -1 stands for "nothing was raised", which is how a test asserts that a command succeeded.
  int category = -1;
};

// Runs f and turns a raised EParse into a value, so that one test can go through many failures.
// Another exception type is not caught here and ends the test as a failure. Without an error the
// message is "(no error)", which contains none of the expected texts.
Raised Capture(const std::function<void()>& f) {
  try {
    f();
  } catch (const EParse& error) {
    // The exception supplies the text only; the category comes from the engine state, so it has to
    // be read before another command or a reset can change it.
    return Raised{error.what(), EngineState.LastErrorCategory};
  }
  return Raised{"(no error)", -1};
}

// Gives the tests a search path of two temporary folders, first_ ahead of second_. Files normally
// go into second_, so a test can hide one by writing the same name into first_.
class LookupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Resetting also drops the loaded tables, so a test starts with none defined, whatever ran
    // before it.
    ResetEngineRecords();
    // Saved before the next line replaces it, for TearDown to put back.
    savedPath_ = SearchPath();
    SetSearchPath({first_.Path(), second_.Path()});
  }
  void TearDown() override {
    // The path is restored while the folders still exist: gtest runs TearDown before it destroys
    // the fixture's members.
    SetSearchPath(savedPath_);
    ResetEngineRecords();
  }

  // Writes a lookup file into the second search-path folder and returns its name.
  std::string Write(const std::string& name, const std::string& content) {
    second_.Write(name, content);
    return name;
  }

  // The only entry of table T, loaded from one line.
  const TLuKeys::Entry& OneLine(const std::string& line, const char* keyField, const char* dataField,
                                const char* decoding) {
    // Needed because the name, file and often the fields are the same at each call: LookupFile
    // would otherwise keep the table of the previous line and never read the new content.
    ReleaseLookupTables();
    LookupFile("T", Write("one.txt", line + "\r\n"), keyField, dataField, decoding);
    const TLuKeys* table = FindLookupTable("T");
    // An EXPECT, since the ASSERT macros return without a value and so cannot be used in a
    // function that returns a reference.
    EXPECT_EQ(table->Entries().size(), 1u);
    // The reference points into table T, so it holds only until the next OneLine call or another
    // release of the tables.
    return table->Entries().front();
  }

  TempFolder first_;
  TempFolder second_;

 private:
  std::vector<std::string> savedPath_;
};

// Runs single lines through the reader and compares the bytes of the key and data. Outside quotes
// blanks are dropped and # or $ codes become bytes, so "#255$ff#0" gives FF FF 00; inside quotes
// both stay as written. NoDecode leaves the codes as text.
TEST_F(LookupTest, FieldReader) {
  using namespace std::string_literals;
  // The line, key and data are std::string rather than const char* because some cases hold a NUL,
  // which would cut a C string short; those literals carry the s suffix for the same reason.
  struct Case {
    std::string line;
    const char* keyField;
    const char* dataField;
    const char* decoding;
    std::string key;
    std::string data;
  } cases[] = {
      {"A1, \"Smith, John\" ,#9", "1", "2", "", "A1", "Smith, John"},
      {"A1, \"Smith, John\" ,#9", "1", "3", "", "A1", "\t"},
      {"A1, \"Smith, John\" ,#9", "3", "1", "", "\t", "A1"},
      {"key,\"\"", "1", "2", "", "key", ""},
      {"#65,x", "1", "2", "NoDecode", "#65", "x"},
      {"#65#66,x", "1", "2", "Decode", "AB", "x"},
      {"$41,x", "1", "2", "", "A", "x"},
      {"k,#9\"text\"", "1", "2", "", "k", "\ttext"},
      {"k,$4a$4B", "1", "2", "", "k", "JK"},
      {"k,# 6 5", "1", "2", "", "k", "A"},
      {"k,#255$ff#0", "1", "2", "", "k", "\xff\xff\0"s},
      {"k,\"#65,$41\"", "1", "2", "", "k", "#65,$41"},
      {"a b , c  d", "1", "2", "", "ab", "cd"},
      {"\"a \"\"quoted\"\" b\",x", "1", "2", "", "a \"quoted\" b", "x"},
      {"\"a\"b\" c\",x", "1", "2", "", "ab c", "x"},
      {"k,\"unclosed, runs on", "1", "2", "", "k", "unclosed, runs on"},
      {"a,,c,d,e", "1", "3", "", "a", "c"},
      {"a,,c", "1", "2", "", "a", ""},
      {"\t k,d \x01", "1", "2", "", "k", "d"},
      {"k\xe9,caf\xe9", "1", "2", "", "k\xe9", "caf\xe9"},
      {"k\0x,d\tz"s, "1", "2", "", "k\0x"s, "d\tz"},
      {",data", "1", "2", "", "", "data"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line + " " + c.keyField + "/" + c.dataField);
    // Binding a reference is enough here: the table behind it is released only by the next round's
    // call.
    const TLuKeys::Entry& entry = OneLine(c.line, c.keyField, c.dataField, c.decoding);
    EXPECT_EQ(entry.Key, c.key);
    EXPECT_EQ(entry.Data.Data, c.data);
  }
}

TEST_F(LookupTest, LineEndsCommentsAndLineNumbers) {
  // CR LF, LF and a lone CR end lines; skipped lines count; the last line needs no end.
  Write("ends.txt", "; comment\r\n\r\na,1\nb,2\rc,3\r\n   \n d,4");
  // The six line ends in this file mix all three kinds, and the lines with a comment, with nothing
  // and with blanks only must leave no entry behind.
  LookupFile("E", "ends.txt", "1", "2", "");
  std::string result;
  // Only the first pair names its type; the list's element type is deduced from it and the other
  // braces convert to it.
  for (auto [key, data] : {std::pair{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}}) {
    EXPECT_TRUE(Lookup(result, key, "E", "MatchCase"));
    EXPECT_EQ(result, data);
  }
  // Four entries exactly: the lookups above would not notice an extra entry made from a skipped
  // line.
  EXPECT_EQ(FindLookupTable("E")->Entries().size(), 4u);
  Write("bad.txt", "; comment\r\n\r\na,1\nb,2\rc\r\n");
  Raised raised = Capture([] { LookupFile("B", "bad.txt", "1", "2", ""); });
  EXPECT_NE(raised.message.find("\r\nLine number:  5\r\n"), std::string::npos) << raised.message;
}

// Puts a good line before the faulty one, so that a failed load has already read a key and the
// test can see that no partial table remains.
TEST_F(LookupTest, LineErrors) {
  struct Case {
    std::string line;
    std::string reason;
  } cases[] = {
      {"key,", "Not enough fields to fulfill LookupFile specification\r\nAt least 2 fields were expected"},
      {"key", "Not enough fields to fulfill LookupFile specification\r\nAt least 2 fields were expected"},
      {"#,x", "Incomplete $ (hex) or # (decimal) encoded data"},
      {"k,$", "Incomplete $ (hex) or # (decimal) encoded data"},
      {"k,#  #65", "Incomplete $ (hex) or # (decimal) encoded data"},
      {"#1234,x",
       "Invalid decimal character #1234\r\nDecimal characters may not exceed three digits in length\r\n"
       "They are in the range #0 to #255"},
      {"$123,x",
       "Invalid hex character $123\r\nHex characters may not exceed two digits in length\r\n"
       "They are in the range $00 to $FF"},
      {"#1a,x", "Inappropriate character 'a' in decimal character string #1a"},
      {"#ab1,x", "Inappropriate character 'b' in decimal character string #ab1"},
      {"k,$g1", "Inappropriate character 'g' in hex character string $g1"},
      {"k,$\t1", "Inappropriate character '\t' in hex character string $\t1"},
      {"#256,x", "Decimal characters must be in the range #0 to #255\r\nThe value #256 falls outside this range"},
      {"#999,x", "The value #999 falls outside this range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ReleaseLookupTables();
    Write("err.txt", "a,1\r\n" + c.line + "\r\n");
    Raised raised = Capture([] { LookupFile("T", "err.txt", "1", "2", ""); });
    EXPECT_EQ(raised.category, kCatLookupFileUnusable);
    // The reason must run right up to the blank line before the file name, so extra text after it
    // fails the test. Its beginning is not anchored, which is why the #999 case can give the
    // second sentence alone.
    EXPECT_NE(raised.message.find(c.reason + "\r\n\r\nFile name:    "), std::string::npos) << raised.message;
    EXPECT_EQ(FindLookupTable("T"), nullptr);
  }
  // The whole report, with the contents shown as a parameter value is.
  ReleaseLookupTables();
  // The report names the file by its full path, in Parm2 as well, although the command is given
  // only "err.txt".
  std::string file = second_ / "err.txt";
  Write("err.txt", ";\r\n\r\n#,x  \r\n");
  EXPECT_EQ(Capture([] { LookupFile("T", "err.txt", "1", "2", ""); }).message,
            "Error in LookupFile command\r\n\r\nIncomplete $ (hex) or # (decimal) encoded data\r\n\r\n"
            "File name:    " + file + "\r\nLine number:  3\r\nContents:     '#,x'\r\n\r\n"
            "Parameters:\r\nParm1: 'T'\r\nParm2: '" + file + "'\r\nParm3: '1'\r\nParm4: '2'");
  // Two bytes and eighty make 82, too long to be shown whole: the report keeps the first 52 bytes,
  // "k," and fifty # signs, and adds the full length.
  std::string longLine = "k," + std::string(80, '#');
  Write("err.txt", longLine);
  EXPECT_NE(Capture([] { LookupFile("T", "err.txt", "1", "2", ""); })
                .message.find("Contents:     '" + longLine.substr(0, 52) + "...' (82 bytes)  \r\n\r\n"),
            std::string::npos);
}

// Checks what is refused before or while opening the file, and a file without data. A bare name
// that the search path does not find "was not found", whereas a name with a folder gives "Could
// not open"; both have the file category. A field that is no number has a category of its own,
// apart from one that is out of range.
TEST_F(LookupTest, ParameterAndFileErrors) {
  // This file is good, so the cases that name it can fail only by their other parameters, or by
  // the semicolon in the name.
  Write("luf.txt", "a,1\r\n");
  Write("comments.txt", "; nothing\r\n\r\n   \r\n");
  struct Case {
    const char* name;
    std::function<void()> run;
    int category;
    std::string message;
  } cases[] = {
      {"empty short name", [] { LookupFile("", "luf.txt", "1", "2", ""); }, kCatParameter,
       "Error in LookupFile command\r\n\r\nShort name cannot be null\r\n\r\nParameters:\r\nParm1: ''\r\n"
       "Parm2: 'luf.txt'\r\nParm3: '1'\r\nParm4: '2'"},
      {"empty file name", [] { LookupFile("T", "", "1", "2", ""); }, kCatParameter, "Filename cannot be null"},
      {"not found", [] { LookupFile("T", "missing.txt", "1", "2", ""); }, kCatFileProblem,
       "Error in LookupFile command\r\n\r\nThe Lookup file (missing.txt) was not found\r\n\r\nParameters:\r\n"
       "Parm1: 'T'\r\nParm2: 'missing.txt'"},
      {"only the text before a semicolon", [] { LookupFile("T", "missing.txt;luf.txt", "1", "2", ""); },
       kCatFileProblem, "The Lookup file (missing.txt;luf.txt) was not found"},
      {"field 0", [] { LookupFile("T", "luf.txt", "0", "2", ""); }, kCatParameter,
       "The key field and the data field must be integer numbers, 1 or higher"},
      {"empty data field", [] { LookupFile("T", "luf.txt", "1", "", ""); }, kCatParameter,
       "The key field and the data field must be integer numbers, 1 or higher"},
      {"same fields", [] { LookupFile("T", "luf.txt", "2", "2", ""); }, kCatParameter,
       "The key field cannot be the same as the data field"},
      {"non-numeric field", [] { LookupFile("T", "luf.txt", "2x", "2", ""); }, kCatNumericExpected,
       "Error in LookupFile command\r\n\r\nNon-numeric value (2x) specified\r\n\r\n"
       "An integer numeric value was expected"},
      {"decoding word", [] { LookupFile("T", "luf.txt", "1", "2", "Raw"); }, kCatParameter,
       "Unrecognized word (RAW) in LookupFile control setting"},
      {"no data lines", [] { LookupFile("T", "comments.txt", "1", "2", ""); }, kCatLookupFileUnusable,
       "Error in LookupFile command\r\n\r\nNo usable data lines found in lookup file\r\n\r\nParameters:"},
      {"a folder", [this] { LookupFile("T", first_.Path() + "sub/", "1", "2", ""); }, kCatFileProblem,
       "Could not open Lookup file "},
      {"a missing file with a folder", [this] { LookupFile("T", first_ / "none.txt", "1", "2", ""); },
       kCatFileProblem, "Could not open Lookup file " + (first_ / "none.txt") + "\r\nFile not found"},
  };
  // Writing a file below it makes "sub" exist, so the folder case tries to open a real folder and
  // not a missing path.
  first_.Write("sub/x.txt", "");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the category and tables left by the previous case, so that what is checked next comes
    // from this case alone.
    ResetEngineRecords();
    Raised raised = Capture(c.run);
    EXPECT_EQ(raised.category, c.category);
    EXPECT_NE(raised.message.find(c.message), std::string::npos) << raised.message;
  }
}

TEST_F(LookupTest, DuplicatedKeys) {
  std::string file = second_ / "dup.txt";
  // The first repeat met reading down the file is reported, with the key stored first.
  Write("dup.txt", "b,1\r\na,2\r\nB,3\r\nA,4\r\n");
  // In sorted order the pair a and A would come first, but the report goes by file order: "B" at
  // index 2 repeats "b" at index 0 before "A" at index 3 repeats "a". Both spellings are shown,
  // the earlier one first.
  Raised raised = Capture([] { LookupFile("Tab", "dup.txt", "1", "2", ""); });
  EXPECT_EQ(raised.category, kCatParameter);
  EXPECT_EQ(raised.message,
            "Error in LookupFile command\r\n\r\nDuplicated key fields \r\n\r\nb\r\nB\r\n\r\nfor Tab lookup file"
            "\r\n\r\nParameters:\r\nParm1: 'Tab'\r\nParm2: '" + file + "'\r\nParm3: '1'\r\nParm4: '2'");
  // A repeat before a faulty line is reported; a faulty line before a repeat wins.
  Write("dup.txt", "abc,1\r\nABC,2\r\n#,3\r\n");
  EXPECT_NE(Capture([] { LookupFile("T", "dup.txt", "1", "2", ""); }).message.find("Duplicated key fields"),
            std::string::npos);
  Write("dup.txt", "abc,1\r\n#,3\r\nABC,2\r\n");
  EXPECT_NE(Capture([] { LookupFile("T", "dup.txt", "1", "2", ""); }).message.find("Incomplete $"),
            std::string::npos);
  // Accented capitals are the same key; a key differing by an ignorable character is not.
  Write("dup.txt", "\xe9t\xe9,1\r\n\xc9T\xc9,2\r\n");
  EXPECT_NE(Capture([] { LookupFile("T", "dup.txt", "1", "2", ""); }).message.find("\xe9t\xe9\r\n\xc9T\xc9"),
            std::string::npos);
  Write("dup.txt", "ab,1\r\na\tb,2\r\nstra\xdf" "e,3\r\nstrasse,4\r\n");
  // Category -1 means that the load succeeded. The Windows-1252 bytes at the end of the sort key
  // keep such pairs apart even where the collation weighs them alike. The literal with \xdf is
  // split in two because a hex escape would otherwise take in the "e" after it.
  EXPECT_EQ(Capture([] { LookupFile("T", "dup.txt", "1", "2", ""); }).category, -1);
}

TEST_F(LookupTest, ReloadsOnlyWhenFileOrFieldsDiffer) {
  Write("luf.txt", "a,1,x\r\n");
  // Loads fields 1 and 2 of a three-field line; the third field lets a later step change the data
  // field without changing the file.
  LookupFile("T", "luf.txt", "1", "2", "");
  std::string result;
  // Changed content is not seen while the file and fields stay the same, also under another
  // letter case of the short name.
  Write("luf.txt", "a,2,y\r\n");
  LookupFile("t", "luf.txt", "1", "2", "");
  // The field texts are compared as numbers, " 1" and "$2" being 1 and 2, and another decoding
  // word is no reason to reload. The table still holds the first content.
  LookupFile("T", "luf.txt", " 1", "$2", "NoDecode");
  ASSERT_TRUE(Lookup(result, "a", "T", "MatchCase"));
  EXPECT_EQ(result, "1");
  // Other fields reload.
  LookupFile("T", "luf.txt", "1", "3", "");
  ASSERT_TRUE(Lookup(result, "a", "T", "MatchCase"));
  EXPECT_EQ(result, "y");
  // The same file found under another name is the same file; a copy elsewhere is another.
  Write("luf.txt", "a,3,z\r\n");
  // Still "y" and not "z": the full path leads to the file already loaded, with the same fields,
  // so the rewritten content is not read.
  LookupFile("T", second_ / "luf.txt", "1", "3", "");
  ASSERT_TRUE(Lookup(result, "a", "T", "MatchCase"));
  EXPECT_EQ(result, "y");
  // first_ comes first on the search path, so the unchanged name "luf.txt" now finds this copy,
  // and the differing path causes a reload.
  first_.Write("luf.txt", "a,4,w\r\n");
  LookupFile("T", "luf.txt", "1", "3", "");
  ASSERT_TRUE(Lookup(result, "a", "T", "MatchCase"));
  EXPECT_EQ(result, "w");
  EXPECT_EQ(FindLookupTable("T")->FileName, first_ / "luf.txt");
  // A reload that fails leaves the table undefined.
  first_.Write("luf.txt", "a\r\n");
  // The data field goes back from 3 to 2 so that a reload is attempted at all; with 3 the table
  // would stay as it is and the one-field line would go unseen.
  EXPECT_EQ(Capture([] { LookupFile("T", "luf.txt", "1", "2", ""); }).category, kCatLookupFileUnusable);
  EXPECT_EQ(FindLookupTable("T"), nullptr);
}

// A Lookup line's memo keeps its table only while no table has been loaded, reloaded or
// removed and the table set has not been freed; after any of these the name is looked up anew.
TEST_F(LookupTest, TableMemoHoldsOnlyWhileTheTablesStayTheSame) {
  Write("one.txt", "a,1\r\n");
  Write("two.txt", "a,2\r\n");
  Write("bad.txt", "a\r\n");
  auto load = [](const char* name, const char* file) { LookupFile(name, file, "1", "2", ""); };
  // One change to the tables and its effect on a memo. The two expectations are independent:
  // loading "Other" empties the memo though Codes itself is untouched, since the generation
  // belongs to the whole set and not to one table.
  struct Step {
    const char* name;
    std::function<void()> change;
    bool kept;         // the memo still holds its table
    const char* data;  // what key a then finds in Codes; nullptr: Codes is not defined
  } steps[] = {
      {"nothing", [] {}, true, "1"},
      {"the same LookupFile again", [&] { load("Codes", "one.txt"); }, true, "1"},
      {"the same under another letter case", [&] { load("CODES", "one.txt"); }, true, "1"},
      {"another table loaded", [&] { load("Other", "two.txt"); }, false, "1"},
      {"reloaded from another file", [&] { load("Codes", "two.txt"); }, false, "2"},
      {"reloaded under another letter case", [&] { load("codes", "two.txt"); }, false, "2"},
      {"a reload that fails", [&] { Capture([&] { load("Codes", "bad.txt"); }); }, false, nullptr},
      {"a failed reload, then the first file", [&] {
         Capture([&] { load("Codes", "bad.txt"); });
         load("Codes", "one.txt");
       }, false, "1"},
      {"the tables freed", [] { ReleaseLookupTables(); }, false, nullptr},
      {"a new table set", [&] {
         ReleaseLookupTables();
         load("Codes", "two.txt");
       }, false, "2"},
      {"the engine records reset", [] { ResetEngineRecords(); }, false, nullptr},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    // Each step starts from a set holding only Codes from one.txt, so the steps do not depend on
    // their order.
    ReleaseLookupTables();
    load("Codes", "one.txt");
    TLookupTableMemo memo;
    // A new memo has generation 0, which no table set ever has, so it holds nothing even while
    // tables exist.
    EXPECT_EQ(memo.Current(), nullptr);
    memo.Keep("Codes");
    ASSERT_EQ(memo.Current(), FindLookupTable("Codes"));
    // The memo is not told of the change; it can notice only by comparing generations in the next
    // Current call.
    step.change();
    EXPECT_EQ(memo.Current() != nullptr, step.kept);
    if (step.kept) {
      // A memo that still answers must give the table the name finds now, not merely some pointer.
      EXPECT_EQ(memo.Current(), FindLookupTable("Codes"));
    }
    // Keeping again must recover from the change: it takes the table now defined, or holds nothing
    // when there is none.
    memo.Keep("Codes");
    if (step.data == nullptr) {
      EXPECT_EQ(memo.Current(), nullptr);
      continue;
    }
    ASSERT_NE(memo.Current(), nullptr);
    std::string result;
    // 'M' takes the exact search; LookupInTable is called directly, as a line with a memo would
    // do.
    EXPECT_TRUE(LookupInTable(result, "a", *memo.Current(), 'M'));
    EXPECT_EQ(result, step.data);
  }
}

TEST_F(LookupTest, FindsFilesAlongTheSearchPathIgnoringCase) {
  second_.Write("LufStates.TXT", "NY,New York\r\n");
  LookupFile("States", "lufstates.txt", "1", "2", "");
  std::string result;
  ASSERT_TRUE(Lookup(result, "NY", "STATES", "MatchCase"));
  // The blank is gone because the data is not quoted in the file.
  EXPECT_EQ(result, "NewYork");
  // The recorded name is the folder joined with the name as asked for, not with the letter case on
  // disk. The repeat check goes by the file and fields, so this spelling matters.
  EXPECT_EQ(FindLookupTable("states")->FileName, second_ / "lufstates.txt");
}

TEST_F(LookupTest, LookupMatchesCaseOrNot) {
  Write("luf.txt", "abc,lower\r\n\xe9t\xe9,summer\r\nXyZ,\"mixed\"\r\n");
  LookupFile("T", "luf.txt", "1", "2", "");
  struct Case {
    const char* key;
    const char* control;
    bool found;
    const char* data;
  } cases[] = {
      {"abc", "MatchCase", true, "lower"},     {"ABC", "MatchCase", false, ""},
      {"ABC", "IgnoreCase", true, "lower"},    {"abc", "ign", true, "lower"},
      {"\xc9T\xc9", "IgnoreCase", true, "summer"}, {"ete", "IgnoreCase", false, ""},
      {"xyz", "IgnoreCase", true, "mixed"},    {"XyZ", "MatchCase", true, "mixed"},
      {"", "IgnoreCase", false, ""},           {"ab", "IgnoreCase", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + c.control);
    // A non-empty start value shows that a key not found empties the result instead of leaving it
    // alone.
    std::string result = "old";
    EXPECT_EQ(Lookup(result, c.key, "T", c.control), c.found);
    EXPECT_EQ(result, c.data);
  }
  // The key may be the text of the variable that receives the result.
  std::string variable = "ABC";
  // This works because the key is searched before the result is cleared; clearing first would
  // destroy the text being looked up.
  EXPECT_TRUE(Lookup(variable, variable, "T", "IgnoreCase"));
  EXPECT_EQ(variable, "lower");
}

// A large table is searched by an index of its own: every key is found with its data, in
// either case mode, and keys that differ by a byte or by length are not.
TEST_F(LookupTest, LargeTableFindsEveryKeyAndNoOther) {
  std::string content;
  // The keys are multiples of 7, from k0 to k10493, which leaves gaps between them for the probes
  // that must fail.
  for (int i = 0; i < 1500; ++i) content += "k" + std::to_string(i * 7) + ",d" + std::to_string(i) + "\r\n";
  Write("big.txt", content);
  LookupFile("B", "big.txt", "1", "2", "");
  for (int i = 0; i < 1500; ++i) {
    SCOPED_TRACE(i);
    std::string result;
    ASSERT_TRUE(Lookup(result, "k" + std::to_string(i * 7), "B", "MatchCase"));
    EXPECT_EQ(result, "d" + std::to_string(i));
    ASSERT_TRUE(Lookup(result, "K" + std::to_string(i * 7), "B", "IgnoreCase"));
    EXPECT_EQ(result, "d" + std::to_string(i));
    EXPECT_FALSE(Lookup(result, "K" + std::to_string(i * 7), "B", "MatchCase"));
    // One more than a multiple of 7 is never a multiple itself, so this number is in no key.
    EXPECT_FALSE(Lookup(result, "k" + std::to_string(i * 7 + 1), "B", "MatchCase"));
    EXPECT_FALSE(Lookup(result, "k" + std::to_string(i * 7) + " ", "B", "MatchCase"));
  }
}

// The exact search packs a key of up to eight bytes into a word and hashes a longer one: it
// finds what a pass through the keys finds, for keys of every length (NUL and bytes above 127
// included) that differ from others in one byte or only in length.
TEST_F(LookupTest, ExactSearchFindsWhatAPassThroughTheKeysFinds) {
  std::vector<std::string> keys = {"B", "BB", "BBB", "BBBB"};  // the first three pack alike
  // The length is given because the NUL would otherwise end the text after one byte, and the
  // literal is split so that the 7 does not become part of the hex escape.
  const std::string pattern("a\0\xff" "7", 4);
  // Lengths 0 to 20 reach every branch of ExactKeyTag: 0, 1 to 3, 4 to 8, and the hash with one
  // round of its loop (9 to 16) or two (17 to 20), before the last eight bytes are mixed in.
  for (size_t length = 0; length <= 20; ++length) {
    std::string base;
    for (size_t i = 0; i < length; ++i) base.push_back(pattern[i % pattern.size()]);
    keys.push_back(base);
    for (size_t at = 0; at < length; ++at) {
      std::string variant = base;
      // '1' does not occur in the pattern, so a variant never equals its base or another variant,
      // and Assign meets no repeated key.
      variant[at] = '1';
      keys.push_back(variant);
    }
  }
  std::vector<TLuKeys::Entry> entries;
  for (const std::string& key : keys) {
    // Assign expects the sort key to be filled in already, so both derived texts are made here as
    // a loader would make them.
    entries.push_back(TLuKeys::Entry{key, TLuData{"d" + std::to_string(entries.size())}, LookupSortKey(key),
                                     UpperCase1252(key)});
  }
  TLuKeys table;
  // An empty key has tag 0 and length 0, just like an unused slot, so only the test of Position,
  // made before the tag is compared, keeps the search from taking that slot for a match.
  for (std::string_view probe : {std::string_view(), std::string_view("B"), std::string_view("\0", 1)}) {
    EXPECT_EQ(table.FindExact(probe), nullptr);  // no keys yet
  }
  int64_t earlier = -1;
  ASSERT_EQ(table.Assign(entries, earlier), -1);
  std::vector<std::string> probes;
  for (const std::string& key : keys) {
    probes.push_back(key);
    // Some longer probes are keys themselves: "a" with a NUL added is the base of length 2. Others
    // must fail, though they differ from a key only in length.
    probes.push_back(key + '\0');
    probes.push_back(key + 'a');
    // An empty key has no last byte to drop, and its size less one would wrap round.
    if (key.empty()) continue;
    probes.push_back(key.substr(0, key.size() - 1));
    for (size_t at = 0; at < key.size(); ++at) {
      std::string changed = key;
      // '2' is in no key, so these probes must all miss, whichever byte differs.
      changed[at] = '2';
      probes.push_back(changed);
    }
  }
  size_t found = 0;
  for (const std::string& probe : probes) {
    SCOPED_TRACE(DescribeParmValue(probe));
    const TLuKeys::Entry* expected = nullptr;
    // The plain pass through the entries is the reference. The pointers are compared, so the index
    // must lead to the same entry and not just report a match.
    for (const TLuKeys::Entry& entry : table.Entries()) {
      if (entry.Key == probe) {
        expected = &entry;
        break;
      }
    }
    EXPECT_EQ(table.FindExact(probe), expected);
    if (expected != nullptr) ++found;
  }
  EXPECT_GT(found, keys.size());  // keys themselves, and probes that are other keys

  // One, two and three equal bytes pack into the same word: only the length tells them apart.
  for (int byte : {0, 0x37, 0x42, 0xC9, 0xFF}) {
    // For the byte 0x42 the first, middle and last byte give the tag 0x424242 at each of the three
    // lengths, so the slot's length field alone must refuse the other two.
    for (size_t length = 1; length <= 3; ++length) {
      const std::string key(length, static_cast<char>(byte));
      SCOPED_TRACE(DescribeParmValue(key));
      std::vector<TLuKeys::Entry> one = {{key, TLuData{"d"}, LookupSortKey(key), UpperCase1252(key)}};
      // A new table with one key, so that a wrong match cannot be hidden by another key of the
      // right length.
      TLuKeys small;
      ASSERT_EQ(small.Assign(one, earlier), -1);
      for (size_t other = 1; other <= 3; ++other) {
        const std::string probe(other, static_cast<char>(byte));
        EXPECT_EQ(small.FindExact(probe) != nullptr, other == length) << other;
      }
    }
  }
}

// Covers the errors of both commands and that they leave the variable as it was. Without tables
// Lookup has a message and category of its own, while MassChange reports the name as not defined.
// With a bad control word and an empty short name together, the control word is reported.
TEST_F(LookupTest, LookupAndMassChangeErrors) {
  struct Case {
    const char* name;
    std::function<void(std::string&)> run;
    int category;
    std::string message;
  } cases[] = {
      {"no tables yet", [](std::string& v) { Lookup(v, "k", "T", "MatchCase"); }, kCatLookupFileUnusable,
       "Error in Lookup command\r\n\r\nAttempted Lookup without first defining any tables with LookupFile\r\n\r\n"
       "Parameters:\r\nParm1: (Variable being set)\r\nParm2: 'k'\r\nParm3: 'T'\r\nParm4: 'MatchCase'"},
      {"empty short name", [](std::string& v) { Lookup(v, "k", "", "MatchCase"); }, kCatParameter,
       "Short name for lookup file cannot be null"},
      {"case control first", [](std::string& v) { Lookup(v, "k", "", "Both"); }, kCatParameter,
       "Unrecognized word (BOTH) in Lookup control setting"},
      {"MassChange empty short name", [](std::string& v) { MassChange(v, "", "MatchCase"); }, kCatParameter,
       "Error in MassChange command\r\n\r\nShort name for lookup file cannot be null\r\n\r\nParameters:\r\n"
       "Parm1: (Variable being set)\r\nParm2: ''\r\nParm3: 'MatchCase'"},
      {"MassChange no tables yet", [](std::string& v) { MassChange(v, "T", "MatchCase"); }, kCatLookupNotFound,
       "Short name for lookup file (T) not previously defined by LookupFile command"},
      {"MassChange two options", [](std::string& v) { MassChange(v, "T", "Ign Mat"); }, kCatParameter,
       "A single option was expected for the MassChange control setting"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Also removes the tables, which the "no tables yet" cases depend on.
    ResetEngineRecords();
    std::string variable = "kept";
    Raised raised = Capture([&] { c.run(variable); });
    EXPECT_EQ(raised.category, c.category);
    EXPECT_NE(raised.message.find(c.message), std::string::npos) << raised.message;
    EXPECT_EQ(variable, "kept");
  }
  Write("luf.txt", "a,1\r\n");
  LookupFile("Codes", "luf.txt", "1", "2", "");
  std::string variable = "kept";
  // Now that a table exists, a name not found gives the other Lookup error, with another category
  // than when nothing is loaded.
  Raised raised = Capture([&] { Lookup(variable, "a", "Other", "IgnoreCase"); });
  EXPECT_EQ(raised.category, kCatLookupNotFound);
  EXPECT_EQ(raised.message,
            "Error in Lookup command\r\n\r\nTable name for lookup file (Other) not previously defined by LookupFile "
            "command\r\n\r\nParameters:\r\nParm1: (Variable being set)\r\nParm2: 'a'\r\nParm3: 'Other'\r\n"
            "Parm4: 'IgnoreCase'");
  EXPECT_EQ(variable, "kept");
  raised = Capture([&] { MassChange(variable, "Other", "MatchCase"); });
  EXPECT_NE(raised.message.find("Short name for lookup file (Other) not previously defined"), std::string::npos);
  // After the engine closes the tables are gone.
  ReleaseLookupTables();
  EXPECT_NE(Capture([&] { Lookup(variable, "a", "Codes", "MatchCase"); }).message.find("Attempted Lookup"),
            std::string::npos);
}

// Small tables whose results show the order and the matching. With a to b and b to c, "a" ends as
// "c" although the file lists b first. In the collation case, byte order would handle B before a
// and stop at "B". For "aa" in "aaaaa", matches at 0 and 2 leave one a: "bba".
TEST_F(LookupTest, MassChange) {
  struct Case {
    const char* name;
    std::string lines;
    const char* value;
    const char* control;
    const char* expected;
  } cases[] = {
      {"keys in sorted order, each on the previous result", "b,c\r\na,b\r\n", "a", "MatchCase", "c"},
      // Sorted by the collation, not by bytes: a before B, so a's data is changed by B.
      {"collation order", "B,x\r\na,B\r\n", "a", "MatchCase", "x"},
      {"every occurrence, left to right", "ab,[AB]\r\n", "abxabab", "MatchCase", "[AB]x[AB][AB]"},
      {"non-overlapping", "aa,b\r\n", "aaaaa", "MatchCase", "bba"},
      {"data holding its own key", "a,aa\r\n", "a-a", "MatchCase", "aa-aa"},
      {"case matters", "abc,X\r\n", "ABC abc", "MatchCase", "ABC X"},
      {"case ignored", "abc,X\r\n", "ABC abc aBc", "IgnoreCase", "X X X"},
      {"accented capitals ignored", "\xe9t\xe9,summer\r\n", "\xc9T\xc9!", "IgnoreCase", "summer!"},
      {"empty data removes", "-,\"\"\r\n", "a-b-c", "MatchCase", "abc"},
      {"empty value stays empty", "a,b\r\n", "", "MatchCase", ""},
      {"bytes above 127 and NUL", "#0,<nul>\r\n$ff,<ff>\r\n", "x\xff", "MatchCase", "x<ff>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReleaseLookupTables();
    Write("mc.txt", c.lines);
    LookupFile("M", "mc.txt", "1", "2", "");
    std::string value = c.value;
    // The table was loaded as "M"; the small letter checks that MassChange too finds names without
    // regard to case.
    MassChange(value, "m", c.control);
    EXPECT_EQ(value, c.expected);
  }
  // A NUL cannot come through the const char* values above, so it is tried here, on the table that
  // the last case left loaded. That case must therefore stay last.
  std::string withNul("a\0b", 3);
  MassChange(withNul, "M", "MatchCase");
  EXPECT_EQ(withNul, "a<nul>b");
}

// Every key in sorted order, each replacing all its occurrences in the previous result.
std::string MassChangeByHand(const TLuKeys& table, std::string value, bool ignoreCase) {
  for (const TLuKeys::Entry& entry : table.Entries()) {
    // An empty key would match at every position without moving from forward, and the loop below
    // would not end.
    if (entry.Key.empty()) continue;
    std::string out;
    size_t from = 0;
    // The search runs in the upper-cased copy but the pieces are cut from value itself, so that
    // unmatched text keeps its letter case. This relies on upper-casing not changing the length.
    std::string searched = ignoreCase ? UpperCase1252(value) : value;
    std::string find = ignoreCase ? UpperCase1252(entry.Key) : entry.Key;
    for (size_t at = searched.find(find); at != std::string::npos; at = searched.find(find, from)) {
      // Replaced data goes to out and is not searched again for the same key, so "a" with the data
      // "aa" does not run on.
      out += value.substr(from, at - from) + entry.Data.Data;
      from = at + find.size();
    }
    // The tail after the last match; without a match from is 0 and the value stays whole. The next
    // key then searches this result.
    value = out + value.substr(from);
  }
  return value;
}

TEST_F(LookupTest, MassChangeWithALargeTableMatchesTheKeyByKeyResult) {
  // With many keys and a short value the keys are found by looking up stretches of the value;
  // chains of keys (data holding later keys) and changes that make new keys appear must still
  // follow the sorted order.
  std::string lines;
  for (int i = 0; i < 2000; ++i) {
    // Every third key holds a capital W name, which later keys can match only under IgnoreCase:
    // "w0" becomes "W7", and then "<7>" by the key w7, but stays "W7" under MatchCase.
    lines += "w" + std::to_string(i) + ",\"" + (i % 3 == 0 ? "W" + std::to_string(i + 7) : "<" + std::to_string(i) + ">") +
             "\"\r\n";
  }
  // "ab" sorts before the w keys, so its data "w1" is itself changed to "<1>". The key x removes
  // text.
  lines += "ab,\"w1\"\r\nx,\"\"\r\nqq,\"Q\"\r\n";
  Write("big.txt", lines);
  LookupFile("Big", "big.txt", "1", "2", "");
  const TLuKeys& table = *FindLookupTable("Big");
  // Among these, "w30w31" holds a key that starts other keys: under MatchCase w3 sorts before w30
  // and takes its first two bytes, so "w30" turns into "W100".
  for (const char* value : {"w3 w12 w1999", "ab w0 xw9x", "W6 w6", "qqq w30w31", "", "nothing here"}) {
    for (bool ignoreCase : {false, true}) {
      SCOPED_TRACE(std::string(value) + (ignoreCase ? " IgnoreCase" : " MatchCase"));
      std::string changed = value;
      MassChange(changed, "Big", ignoreCase ? "IgnoreCase" : "MatchCase");
      EXPECT_EQ(changed, MassChangeByHand(table, value, ignoreCase));
    }
  }
  // The comparisons above would also pass if neither side changed anything; here "w3 ab" must
  // become something else, by the table "W10 <1>".
  std::string sample = "w3 ab";
  MassChange(sample, "Big", "MatchCase");
  EXPECT_NE(sample, "w3 ab");
}

}  // namespace
}  // namespace loom
