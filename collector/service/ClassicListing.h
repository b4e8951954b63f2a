#pragma once

// The service's classic answers: post pages with the post id in their markup, and listing
// answers that carry the listed users as escaped markup beside a page count.

#include <array>
#include <functional>
#include <optional>

#include "collector/service/ListingAnswer.h"
#include "collector/service/ListingKinds.h"
#include "collector/service/TagStripper.h"
#include "text/Text.h"

namespace collector {

// The post id of a post page: the value of the first mid="…" attribute, or else the text between
// the first "mid=" and the next "&", as in a query string. Quotes and slashes may be escaped
// (\" and \/), as in markup carried inside script strings.
text::Text ClassicPostId(text::TextView postPage);

// The time of a comment or repost item: the text of its S_txt2 em element (or else span),
// without parentheses and outer spaces.
text::Text ItemTime(text::TextView item);

// Whether a listing answer holds a page count that reads as none: negative, a fraction, a word.
// A listing reader gives no page count for it, as for an answer without one.
bool HoldsUnreadablePageCount(text::TextView listing);

// Reads listing answers. One reader serves a whole post, and so does its tag stripper.
class ClassicListingReader {
 public:
  explicit ClassicListingReader(text::TextView serviceHost);

  // Takes each user it reads; the user's values may be moved away.
  using UserTaker = std::function<void(ListedUser& user)>;

  // The users and the page count of a listing answer as it came (local text). Items are cut as
  // `shape` says; an item whose end is missing, or an empty one, ends the list.
  ListingAnswer Read(text::TextView answer, ItemShape shape) const;
  // The same for an answer whose escapes are decoded already.
  ListingAnswer ReadDecoded(text::TextView listing, ItemShape shape) const;
  // Hands each user of an answer as it came to `take` as soon as it is read, so that a page of
  // many users is never held whole, and returns the page count.
  std::optional<text::Index> ReadEach(text::TextView answer, ItemShape shape,
                                      const UserTaker& take) const;
  // The same for an answer whose escapes are decoded already.
  std::optional<text::Index> ReadEachDecoded(text::TextView listing, ItemShape shape,
                                             const UserTaker& take) const;

 private:
  struct ItemReader;
  static const std::array<ItemReader, kItemShapeCount> kItemReaders;

  ListedUser ReadLikeItem(text::TextView item) const;
  ListedUser ReadCommentItem(text::TextView item) const;

  text::Text m_serviceHost;
  TagStripper m_tagStripper;
};

}  // namespace collector
