#include "statistics/JournalItems.h"

#include <sys/stat.h>

#include <cstdio>
#include <vector>

#include "collector/service/ListingKinds.h"
#include "participants/ParticipantRecord.h"
#include "participants/TimeOrder.h"
#include "text/TextOps.h"

namespace statistics {
namespace {

constexpr char kSeparator = '\x1F';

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

std::optional<text::DateTime> LocalTimeOf(const std::string& iso) {
  text::DateTime time;
  if (std::sscanf(iso.c_str(), "%d-%d-%dT%d:%d:%d", &time.year, &time.month, &time.day, &time.hour,
                  &time.minute, &time.second) != 6) {
    return std::nullopt;
  }
  return time;
}

std::uint32_t JournalItems::PostNumber(text::TextView address) {
  const auto [at, added] =
      m_postOfAddress.try_emplace(text::Text(address), static_cast<std::uint32_t>(m_posts.size()));
  if (added) m_posts.emplace_back(address);
  return at->second;
}

JournalItems::Opened JournalItems::Read(const std::string& path,
                                        const std::function<void(const JournalItem&)>& take,
                                        std::string& error) {
  Opened opened;
  opened.journal = journal::RunJournal::Open(path, false, error);
  if (!opened.journal) return opened;
  const journal::RunDescription& run = opened.journal->run();
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0 && !m_files.emplace(status.st_dev, status.st_ino).second) {
    opened.readBefore = true;
    return opened;
  }
  std::vector<std::uint32_t> posts;
  for (const text::Text& address : run.addresses) {
    posts.push_back(PostNumber(text::TrimBlanks(address)));
  }
  const std::vector<collector::CollectType> types = run.inputs.Types();
  const std::optional<text::DateTime> started = LocalTimeOf(run.started);
  std::optional<std::int64_t> lastRead;
  std::optional<text::DateTime> listedAt = started;
  // A journal's own items all count (two alike without a key may be two items): only those an
  // earlier journal held are left out.
  std::unordered_set<std::string> taken;
  opened.journal->ForEachItem([&](text::Index listing, const collector::ListedUser& user,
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
    take({run, posts[post], place.type, listing, user, listedAt});
    taken.insert(std::move(identity));
  });
  m_items.merge(taken);
  return opened;
}

}  // namespace statistics
