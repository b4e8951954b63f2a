#pragma once

// The participant table fed by a run as it goes: the run's record is told every page's items
// with their fields as listed, which is what the table needs (and what a journal keeps, so a
// table made from journals is fed the same way).

#include <cstdint>
#include <optional>
#include <vector>

#include "collector/lines/ListingLines.h"
#include "collector/progress/RunRecord.h"
#include "participants/ParticipantTable.h"

namespace participants {

// The local time of a page read at `unixSeconds`, when that is known.
std::optional<text::DateTime> ListedAt(const std::optional<std::int64_t>& unixSeconds);

class ParticipantRecord final : public collector::RunRecord {
 public:
  // The items of a run of `inputs` over `addresses` (local text, as the run takes them) go to
  // `table`; their times are written as the run's lines write them.
  ParticipantRecord(ParticipantTable& table, const std::vector<text::Text>& addresses,
                    const collector::RunInputs& inputs, collector::Clock clock = &text::Now);

  // Listing `listing` of the run (see collector::PlaceOfListing) listed `user` on a page read
  // at `listedAt` (local time), against which a relative time ("5分钟前", "今天 23:59") is dated;
  // without it, against the clock (a page read just now).
  void Take(text::Index listing, const collector::ListedUser& user,
            const std::optional<text::DateTime>& listedAt = std::nullopt);

  void PostStarted(text::Index, collector::ServiceInterface, text::TextView) override {}
  void PageRead(text::Index post, text::Index page, std::vector<collector::RecordedItem> items,
                std::vector<std::string> itemKeys, const collector::ListingPosition& next,
                const collector::ServiceCounts& counts) override;
  void PostEnded(text::Index, const collector::PostCoverage&) override {}
  void RunEnded(collector::RunState) override {}

 private:
  ParticipantTable& m_table;
  std::vector<std::uint32_t> m_postNumbers;  // the table's number of each address of the run
  std::vector<collector::CollectType> m_types;
  bool m_dateOnly;
  collector::Clock m_clock;
};

}  // namespace participants
