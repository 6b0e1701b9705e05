// Date and time commands and the format language.
#include "engine/datetime.h"

#include <chrono>
#include <optional>

#include "common/numbers.h"
#include "common/text.h"
#include "engine/command_table.h"
#include "engine/engine_state.h"
#include "engine/errors.h"
#include "engine/lookup.h"
#include "platform/codepage.h"
#include "platform/host.h"

namespace loom {

namespace {

namespace chr = std::chrono;

// Moves, names and prints dates that scripts hold as texts. Each command first records its code
// through EnterCommand so that errors name it, then turns the texts into plain fields with
// ValidateDate and ValidateTime. Moving a date or naming its weekday also goes through
// CalendarDay, which refuses dates the calendar lacks, and works on day counts from there;
// formatting skips that step and hands the fields to FormatDateTime. AddDays and AddWeekDays write
// to the caller's variables only after the last check, so a failed move leaves them as they were.
constexpr const char* kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};

// A command run inside another keeps the outer code, so a report names the outer command. This
// must come before validation, which can already raise.
void EnterCommand(uint8_t code) {
  if (!EngineState.Nested) EngineState.CurrentCommand = code;
}

// Trimmed, with empty counting as "0".
std::string_view FieldText(std::string_view text) {
  // The result is never empty, which is why the validators can look at its first character without
  // a check.
  text = TrimBlanks(text);
  return text.empty() ? std::string_view("0") : text;
}

// Years 0 to 99 are two-digit years: 0 to 79 mean 2000 to 2079, 80 to 99 mean 1980 to 1999.
int64_t ExpandTwoDigitYear(int64_t year) {
  // 79 becomes 2079 and 80 becomes 1980. A negative year would also land here, -7 turning into
  // 1993, so callers refuse negatives first.
  if (year < 80) return year + 2000;
  if (year < 100) return year + 1900;
  return year;
}

// Pads but never cuts: 7 at width 4 gives "0007", and 2007 at width 2 stays "2007".
std::string ZeroFilled(int64_t value, size_t width) {
  std::string text = IntegerText(value);
  if (text.size() < width) text.insert(0, width - text.size(), '0');
  return text;
}

// The day count of an existing date, or nothing when the calendar has no such day.
std::optional<chr::sys_days> CalendarDay(const DateFields& date) {
  chr::year_month_day ymd{chr::year{date.year}, chr::month{static_cast<unsigned>(date.month)},
                          chr::day{static_cast<unsigned>(date.day)}};
  // This test has to come before the conversion to days, which would quietly carry 30 February
  // 2007 over to 2 March.
  if (!ymd.ok()) return std::nullopt;
  return chr::sys_days{ymd};
}

// A date that passes validation but is not in the calendar cannot be moved or named.
[[noreturn]] void RaiseDateDoesNotExist(const DateFields& date, std::initializer_list<ReportValue> values) {
  // The message shows the date after validation, so '07 appears as 2007, while the parameter list
  // keeps the texts as given.
  RaiseCommandError(kCatArithmetic,
                    "The date " + ZeroFilled(date.year, 4) + "-" + ZeroFilled(date.month, 2) + "-" +
                        ZeroFilled(date.day, 2) + " does not exist",
                    values);
}

// Both limits are inclusive and apply to results. Input years start at 1900, but a move may go
// back as far as year 1.
constexpr chr::sys_days kFirstDay = chr::sys_days{chr::year{1} / chr::January / 1};
constexpr chr::sys_days kLastDay = chr::sys_days{chr::year{9999} / chr::December / 31};

[[noreturn]] void RaiseDateOutOfRange(std::initializer_list<ReportValue> values) {
  RaiseCommandError(kCatArithmetic, "The resulting date falls outside the years 0001 to 9999", values);
}

// Call this last. The error reports are built from these same strings, so writing them earlier
// would make a later report show the new date instead of the caller's.
void WriteDate(chr::sys_days when, std::string& year, std::string& month, std::string& day) {
  chr::year_month_day ymd{when};
  year = ZeroFilled(static_cast<int>(ymd.year()), 4);
  month = ZeroFilled(static_cast<unsigned>(ymd.month()), 2);
  day = ZeroFilled(static_cast<unsigned>(ymd.day()), 2);
}

// The count of AddDays or AddWeekDays; the executor has already refused a non-numeric one.
int64_t CountValue(std::string_view count) {
  // Uses the same reader as NonNumericCountMessage, so a count that passed there cannot fail here;
  // a failure means the caller left out that check.
  std::optional<int64_t> value = ReadWholeNumber(count);
  if (!value) RaiseInternalError("QE-DT-NC", std::string(count));
  return *value;
}

bool IsWeekend(chr::sys_days when) {
  // c_encoding numbers the days from Sunday as 0 to Saturday as 6.
  unsigned w = chr::weekday{when}.c_encoding();
  return w == 0 || w == 6;
}

// The dated key "yyyy mm dd" or, failing that, the every-year key "???? mm dd".
bool IsHoliday(const TLuKeys& table, chr::sys_days when) {
  chr::year_month_day ymd{when};
  auto put = [](char* out, unsigned value, int width) {
    // Fills from the last digit backwards and always writes the full width, so month 3 becomes
    // "03".
    for (int i = width - 1; i >= 0; --i, value /= 10) out[i] = static_cast<char>('0' + value % 10);
  };
  // The year takes positions 0 to 3, the month 5 and 6, the day 8 and 9. Positions 4 and 7 keep
  // their blanks, giving "2007 03 05". There is no terminator, so each lookup passes the length
  // 10.
  char key[10] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  put(key, static_cast<unsigned>(static_cast<int>(ymd.year())), 4);
  put(key + 5, static_cast<unsigned>(ymd.month()), 2);
  put(key + 8, static_cast<unsigned>(ymd.day()), 2);
  if (table.FindExact(std::string_view(key, 10)) != nullptr) return true;
  key[0] = key[1] = key[2] = key[3] = '?';
  return table.FindExact(std::string_view(key, 10)) != nullptr;
}

}  // namespace

