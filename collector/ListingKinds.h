#pragma once

// The listings of a post that Tervane collects, as one table: everything that differs from one
// listing kind to the next is a column of its row.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "text/Text.h"

namespace collector {

// Which listing of a post a collection reads.
enum class CollectType { Comment = 0, Repost = 1, Like = 2 };

// How a listing's items are cut and read.
enum class ItemShape {
  kUserLink,  // dl elements: the user's link, a full-width colon, the comment, the time
  kLiker,     // li elements carrying the user's uid and title attributes
};

// How the current interface's listing of a kind goes from page to page.
enum class Paging {
  kCursor,  // each answer's max_id is where the next page starts
  kNumber,  // pages are asked for by number, from 1
};

struct ListingKind {
  CollectType type;
  text::TextView path;         // the classic listing endpoint is "/aj/" + path + "/big"
  text::TextView idParameter;  // what precedes the post id in the classic listing's query
  ItemShape itemShape;
  // The current interface's listing: the path and query on the service host, "{id}" standing for
  // the numeric post id and "{page}" for the page number; a cursor list adds "&max_id=" and the
  // cursor to every page after the first.
  text::TextView currentQuery;
  Paging paging;
  std::string_view cliName;   // the value of tervane-collect's --type
  const char* windowChoice;   // the design name of the window's radio button (UTF-8)
  const char* windowCaption;  // its caption, which also keys its state in the settings file
};

// Every listing kind, in CollectType order. The first row is the one collected when no choice
// is made.
inline constexpr std::array<ListingKind, 3> kListingKinds{{
    {CollectType::Comment, "comment", "id=", ItemShape::kUserLink,
     "/ajax/statuses/buildComments?flow=0&is_reload=1&id={id}&is_show_bulletin=2&is_mix=0"
     "&count=20&fetch_level=0",
     Paging::kCursor, "comment", "单选框评论", "评论区"},
    {CollectType::Repost, "mblog/info", "id=", ItemShape::kUserLink,
     "/ajax/statuses/repostTimeline?id={id}&page={page}&moduleID=feed&count=10", Paging::kNumber,
     "repost", "单选框转发", "转发区"},
    {CollectType::Like, "like", "mid=", ItemShape::kLiker,
     "/ajax/statuses/likeShow?id={id}&attitude_type=0&attitude_enable=1&page={page}&count=10",
     Paging::kNumber, "like", "单选框赞", "赞区"},
}};

constexpr const ListingKind& KindOf(CollectType type) {
  return kListingKinds[static_cast<std::size_t>(type)];
}
std::optional<CollectType> TypeByCliName(std::string_view name);
// The kinds of a comma-separated list of names ("comment,like"), in its order; nothing when the
// list is empty, names an unknown kind or names one twice.
std::optional<std::vector<CollectType>> TypesByCliNames(std::string_view names);
// The names of `types`, comma-separated, in their order.
std::string CliNames(std::span<const CollectType> types);

// The window's choice of listing, one flag per row of kListingKinds.
using KindChoices = std::array<bool, kListingKinds.size()>;

// The choices of the window that select `type` alone.
KindChoices ChoicesFor(CollectType type);

// The listing the choices select: the first chosen row after the first, which is never
// consulted and stands for "none of the others". A settings file may restore two choices: the
// repost listing then wins over the like listing.
CollectType ChosenType(const KindChoices& chosen);
// How the chosen listing's items are read: the shape of the last chosen row, or the first row's
// when nothing is chosen. With two choices, the like items' shape wins.
ItemShape ChosenItemShape(const KindChoices& chosen);

}  // namespace collector
