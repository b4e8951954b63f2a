/*
 * Reads the clock and splits Unix seconds into local calendar fields, with ordinary years and
 * months counted from one.
 */
#include "text/DateTime.h"

#include <ctime>

namespace text {

DateTime Now() {
  return LocalDateTime(std::time(nullptr));
}

DateTime LocalDateTime(std::int64_t unixSeconds) {
  const auto seconds = static_cast<std::time_t>(unixSeconds);
  std::tm local{};
  localtime_r(&seconds, &local);
  return DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                  local.tm_hour,        local.tm_min,     local.tm_sec};
}

}  // namespace text
