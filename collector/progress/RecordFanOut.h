#pragma once

// One run record standing for several: the journal and whatever else follows a run's items (the
// participant table) are each told everything, in the order given.

#include <initializer_list>
#include <vector>

#include "collector/progress/RunRecord.h"

namespace collector {

class RecordFanOut final : public RunRecord {
 public:
  // Null records are left out.
  explicit RecordFanOut(std::initializer_list<RunRecord*> records);

  // Whether any record is left: a run given none keeps no items for one.
  bool empty() const { return m_records.empty(); }

  void PostStarted(text::Index post, ServiceInterface interface,
                   text::TextView listingAddress) override;
  // Every record but the last is given a copy of the page; the last is given the page itself.
  void PageRead(text::Index post, text::Index page, std::vector<RecordedItem> items,
                std::vector<std::string> itemKeys, const ListingPosition& next,
                const ServiceCounts& counts) override;
  void PostEnded(text::Index post, const PostCoverage& coverage) override;
  void RunEnded(RunState state) override;
  void Flush() override;
  // The first record's write error, in the order given.
  const std::string& writeError() const override;

 private:
  std::vector<RunRecord*> m_records;
};

}  // namespace collector
