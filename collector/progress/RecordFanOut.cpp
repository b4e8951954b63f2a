/*
 * The same fan-out for RunRecord: each event goes to every non-null record in construction order.
 * PageRead copies the page's items and keys for all but the last record and moves them into the
 * last, so a single record costs no copy. writeError reports the first record whose error is not
 * empty.
 */
#include "collector/progress/RecordFanOut.h"

#include <algorithm>

namespace collector {

RecordFanOut::RecordFanOut(std::initializer_list<RunRecord*> records) {
  std::copy_if(records.begin(), records.end(), std::back_inserter(m_records),
               [](const RunRecord* record) { return record != nullptr; });
}

void RecordFanOut::PostStarted(text::Index post, ServiceInterface interface,
                               text::TextView listingAddress) {
  for (RunRecord* record : m_records) {
    record->PostStarted(post, interface, listingAddress);
  }
}

void RecordFanOut::PageRead(text::Index post, text::Index page, std::vector<RecordedItem> items,
                            std::vector<std::string> itemKeys, const ListingPosition& next,
                            const ServiceCounts& counts) {
  // Writing i + 1 < size() avoids the wrap of size() - 1 on an empty list. With three records,
  // indices 0 and 1 get copies and index 2 gets the originals.
  for (std::size_t i = 0; i + 1 < m_records.size(); ++i) {
    m_records[i]->PageRead(post, page, items, itemKeys, next, counts);
  }
  if (!m_records.empty()) {
    m_records.back()->PageRead(post, page, std::move(items), std::move(itemKeys), next, counts);
  }
}

void RecordFanOut::PostEnded(text::Index post, const PostCoverage& coverage) {
  for (RunRecord* record : m_records) {
    record->PostEnded(post, coverage);
  }
}

void RecordFanOut::RunEnded(RunState state) {
  for (RunRecord* record : m_records) {
    record->RunEnded(state);
  }
}

void RecordFanOut::Flush() {
  for (RunRecord* record : m_records) {
    record->Flush();
  }
}

const std::string& RecordFanOut::writeError() const {
  for (const RunRecord* record : m_records) {
    if (!record->writeError().empty()) return record->writeError();
  }
  // When no record has an error, the answer falls back to the base class's own writeError.
  return RunRecord::writeError();
}

}  // namespace collector
