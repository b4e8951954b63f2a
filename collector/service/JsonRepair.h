#pragma once

// Mending the few faults that would make a whole listing answer unreadable as JSON, so that one
// bad value costs no more than its own field.

#include <optional>
#include <string>
#include <string_view>

namespace collector {

struct RepairedJson {
  std::string json;
  int repairs = 0;  // how many values or bytes were mended
};

// The answer with a UTF-8 byte-order mark dropped, each invalid UTF-8 sequence and each escaped
// lone surrogate (\ud800 without its partner) written as U+FFFD, and each number too large for
// 64 bits (or a double) written as a string, so that an id can still be read as text and any
// other field ignores it. Nothing when there was nothing to mend.
std::optional<RepairedJson> RepairJson(std::string_view answer);

// The answer without a leading UTF-8 byte-order mark.
std::string_view WithoutByteOrderMark(std::string_view answer);

}  // namespace collector
