#pragma once

// What a run tells the record kept of it (the run journal), and what such a record gives back so
// that a later run goes on where this one stopped.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "collector/progress/RunInputs.h"
#include "collector/service/ListingAnswer.h"
#include "text/Text.h"

namespace collector {

// Where a post stands in a run.
enum class PostState {
  kWaiting,           // not begun
  kWorking,           // under work, or the program ended while it was
  kDone,              // its list was read to an end
  kFailed,            // it could not be read; the cause says why
  kStoppedByUser,     // the user stopped the run while it was under work
  kStoppedByService,  // the service stopped the run (a login, a captcha, too many requests)
  kOutputClosed,      // the reader of the run's output closed it while the post was under work
};

// Why a post's list ended.
enum class ListEnd {
  kNone,          // it has not ended
  kEnd,           // the list's own end
  kEndPage,       // the end page asked for
  kServiceCap,    // an empty page while the service's count says there are more
  kRepeated,      // the service repeated a page or a cursor
  kLoginNeeded,   // the service asked for a login
  kCaptcha,       // the service asked for a captcha
  kRateLimited,   // the service kept refusing requests as too many
  kStopped,       // the user stopped the run
  kFailed,        // a page could not be read; the cause says why
  kOutputClosed,  // the reader of the run's output closed it
};

// How a run stands.
enum class RunState {
  kRunning,       // under way, or the program ended while it was
  kFinished,      // every post was read
  kStopped,       // the user stopped it
  kBlocked,       // the service stopped it (a login, a captcha, too many requests)
  kOutputClosed,  // the reader of its output closed it
};

// Where a post's listing goes on.
struct ListingPosition {
  text::Index nextPage = 1;
  std::uint64_t cursor = 0;  // cursor lists: the cursor that asks for nextPage (0 for page 1)
  // Inside the replies of a comment of page nextPage: that comment's id, and the cursor of its
  // next reply page; both 0 when no comment's replies were begun on that page.
  std::uint64_t replyOf = 0;
  std::uint64_t replyCursor = 0;
};

// The service's own counts of a listing, as its answers gave them.
struct ServiceCounts {
  std::optional<long long> totalNumber{};   // the current interface's total_number
  std::optional<long long> maxPage{};       // its max_page
  std::optional<text::Index> totalPages{};  // the classic interface's totalpage
};

// One listed user as the listing gave it, and the line written for it (without CR LF).
struct RecordedItem {
  ListedUser user;
  text::Text line;
  bool nested = false;  // listed under another item (a reply): no part of the service's count
  std::string key{};  // the service's id of the item, when it gives one; also among the page's keys
};

// What a post's end says about how much of its list was collected.
struct PostCoverage {
  PostState state = PostState::kDone;
  ListEnd end = ListEnd::kEnd;
  std::string cause{};  // kFailed: what went wrong; else empty
  // kFailed: the listing page that could not be read, where the list goes on; 0 when the post
  // failed before its listing (its page, its id).
  text::Index failedPage = 0;
  text::Index collected = 0;         // users listed and written, over the whole run
  std::optional<long long> count{};  // the service's own count, when it gave one
  // Replies listed and written after their comments, in this run; `collected` leaves them out,
  // as the service's count does.
  text::Index replies = 0;
  // The service's own count of replies of the comments whose replies this run began, and how
  // many of their reply lists ended before their end (unreadable, or repeated by the service).
  long long replyCount = 0;
  text::Index replyListsCut = 0;
};

class RunRecord {
 public:
  virtual ~RunRecord() = default;

  // Post `post` (counted from 1) is read through `interface`, as `auto` decided; a classic
  // listing at `listingAddress`.
  virtual void PostStarted(text::Index post, ServiceInterface interface,
                           text::TextView listingAddress) = 0;
  // Page `page` of post `post` was read: the users it listed and their lines, the keys of its
  // items new to the post, where the listing goes on and the service's counts. Kept as one
  // unit, before the lines are shown.
  virtual void PageRead(text::Index post, text::Index page, std::vector<RecordedItem> items,
                        std::vector<std::string> itemKeys, const ListingPosition& next,
                        const ServiceCounts& counts) = 0;
  virtual void PostEnded(text::Index post, const PostCoverage& coverage) = 0;
  virtual void RunEnded(RunState state) = 0;
  // The run is about to wait (a delay between pages, a wait for the service): whatever the record
  // holds back is kept now, so nothing read waits with it.
  virtual void Flush() {}
  // Why the record could not keep what it was told, once it could not; empty while it could. A
  // run stops at once then: what it collected after would be lost to the run that goes on.
  virtual const std::string& writeError() const;
};

inline const std::string& RunRecord::writeError() const {
  static const std::string kNone;
  return kNone;
}

// Where an earlier run left one of its posts.
struct PostResume {
  PostState state = PostState::kWaiting;
  ServiceInterface interface = ServiceInterface::kAuto;  // auto: not decided yet
  text::Text listingAddress{};
  ListingPosition position{};
  ServiceCounts counts{};
  std::vector<std::string> itemKeys{};  // the keys of the items already listed
  text::Index collected = 0;
};

// Whether a post in this state is read again when its run goes on: every post but one whose list
// was read to an end. A failed post goes on from the page that failed.
inline bool GoesOn(PostState state) {
  return state != PostState::kDone;
}

}  // namespace collector
