// Date and time commands: calendar moves, weekdays, holidays, validation and the format language.
#include "engine/datetime.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/command_table.h"
#include "engine/engine_state.h"
#include "engine/errors.h"
#include "engine/lookup.h"
#include "platform/test_host.h"

namespace loom {
namespace {

// Checks the date commands through their public functions: moves by days and weekdays, weekday
// names, validation errors, the format language and the clock. Move and Capture reduce a command
// to a text or a raised error, so that cases can sit in tables. The commands take their command
// code, error category and holiday tables from the global EngineState, so the fixture resets it on
// both sides of each test. A test needing holidays calls DefineTable first.
class DateTimeTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetEngineRecords(); }
  void TearDown() override { ResetEngineRecords(); }

  // Defines a lookup table holding the given keys, as LookupFile would.
  static void DefineTable(const std::string& shortName, const std::vector<std::string>& keys) {
    // Created only when absent, so a second call adds a table beside the first instead of
    // discarding it.
    if (!EngineState.LookupTables) EngineState.LookupTables = std::make_shared<TLookupTables>();
    auto table = std::make_unique<TLuKeys>();
    std::vector<TLuKeys::Entry> entries;
    for (const std::string& key : keys) {
      entries.push_back(TLuKeys::Entry{key, TLuData{"x"}, LookupSortKey(key), key});
    }
    int64_t earlier = -1;
    // A fatal assertion leaves only this helper: the table is then not stored, and the calling
    // test runs on without it.
    ASSERT_EQ(table->Assign(entries, earlier), -1);
    // The collection takes over the table here, so the local pointer must not be used afterwards.
    EngineState.LookupTables->Put(shortName, std::move(table));
  }
};

struct Raised {
  std::string message;
  // Stays -1 when nothing was raised, which matches none of the categories the tests expect.
  int category = -1;
};

template <typename F>
Raised Capture(F&& f) {
  try {
    f();
  } catch (const EParse& error) {
    // The category is copied along with the message, so a later error or reset cannot change what
    // the test compares.
    return Raised{error.what(), EngineState.LastErrorCategory};
  }
  // Not a failure in itself: the placeholder text shows up in the caller's failed expectation.
  return Raised{"(no error)", -1};
}

// Runs AddDays or AddWeekDays on three texts and returns "yyyy mm dd".
std::string Move(bool weekDays, std::string y, std::string m, std::string d, std::string_view n,
                 std::string_view table = "") {
  // The three texts were taken by value, so the command changes these copies and the table rows
  // can be plain literals.
  if (weekDays) {
    AddWeekDays(y, m, d, n, table);
  } else {
    AddDays(y, m, d, n);
  }
  return y + " " + m + " " + d;
}

TEST_F(DateTimeTest, AddDaysMovesThroughTheCalendar) {
  struct Case {
    // The rows sit on the edges: years 79 and 80 fall in different centuries, 1900 has no 29
    // February while 2000 has one, and -693595 from 1 January 1900 lands exactly on the first day
    // allowed. "$A" is a hexadecimal 10, moving 5 March to the 15th.
    const char *y, *m, *d, *n, *expected;
  } cases[] = {
      {"07", "2", "28", "1", "2007 03 01"},      {"2008", "2", "28", "1", "2008 02 29"},
      {"99", "12", "31", "1", "2000 01 01"},     {"2007", "1", "1", "-1", "2006 12 31"},
      {"'07", "3", "5", "0", "2007 03 05"},      {" 2007 ", " 3", "5 ", "$A", "2007 03 15"},
      {"80", "1", "1", "0", "1980 01 01"},       {"79", "1", "1", "0", "2079 01 01"},
      {"", "1", "1", "0", "2000 01 01"},         {"1900", "3", "1", "-1", "1900 02 28"},
      {"2000", "2", "28", "1", "2000 02 29"},    {"2007", "1", "31", "365", "2008 01 31"},
      {"1900", "1", "1", "-693595", "0001 01 01"}, {"9999", "12", "30", "1", "9999 12 31"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.y) + "/" + c.m + "/" + c.d + " + " + c.n);
    EXPECT_EQ(Move(false, c.y, c.m, c.d, c.n), c.expected);
  }
}

