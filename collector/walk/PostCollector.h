#pragma once

// Collecting one post: its page, its id, and the pages of its listing in the user's range.

#include <random>

#include "collector/lines/ListingLines.h"
#include "collector/progress/CollectionObserver.h"
#include "collector/progress/CollectionPanel.h"
#include "collector/progress/RunRecord.h"
#include "collector/progress/RunStop.h"
#include "collector/service/ClassicListing.h"
#include "collector/service/ServiceAddresses.h"
#include "collector/walk/PageLines.h"
#include "collector/walk/PageSource.h"
#include "platform/EventPump.h"
#include "text/Text.h"

namespace collector {

struct CurrentAnswer;
struct ThreadItem;

// What stays the same for every post of a run.
struct RunSetup {
  text::Text serviceHost = text::Text(kDefaultServiceHost);
  Clock clock = &text::Now;                // today's date, for times such as "5分钟前"
  CollectionObserver* observer = nullptr;  // told of progress and failed posts, when given
  RunRecord* record = nullptr;             // the journal of the runs, when they keep one
  // The first wait after the service refused a request as one too many and gave no Retry-After;
  // each further wait doubles it.
  long long firstRetryWaitMs = 10000;
};

// How many times a page the service refused as one request too many is asked for again.
inline constexpr int kRateLimitRetries = 5;

// The wait after a page: a random whole number of milliseconds from the smaller bound to the
// larger, both included; a bound below 0 counts as 0.
long long PageDelayMs(long long delay1, long long delay2, std::mt19937_64& random);

// One post under work: which it is, where an earlier run left it, and how its list ends.
struct PostWork {
  text::Index number = 1;  // counted from 1
  text::TextView address;
  CollectType type = kListingKinds.front().type;  // the listing read
  const PostResume* resume = nullptr;             // when the run goes on from an earlier one
  PostCoverage coverage{};
  ServiceCounts counts{};
  bool fromFirstPage = true;  // the whole list is asked for, not a range from a later page

  // The post failed at listing page `page`, where it goes on; 0 before its listing.
  void Fail(std::string cause, text::Index page) {
    coverage.end = ListEnd::kFailed;
    coverage.cause = std::move(cause);
    coverage.failedPage = page;
  }
  void NoteCount(const std::optional<long long>& totalNumber,
                 const std::optional<long long>& maxPage) {
    if (totalNumber) counts.totalNumber = coverage.count = totalNumber;
    if (maxPage) counts.maxPage = maxPage;
  }
  // An empty page: the list's end, or the service's cap when its count says there are more.
  void EndOfList() {
    coverage.end = fromFirstPage && coverage.count && coverage.collected < *coverage.count
                       ? ListEnd::kServiceCap
                       : ListEnd::kEnd;
  }
};

class PostCollector {
 public:
  // The collector reads `stop` at the top of every listing page and during the delay after each
  // page, which a stop request ends at once; it asks for a stop itself when its record fails.
  PostCollector(CollectionPanel& panel, platform::EventPump& pump, PageSource& pages,
                RunSetup setup, RunStop& stop);

  // Collects the post at `address` through `interface` and appends the lines of every listing
  // page from the panel's start page up to its end page (or the last page). The panel's inputs
  // are read as the walk reaches them, so changes count from the next page. An empty
  // `lineTemplate` is replaced by "@#昵称#,#地址#" in the caller's variable. A post that cannot
  // be read adds nothing. Returns why the run must stop, when the service will answer none of
  // its requests for now; the user was shown the service's page where that can be mended.
  // Post `number` of the run; `resume` says where an earlier run left it. The post's end, with
  // how much of its list was collected, goes to the record and the observer.
  std::optional<RunBlock> CollectPost(text::Index number, text::TextView address, CollectType type,
                                      text::Text& lineTemplate, ServiceInterface interface,
                                      const PostResume* resume = nullptr);
  // The record of the runs from now on; none when null.
  void SetRecord(RunRecord* record) { m_record = record; }

