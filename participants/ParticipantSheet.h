#pragma once

// The participant table as a spreadsheet: its header and one row per participant, in UTF-8.

#include <span>

#include "participants/ParticipantTable.h"
#include "sheets/Sheet.h"

namespace participants {

// The header's columns, comma-separated.
inline constexpr const char* kParticipantHeader =
    "昵称,ID,地址,评论,转发,点赞,微博数,首次时间,IP属地";

// The ID is a text cell (a 16-digit id must survive a spreadsheet), the counts are numbers. The
// rows are those of `order` (indexes into the table's rows, as a sorted view shows them) when it
// is given, else the table's rows in their own order.
sheets::Sheet ParticipantSheet(const ParticipantTable& table,
                               std::span<const std::size_t> order = {});

// Local text as UTF-8.
std::string Utf8(text::TextView local);

}  // namespace participants
