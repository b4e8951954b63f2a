#include "participants/ParticipantTable.h"

#include <algorithm>

#include "collector/ListingLines.h"
#include "participants/TimeOrder.h"
#include "text/TextOps.h"

namespace participants {
namespace {

constexpr text::TextView kFrom = "\xC0\xB4\xD7\xD4";  // 来自

// `value` into `into` with control characters as spaces, as the lines write values; `into`'s
// memory is used again.
void AssignClean(text::Text& into, text::TextView value) {
  into.assign(value);
  collector::BlankControlsOf(into);
}

}  // namespace

text::Text RegionOfSource(text::TextView source) {
  text::Text region = text::TrimBlanks(source);
  if (text::TextView(region).starts_with(kFrom)) {
    region = text::TrimBlanks(region.substr(kFrom.size()));
  }
  return collector::BlankControls(std::move(region));
}

std::uint32_t ParticipantTable::PostNumber(text::TextView address) {
  const auto [at, added] =
      m_postOfAddress.try_emplace(text::Text(address), static_cast<std::uint32_t>(m_posts.size()));
  if (added) m_posts.emplace_back(address);
  return at->second;
}

void ParticipantTable::Add(std::uint32_t post, collector::CollectType type,
                           const collector::ListedUser& user,
                           const std::optional<text::Text>& writtenTime) {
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
  ++row.counts[static_cast<std::size_t>(type)];
  if ((row.posts.empty() || row.posts.back() != post) &&
      std::find(row.posts.begin(), row.posts.end(), post) == row.posts.end()) {
    row.posts.push_back(post);
  }
  if (writtenTime && !writtenTime->empty()) {
    // A time that cannot be placed counts only while no time that can be was seen.
    const std::optional<std::int64_t> order = TimeOrder(*writtenTime, m_now);
    if (row.firstTime.empty() || (order && (!row.firstTimeOrder || *order < *row.firstTimeOrder))) {
      row.firstTime = *writtenTime;
      row.firstTimeOrder = order;
    }
  }
  if (type == collector::CollectType::Comment && user.source && !user.source->empty()) {
    row.region = RegionOfSource(*user.source);
  }
}

}  // namespace participants
