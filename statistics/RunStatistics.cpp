/*
 * Turns journals into the numbers behind the charts. Read lets JournalItems hand each item not
 * seen in an earlier journal to Take, then records one coverage bar per report row, plus a replies
 * bar for comment rows when the run collected replies. Take files each item three ways: its time
 * into m_times or the undated count, its IP region when its kind index is the comment slot, and a
 * per-listing count on its user's row. ActivityOf, PlacesOf and MostActive build their results
 * from copies of this state, so they can be asked any number of times between reads.
 */
#include "statistics/RunStatistics.h"

#include <algorithm>
#include <ctime>

#include "collector/lines/ListingLines.h"
#include "participants/ParticipantTable.h"
#include "participants/TimeOrder.h"
#include "text/TextOps.h"

namespace statistics {
namespace {

constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kDay = 24 * kHour;

// The calendar time of `order`, seconds on the local calendar that participants::TimeOrder
// counts (a day is 86 400 of them, from 1970-01-01).
text::DateTime CalendarTime(std::int64_t order) {
  const auto seconds = static_cast<std::time_t>(order);
  std::tm parts{};
  ::gmtime_r(&seconds, &parts);
  return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
          parts.tm_hour,        parts.tm_min,     parts.tm_sec};
}

// Integer division truncates toward zero, which rounds a negative value up; the check steps back
// one step. FloorTo(7201, 3600) is 7200. FloorTo(-1, 3600) first gives 0, which is above -1, so
// the result is -3600.
std::int64_t FloorTo(std::int64_t value, std::int64_t step) {
  const std::int64_t down = value / step * step;
  return down > value ? down - step : down;
}

// Maps a type to the listing it is read under, so a reply lands in the comment slot; a type
// without readUnder stands for itself. The result indexes KindCounts.
std::size_t KindIndex(collector::CollectType type) {
  return static_cast<std::size_t>(collector::KindOf(type).readUnder.value_or(type));
}

// The replies collected under a comment listing's items, as a bar of their own.
CoverageBar RepliesBar(std::uint32_t post, const journal::PostReport& row) {
  // A replies bar starts as reaching its list's end. Any cut reply list marks it failed, even when
  // its comment listing ended well, and failure outranks unfinished. Otherwise, an unfinished
  // comment listing leaves its replies unfinished too.
  CoverageBar bar{post, collector::CollectType::Reply, row.replies, row.replyCount,
                  CoverageEnd::kListEnd};
  if (row.replyListsCut > 0) {
    bar.end = CoverageEnd::kFailed;
  } else if (CoverageEndOf(row.end) == CoverageEnd::kUnfinished) {
    bar.end = CoverageEnd::kUnfinished;
  }
  return bar;
}

}  // namespace

// kNone, kStopped and kOutputClosed break to the final return, as would any value the switch does
// not name, and all come back as kUnfinished.
CoverageEnd CoverageEndOf(collector::ListEnd end) {
  using collector::ListEnd;
  switch (end) {
    case ListEnd::kEnd:
      return CoverageEnd::kListEnd;
    case ListEnd::kEndPage:
      return CoverageEnd::kEndPage;
    case ListEnd::kServiceCap:
    case ListEnd::kRepeated:
      return CoverageEnd::kServiceCap;
    case ListEnd::kLoginNeeded:
    case ListEnd::kCaptcha:
    case ListEnd::kRateLimited:
      return CoverageEnd::kBlocked;
    case ListEnd::kFailed:
      return CoverageEnd::kFailed;
    case ListEnd::kNone:
    case ListEnd::kStopped:
    case ListEnd::kOutputClosed:
      break;
  }
  return CoverageEnd::kUnfinished;
}

bool RunStatistics::Read(const std::string& path, std::string& error) {
  const JournalItems::Opened opened = m_items.Read(
      path, [this](const JournalItem& item) { Take(item); }, error);
  if (!opened.journal) return false;
  // The same file under another path counts as read, but it adds no coverage bars, so they are not
  // counted twice.
  if (opened.readBefore) return true;
  const bool replies = opened.journal->run().inputs.replies;
  for (const journal::PostReport& row : opened.journal->Report()) {
    // The trimmed address yields the same post number that JournalItems gave this run's items, so
    // bars and items line up by post.
    const std::uint32_t post = m_items.PostNumber(text::TrimBlanks(row.address));
    Cover({post, row.type, row.collected, row.count, CoverageEndOf(row.end)});
    if (replies && row.type == collector::CollectType::Comment) Cover(RepliesBar(post, row));
  }
  return true;
}

