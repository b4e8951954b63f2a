#pragma once

// The numbers behind the charts of one or more runs: activity over time, IP regions, the most
// active participants and how much of each list was collected. Fed by journals (each item
// counted once, as the participant table counts it) or item by item.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "collector/progress/RunRecord.h"
#include "collector/service/ListingKinds.h"
#include "journal/RunJournal.h"
#include "statistics/JournalItems.h"
#include "text/DateTime.h"
#include "text/Text.h"

namespace statistics {

// Items per post listing (评论, 转发, 点赞), in collector::CollectType order; a reply counts as a
// comment, as in the participant table.
using KindCounts = std::array<std::uint32_t, collector::kPostListingCount>;

struct ActivityBin {
  text::DateTime start;  // the first second of its hour or day, on the service's local clock
  KindCounts items{};
};

struct Activity {
  bool byDay = false;  // the bins are days (the items span more than three days), else hours
  std::vector<ActivityBin> bins;  // every hour or day from the first item's to the last's
  std::uint32_t undated = 0;      // items without a time that can be read (likes have none)
};

struct PlaceCount {
  text::Text place;  // local text, as listed
  std::uint32_t items = 0;
};

// The comments' IP regions (replies included: the service gives regions for comments only).
struct Places {
  std::vector<PlaceCount> top;  // the most frequent, most first (equal counts: first seen first)
  std::uint32_t others = 0;     // the comments of every other place
  std::uint32_t unknown = 0;    // comments without a place
};

struct ActiveUser {
  text::Text nickname;  // the last one seen
  text::Text userId;
  KindCounts items{};
  std::uint32_t Total() const { return items[0] + items[1] + items[2]; }
};

// Why a list ended, as the coverage chart colours it.
enum class CoverageEnd {
  kListEnd,     // the list's own end
  kEndPage,     // the end page asked for
  kServiceCap,  // the service served no more than it did (an empty page or a repeated one)
  kBlocked,     // a login, a captcha or too many requests
  kFailed,      // a page that could not be read
  kUnfinished,  // stopped by the user, the output closed, or not ended yet
};
inline constexpr std::size_t kCoverageEndCount = 6;

struct CoverageBar {
  std::uint32_t post = 0;                                         // the post's number (see posts())
  collector::CollectType type = collector::CollectType::Comment;  // Reply: the replies' lists
  text::Index collected = 0;
  std::optional<long long> count;  // the service's own count, when it gave one
  CoverageEnd end = CoverageEnd::kUnfinished;
};

CoverageEnd CoverageEndOf(collector::ListEnd end);

class RunStatistics {
 public:
  static constexpr std::size_t kTopPlaces = 15;
  static constexpr std::size_t kTopUsers = 20;
  // Items spanning more than this many days are binned by day.
  static constexpr std::int64_t kHourlyDays = 3;

  // Adds the run that the journal at `path` records: its items but for those a journal read
  // before held, and its coverage (of a post and listing that an earlier journal covered too,
  // the fuller one). False when the file is no journal that can be read, with `error` saying why.
  bool Read(const std::string& path, std::string& error);

  Activity ActivityOf() const;
  Places PlacesOf(std::size_t top = kTopPlaces) const;
  // The users with the most items across posts and listings, most first (equal totals: first
  // seen first).
  std::vector<ActiveUser> MostActive(std::size_t top = kTopUsers) const;
  // One bar per post and listing, in the order read.
  const std::vector<CoverageBar>& Coverage() const { return m_coverage; }
  // The post addresses (local text) by their number.
  const std::vector<text::Text>& posts() const { return m_items.posts(); }

 private:
  void Take(const JournalItem& item);
  void Cover(const CoverageBar& bar);

  JournalItems m_items;
  std::vector<std::pair<std::int64_t, collector::CollectType>> m_times;  // dated items
  std::uint32_t m_undated = 0;
  std::vector<PlaceCount> m_places;  // in order of first appearance
  std::unordered_map<text::Text, std::size_t> m_placeIndex;
  std::uint32_t m_unknownPlace = 0;
  std::vector<ActiveUser> m_users;  // in order of first appearance
  std::unordered_map<text::Text, std::size_t> m_userIndex;
  std::vector<CoverageBar> m_coverage;
};

}  // namespace statistics
