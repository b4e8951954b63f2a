#pragma once

// The participants of runs that journals record, read with no request: each listed item counts
// once, however many of the journals hold it.

#include <optional>
#include <string>

#include "journal/RunJournal.h"
#include "participants/ParticipantTable.h"
#include "statistics/JournalItems.h"

namespace app {

class JournalParticipants {
 public:
  explicit JournalParticipants(participants::ParticipantTable& table) : m_table(table) {}

  // Adds to the table the items of the run that the journal at `path` records, but for those a
  // journal read before held (see statistics::JournalItems). Returns the run; nothing when the
  // file is no journal that can be read, with `error` saying why.
  std::optional<journal::RunDescription> Read(const std::string& path, std::string& error);

 private:
  participants::ParticipantTable& m_table;
  statistics::JournalItems m_items;
};

}  // namespace app
