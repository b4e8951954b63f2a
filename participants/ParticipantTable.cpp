#include "participants/ParticipantTable.h"

#include <algorithm>

#include "collector/lines/ListingLines.h"
#include "participants/TimeOrder.h"

namespace participants {
namespace {

constexpr text::TextView kFrom = "\xC0\xB4\xD7\xD4";  // 来自

// `value` into `into` with control characters as spaces, as the lines write values; `into`'s
// memory is used again.
void AssignClean(text::Text& into, text::TextView value) {
  into.assign(value);
  collector::BlankControlsOf(into);
}

// `value` without the blanks around it (spaces, tabs, CR, LF, vertical tabs, form feeds).
text::TextView WithoutBlanks(text::TextView value) {
  constexpr text::TextView kBlanks = " \t\r\n\v\f";
  const std::size_t first = value.find_first_not_of(kBlanks);
  if (first == text::TextView::npos) return {};
  return value.substr(first, value.find_last_not_of(kBlanks) - first + 1);
}

}  // namespace

text::TextView RegionOf(text::TextView source) {
  text::TextView value = WithoutBlanks(source);
  if (value.starts_with(kFrom)) value = WithoutBlanks(value.substr(kFrom.size()));
  return value;
}

std::uint32_t ParticipantTable::PostNumber(text::TextView address) {
  const auto [at, added] =
      m_postOfAddress.try_emplace(text::Text(address), static_cast<std::uint32_t>(m_posts.size()));
  if (added) m_posts.emplace_back(address);
  return at->second;
}

void ParticipantTable::Add(std::uint32_t post, collector::CollectType type,
                           const collector::ListedUser& user,
                           const std::optional<text::Text>& writtenTime,
                           const std::optional<text::DateTime>& listedAt) {
  if (user.userId.empty()) return;
  m_id.clear();
  AssignClean(m_id, user.userId);
  auto at = m_rowOfId.find(m_id);
  if (at == m_rowOfId.end()) {
    at = m_rowOfId.emplace(m_id, m_rows.size()).first;
    m_rows.emplace_back().userId = m_id;
  }
  Participant& row = m_rows[at->second];
  AssignClean(row.nickname, user.nickname);
  AssignClean(row.profileAddress, user.profileAddress);
  const collector::ListingKind& kind = collector::KindOf(type);
  ++row.counts[static_cast<std::size_t>(kind.readUnder.value_or(type))];
  if ((row.posts.empty() || row.posts.back() != post) &&
      std::find(row.posts.begin(), row.posts.end(), post) == row.posts.end()) {
    row.posts.push_back(post);
  }
  if (writtenTime && !writtenTime->empty() && *writtenTime != row.firstTime) {
    // A time that cannot be placed counts only while no time that can be was seen.
    const std::optional<std::int64_t> order = TimeOrder(*writtenTime, listedAt.value_or(m_now));
    if (row.firstTime.empty() || (order && (!row.firstTimeOrder || *order < *row.firstTimeOrder))) {
      row.firstTime = *writtenTime;
      row.firstTimeOrder = order;
    }
  }
  if (type == collector::CollectType::Comment && user.source && !user.source->empty()) {
    AssignClean(row.region, RegionOf(*user.source));
  }
}

}  // namespace participants
