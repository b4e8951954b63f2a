#pragma once

// Reading a line that the default template made back into its values.

#include <array>
#include <optional>
#include <string_view>

namespace collector {

// The values of a line "@#昵称#,#ID#,#时间#,#地址#,#评论#" made, in that order: nickname, user
// id, time, profile address, comment. `line` may be in the local code or in UTF-8: the commas
// and digits looked for are single bytes that no character of either holds (the digits of a
// four-byte GB18030 character follow a byte at 0x81 or above, never a comma).
//
// Of the values only the comment may hold any character; the id is digits, and neither the
// time nor the address holds a comma. A nickname with commas in it is told from its line by the
// address, which names the user's id: the values start at the first comma followed by digits,
// two more commas and an address holding those digits. A line without such a place is cut at its
// first four commas. Nothing for a line that does not begin with "@" or has fewer than four
// commas: the user typed it, or another template made it.
std::optional<std::array<std::string_view, 5>> DefaultLineFields(std::string_view line);

}  // namespace collector