DateFields ValidateDate(std::string_view year, std::string_view month, std::string_view day) {
  // This never returns, because RaiseCommandError always raises. The code below depends on that
  // when it reads the optional values.
  auto fail = [&](std::string_view message) { RaiseCommandError(kCatParameter, message, {year, month, day}); };
  std::string_view yearText = TrimBlanks(year);
  // One apostrophe is removed, after trimming: " '07" is read as 07.
  if (!yearText.empty() && yearText.front() == '\'') yearText.remove_prefix(1);
  if (yearText.empty()) yearText = "0";
  std::string_view monthText = FieldText(month);
  std::string_view dayText = FieldText(day);
  for (std::string_view text : {yearText, monthText, dayText}) {
    // The sign is tested before the number is read, so "-x" is reported as negative rather than as
    // non-numeric.
    if (text.front() == '-') fail("Negative date data is not supported");
  }
  std::optional<int64_t> y = ReadWholeNumber(yearText);
  std::optional<int64_t> m = ReadWholeNumber(monthText);
  std::optional<int64_t> d = ReadWholeNumber(dayText);
  // A sign is allowed by the number reading, so "-" can also follow leading blanks of the
  // apostrophe-stripped year; a negative value is refused the same way.
  if (!y || !m || !d) fail("Non-numeric date data");
  if (*y < 0 || *m < 0 || *d < 0) fail("Negative date data is not supported");
  int64_t fullYear = ExpandTwoDigitYear(*y);
  // Expansion has already lifted 0 to 99 into 1980 to 2079, so what is caught here is 100 to 1899.
  if (fullYear < 1900) fail("Cannot handle year values of 1899 or earlier");
  if (fullYear > 9999) fail("Cannot handle year values greater than 9999");
  // Only upper limits are tested for month and day. Zeros pass, as does 30 February: CalendarDay
  // stops them where a real date is needed, and DateTimeFormat prints them.
  if (*m > 12) fail("Impossible month value: " + IntegerText(*m));
  if (*d > 31) fail("Impossible day value: " + IntegerText(*d));
  return DateFields{static_cast<int>(fullYear), static_cast<int>(*m), static_cast<int>(*d)};
}

TimeFields ValidateTime(std::string_view hours, std::string_view minutes, std::string_view seconds) {
  auto fail = [&](const std::string& message) {
    // The report lists only the three time texts, so its Parm1 is the hours even though
    // DateTimeFormat takes the date first. The added line tells the reader so.
    RaiseCommandError(kCatParameter, message + "\r\n(Command may also include date values)", {hours, minutes, seconds});
  };
  std::string_view texts[3] = {FieldText(hours), FieldText(minutes), FieldText(seconds)};
  for (std::string_view text : texts) {
    if (text.front() == '-') fail("Negative time data is not supported");
  }
  std::optional<int64_t> values[3];
  for (int i = 0; i < 3; ++i) {
    values[i] = ReadWholeNumber(texts[i]);
    if (!values[i]) fail("Non-numeric time data");
  }
  for (const std::optional<int64_t>& value : values) {
    if (*value < 0) fail("Negative time data is not supported");
  }
  // The limits themselves are allowed, so 24:60:60 passes.
  if (*values[0] > 24) fail("Impossible hours value: " + IntegerText(*values[0]));
  if (*values[1] > 60) fail("Impossible minutes value: " + IntegerText(*values[1]));
  if (*values[2] > 60) fail("Impossible seconds value: " + IntegerText(*values[2]));
  return TimeFields{static_cast<int>(*values[0]), static_cast<int>(*values[1]), static_cast<int>(*values[2])};
}