TEST_F(DateTimeTest, AddWeekDaysSkipsWeekendsAndHolidays) {
  // In 2007, 5 March is a Monday and 7 March a Wednesday. Counting 2 from Friday the 2nd passes
  // the weekend and the 5th, takes the 6th as 1, passes the 7th and ends on the 8th.
  DefineTable("Hols", {"???? 03 05", "2007 03 07", "2008 03 05"});
  // Holds a key for 2007 alone, to show that the same day in 2008 still counts as a working day.
  DefineTable("Dated", {"2007 03 05"});
  struct Case {
    const char *y, *m, *d, *n, *table, *expected;
  } cases[] = {
      {"2007", "3", "2", "1", "", "2007 03 05"},        // Friday to Monday
      {"2007", "3", "3", "0", "", "2007 03 05"},        // Saturday, 0: next working day
      {"2007", "3", "4", "0", "", "2007 03 05"},        // Sunday, 0
      {"2007", "3", "5", "-1", "", "2007 03 02"},       // Monday back to Friday
      {"2007", "3", "2", "1", "Hols", "2007 03 06"},    // every-year key for 5 March
      {"2007", "3", "2", "2", "hols", "2007 03 08"},    // 7 March dated; table names ignore case
      {"2007", "3", "2", "1", "Dated", "2007 03 06"},   // dated key
      {"2008", "3", "4", "1", "Dated", "2008 03 05"},   // the dated key is for 2007 only
      {"2007", "3", "3", "0", "Hols", "2007 03 06"},    // Saturday, 0, Monday is a holiday
      {"2007", "3", "8", "-2", "Hols", "2007 03 02"},   // back over 7 and 5 March and a weekend
      {"2007", "3", "2", "10", "", "2007 03 16"},
      {"2007", "3", "2", "-10", "", "2007 02 16"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.y) + "/" + c.m + "/" + c.d + " + " + c.n + " " + c.table);
    // The rows with 10 and -10 and no table go through the whole-week jump: from 2 March one week
    // leads to the 9th, and the five remaining days lead to the 16th.
    EXPECT_EQ(Move(true, c.y, c.m, c.d, c.n, c.table), c.expected);
  }
}

TEST_F(DateTimeTest, AddWeekDaysOfZeroOnAWeekdayKeepsTheTexts) {
  // The three texts are deliberately uneven, with a blank, a single digit and a leading zero, so
  // that any rewriting would show.
  std::string y = " 07", m = "3", d = "07";
  EXPECT_FALSE(AddWeekDays(y, m, d, "0", ""));
  EXPECT_EQ(y + "|" + m + "|" + d, " 07|3|07");
  d = "10";  // a Saturday: moved to the Monday
  // The year and month are still the untouched texts from the first call, so the date is 10 March
  // 2007.
  EXPECT_TRUE(AddWeekDays(y, m, d, "0", ""));
  EXPECT_EQ(y + "|" + m + "|" + d, "2007|03|12");
}

TEST_F(DateTimeTest, AddWeekDaysLongMovesMatchTheDayByDayCount) {
  // A table with no key on the way makes the command count day by day; without a table whole
  // weeks are taken at once. Both must agree, from every day of a week, both ways.
  DefineTable("Far", {"1900 01 01"});
  // 1 to 7 March 2007 run from Thursday to Wednesday, so both weekend days serve as a start.
  for (int start = 1; start <= 7; ++start) {
    // 6 is the smallest count that takes the jump and 5 the largest that does not. 23 jumps four
    // weeks and leaves 3 days; 250 jumps 49 weeks and leaves 5.
    for (const char* n : {"6", "23", "250", "-6", "-23", "-250", "5", "-5"}) {
      SCOPED_TRACE(std::to_string(start) + " + " + n);
      std::string d = std::to_string(start);
      // The two results are compared with each other, so no expected dates have to be worked out
      // by hand.
      EXPECT_EQ(Move(true, "2007", "3", d, n), Move(true, "2007", "3", d, n, "Far"));
    }
  }
}

