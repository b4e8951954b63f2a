/*
 * Feeds a ParticipantTable from a run's listings. The constructor fixes the table's number for
 * each address of the run. Each listed user is then placed by post and listing type, its time is
 * normalised, and the user is added to the table.
 */
#include "participants/ParticipantRecord.h"

#include "text/TextOps.h"

namespace participants {

std::optional<text::DateTime> ListedAt(const std::optional<std::int64_t>& unixSeconds) {
  if (!unixSeconds) return std::nullopt;
  // The seconds become a local date and time; a missing value stays missing.
  return text::LocalDateTime(*unixSeconds);
}

ParticipantRecord::ParticipantRecord(ParticipantTable& table,
                                     const std::vector<text::Text>& addresses,
                                     const collector::RunInputs& inputs, collector::Clock clock)
    : m_table(table), m_types(inputs.Types()), m_dateOnly(inputs.dateOnly), m_clock(clock) {
  m_postNumbers.reserve(addresses.size());
  for (const text::Text& address : addresses) {
    // As the run reads it: without the blanks around it.
    m_postNumbers.push_back(m_table.PostNumber(text::TrimBlanks(address)));
  }
}

void ParticipantRecord::Take(text::Index listing, const collector::ListedUser& user,
                             const std::optional<text::DateTime>& listedAt) {
  const collector::ListingPlace place = collector::PlaceOfListing(listing, m_types);
  const auto post = static_cast<std::size_t>(place.post - 1);
  // A listing whose post lies beyond the run's addresses adds nothing.
  if (post >= m_postNumbers.size()) return;
  std::optional<text::Text> written;
  // A relative time is dated against when the page was read, or against the clock when that is
  // unknown. Users without a time are added without one.
  if (user.time) {
    written = collector::BlankControls(
        listedAt ? collector::NormaliseTime(*user.time, m_dateOnly, *listedAt)
                 : collector::NormaliseTime(*user.time, m_dateOnly, m_clock));
  }
  m_table.Add(m_postNumbers[post], place.type, user, written, listedAt);
}

void ParticipantRecord::PageRead(text::Index post, text::Index,
                                 std::vector<collector::RecordedItem> items,
                                 std::vector<std::string>, const collector::ListingPosition&,
                                 const collector::ServiceCounts&) {
  for (const collector::RecordedItem& item : items) {
    // Pages read live pass no listedAt, so their relative times are dated against the clock.
    Take(post, item.user);
  }
}

}  // namespace participants