std::string NonNumericCountMessage(uint8_t command, std::string_view count) {
  // An empty result means the count may be passed on to AddDays or AddWeekDays.
  if (ReadWholeNumber(count)) return "";
  std::string message = command == kCmdAddWeekDays ? "Non-numeric number-of-weekdays value ("
                                                    : "Non-numeric number-of-days value (";
  message.append(count).append(")");
  return message;
}

void AddDays(std::string& year, std::string& month, std::string& day, std::string_view count) {
  EnterCommand(kCmdAddDays);
  int64_t n = CountValue(count);
  DateFields date = ValidateDate(year, month, day);
  std::optional<chr::sys_days> start = CalendarDay(date);
  if (!start) RaiseDateDoesNotExist(date, {year, month, day, count});
  // A count may be far larger than the calendar: checked before it is added.
  const int64_t span = (kLastDay - kFirstDay).count();
  // No start date can absorb a count longer than the whole calendar, so it is refused before the
  // addition could overflow. Smaller counts can still leave the range, such as 1 from 31 December
  // 9999, and are caught after the addition.
  if (n > span || n < -span) RaiseDateOutOfRange({year, month, day, count});
  chr::sys_days result = *start + chr::days{n};
  if (result < kFirstDay || result > kLastDay) RaiseDateOutOfRange({year, month, day, count});
  WriteDate(result, year, month, day);
}

bool AddWeekDays(std::string& year, std::string& month, std::string& day, std::string_view count,
                 std::string_view holidayTable) {
  EnterCommand(kCmdAddWeekDays);
  int64_t n = CountValue(count);
  const TLuKeys* holidays = nullptr;
  // The table is looked up before the date is validated, so an undefined table is reported even
  // when the month is 13 as well.
  if (!holidayTable.empty()) {
    holidays = FindLookupTable(holidayTable);
    if (holidays == nullptr) {
      RaiseCommandError(kCatLookupNotFound,
                        "Table name for AddWeekDays (" + std::string(holidayTable) +
                            ") not previously defined by LookupFile command",
                        {year, month, day, count, holidayTable});
    }
  }
  DateFields date = ValidateDate(year, month, day);
  std::optional<chr::sys_days> start = CalendarDay(date);
  if (!start) RaiseDateDoesNotExist(date, {year, month, day, count});
  chr::sys_days when = *start;
  if (n == 0) {
    // A count of 0 on a weekday returns before anything is written, without looking at holidays.
    // On a weekend it becomes one step forward, so Saturday 3 March 2007 moves to Monday the 5th.
    if (!IsWeekend(when)) return false;
    n = 1;
  }
  chr::days step{n < 0 ? -1 : 1};
  // |n| as unsigned: -INT64_MIN does not fit in 64 signed bits.
  uint64_t remaining = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
  // Every seven days hold five weekdays, wherever they start; without holidays the whole weeks
  // are taken in one move. A move beyond the calendar is caught by the checks below.
  if (holidays == nullptr && remaining > 5) {
    // Subtracting 1 leaves one to five days for the loop, which then always ends on a weekday.
    // From Saturday 3 March 2007 with 10, one week is jumped and five days remain, ending on
    // Friday the 16th; jumping both weeks would stop on a Saturday.
    uint64_t weeks = (remaining - 1) / 5;
    // 600000 weeks are 4200000 days, more than the calendar holds, so a larger number is certainly
    // out of range. The limit also keeps the cast and the product below within int.
    if (weeks > 600000) RaiseDateOutOfRange({year, month, day, count});
    when += step * static_cast<int>(weeks) * 7;
    remaining -= weeks * 5;
    if (when < kFirstDay || when > kLastDay) RaiseDateOutOfRange({year, month, day, count});
  }
  while (remaining > 0) {
    when += step;
    // Checked on every step and before the holiday lookup: the key has room for four year digits,
    // and the edge of the calendar is what ends the loop when the count is huge or holidays
    // swallow the days.
    if (when < kFirstDay || when > kLastDay) RaiseDateOutOfRange({year, month, day, count});
    if (IsWeekend(when)) continue;
    if (holidays != nullptr && IsHoliday(*holidays, when)) continue;
    --remaining;
  }
  WriteDate(when, year, month, day);
  return true;
}

