#pragma once

// The listed items of the runs that journals record, read with no request: each item counts
// once, however many of the journals hold it.

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "journal/RunJournal.h"
#include "text/DateTime.h"

namespace statistics {

// One item of a journal's run, placed.
struct JournalItem {
  const journal::RunDescription& run;  // the run of the journal that holds it
  std::uint32_t post;                  // the post's number among the journals read, by its address
  collector::CollectType type;         // the post listing it came in (a reply: the comments)
  text::Index listing;  // its listing's number in its run (see collector::PlaceOfListing)
  const collector::ListedUser& user;
  // When its page was read, or, in a journal that does not say, when its run began; a relative
  // time ("5分钟前", "今天 23:59") is dated by it.
  const std::optional<text::DateTime>& listedAt;
};

class JournalItems {
 public:
  struct Opened {
    std::unique_ptr<journal::RunJournal> journal;  // nothing when the file could not be read
    bool readBefore = false;  // the same file, under any path, was read before: it added nothing
  };

  // Hands `take` the items of the run that the journal at `path` records, but for those a
  // journal read before held: the same file adds nothing, and an item of the same post and
  // listing with the same key (the service's id of it), or without a key the same user, time
  // and text, as one of an earlier journal is left out. The journal stays open for its report;
  // when the file is no journal that can be read, `error` says why.
  Opened Read(const std::string& path, const std::function<void(const JournalItem&)>& take,
              std::string& error);

  // The post address (local text, without the blanks around it) of each post number.
  const std::vector<text::Text>& posts() const { return m_posts; }
  std::uint32_t PostNumber(text::TextView address);

 private:
  std::set<std::pair<dev_t, ino_t>> m_files;  // the journals read, by file identity
  std::unordered_set<std::string> m_items;    // the items taken, by identity
  std::vector<text::Text> m_posts;
  std::unordered_map<text::Text, std::uint32_t> m_postOfAddress;
};

// The local time an ISO 8601 time ("2026-12-13T10:00:00+0800", as journals write when a run
// began) names on its own clock; nothing for another text.
std::optional<text::DateTime> LocalTimeOf(const std::string& iso);

}  // namespace statistics
