#include "participants/DrawLists.h"

#include <algorithm>

namespace participants {

std::unordered_set<std::string> ExcludedIds(std::string_view utf8) {
  if (utf8.starts_with("\xEF\xBB\xBF")) utf8.remove_prefix(3);
  std::unordered_set<std::string> ids;
  while (!utf8.empty()) {
    const std::size_t end = std::min(utf8.find('\n'), utf8.size());
    std::string_view line = utf8.substr(0, end);
    utf8.remove_prefix(std::min(end + 1, utf8.size()));
    const std::size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) continue;
    line = line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
    ids.emplace(line);
  }
  return ids;
}

text::Text WinnerLines(const ParticipantTable& table, const DrawResult& result,
                       std::string_view lineEnd) {
  text::Text lines;
  for (const Winner& winner : result.winners) {
    const Participant& row = table.rows()[winner.row];
    lines.append(std::to_string(winner.rank)).append(",").append(row.nickname).append(",");
    lines.append(row.userId).append(",").append(row.profileAddress).append(lineEnd);
  }
  return lines;
}

}  // namespace participants
