#pragma once

// The listings that Tervane collects, as one table: everything that differs from one listing
// kind to the next is a column of its row.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "text/Text.h"

namespace collector {

// Which listing a collection reads: the rows of kListingKinds.
enum class CollectType { Comment = 0, Repost = 1, Like = 2, Reply = 3 };

// How a listing's items are read: each shape has its reader in each interface's table of item
// readers.
enum class ItemShape {
  kUserLink,  // a user, a time and a text (classic: dl elements of the user's link and colon)
  kLiker,     // a user alone (classic: li elements carrying the user's uid and title attributes)
  kReply,     // a reply under a comment: a user, a time, a text and the user it answers
};
inline constexpr std::size_t kItemShapeCount = 3;

// How the current interface's listing of a kind goes from page to page.
enum class Paging {
  kCursor,  // each answer's max_id is where the next page starts
  kNumber,  // pages are asked for by number, from 1
};

// Whose id a listing asks for.
enum class AskedBy {
  kPost,     // the post's numeric id
  kComment,  // the id of a comment of the post, listed by the kind it is read under
};

struct ListingKind {
  CollectType type;
  AskedBy askedBy;
  // The classic listing endpoint is "/aj/" + path + "/big"; empty for a kind the classic
  // interface does not serve.
  text::TextView path;
  text::TextView idParameter;  // what precedes the post id in the classic listing's query
  ItemShape itemShape;
  // The current interface's listing: the path and query on the service host, "{id}" standing
  // for the id it asks by, "{uid}" for the post author's id, "{page}" for the page number and
  // "{cursor}" for the cursor (0 on the first page). A cursor list without "{cursor}" adds
  // "&max_id=" and the cursor to every page after the first.
  text::TextView currentQuery;
  Paging paging;
  // The listing under each of whose items this kind is read, when it is read under one: it is
  // then collected together with that listing, by the option --CLINAME of tervane-collect and
  // a check box beside that listing's choice in the window, and its lines follow each item's.
  std::optional<CollectType> readUnder;
  std::string_view cliName;   // the value of tervane-collect's --type, or the option's name
  const char* windowChoice;   // the design name of the window's choice (UTF-8)
  const char* windowCaption;  // its caption, which also keys its state in the settings file

  constexpr bool HasClassic() const { return !path.empty(); }
  // Whether the kind is a listing of the post itself, chosen among the others.
  constexpr bool IsPostListing() const { return !readUnder.has_value(); }
};

// Every listing kind, in CollectType order. The first row is the one collected when no choice
// is made.
inline constexpr std::array<ListingKind, 4> kListingKinds{{
    {CollectType::Comment, AskedBy::kPost, "comment", "id=", ItemShape::kUserLink,
     "/ajax/statuses/buildComments?flow=0&is_reload=1&id={id}&is_show_bulletin=2&is_mix=0"
     "&count=20&fetch_level=0",
     Paging::kCursor, std::nullopt, "comment", "单选框评论", "评论区"},
    {CollectType::Repost, AskedBy::kPost, "mblog/info", "id=", ItemShape::kUserLink,
     "/ajax/statuses/repostTimeline?id={id}&page={page}&moduleID=feed&count=10", Paging::kNumber,
     std::nullopt, "repost", "单选框转发", "转发区"},
    {CollectType::Like, AskedBy::kPost, "like", "mid=", ItemShape::kLiker,
     "/ajax/statuses/likeShow?id={id}&attitude_type=0&attitude_enable=1&page={page}&count=10",
     Paging::kNumber, std::nullopt, "like", "单选框赞", "赞区"},
    {CollectType::Reply, AskedBy::kComment, "", "", ItemShape::kReply,
     "/ajax/statuses/buildComments?flow=0&is_reload=1&id={id}&is_show_bulletin=2&is_mix=1"
     "&fetch_level=1&max_id={cursor}&count=20&uid={uid}",
     Paging::kCursor, CollectType::Comment, "replies", "选择框含回复", "含回复"},
}};

// How many rows are a post's own listings: they come first, before the kinds read under them.
inline constexpr std::size_t kPostListingCount = [] {
  std::size_t count = 0;
  while (count < kListingKinds.size() && kListingKinds[count].IsPostListing())
    ++count;
  for (std::size_t row = count; row < kListingKinds.size(); ++row) {
    if (kListingKinds[row].IsPostListing()) throw "the post's own listings come first";
  }
  return count;
}();

constexpr const ListingKind& KindOf(CollectType type) {
  return kListingKinds[static_cast<std::size_t>(type)];
}
// The post listing whose --type value is `name`.
std::optional<CollectType> TypeByCliName(std::string_view name);
// The kinds of a comma-separated list of names ("comment,like"), in its order; nothing when the
// list is empty, names an unknown kind or names one twice.
std::optional<std::vector<CollectType>> TypesByCliNames(std::string_view names);
// The names of `types`, comma-separated, in their order.
std::string CliNames(std::span<const CollectType> types);

// The kind read under each item of `type`, when one is asked for.
const ListingKind* KindReadUnder(CollectType type);

// The window's choices, one flag per row of kListingKinds: the post listings' radio buttons
// and the check boxes of the kinds read under them.
using KindChoices = std::array<bool, kListingKinds.size()>;

// The choices of the window that select `type` alone.
KindChoices ChoicesFor(CollectType type);

// The post listing the choices select: the first chosen post listing after the first, which is
// never consulted and stands for "none of the others". A settings file may restore two choices:
// the repost listing then wins over the like listing.
CollectType ChosenType(const KindChoices& chosen);
// How the chosen listing's items are read: the shape of the last chosen post listing, or the
// first row's when none is chosen. With two choices, the like items' shape wins.
ItemShape ChosenItemShape(const KindChoices& chosen);

}  // namespace collector
