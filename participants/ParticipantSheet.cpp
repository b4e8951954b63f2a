/*
 * Turns the participant table into a sheet. Each row holds the nickname, id and profile address
 * converted from local text to UTF-8, one count per listing type, then the number of posts, the
 * first time and the region. The header is split from kParticipantHeader.
 */
#include "participants/ParticipantSheet.h"

#include <string_view>

#include "platform/LocalCode.h"

namespace participants {

std::string Utf8(text::TextView local) {
  std::string utf8;
  platform::local_code::AppendUtf8(local, utf8);
  return utf8;
}

namespace {

sheets::Row SheetRow(const Participant& row) {
  // Counts become decimal text, with the cell's second field set to true.
  const auto number = [](std::size_t value) { return sheets::Cell{std::to_string(value), true}; };
  sheets::Row cells = {{Utf8(row.nickname)}, {Utf8(row.userId)}, {Utf8(row.profileAddress)}};
  for (const std::uint32_t count : row.counts) {
    cells.push_back(number(count));
  }
  cells.push_back(number(row.posts.size()));
  cells.push_back({Utf8(row.firstTime)});
  cells.push_back({Utf8(row.region)});
  return cells;
}

}  // namespace

sheets::Sheet ParticipantSheet(const ParticipantTable& table, std::span<const std::size_t> order) {
  sheets::Sheet sheet;
  const std::string_view header = kParticipantHeader;
  // Splits on commas, letting start reach the end. "a,b" gives "a" and "b", and a trailing comma
  // gives a final empty header.
  for (std::size_t start = 0; start <= header.size();) {
    const std::size_t comma = std::min(header.find(',', start), header.size());
    sheet.header.push_back({std::string(header.substr(start, comma - start))});
    start = comma + 1;
  }
  const auto& rows = table.rows();
  sheet.rows.reserve(order.empty() ? rows.size() : order.size());
  // An empty order lists every row in table order. Otherwise only the given indices are listed, in
  // their order, and indices out of range are skipped.
  if (order.empty()) {
    for (const Participant& row : rows) {
      sheet.rows.push_back(SheetRow(row));
    }
  }
  for (const std::size_t index : order) {
    if (index < rows.size()) sheet.rows.push_back(SheetRow(rows[index]));
  }
  return sheet;
}

}  // namespace participants
