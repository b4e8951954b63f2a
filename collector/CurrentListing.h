#pragma once

// The service's current answers: JSON listings of comments (a max_id cursor), reposts and likes
// (page numbers), and the answers that say why there is no listing.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "collector/ListingAnswer.h"
#include "collector/ListingKinds.h"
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
  std::string cause{};   // kFailed: what came instead, in a few words ("HTTP 500", "ok:0")
  text::Text address{};  // kLoginNeeded and kCaptcha: where the service sends the user
  std::optional<long long> retryAfterSeconds{};  // kRateLimited: the Retry-After header
  text::Index items = 0;                         // the listing's items, users or not
  text::Index itemsWithoutUser = 0;        // items whose user is missing or null; they are skipped
  std::uint64_t nextCursor = 0;            // max_id: where the next page starts; 0 at the end
  std::optional<long long> totalNumber{};  // how many the whole listing holds, when told
  std::optional<long long> maxPage{};      // its last page, when told
};

// Whether the service refused the request as one too many (HTTP 432, 418 or 414).
bool IsRateLimited(const web::Result& result);
// The seconds its Retry-After header asks to wait, when it has one.
std::optional<long long> RetryAfterSeconds(const web::Result& result);

// A time as the service's created_at gives it ("Sun Aug 07 09:32:04 +0800 2022"), written as
// "2022-8-7 09:32" in the offset it carries; nothing when it cannot be read.
std::optional<text::Text> CreatedAtTime(std::string_view createdAt);
// The time a numeric item id carries, in +0800, written the same way.
text::Text ItemIdTime(std::uint64_t itemId);

class CurrentListingReader {
 public:
  using UserTaker = std::function<void(ListedUser& user)>;

  // Profile addresses are `origin` (scheme and service host) + "/u/" + the user's id.
  explicit CurrentListingReader(text::TextView origin);
  ~CurrentListingReader();
  CurrentListingReader(const CurrentListingReader&) = delete;
  CurrentListingReader& operator=(const CurrentListingReader&) = delete;

  // Reads a response that came (outcome kDone) to a listing request and hands each listed user
  // to `take`. Likes (`shape` kLiker) have an empty time and comment.
  CurrentAnswer Read(const web::Result& result, ItemShape shape, const UserTaker& take);

 private:
  struct Parser;
  text::Text m_origin;
  std::unique_ptr<Parser> m_parser;
};

}  // namespace collector
