/*
 * Reads the exclusion list into canonical ids, and writes the winners as comma-separated lines in
 * the table's local text.
 */
#include "participants/DrawLists.h"

#include <algorithm>

namespace participants {

ExcludedList ExcludedIds(std::string_view utf8) {
  if (utf8.starts_with("\xEF\xBB\xBF")) utf8.remove_prefix(3);
  ExcludedList list;
  // Line numbers count blank lines too. The first line that is not an id stops reading, and the
  // ids read before it are kept.
  for (std::size_t number = 1; !utf8.empty(); ++number) {
    const std::size_t end = std::min(utf8.find('\n'), utf8.size());
    const std::string_view line = utf8.substr(0, end);
    // A last line without an LF ends the text. A CR left before the LF is trimmed by CanonicalId.
    utf8.remove_prefix(std::min(end + 1, utf8.size()));
    if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
    std::optional<std::string> id = CanonicalId(line);
    if (!id) {
      list.badLine = number;
      break;
    }
    list.ids.insert(std::move(*id));
  }
  return list;
}

text::Text WinnerLines(const ParticipantTable& table, const DrawResult& result,
                       std::string_view lineEnd) {
  text::Text lines;
  for (const Winner& winner : result.winners) {
    const Participant& row = table.rows()[winner.row];
    // Fields are written as they are, without quoting, so a comma inside a nickname stays in the
    // line.
    lines.append(std::to_string(winner.rank)).append(",").append(row.nickname).append(",");
    lines.append(row.userId).append(",").append(row.profileAddress).append(lineEnd);
  }
  return lines;
}

}  // namespace participants
