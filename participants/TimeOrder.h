#pragma once

// Which of two listed times, as lines write them, is the earlier.

#include <cstdint>
#include <optional>

#include "text/DateTime.h"
#include "text/Text.h"

namespace participants {

// A time as a line writes it (local text: "2022-8-7 09:32", "2022-8-7", "8月7日 12:30", "今天
// 12:30", "5分钟前", "30秒前"), as seconds on a local calendar that orders them: a month and day
// fall in `now`'s year, today is `now`'s date, and "ago" counts back from `now`. Nothing for a
// text that is none of these.
std::optional<std::int64_t> TimeOrder(text::TextView written, const text::DateTime& now);

}  // namespace participants