 private:
  // The classic way up to the page loop: the post page, the post id and the first listing page.
  struct ClassicStart;
  void StartClassic(text::TextView address, CollectType type, const text::Text& lineTemplate,
                    ClassicStart& first);
  void WalkClassic(PostWork& post, const text::Text& lineTemplate, ClassicStart& first);
  // Fetches and reads listing page `page` (after the first) into the first page's lines; false
  // when the post stops there: the page failed, the service stopped the run or a stop came.
  bool ReadClassicPage(PostWork& post, const text::Text& lineTemplate, ClassicStart& first,
                       text::Index page);
  std::optional<RunBlock> Walk(PostWork& post, CollectType type, const text::Text& lineTemplate,
                               ServiceInterface interface);
  // The current interface, from the post id in the address.
  struct CurrentInterfaceWalk;
  std::optional<RunBlock> CollectCurrent(PostWork& post, CollectType type,
                                         const text::Text& lineTemplate);
  // Fetches and reads page `page` of the walk; false when the walk ends there.
  bool WalkCurrentPage(CurrentInterfaceWalk& walk, text::Index page);
  // Asks for the page after `page` at once when the walk will go on to it without a wait, as
  // far as the paging values of `page`'s answer tell; its items are read meanwhile.
  void FetchNextCurrentPageAhead(const CurrentInterfaceWalk& walk, text::Index page,
                                 const RunInputs& inputs, const CurrentAnswer& paging,
                                 std::size_t items);
  // Counts, records and shows a listing page that `answer` read; false when the walk ends there.
  bool TakeCurrentListing(CurrentInterfaceWalk& walk, text::Index page,
                          const CurrentAnswer& answer);
  // Reads a page whose items' replies are collected too: its new items wait in the walk.
  CurrentAnswer ReadThreads(CurrentInterfaceWalk& walk, const web::Result& result,
                            const RunInputs& inputs);
  // Writes the lines of the waiting items of page `page`, each followed by its replies: those
  // it embeds, then those its reply list adds. False when the run must end (a stop or a block).
  bool WriteThreads(CurrentInterfaceWalk& walk, text::Index page);
  // Reads the reply list of `item` from `cursor` on; false when the run must end.
  bool WalkReplies(CurrentInterfaceWalk& walk, text::Index page, const ThreadItem& item,
                   const std::optional<text::Text>& author, std::uint64_t cursor);
  // Records and shows the lines written so far of page `page`; the listing goes on at `next`.
  void KeepPiece(CurrentInterfaceWalk& walk, text::Index page, const ListingPosition& next);
  // A page that was read is counted and recorded; its items and keys go to the record. False
  // when the record could not keep it: the run stops, and the page is not shown.
  bool KeepPage(PostWork& post, text::Index page, PageLines& lines, const ListingPosition& next);
  // Whether the record kept all it was told; when it did not, asks the run to stop.
  bool RecordKept();
  // Shows a kept page's lines and progress.
  void ShowPage(const text::Text& lines, text::Index page, text::Index total, text::Index ordinal);
  // Gives the post's end to the record and the observer.
  void EndPost(PostWork& post, const std::optional<RunBlock>& block);
  // The answer to `request`, asked for again while the service refuses it as one request too
  // many. Empty when a stop ended the wait, or when the waits were used up: `block` says so then.
  // A request of the current interface, on `tokenOrigin`, is first asked for once more with a
  // fresh XSRF token, at once.
  std::optional<web::FetchedPage> FetchPatiently(web::Request request, text::TextView postAddress,
                                                 std::optional<RunBlock>& block,
                                                 text::TextView tokenOrigin = {});
  // After HTTP 432 to `request`: loads a page of the site at `origin` for a fresh XSRF token and
  // asks again with it, the answer in `fetched`. Whether that answer is no refusal.
  bool RetryWithFreshToken(web::Request& request, text::TextView origin, web::FetchedPage& fetched);
  // A current listing answer (its body as it came, no page text), as FetchPatiently.
  std::optional<web::FetchedPage> FetchCurrent(const text::Text& listingAddress,
                                               text::TextView postAddress,
                                               std::optional<RunBlock>& block);
  // A classic page with its text, as FetchPatiently. When it came whole, `nextAddress` (unless
  // empty) is asked for at once, before the page is decoded and read.
  std::optional<web::FetchedPage> FetchClassic(text::Text address, text::TextView postAddress,
                                               std::optional<RunBlock>& block,
                                               text::Text nextAddress = {});
  // The listing page after `page` when the walk goes on to it without a wait; empty otherwise.
  text::Text NextPageWithoutWait(const RunInputs& inputs, const ClassicStart& first,
                                 text::Index page) const;
  std::optional<RunBlock> Block(RunBlock reason, text::TextView address);
  // Whether `answer` asks for a login or a captcha, which stops the run: the walk is told so.
  bool BlocksTheRun(CurrentInterfaceWalk& walk, const CurrentAnswer& answer);
  // The wait after a page, as the panel's delays say; a stop request ends it.
  void WaitAfterPage(const RunInputs& inputs);

  void Report(text::TextView postAddress, PostProblem problem, text::Index page,
              const std::string& cause);
  void Warn(text::TextView postAddress, const std::string& what);

  CollectionPanel& m_panel;
  platform::EventPump& m_pump;
  PageSource& m_pages;
  const RunSetup m_setup;
  RunRecord* m_record;
  RunStop& m_stop;
  std::mt19937_64 m_random;
};

}  // namespace collector
