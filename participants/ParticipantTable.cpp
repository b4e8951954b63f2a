#include "participants/ParticipantTable.h"

#include <algorithm>

#include "collector/ListingLines.h"
#include "participants/TimeOrder.h"
#include "text/TextOps.h"

namespace participants {
namespace {

constexpr text::TextView kFrom = "\xC0\xB4\xD7\xD4";  // 来自

}  // namespace

text::Text RegionOfSource(text::TextView source) {
  text::Text region = text::TrimBlanks(source);
  if (text::TextView(region).starts_with(kFrom))
    region = text::TrimBlanks(region.substr(kFrom.size()));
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
  const text::Text userId = collector::BlankControls(user.userId);
  const auto [at, added] = m_rowOfId.try_emplace(userId, m_rows.size());
  if (added) m_rows.emplace_back().userId = userId;
  Participant& row = m_rows[at->second];
  row.nickname = collector::BlankControls(user.nickname);
  row.profileAddress = collector::BlankControls(user.profileAddress);
  ++row.counts[static_cast<std::size_t>(type)];
  if (row.posts.empty() || row.posts.back() != post) {
    if (std::find(row.posts.begin(), row.posts.end(), post) == row.posts.end()) {
      row.posts.push_back(post);
    }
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