void RunStatistics::Take(const JournalItem& item) {
  const collector::ListedUser& user = item.user;
  // Relative times are dated by when their page was read; the current time stands in only when the
  // item carries no such time.
  const text::DateTime now = item.listedAt.value_or(text::Now());
  std::optional<std::int64_t> order;
  if (user.time && !user.time->empty()) {
    order = participants::TimeOrder(collector::NormaliseTime(*user.time, false, now), now);
  }
  if (order) {
    m_times.emplace_back(*order, item.type);
  } else {
    ++m_undated;
  }
  // Only items in the comment slot, that is comments and replies, are counted by region.
  if (KindIndex(item.type) == static_cast<std::size_t>(collector::CollectType::Comment)) {
    const text::TextView place = user.source ? participants::RegionOf(*user.source) : "";
    if (place.empty()) {
      ++m_unknownPlace;
    } else {
      const auto [at, added] = m_placeIndex.try_emplace(text::Text(place), m_places.size());
      if (added) m_places.push_back({text::Text(place), 0});
      ++m_places[at->second].items;
    }
  }
  // An item without a user id still counts in the times and places above, but it gets no user row.
  if (user.userId.empty()) return;  // no participant, as in the participant table
  const auto [at, added] = m_userIndex.try_emplace(user.userId, m_users.size());
  // The first sighting fixes the row's position, which is what keeps MostActive's order of first
  // appearance among equal totals.
  if (added) m_users.push_back({{}, user.userId, {}});
  ActiveUser& row = m_users[at->second];
  // Overwritten on every item, so the row keeps the last nickname seen.
  row.nickname = collector::BlankControls(user.nickname);
  ++row.items[KindIndex(item.type)];
}

void RunStatistics::Cover(const CoverageBar& bar) {
  const auto same = std::find_if(m_coverage.begin(), m_coverage.end(), [&](const CoverageBar& b) {
    return b.post == bar.post && b.type == bar.type;
  });
  if (same == m_coverage.end()) {
    m_coverage.push_back(bar);
  } else if (bar.collected > same->collected) {
    *same = bar;
  }
}

Activity RunStatistics::ActivityOf() const {
  Activity activity;
  activity.undated = m_undated;
  if (m_times.empty()) return activity;
  const auto [first, last] =
      std::minmax_element(m_times.begin(), m_times.end(),
                          [](const auto& a, const auto& b) { return a.first < b.first; });
  // Only a span strictly above kHourlyDays days switches to days: items exactly 3 days (259200 s)
  // apart stay hourly.
  activity.byDay = last->first - first->first > kHourlyDays * kDay;
  const std::int64_t step = activity.byDay ? kDay : kHour;
  const std::int64_t start = FloorTo(first->first, step);
  // The first bin starts at the first item's hour or day. Hourly, with the first item at 7300 and
  // the last at 14500: start is 7200, and bins = 7300/3600 + 1 = 3. Every bin in between exists,
  // even if empty.
  const auto bins = static_cast<std::size_t>((last->first - start) / step + 1);
  activity.bins.resize(bins);
  for (std::size_t bin = 0; bin < bins; ++bin) {
    activity.bins[bin].start = CalendarTime(start + static_cast<std::int64_t>(bin) * step);
  }
  for (const auto& [order, type] : m_times) {
    // Each order is at least `start` and at most the last item's order, so the index lies in
    // 0..bins-1.
    ++activity.bins[static_cast<std::size_t>((order - start) / step)].items[KindIndex(type)];
  }
  return activity;
}

Places RunStatistics::PlacesOf(std::size_t top) const {
  Places places;
  places.unknown = m_unknownPlace;
  places.top = m_places;
  // The stable sort keeps the first-seen order among equal counts.
  std::stable_sort(places.top.begin(), places.top.end(),
                   [](const PlaceCount& a, const PlaceCount& b) { return a.items > b.items; });
  // Counts beyond `top` are summed into `others` before truncation; a `top` of 0 puts every place
  // there.
  for (std::size_t rest = top; rest < places.top.size(); ++rest) {
    places.others += places.top[rest].items;
  }
  if (places.top.size() > top) places.top.resize(top);
  return places;
}

std::vector<ActiveUser> RunStatistics::MostActive(std::size_t top) const {
  std::vector<ActiveUser> users = m_users;
  // kept is taken before the sort. The stable sort leaves users with equal totals in the order
  // they were first seen.
  const std::size_t kept = std::min(top, users.size());
  std::stable_sort(users.begin(), users.end(),
                   [](const ActiveUser& a, const ActiveUser& b) { return a.Total() > b.Total(); });
  users.resize(kept);
  return users;
}

}  // namespace statistics
