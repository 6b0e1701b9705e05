// Local date and time, the millisecond tick count and the locale's date and time formats.
#include "platform/clock.h"

#include <chrono>
#include <clocale>
#include <ctime>
#include <locale.h>

namespace loom {

namespace {

// Turns clock readings into a LocalDateTime and formats one as text. SystemNow takes a single
// reading, gets the date and time from LocalTimeOf and adds the milliseconds itself. The two text
// functions share FormatWithLocale, which has ToTm build the structure that the C library formats.
std::tm ToTm(const LocalDateTime& when) {
  std::tm tm{};
  tm.tm_year = when.year - 1900;
  tm.tm_mon = when.month - 1;
  tm.tm_mday = when.day;
  tm.tm_hour = when.hour;
  tm.tm_min = when.minute;
  tm.tm_sec = when.second;
  tm.tm_isdst = -1;
  // Fills in the day of the week, which some locales' formats show.
  std::tm copy = tm;
  // mktime may also change the other fields, so it gets a copy and only the weekday is taken back.
  // If it fails, the weekday stays 0, Sunday.
  if (std::mktime(&copy) != static_cast<std::time_t>(-1)) tm.tm_wday = copy.tm_wday;
  return tm;
}

// Formats with the environment's LC_TIME without touching the process-wide locale.
std::string FormatWithLocale(const LocalDateTime& when, const char* format) {
  std::tm tm = ToTm(when);
  locale_t locale = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0));
  // newlocale fails when the environment names a locale that is not installed; the C locale then
  // takes its place.
  if (locale == static_cast<locale_t>(0)) locale = newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(0));
  char buffer[256];
  size_t length = strftime_l(buffer, sizeof buffer, format, &tm, locale);
  freelocale(locale);
  // The length is 0 when the text does not fit the buffer, which gives an empty string.
  return std::string(buffer, length);
}

}  // namespace

LocalDateTime LocalTimeOf(int64_t seconds) {
  std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  localtime_r(&t, &tm);
  LocalDateTime result;
  result.year = tm.tm_year + 1900;
  result.month = tm.tm_mon + 1;
  result.day = tm.tm_mday;
  result.hour = tm.tm_hour;
  result.minute = tm.tm_min;
  result.second = tm.tm_sec;
  return result;
}

LocalDateTime SystemNow() {
  auto now = std::chrono::system_clock::now();
  LocalDateTime result = LocalTimeOf(std::chrono::system_clock::to_time_t(now));
  auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  // The remainder is negative for times before 1970; -250 becomes 750.
  if (millis < 0) millis += 1000;
  result.millisecond = static_cast<int>(millis);
  return result;
}

uint32_t SystemTickCount() {
  auto since = std::chrono::steady_clock::now().time_since_epoch();
  // Keeps the low 32 bits, so unsigned differences stay right across a wrap.
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

std::string ShortDateText(const LocalDateTime& when) { return FormatWithLocale(when, "%x"); }

std::string LongTimeText(const LocalDateTime& when) { return FormatWithLocale(when, "%X"); }

}  // namespace loom
