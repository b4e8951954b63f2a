#include "app/JournalParticipants.h"

#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "collector/service/ListingKinds.h"
#include "participants/ParticipantRecord.h"
#include "participants/TimeOrder.h"
#include "text/TextOps.h"

namespace app {
namespace {

constexpr char kSeparator = '\x1F';

// The local time an ISO 8601 time ("2026-12-13T10:00:00+0800", as journals write when a run
// began) names on its own clock; nothing for another text.
std::optional<text::DateTime> LocalTimeOf(const std::string& iso) {
  text::DateTime time;
  if (std::sscanf(iso.c_str(), "%d-%d-%dT%d:%d:%d", &time.year, &time.month, &time.day, &time.hour,
                  &time.minute, &time.second) != 6) {
    return std::nullopt;
  }
  return time;
}

// What tells an item of post `post` in listing `type` apart: the service's key of it, or
// without one its user, time (placed against `listedAt` where it can be, so "5分钟前" and
// "8分钟前" read three minutes apart are one time) and text.
std::string Identity(std::uint32_t post, collector::CollectType type,
                     const collector::ListedUser& user, const journal::ItemOrigin& origin,
                     const std::optional<text::DateTime>& listedAt) {
  std::string identity =
      std::to_string(post) + kSeparator + std::to_string(static_cast<int>(type)) + kSeparator;
  if (origin.key && !origin.key->empty()) return identity + "k" + *origin.key;
  identity.append("u").append(user.userId).append(1, kSeparator);
  if (user.time) {
    const std::optional<std::int64_t> order =
        listedAt ? participants::TimeOrder(*user.time, *listedAt) : std::nullopt;
    identity += order ? "o" + std::to_string(*order) : "t" + *user.time;
  }
  identity += kSeparator;
  if (user.comment) identity.append("c").append(*user.comment);
  return identity;
}

}  // namespace

std::optional<journal::RunDescription> JournalParticipants::Read(const std::string& path,
                                                                 std::string& error) {
  const std::unique_ptr<journal::RunJournal> journal =
      journal::RunJournal::Open(path, false, error);
  if (!journal) return std::nullopt;
  const journal::RunDescription& run = journal->run();
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0 && !m_files.emplace(status.st_dev, status.st_ino).second) {
    return run;
  }
  participants::ParticipantRecord record(m_table, run.addresses, run.inputs);
  std::vector<std::uint32_t> posts;
  for (const text::Text& address : run.addresses) {
    posts.push_back(m_table.PostNumber(text::TrimBlanks(address)));
  }
  const std::vector<collector::CollectType> types = run.inputs.Types();
  const std::optional<text::DateTime> started = LocalTimeOf(run.started);
  std::optional<std::int64_t> lastRead;
  std::optional<text::DateTime> listedAt = started;
  // A journal's own items all count (two alike without a key may be two items): only those an
  // earlier journal held are left out.
  std::unordered_set<std::string> taken;
  journal->ForEachItem([&](text::Index listing, const collector::ListedUser& user,
                           const journal::ItemOrigin& origin) {
    const collector::ListingPlace place = collector::PlaceOfListing(listing, types);
    const auto post = static_cast<std::size_t>(place.post - 1);
    if (post >= posts.size()) return;
    if (origin.fetchedAt != lastRead) {  // the items of a page come one after another
      lastRead = origin.fetchedAt;
      listedAt = lastRead ? participants::ListedAt(lastRead) : started;
    }
    std::string identity = Identity(posts[post], place.type, user, origin, listedAt);
    if (m_items.contains(identity)) return;
    record.Take(listing, user, listedAt);
    taken.insert(std::move(identity));
  });
  m_items.merge(taken);
  return run;
}

}  // namespace app
