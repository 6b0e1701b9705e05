// Fuzz target: the date format language and the date and time commands around it. Input:
// texts separated by 0x1F: year, month, day, hours, minutes, seconds, the format, a day count
// and a list of weekday names. FormatDateTime also runs on raw field values taken from the
// first bytes of the format, in and out of range.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/command_table.h"
#include "engine/datetime.h"
#include "engine/errors.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  loom::fuzz::StartRun();
  std::vector<std::string> f = loom::fuzz::SplitFields(loom::fuzz::AsText(data, size), 9);
  const std::string& format = f[6];

  int32_t raw[6] = {};
  std::memcpy(raw, format.data(), std::min(sizeof raw, format.size()));
  loom::FormatDateTime({raw[0], raw[1], raw[2]}, {raw[3], raw[4], raw[5]}, format);
  loom::Now(format);

  try {
    loom::DateTimeFormat(f[0], f[1], f[2], f[3], f[4], f[5], format);
  } catch (const loom::EParse&) {
  }
  try {
    loom::DayOfTheWeek(f[0], f[1], f[2], f[8]);
  } catch (const loom::EParse&) {
  }
  for (uint8_t command : {loom::kCmdAddDays, loom::kCmdAddWeekDays}) {
    if (!loom::NonNumericCountMessage(command, f[7]).empty()) continue;
    std::string year = f[0], month = f[1], day = f[2];
    try {
      if (command == loom::kCmdAddDays) {
        loom::AddDays(year, month, day, f[7]);
      } else {
        loom::AddWeekDays(year, month, day, f[7], "");
      }
    } catch (const loom::EParse&) {
    }
  }
  return 0;
}
