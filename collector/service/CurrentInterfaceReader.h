#pragma once

// The service's current answers: JSON listings of comments (a max_id cursor), reposts and likes
// (page numbers), and the answers that say why there is no listing.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "collector/service/ListingAnswer.h"
#include "collector/service/ListingKinds.h"
#include "text/Text.h"
#include "web/FetchTypes.h"

namespace collector {

enum class CurrentAnswerKind {
  kListing,      // a listing; no users at all means its end
  kLoginNeeded,  // not logged in, or the login expired
  kCaptcha,      // the service wants a captcha solved in a browser
  kRateLimited,  // too many requests: wait and ask again
  kFailed,       // anything else that is no listing
};

struct CurrentAnswer {
  CurrentAnswerKind kind = CurrentAnswerKind::kFailed;
  // kListing: values the service gave that are no value of their kind, each named in a few
  // words ("max_id 1.5e+15"); each was ignored, and a cursor that is none ends the list.
  std::vector<std::string> oddValues{};
  bool oddCursor = false;         // max_id was given, but is no cursor
  text::Index oddUserIds = 0;     // users whose id is no whole number; written as it came
  std::string firstOddUserId{};   // the first of them, as the answer wrote it
  int repairs = 0;                // bytes and values mended so that the answer could be read
  text::Index repeatedItems = 0;  // items the item filter had seen already; skipped
  std::string cause{};            // kFailed: what came instead, in a few words ("HTTP 500", "ok:0")
  text::Text address{};           // kLoginNeeded and kCaptcha: where the service sends the user
  std::optional<long long> retryAfterSeconds{};  // kRateLimited: the Retry-After header
  text::Index items = 0;                         // the listing's items, users or not
  text::Index itemsWithoutUser = 0;        // items whose user is missing or null; they are skipped
  std::uint64_t nextCursor = 0;            // max_id: where the next page starts; 0 at the end
  std::optional<long long> totalNumber{};  // how many the whole listing holds, when told
  std::optional<long long> maxPage{};      // its last page, when told
};

// Whether an HTML page is a login form: it asks for a password.
bool IsLoginPage(std::string_view body);
// Whether the host of `address` is the service's passport or visitor host, where it sends a
// visitor who must log in.
bool IsLoginHost(text::TextView address);

// Whether the service refused the request as one too many (HTTP 432, 418 or 414).
bool IsRateLimited(const web::Result& result);
// The seconds its Retry-After header asks to wait, when it has one.
std::optional<long long> RetryAfterSeconds(const web::Result& result);

// A time as the service's created_at gives it ("Sun Aug 07 09:32:04 +0800 2022"), written as
// "2022-8-7 09:32" in the offset it carries; nothing when it cannot be read.
std::optional<text::Text> CreatedAtTime(std::string_view createdAt);
// The time a numeric item id carries, in +0800, written the same way.
text::Text ItemIdTime(std::uint64_t itemId);

// A comment item's replies, as its listing gives them.
struct ReplyThread {
  std::uint64_t commentId = 0;  // 0 when the item has no id that a reply list can ask by
  long long replyCount = 0;     // the comment's total_number: all of its replies
  // The replies the item embeds (the first few), in the listing's order: each one's key, and
  // its user, when it has one.
  struct Embedded {
    std::string key;
    std::optional<ListedUser> user;
  };
  std::vector<Embedded> embedded;
};

class CurrentInterfaceReader {
 public:
  using UserTaker = std::function<void(ListedUser& user)>;
  // Told the key of each listed item (its id, else its user's id, else its JSON text); an item
  // whose key it answers false for is skipped, user or not.
  using ItemFilter = std::function<bool(std::string_view itemKey)>;
  // Told the replies of each item that the item filter let through, after its user.
  using ThreadTaker = std::function<void(ReplyThread& thread)>;
  // Told a listing's paging values (nextCursor, oddCursor, totalNumber, maxPage) and how many
  // items it holds, before any item is read.
  using PagingTaker = std::function<void(const CurrentAnswer& paging, std::size_t items)>;

  // Profile addresses are `origin` (scheme and service host) + "/u/" + the user's id.
  explicit CurrentInterfaceReader(text::TextView origin);
  ~CurrentInterfaceReader();
  CurrentInterfaceReader(const CurrentInterfaceReader&) = delete;
  CurrentInterfaceReader& operator=(const CurrentInterfaceReader&) = delete;

  // Reads a response that came (outcome kDone) to a listing request and hands each listed user
  // to `take`. Likes (`shape` kLiker) have an empty time and comment; replies (kReply) name the
  // user they answer when the answer does. A byte or value that would make the whole answer
  // unreadable is mended first (see JsonRepair.h) and counted. With `thread`, each item's
  // replies go to it; embedded replies are not given to `take` nor to `filter`. With `paging`,
  // a listing's paging values go to it first.
  CurrentAnswer Read(const web::Result& result, ItemShape shape, const UserTaker& take,
                     const ItemFilter& filter = {}, const ThreadTaker& thread = {},
                     const PagingTaker& paging = {});

 private:
  struct Parser;
  text::Text m_origin;
  std::unique_ptr<Parser> m_parser;
  std::string m_repaired;  // a mended answer, kept while its values are read
};

}  // namespace collector
