/*
 * Turns a time written in a listing into a signed count of seconds on a calendar without time
 * zones, so that times compare by plain subtraction. TimeOrder tries the forms in turn: the today
 * mark with an optional clock, then a leading number followed by the minutes-ago or seconds-ago
 * mark, a dash-separated year-month-day, or a date with month and day marks, each date optionally
 * followed by a clock that TakeClock reads. TakeNumber and TakeMark consume from the front of one
 * string_view, so each step sees only what earlier steps left. Anything missing or left over gives
 * nothing.
 */
#include "participants/TimeOrder.h"

#include <charconv>
#include <string_view>

namespace participants {
namespace {

constexpr std::string_view kYearMark = "-";
constexpr std::string_view kMonth = "\xD4\xC2";                       // 月
constexpr std::string_view kDay = "\xC8\xD5";                         // 日
constexpr std::string_view kToday = "\xBD\xF1\xCC\xEC";               // 今天
constexpr std::string_view kMinutesAgo = "\xB7\xD6\xD6\xD3\xC7\xB0";  // 分钟前
constexpr std::string_view kSecondsAgo = "\xC3\xEB\xC7\xB0";          // 秒前

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(std::int64_t year, int month, int day) {
  // Counting the year from March puts a leap day last, so the month offset below needs no
  // leap-year case.
  year -= month <= 2 ? 1 : 0;
  // Rounds toward minus infinity for negative years, which plain division would not.
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const auto yearOfEra = static_cast<unsigned>(year - era * 400);
  const unsigned dayOfYear = (153 * static_cast<unsigned>(month + (month > 2 ? -3 : 9)) + 2) / 5 +
                             static_cast<unsigned>(day) - 1;
  const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // Example: 1970-01-01 gives year 1969, era 4, yearOfEra 369, dayOfYear 306, dayOfEra 135080, and
  // 4*146097+135080-719468 = 0.
  return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

std::int64_t Seconds(std::int64_t year, int month, int day, int hour, int minute, int second) {
  return DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

// Reads a whole number at the front of `rest` and drops it; nothing when none is there.
std::optional<int> TakeNumber(std::string_view& rest) {
  int value = 0;
  // A leading '-' is accepted but no '+' or space; a value beyond int fails too, and on any
  // failure `rest` is left untouched.
  const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
  if (error != std::errc()) return std::nullopt;
  rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
  return value;
}

bool TakeMark(std::string_view& rest, std::string_view mark) {
  if (!rest.starts_with(mark)) return false;
  rest.remove_prefix(mark.size());
  return true;
}

// "H:M[:S]" or nothing, after a space; false for anything else left over.
bool TakeClock(std::string_view rest, int& hour, int& minute, int& second) {
  // A date alone stands for midnight: the caller's fields keep their zeros.
  if (rest.empty()) return true;
  if (!TakeMark(rest, " ")) return false;
  const std::optional<int> h = TakeNumber(rest);
  if (!h || !TakeMark(rest, ":")) return false;
  const std::optional<int> m = TakeNumber(rest);
  if (!m) return false;
  std::optional<int> s = 0;
  // Seconds are optional, but a trailing colon with no number fails.
  if (TakeMark(rest, ":")) s = TakeNumber(rest);
  // The output fields are written only once the whole clock has been read.
  if (!s || !rest.empty()) return false;
  hour = *h;
  minute = *m;
  second = *s;
  return true;
}

}  // namespace

std::optional<std::int64_t> TimeOrder(text::TextView written, const text::DateTime& now) {
  std::string_view rest = written;
  int hour = 0, minute = 0, second = 0;
  if (TakeMark(rest, kToday)) {
    if (!TakeClock(rest, hour, minute, second)) return std::nullopt;
    return Seconds(now.year, now.month, now.day, hour, minute, second);
  }
  const std::optional<int> first = TakeNumber(rest);
  if (!first) return std::nullopt;
  const std::int64_t nowSeconds =
      Seconds(now.year, now.month, now.day, now.hour, now.minute, now.second);
  // The mark must be all that is left; "5" with the minutes-ago mark gives nowSeconds - 300.
  if (rest == kMinutesAgo) return nowSeconds - std::int64_t{*first} * 60;
  if (rest == kSecondsAgo) return nowSeconds - *first;
  // Only the dashed form sets the year; a month-and-day date takes `now`'s year.
  std::int64_t year = now.year;
  std::optional<int> month, day;
  if (TakeMark(rest, kYearMark)) {  // Y-M-D
    year = *first;
    month = TakeNumber(rest);
    if (!month || !TakeMark(rest, kYearMark)) return std::nullopt;
    day = TakeNumber(rest);
  } else if (TakeMark(rest, kMonth)) {  // M月D日
    month = first;
    day = TakeNumber(rest);
    // A missing day is left for the common check below.
    if (day && !TakeMark(rest, kDay)) return std::nullopt;
  }
  // A leading number followed by neither mark leaves `month` empty, so a bare number gives
  // nothing.
  if (!month || !day || !TakeClock(rest, hour, minute, second)) return std::nullopt;
  return Seconds(year, *month, *day, hour, minute, second);
}

}  // namespace participants
