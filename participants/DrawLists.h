#pragma once

// The draw's lists as text: the ids to exclude, read one a line, and the winners, written one a
// line as "rank,昵称,ID,地址".

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>

#include "participants/Draw.h"
#include "participants/ParticipantTable.h"

namespace participants {

struct ExcludedList {
  std::unordered_set<std::string> ids;  // digits, without leading zeros (see CanonicalId)
  std::size_t badLine = 0;              // the first line that holds no user id, from 1; 0: none
};

// The ids of a list, one a line (LF or CR LF, blanks around an id and empty lines ignored, a
// byte-order mark skipped), each as CanonicalId gives it: "  007 " excludes user 7.
ExcludedList ExcludedIds(std::string_view utf8);

// The winners' lines in local text, each ended by `lineEnd`.
text::Text WinnerLines(const ParticipantTable& table, const DrawResult& result,
                       std::string_view lineEnd);

}  // namespace participants
