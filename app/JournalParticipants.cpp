/*
 * Feeds one journal's items into the participant table. The record is built from the first item's
 * run, so a journal with no item creates none. The return is the run that the journal describes.
 */
#include "app/JournalParticipants.h"

#include "participants/ParticipantRecord.h"

namespace app {

std::optional<journal::RunDescription> JournalParticipants::Read(const std::string& path,
                                                                 std::string& error) {
  std::optional<participants::ParticipantRecord> record;
  const statistics::JournalItems::Opened opened = m_items.Read(
      path,
      [&](const statistics::JournalItem& item) {
        if (!record) record.emplace(m_table, item.run.addresses, item.run.inputs);
        record->Take(item.listing, item.user, item.listedAt);
      },
      error);
  // No journal means the read failed, and `error` says why.
  if (!opened.journal) return std::nullopt;
  return opened.journal->run();
}

}  // namespace app
