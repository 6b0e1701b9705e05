// Date and time commands: AddDays, AddWeekDays, DayOfTheWeek, DateTimeFormat and Now, with the
// shared validation of date and time fields and the format language.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace loom {

// A validated date or time: year, month, day or hours, minutes, seconds. A date that passed
// validation may still not exist (month 0, day 0, 30 February).
struct DateFields {
  int year = 0;
  int month = 0;
  int day = 0;
};
struct TimeFields {
  int hours = 0;
  int minutes = 0;
  int seconds = 0;
};

// Validates three date texts for the command in CurrentCommand. Each is trimmed, the year loses
// a leading apostrophe, an empty field counts as 0, and years 0 to 99 mean 2000 to 2079 and
// 1980 to 1999. Raises category 7 showing the three texts: negative, non-numeric, a year from
// 100 to 1899 or above 9999, a month above 12 or a day above 31.
DateFields ValidateDate(std::string_view year, std::string_view month, std::string_view day);

// Validates three time texts the same way: negative, non-numeric, hours above 24, minutes or
// seconds above 60 raise category 7 with "(Command may also include date values)" appended.
TimeFields ValidateTime(std::string_view hours, std::string_view minutes, std::string_view seconds);

// The check the executor makes on the count of AddDays or AddWeekDays (command kCmdAddDays or
// kCmdAddWeekDays) before calling them: empty when the count is a whole number, otherwise the
// message of the script error it raises, "Non-numeric number-of-days value (" + count + ")" or
// "Non-numeric number-of-weekdays value (" + count + ")".
std::string NonNumericCountMessage(uint8_t command, std::string_view count);

// AddDays: the date in the three variables moves count days (back when negative) and is
// written back as four-digit year, two-digit month and day ("2007", "03", "05"). Validation
// errors as ValidateDate. A date that does not exist, or a result outside the years 1 to 9999,
// raises category 17 naming the date. count must have passed NonNumericCountMessage (otherwise
// the internal error "QE-DT-NC").
void AddDays(std::string& year, std::string& month, std::string& day, std::string_view count);

// AddWeekDays: moves the date count weekdays; Saturdays, Sundays and, with a holiday table
// (a LookupFile short name; empty for none), dates whose key "yyyy mm dd" or "???? mm dd" is in
// the table do not count. A count of 0 on a Monday to Friday leaves the texts as they are; on
// any other day it finds the next working day. An undefined table raises category 6; the rest
// as AddDays. Returns whether the date was written back (false only for that count of 0).
bool AddWeekDays(std::string& year, std::string& month, std::string& day, std::string_view count,
                 std::string_view holidayTable);

// DayOfTheWeek: the name of the date's day of the week from the list (first character the
// separator, then seven names from Sunday). A list shorter than 14 characters, or one with
// fewer names than the day needs, raises category 7; a date that does not exist category 17.
std::string DayOfTheWeek(std::string_view year, std::string_view month, std::string_view day,
                         std::string_view weekdays);

// DateTimeFormat: validates the date, then the time, and writes them through the format
// language (an empty format means "?y/?n/?d"). No calendar check: 31 February is written as it is.
std::string DateTimeFormat(std::string_view year, std::string_view month, std::string_view day,
                           std::string_view hours, std::string_view minutes, std::string_view seconds,
                           std::string_view format);

// Now: the current local date and time of the current host, written through the format
// language. The year goes through its last two digits first (2085 is written as 1985 by "Y").
std::string Now(std::string_view format);

// The format language on fields as they are (no checks). Codes: Y four-digit year, y its last
// two digits, N/n month, D/d day, H hours, h 12-hour hours, I/i minutes, S/s seconds, A/a
// AM/PM or am/pm, M/m three-letter month name in capitals or as written, T/t full month name;
// "?" makes the next number code write at least two digits; any other character is itself.
// A month outside 1 to 12 writes nothing for the name codes.
std::string FormatDateTime(const DateFields& date, const TimeFields& time, std::string_view format);

}  // namespace loom