TEST_F(DateTimeTest, DayOfTheWeekNamesTheDay) {
  struct Case {
    // 4 March 2007 is a Sunday and takes the first name; the 10th is a Saturday and takes the
    // seventh, which ends at the end of the list. The list with three names is enough for a
    // Monday.
    const char *y, *m, *d, *list, *expected;
  } cases[] = {
      {"2007", "3", "4", "/1/2/3/4/5/6/7", "1"},
      {"2007", "3", "10", "/Sun/Mon/Tue/Wed/Thu/Fri/Sat", "Sat"},
      {"2007", "3", "5", ",Sunday,Monday,Tuesday", "Monday"},
      {"07", "3", "10", "|a|b|c|d|e|f|long name", "long name"},
      {"2007", "3", "9", "|a|b|c|d|e|f|long name", "f"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    EXPECT_EQ(DayOfTheWeek(c.y, c.m, c.d, c.list), c.expected);
  }
}

// Some rows contain two faults to fix the order of the checks: an undefined table or a short
// weekdays list is reported before month 13, and month 13 before hour 25. The two huge counts must
// be refused before any arithmetic on them can overflow.
TEST_F(DateTimeTest, ErrorsOfTheCommands) {
  struct Case {
    const char* name;
    // std::function lets rows call different commands with their own arguments, and delays each
    // call until Capture can catch its error.
    std::function<void()> run;
    int category;
    std::string message;  // the whole report when it starts with "Error in"
  } cases[] = {
      {"month 13", [] { Move(false, "2007", "13", "1", "1"); }, kCatParameter,
       "Error in AddDays command\r\n\r\nImpossible month value: 13\r\n\r\n"
       "Parameters:\r\nParm1: '2007'\r\nParm2: '13'\r\nParm3: '1'"},
      {"year 1850", [] { Move(false, "1850", "1", "1", "1"); }, kCatParameter,
       "Cannot handle year values of 1899 or earlier"},
      {"year 100", [] { Move(false, "100", "1", "1", "1"); }, kCatParameter,
       "Cannot handle year values of 1899 or earlier"},
      {"year 10000", [] { Move(false, "10000", "1", "1", "1"); }, kCatParameter,
       "Cannot handle year values greater than 9999"},
      {"day 32", [] { Move(true, "2007", "1", "32", "1"); }, kCatParameter, "Impossible day value: 32"},
      {"negative day", [] { Move(false, "2007", "1", "-3", "1"); }, kCatParameter,
       "Negative date data is not supported"},
      {"negative year after apostrophe", [] { Move(false, "'-7", "1", "1", "1"); }, kCatParameter,
       "Negative date data is not supported"},
      {"letters", [] { DayOfTheWeek("2007", "x", "1", "/1/2/3/4/5/6/7"); }, kCatParameter,
       "Non-numeric date data"},
      {"30 February", [] { Move(false, "2007", "2", "30", "1"); }, kCatArithmetic,
       "Error in AddDays command\r\n\r\nThe date 2007-02-30 does not exist\r\n\r\n"
       "Parameters:\r\nParm1: '2007'\r\nParm2: '2'\r\nParm3: '30'\r\nParm4: '1'"},
      {"month 0", [] { Move(true, "2007", "0", "5", "1"); }, kCatArithmetic,
       "Error in AddWeekDays command\r\n\r\nThe date 2007-00-05 does not exist"},
      {"day 0", [] { DayOfTheWeek("2007", "3", "0", "/1/2/3/4/5/6/7"); }, kCatArithmetic,
       "Error in DayOfTheWeek command\r\n\r\nThe date 2007-03-00 does not exist"},
      {"beyond 9999", [] { Move(false, "9999", "12", "31", "1"); }, kCatArithmetic,
       "The resulting date falls outside the years 0001 to 9999"},
      {"huge count", [] { Move(false, "2007", "1", "1", "9223372036854775807"); }, kCatArithmetic,
       "The resulting date falls outside the years 0001 to 9999"},
      {"huge weekday count", [] { Move(true, "2007", "1", "1", "-9223372036854775808"); }, kCatArithmetic,
       "The resulting date falls outside the years 0001 to 9999"},
      {"undefined holiday table", [] { Move(true, "2007", "13", "1", "1", "Hols"); }, kCatLookupNotFound,
       "Error in AddWeekDays command\r\n\r\nTable name for AddWeekDays (Hols) not previously defined by "
       "LookupFile command\r\n\r\nParameters:\r\nParm1: '2007'\r\nParm2: '13'\r\nParm3: '1'\r\nParm4: '1'\r\n"
       "Parm5: 'Hols'"},
      {"short weekdays list", [] { DayOfTheWeek("2007", "13", "4", "/1/2/3"); }, kCatParameter,
       "Error in DayOfTheWeek command\r\n\r\nThe weekdays list is incomplete\r\nIt must be at least 14 "
       "characters long (e.g. '/1/2/3/4/5/6/7')\r\n\r\nParameters:\r\nParm1: '2007'\r\nParm2: '13'\r\n"
       "Parm3: '4'\r\nParm4: '/1/2/3'"},
      {"too few names", [] { DayOfTheWeek("2007", "3", "10", "/Sun/Mon/Tue/Wed"); }, kCatParameter,
       "The weekdays list does not contain 7 days"},
      {"trailing separator starts no name", [] { DayOfTheWeek("2007", "3", "10", "/aa/b/c/d/e/f/"); },
       kCatParameter, "The weekdays list does not contain 7 days"},
      {"hours 25", [] { DateTimeFormat("2007", "3", "5", "25", "0", "0", ""); }, kCatParameter,
       "Error in DateTimeFormat command\r\n\r\nImpossible hours value: 25\r\n(Command may also include date "
       "values)\r\n\r\nParameters:\r\nParm1: '25'\r\nParm2: '0'\r\nParm3: '0'"},
      {"minutes 61", [] { DateTimeFormat("2007", "3", "5", "1", "61", "0", ""); }, kCatParameter,
       "Impossible minutes value: 61\r\n(Command may also include date values)"},
      {"seconds 61", [] { DateTimeFormat("2007", "3", "5", "1", "1", "61", ""); }, kCatParameter,
       "Impossible seconds value: 61"},
      {"negative time", [] { DateTimeFormat("2007", "3", "5", "1", "-1", "0", ""); }, kCatParameter,
       "Negative time data is not supported\r\n(Command may also include date values)"},
      {"non-numeric time", [] { DateTimeFormat("2007", "3", "5", "1a", "1", "0", ""); }, kCatParameter,
       "Non-numeric time data"},
      {"date checked before time", [] { DateTimeFormat("2007", "13", "5", "25", "1", "0", ""); },
       kCatParameter, "Impossible month value: 13"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All rows run inside one test, so SetUp alone would not give each of them a fresh state.
    ResetEngineRecords();
    Raised raised = Capture(c.run);
    EXPECT_EQ(raised.category, c.category);
    // A row is compared as a whole only if it has both the heading and the parameter list. The
    // "month 0" row has the heading alone and is searched for as a part of the report.
    if (c.message.rfind("Error in", 0) == 0 && c.message.find("Parameters:") != std::string::npos) {
      EXPECT_EQ(raised.message, c.message);
    } else {
      EXPECT_NE(raised.message.find(c.message), std::string::npos) << raised.message;
    }
  }
}

TEST_F(DateTimeTest, FailedMovesLeaveTheVariables) {
  std::string y = "2007", m = "2", d = "30";
  // The outcome of Capture is dropped on purpose; what matters is the state of the variables after
  // the error.
  Capture([&] { AddDays(y, m, d, "1"); });
  // The joined text is "2007", "2" and "30" as they went in, with no zeros filled in.
  EXPECT_EQ(y + m + d, "2007230");
}

TEST_F(DateTimeTest, NonNumericCountMessages) {
  EXPECT_EQ(NonNumericCountMessage(kCmdAddDays, "12"), "");
  // The sign stands before the dollar mark of a hexadecimal number.
  EXPECT_EQ(NonNumericCountMessage(kCmdAddDays, "-$1F"), "");
  EXPECT_EQ(NonNumericCountMessage(kCmdAddDays, "1x"), "Non-numeric number-of-days value (1x)");
  EXPECT_EQ(NonNumericCountMessage(kCmdAddWeekDays, ""), "Non-numeric number-of-weekdays value ()");
  ResetEngineRecords();
  // Calling the command directly skips the check made by NonNumericCountMessage, so the bad count
  // reaches the command itself and raises the internal error.
  Raised raised = Capture([] { Move(false, "2007", "1", "1", "x"); });
  EXPECT_EQ(raised.category, kCatInternal);
}

TEST_F(DateTimeTest, FormatLanguage) {
  struct Case {
    // "?" lasts for one character: in "?x?N" the first is spent on the x, and before Y it changes
    // nothing. In "?h:?i A, ?d-M-y" at 14:07 the hour becomes 02, while the year has no "?" and
    // shrinks to 7.
    const char *y, *m, *d, *h, *mi, *s, *format, *expected;
  } cases[] = {
      {"2007", "3", "5", "0", "0", "0", "Y/?N/?D", "2007/03/05"},
      {"2007", "3", "5", "14", "7", "9", "?h:?i A, ?d-M-y", "02:07 PM, 05-MAR-7"},
      {"07", "3", "5", "0", "0", "0", "", "07/03/05"},
      {"2007", "11", "25", "0", "0", "0", "", "07/11/25"},
      {"2007", "3", "5", "9", "5", "3", "H:I:S h:i:s ?H:?I:?S", "9:5:3 9:5:3 09:05:03"},
      {"2007", "3", "5", "0", "0", "0", "h a ?h", "0 am 00"},
      {"2007", "3", "5", "12", "0", "0", "h a A", "12 pm PM"},
      {"2007", "3", "5", "23", "0", "0", "h", "11"},
      {"2007", "3", "5", "24", "60", "60", "H h I S", "24 12 60 60"},
      {"2007", "9", "5", "0", "0", "0", "M m T t", "SEP Sep SEPTEMBER September"},
      {"2007", "3", "5", "0", "0", "0", "?Y ?x?N ??D", "2007 x03 05"},
      {"2007", "3", "5", "0", "0", "0", "n d N D ?n ?d", "3 5 3 5 03 05"},
      {"2007", "3", "5", "0", "0", "0", "<Y>?", "<2007>"},
      {"2007", "2", "31", "0", "0", "0", "Y-?N-?D", "2007-02-31"},    // no calendar check
      {"2007", "0", "0", "0", "0", "0", "[M][m][T][t] ?N ?D", "[][][][] 00 00"},  // month 0: no name
      {"1999", "12", "31", "0", "0", "0", "?y y", "99 99"},
      {"2005", "1", "1", "0", "0", "0", "?y y", "05 5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    // Each row passes through both validators first, so the fields reach the format language as
    // numbers: "07" arrives as 2007, and hour 24 with 60 minutes and seconds is let through.
    EXPECT_EQ(DateTimeFormat(c.y, c.m, c.d, c.h, c.mi, c.s, c.format), c.expected);
  }
}

TEST_F(DateTimeTest, NowUsesTheHostClock) {
  // Stands in for the current host while this test runs, so the result does not depend on the real
  // clock.
  ScopedTestHost host;
  host->now = LocalDateTime{2007, 3, 5, 14, 7, 9, 0};
  EXPECT_EQ(Now("Y-?N-?D"), "2007-03-05");
  // Three padded codes without separators give a fixed width: 14, 07 and 09.
  EXPECT_EQ(Now("?H?I?S"), "140709");
  // The year goes through its last two digits.
  host->now.year = 2085;
  EXPECT_EQ(Now("Y"), "1985");
  // Now takes only a format and validates nothing, but it still records its command code.
  EXPECT_EQ(EngineState.CurrentCommand, kCmdNow);
}

}  // namespace
}  // namespace loom