std::string DayOfTheWeek(std::string_view year, std::string_view month, std::string_view day,
                         std::string_view weekdays) {
  EnterCommand(kCmdDayOfTheWeek);
  // Comes before the date checks, so a short list is reported first, and it ensures there is a
  // first character to take as the separator. Fourteen is seven separators with seven one-letter
  // names.
  if (weekdays.size() < 14) {
    RaiseCommandError(kCatParameter,
                      "The weekdays list is incomplete\r\n"
                      "It must be at least 14 characters long (e.g. '/1/2/3/4/5/6/7')",
                      {year, month, day, weekdays});
  }
  DateFields date = ValidateDate(year, month, day);
  std::optional<chr::sys_days> when = CalendarDay(date);
  if (!when) RaiseDateDoesNotExist(date, {year, month, day, weekdays});
  // Sunday is 1 and Saturday 7, matching the place of the name in the list.
  unsigned w = chr::weekday{*when}.c_encoding() + 1;
  char separator = weekdays.front();
  // The w-th separator must stand before the last character: a trailing separator starts no name.
  size_t position = 0;
  // The first separator, at position 0, counts as found. For a Monday and ",Sunday,Monday,Tuesday"
  // one search moves to position 7 and the name runs from 8 to the next comma. Names after the one
  // needed are not looked for, so a short list works for early days.
  for (unsigned found = 1;; ++found) {
    if (found == w) break;
    position = weekdays.find(separator, position + 1);
    if (position == std::string_view::npos || position + 1 >= weekdays.size()) {
      RaiseCommandError(kCatParameter, "The weekdays list does not contain 7 days", {year, month, day, weekdays});
    }
  }
  size_t next = weekdays.find(separator, position + 1);
  if (next == std::string_view::npos) next = weekdays.size();
  return std::string(weekdays.substr(position + 1, next - position - 1));
}

std::string DateTimeFormat(std::string_view year, std::string_view month, std::string_view day,
                           std::string_view hours, std::string_view minutes, std::string_view seconds,
                           std::string_view format) {
  EnterCommand(kCmdDateTimeFormat);
  // With both date and time wrong, the date is the one reported.
  DateFields date = ValidateDate(year, month, day);
  TimeFields time = ValidateTime(hours, minutes, seconds);
  return FormatDateTime(date, time, format);
}

std::string Now(std::string_view format) {
  EnterCommand(kCmdNow);
  LocalDateTime now = CurrentHost().Now();
  // 2007 goes through 7 back to 2007, but 2085 goes through 85 to 1985.
  DateFields date{static_cast<int>(ExpandTwoDigitYear(now.year % 100)), now.month, now.day};
  TimeFields time{now.hour, now.minute, now.second};
  return FormatDateTime(date, time, format);
}

std::string FormatDateTime(const DateFields& date, const TimeFields& time, std::string_view format) {
  if (format.empty()) format = "?y/?n/?d";
  std::string result;
  bool twoDigits = false;
  // Used by the number codes other than "Y". Width 1 adds nothing, so 5 stays "5", and becomes
  // "05" after "?".
  auto number = [&](int64_t value) { result.append(ZeroFilled(value, twoDigits ? 2 : 1)); };
  const char* monthName = date.month >= 1 && date.month <= 12 ? kMonthNames[date.month - 1] : "";
  auto name = [&](size_t length, bool capitals) {
    std::string_view text(monthName);
    // The cut at three letters leaves "May" whole, and npos takes the full name. An empty name,
    // for a month outside 1 to 12, stays empty.
    text = text.substr(0, length);
    result.append(capitals ? UpperCase1252(text) : std::string(text));
  };
  for (char code : format) {
    switch (code) {
      case 'Y': result.append(IntegerText(date.year)); break;
      case 'y': number(date.year % 100); break;
      case 'N': case 'n': number(date.month); break;
      case 'D': case 'd': number(date.day); break;
      case 'H': number(time.hours); break;
      // 14 gives 2 and 24 gives 12, while midnight stays 0 instead of becoming 12.
      case 'h': number(time.hours > 12 ? time.hours - 12 : time.hours); break;
      case 'I': case 'i': number(time.minutes); break;
      case 'S': case 's': number(time.seconds); break;
      case 'A': result.append(time.hours >= 12 ? "PM" : "AM"); break;
      case 'a': result.append(time.hours >= 12 ? "pm" : "am"); break;
      case 'M': name(3, true); break;
      case 'm': name(3, false); break;
      case 'T': name(std::string_view::npos, true); break;
      case 't': name(std::string_view::npos, false); break;
      case '?': break;
      // There is no way to quote a code letter: an "a" in running text always becomes am or pm.
      default: result.push_back(code); break;
    }
    // "?" reaches only the very next character.
    twoDigits = code == '?';
  }
  return result;
}

}  // namespace loom
