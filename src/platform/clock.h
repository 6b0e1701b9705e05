// Local date and time, the millisecond tick count and the locale's date and time formats.
#pragma once

#include <cstdint>
#include <string>

namespace loom {

// A local calendar date and time of day, as the system clock gives it.
struct LocalDateTime {
  int year = 1988;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;   // 0..23
  int minute = 0;
  int second = 0;
  int millisecond = 0;

  friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

// The local date and time of a count of seconds since 1970 (a file's time stamp).
LocalDateTime LocalTimeOf(int64_t seconds);

// The current local date and time from the system clock. Prefer CurrentHost().Now(), which tests
// can fix.
LocalDateTime SystemNow();

// A 32-bit millisecond count from the steady clock; it wraps after about 49.7 days. Prefer
// CurrentHost().TickCount() (or GetTickCount() of platform/host.h).
uint32_t SystemTickCount();

// The date in the C library's "%x" format and the time in its "%X" format, for the locale that
// the environment names (LC_ALL, LC_TIME, LANG; "C" gives 12/31/99 and 23:59:59).
std::string ShortDateText(const LocalDateTime& when);
std::string LongTimeText(const LocalDateTime& when);

}  // namespace loom
