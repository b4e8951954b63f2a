#pragma once

// The participants of runs that journals record, read with no request: each listed item counts
// once, however many of the journals hold it.

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>

#include "journal/RunJournal.h"
#include "participants/ParticipantTable.h"

namespace app {

class JournalParticipants {
 public:
  explicit JournalParticipants(participants::ParticipantTable& table) : m_table(table) {}

  // Adds to the table the items of the run that the journal at `path` records, but for those a
  // journal read before held: the same file (under any path) adds nothing, and an item of the
  // same post and listing with the same key (the service's id of it), or without a key the same
  // user, time and text, as one of an earlier journal is left out. A relative time is dated by
  // when its page was read, or, in a journal that does not say, when its run began. Returns the
  // run; nothing when the file is no journal that can be read, with `error` saying why.
  std::optional<journal::RunDescription> Read(const std::string& path, std::string& error);

 private:
  participants::ParticipantTable& m_table;
  std::set<std::pair<dev_t, ino_t>> m_files;  // the journals read, by file identity
  std::unordered_set<std::string> m_items;    // the items taken, by identity
};

}  // namespace app
