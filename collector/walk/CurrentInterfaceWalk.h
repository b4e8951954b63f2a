#pragma once

// One post's walk through a current listing, shared by the files of the post collector that
// walk it: its comments' pages and their replies.

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "collector/service/CurrentInterfaceReader.h"
#include "collector/walk/PostCollector.h"

namespace collector {

// What one post's walk has seen: the items and cursors already listed, so that a service that
// repeats itself cannot hold a run forever, and what to tell the user at the end.
class WalkTally {
 public:
  // Whether the item is new to this post; it is remembered.
  bool IsNew(std::string_view itemKey) { return m_items.emplace(itemKey).second; }

  // The page that a cursor was first given on, when it was given before; else remembers it.
  std::optional<text::Index> RepeatedCursor(std::uint64_t cursor, text::Index page) {
    const auto [at, added] = m_cursors.emplace(cursor, page);
    if (added) return std::nullopt;
    return at->second;
  }

  void Add(const CurrentAnswer& answer) {
    m_itemsWithoutUser += answer.itemsWithoutUser;
    m_repairs += answer.repairs;
    if (answer.oddUserIds > 0 && m_oddUserIds == 0) m_firstOddUserId = answer.firstOddUserId;
    m_oddUserIds += answer.oddUserIds;
    for (const std::string& odd : answer.oddValues) {
      if (std::find(m_oddValues.begin(), m_oddValues.end(), odd) == m_oddValues.end()) {
        m_oddValues.push_back(odd);
      }
    }
  }
  void AddRepeatedItems(text::Index count) { m_repeatedItems += count; }

  // Tells the observer what the user should know of the post.
  void Tell(CollectionObserver& observer, text::TextView address) const {
    if (m_itemsWithoutUser > 0) observer.ItemsWithoutUser(address, m_itemsWithoutUser);
    for (const std::string& odd : m_oddValues) {
      const bool cursor = odd.starts_with("max_id");
      observer.ListingWarning(address, "the service gave " + odd +
                                           (cursor ? ", which is no cursor; the list ends there"
                                                   : ", which is no count; it was ignored"));
    }
    if (m_oddUserIds > 0) {
      observer.ListingWarning(address,
                              std::to_string(m_oddUserIds) +
                                  (m_oddUserIds == 1 ? " user's id was" : " users' ids were") +
                                  " no whole number (the first: " + m_firstOddUserId +
                                  "); written as the service gave them");
    }
    if (m_repairs > 0) {
      observer.ListingWarning(
          address, std::to_string(m_repairs) +
                       (m_repairs == 1 ? " byte or value was" : " bytes or values were") +
                       " mended (invalid UTF-8, lone surrogates, a byte-order mark or numbers "
                       "past 64 bits); the rest of each page was kept");
    }
    if (m_repeatedItems > 0) {
      observer.ListingWarning(
          address, std::to_string(m_repeatedItems) +
                       (m_repeatedItems == 1 ? " item the service listed again was written once"
                                             : " items the service listed again were written "
                                               "once"));
    }
  }

 private:
  std::unordered_set<std::string> m_items;
  std::unordered_map<std::uint64_t, text::Index> m_cursors;
  std::vector<std::string> m_oddValues;
  text::Index m_itemsWithoutUser = 0;
  text::Index m_oddUserIds = 0;
  std::string m_firstOddUserId;
  int m_repairs = 0;
  text::Index m_repeatedItems = 0;
};

// A new item of a page whose items' replies are read: its lines wait until the page's items
// are all read, as the replies of one item come before the next item's line.
struct ThreadItem {
  ThreadItem(std::string_view key, bool written) : key(key), written(written) {}

  std::string key;
  std::optional<ListedUser> user;
  ReplyThread thread;
  // An item an earlier run wrote, with the replies it embeds, before it stopped inside the
  // item's reply list; that list goes on.
  bool written = false;
};

// One post's walk through a current listing: what holds for all of its pages, and where it is.
struct PostCollector::CurrentInterfaceWalk {
  CurrentInterfaceWalk(PostWork& post, CollectType type, const text::Text& lineTemplate,
                       std::uint64_t postId, text::Text origin, Clock clock, bool recording)
      : post(post),
        type(type),
        kind(KindOf(type)),
        lineTemplate(lineTemplate),
        postId(postId),
        origin(std::move(origin)),
        reader(this->origin),
        lines(clock),
        pageLines(lines, recording) {}

  PostWork& post;
  const CollectType type;
  const ListingKind& kind;
  const text::Text& lineTemplate;
  const std::uint64_t postId;
  const text::Text origin;
  CurrentInterfaceReader reader;
  ListingLines lines;
  PageLines pageLines;
  WalkTally tally;
  text::Index start = 1;          // the first page whose lines are written
  text::Index firstPage = 1;      // the first page fetched
  text::Index servedPerPage = 0;  // the items of the first page read: what the service puts on
                                  // a page
  ListingPosition at{};
  std::optional<RunBlock> block;

  // The kind read under each item (a comment's replies), when the run asks for it.
  const ListingKind* underKind = nullptr;
  text::Text authorId;              // the post author's id, which reply lists name
  std::vector<ThreadItem> threads;  // the new items of the page under work, with their replies
  std::uint64_t pageCursor = 0;     // the cursor that asked for the page under work
  // Where an earlier run stopped inside a comment's replies (the comment's id and the cursor
  // of its next reply page): the first page read goes on there.
  std::uint64_t resumeReplyOf = 0;
  std::uint64_t resumeReplyCursor = 0;
};

}  // namespace collector
