#pragma once

#include <cstdint>

namespace text {

// A local calendar date and time of day, to the second.
struct DateTime {
  int year = 1970;
  int month = 1;  // 1 to 12
  int day = 1;    // 1 to 31
  int hour = 0;
  int minute = 0;
  int second = 0;
};

DateTime Now();
// The local date and time of `unixSeconds` (seconds since 1970-01-01 UTC).
DateTime LocalDateTime(std::int64_t unixSeconds);
inline int MonthOf(const DateTime& when) {
  return when.month;
}
inline int DayOf(const DateTime& when) {
  return when.day;
}

}  // namespace text
