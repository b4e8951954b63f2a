#pragma once

// What a collection run tells a front end that reports progress beyond the window's captions.

#include <string>

#include "collector/progress/RunRecord.h"
#include "text/Text.h"

namespace collector {

// Why a post, or one page of its listing, gave no lines. The window shows none of this (the
// post simply adds nothing); the headless front end names each one in a warning.
enum class PostProblem {
  kPostPageNotFetched,     // no answer to the post page's address (or a blank address)
  kPostPageTimedOut,       // the post page did not come within the time limit
  kNoPostId,               // the post page holds no post id
  kListingNotFetched,      // no answer to the first listing page
  kListingTimedOut,        // the first listing page did not come within the time limit
  kNoPageCount,            // the first listing page holds no page count
  kListingPageNotFetched,  // a later listing page (`page`) got no answer
  kListingPageTimedOut,    // a later listing page (`page`) did not come within the time limit
  kListingPageIncomplete,  // a later listing page (`page`) came cut short or is no listing
  kNoNumericId,            // the address is no post address the current interface can ask about
  kNoCurrentListing,       // a current listing page (`page`; 0 for the first) is no listing
};

// Why a run stopped before its end: the service will answer no request of it for now.
enum class RunBlock {
  kLoginNeeded,  // not logged in, or the login expired; `address` is the service's login page
  kCaptcha,      // a captcha must be solved in a browser at `address`
  kRateLimited,  // the service kept refusing requests as too many
};

class CollectionObserver {
 public:
  virtual ~CollectionObserver() = default;

  // Post `post` of `posts` (counted from 1) begins.
  virtual void PostStarted(text::Index post, text::Index posts, text::TextView address) = 0;
  // Page `page` of `totalPages` was collected and its lines appended.
  virtual void PageCollected(text::Index page, text::Index totalPages) = 0;
  // `page` is the listing page concerned, or 0 for the post as a whole. `cause` says in a few
  // words what came instead of an answer ("HTTP 404", "connection to weibo.cn refused",
  // "request to weibo.cn timed out after 60 s", "not a listing answer"); it is empty when the page
  // came whole but lacks what was looked for.
  virtual void PostFailed(text::TextView address, PostProblem problem, text::Index page,
                          const std::string& cause) = 0;
  // After a post: `count` of its listing pages came whole but listed no user, the first of them
  // `firstPage`. Told once per post, and only when there were such pages.
  virtual void EmptyPages(text::TextView address, text::Index count, text::Index firstPage) = 0;
  // After a post: `count` of its listed items had no user and were skipped.
  virtual void ItemsWithoutUser(text::TextView address, text::Index count) = 0;
  // Something about the post's listing that the user should know, in a few words: an answer
  // that repeated a page and so ended the list, values that were odd and ignored, bytes that
  // were mended. The lines collected are kept.
  virtual void ListingWarning(text::TextView address, const std::string& what) = 0;
  // The service refused a request as one too many: the same page is asked for again after
  // `seconds`, for the `attempt`-th time of at most `attempts`.
  virtual void WaitingToRetry(long long seconds, int attempt, int attempts) = 0;
  // The service refused a request of the current interface as one too many (HTTP 432), and the
  // same request with a fresh XSRF token from a page of the site was answered: no wait needed.
  virtual void RefusalClearedByFreshToken() {}
  // A post ended: how much of its list was collected against the service's own count, and why
  // the list ended.
  virtual void PostCovered(text::TextView address, const PostCoverage& coverage) = 0;
  // The run stops: the service will answer none of its requests for now.
  virtual void RunBlocked(RunBlock reason, text::TextView address) = 0;
};

}  // namespace collector
