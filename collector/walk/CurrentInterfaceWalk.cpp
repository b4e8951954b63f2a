// The post collector's walk through the current interface's listings.

#include "collector/walk/CurrentInterfaceWalk.h"

#include "collector/service/PostIds.h"
#include "collector/walk/CurrentRequest.h"
#include "collector/walk/PageEstimate.h"
#include "collector/walk/PageLines.h"
#include "collector/walk/PostCollector.h"
#include "text/TextOps.h"

namespace collector {
namespace {

using text::Index;
using text::Text;
using text::TextView;

// Why an answer that came is no listing: what went wrong with the transfer when something did
// (a redirect loop, a body over the limit or cut short), else what the answer was.
std::string NoListingCause(const web::FetchedPage& fetched, const CurrentAnswer& answer) {
  // The transfer's failure is preferred only when the fetch also gave a text for it; otherwise the
  // reader's cause is used.
  if (fetched.result.failure != web::TransferFailure::kNone && !fetched.problem.empty()) {
    return fetched.problem;
  }
  return answer.cause;
}

}  // namespace

std::optional<RunBlock> PostCollector::CollectCurrent(PostWork& post, CollectType type,
                                                      const Text& lineTemplate) {
  const TextView address = post.address;
  const std::optional<std::uint64_t> postId = PostIdOfAddress(address);
  // An address without a numeric id is reported and fails the post at page 0, before any request
  // is made.
  if (!postId) {
    Report(address, PostProblem::kNoNumericId, 0, "");
    post.Fail("the address names no post id", 0);
    return std::nullopt;
  }
  CurrentInterfaceWalk walk(post, type, lineTemplate, *postId,
                            CurrentOrigin(m_setup.serviceHost, address), m_setup.clock,
                            m_record != nullptr);
  // A start page of 0 or below is treated as 1.
  walk.start = std::max<Index>(m_panel.Inputs().startPage, 1);
  post.fromFirstPage = walk.start == 1;
  // A cursor list is walked from its first page, the pages before the start only for their
  // cursor; a numbered list starts at the start page. A run that goes on starts where the
  // earlier one stopped, knowing the items it listed.
  walk.at = {walk.kind.paging == Paging::kCursor ? 1 : walk.start, 0};
  // A resume from the classic interface is ignored, and the walk starts fresh. Feeding the earlier
  // run's item keys to the tally makes those items count as already seen.
  if (post.resume && post.resume->interface == ServiceInterface::kCurrent) {
    walk.at = post.resume->position;
    // The resumed reply position is copied aside here because walk.at is reassigned after every
    // page taken.
    walk.resumeReplyOf = walk.at.replyOf;
    walk.resumeReplyCursor = walk.at.replyCursor;
    for (const std::string& key : post.resume->itemKeys) {
      walk.tally.IsNew(key);
    }
  }
  if (m_panel.Inputs().replies) {
    // KindReadUnder may give null for a kind that has nothing read under it; replies are then not
    // read. The author id is empty for addresses that do not name the user.
    walk.underKind = KindReadUnder(type);
    walk.authorId = AuthorIdOfAddress(address);
  }
  if (m_record) {
    m_record->PostStarted(post.number, ServiceInterface::kCurrent, "");
    // When the record cannot be kept, the post ends with no block and nothing fetched.
    if (!RecordKept()) return std::nullopt;
  }
  // The walk begins at walk.at's page: the resumed page, page 1 for a cursor list, or the start
  // page.
  walk.firstPage = walk.at.nextPage;
  Index page = walk.firstPage;
  while (WalkCurrentPage(walk, page)) {
    ++page;
  }
  // The tally is reported however the walk ended, including after a failure or a block.
  if (m_setup.observer) walk.tally.Tell(*m_setup.observer, address);
  return walk.block;
}

bool PostCollector::WalkCurrentPage(CurrentInterfaceWalk& walk, Index page) {
  // Pending events are handled first, so a stop asked for in the window is seen before each
  // request.
  m_pump.ProcessPendingEvents();
  if (m_stop.requested) return false;
  PostWork& post = walk.post;
  const TextView address = post.address;
  const std::optional<web::FetchedPage> fetched =
      FetchCurrent(CurrentListingAddress(walk.origin, walk.type, walk.postId, page, walk.at.cursor),
                   address, walk.block);
  // No page means the patient fetch gave up; any block it set is left in walk.block, and nothing
  // is reported here.
  if (!fetched) return false;
  // A page that fails ends the post there; the list goes on from it (walk.at, kept with the page
  // before) when the run does.
  const Index reportedPage = page == walk.firstPage ? 0 : page;
  if (fetched->result.outcome != web::Outcome::kDone) {
    Report(address, PostProblem::kNoCurrentListing, reportedPage, fetched->problem);
    post.Fail(fetched->problem, page);
    return false;
  }
  const RunInputs inputs = m_panel.Inputs();
  // Pages before the start (cursor lists only) are read just for their cursor and item keys;
  // nothing is written for them.
  const bool writes = page >= walk.start;
  walk.pageLines.Clear();
  walk.pageCursor = walk.at.cursor;
  // Threads are read only on written pages; pages before the start use the plain reader even when
  // replies are asked for.
  const CurrentAnswer answer =
      writes && walk.underKind
          ? ReadThreads(walk, fetched->result, inputs)
          : walk.reader.Read(
                fetched->result, inputs.ItemShapeToRead(walk.type),
                [&](ListedUser& user) {
                  if (writes) walk.pageLines.Add(user, walk.lineTemplate, inputs.dateOnly);
                },
                [&](std::string_view itemKey) {
                  // A key already seen, from a resumed run or a repeated page, rejects its item;
                  // new keys are also kept with the page's lines.
                  if (!walk.tally.IsNew(itemKey)) return false;
                  walk.pageLines.AddKey(itemKey);
                  return true;
                },
                {},
                [&](const CurrentAnswer& paging, std::size_t items) {
                  // Lets the next page be requested while this one is still being read.
                  FetchNextCurrentPageAhead(walk, page, inputs, paging, items);
                });
  // A login or captcha answer blocks the whole run, so it is checked before other non-listing
  // answers, which fail only this post at this page.
  if (BlocksTheRun(walk, answer)) return false;
  if (answer.kind != CurrentAnswerKind::kListing) {
    const std::string cause = NoListingCause(*fetched, answer);
    Report(address, PostProblem::kNoCurrentListing, reportedPage, cause);
    post.Fail(cause, page);
    return false;
  }
  return TakeCurrentListing(walk, page, answer);
}

void PostCollector::FetchNextCurrentPageAhead(const CurrentInterfaceWalk& walk, Index page,
                                              const RunInputs& inputs, const CurrentAnswer& paging,
                                              std::size_t items) {
  // The same ends as TakeCurrentListing's, as far as the paging values tell them; a page whose
  // items all came before, or whose cursor an earlier page gave, ends the walk with the next
  // page asked for in vain.
  const bool cursorPaging = walk.kind.paging == Paging::kCursor;
  const bool last = items == 0 || paging.oddCursor || (cursorPaging && paging.nextCursor == 0) ||
                    (paging.maxPage && page >= *paging.maxPage) ||
                    (page >= walk.start && inputs.endPage > 0 && page >= inputs.endPage);
  // Nothing is fetched ahead when either page delay is set or a stop has been asked for. Numbered
  // lists pass cursor 0.
  if (last || inputs.delay1Ms > 0 || inputs.delay2Ms > 0 || m_stop.requested) return;
  const Text next = CurrentListingAddress(walk.origin, walk.type, walk.postId, page + 1,
                                          cursorPaging ? paging.nextCursor : 0);
  m_pages.FetchAhead(CurrentRequest(next, walk.post.address, m_pages));
}

bool PostCollector::TakeCurrentListing(CurrentInterfaceWalk& walk, Index page,
                                       const CurrentAnswer& answer) {
  PostWork& post = walk.post;
  const TextView address = post.address;
  const bool cursorPaging = walk.kind.paging == Paging::kCursor;
  const bool writes = page >= walk.start;
  // The answer is tallied before any of the ends below are checked.
  walk.tally.Add(answer);
  post.NoteCount(answer.totalNumber, answer.maxPage);
  if (answer.items == 0) {  // past the list's end, or past what the service serves
    post.EndOfList();
    return false;
  }
  // If every served item was seen before, the list ends as repeated, and none of the page is kept.
  if (answer.repeatedItems == answer.items) {
    Warn(address, "the service repeated page " + std::to_string(page) + "; the list ends there");
    post.coverage.end = ListEnd::kRepeated;
    return false;
  }
  walk.tally.AddRepeatedItems(answer.repeatedItems);
  // The item count of the first page with items becomes the per-page size used by the page
  // estimate.
  if (walk.servedPerPage == 0) walk.servedPerPage = answer.items;
  // walk.at moves to the next page before KeepPage, so a later run resumes after this page.
  walk.at = {page + 1, cursorPaging ? answer.nextCursor : 0};
  if (writes && walk.underKind && !WriteThreads(walk, page)) return false;
  if (!KeepPage(post, page, walk.pageLines, walk.at)) return false;
  if (writes) {
    const Index total =
        EstimatedPageCount(answer.maxPage, answer.totalNumber, walk.servedPerPage, page);
    // The last value is the page's place within this run: page 7 with start 5 is the third.
    ShowPage(walk.pageLines.text, page, total, page - walk.start + 1);
  }
  // An odd cursor, a zero cursor in a cursor list, or reaching the service's maximum page ends the
  // list without setting a coverage end here.
  if (answer.oddCursor || (cursorPaging && walk.at.cursor == 0) ||
      (answer.maxPage && page >= *answer.maxPage)) {
    return false;
  }
  if (cursorPaging) {
    // RepeatedCursor gives the earlier page that produced this cursor; walking on would loop.
    if (const std::optional<Index> first = walk.tally.RepeatedCursor(walk.at.cursor, page)) {
      Warn(address, "the service gave page " + std::to_string(page) + " the cursor of page " +
                        std::to_string(*first) + " again; the list ends there");
      post.coverage.end = ListEnd::kRepeated;
      return false;
    }
  }
  // The inputs are read again, so an end page changed while this page was read takes effect now.
  const RunInputs after = m_panel.Inputs();
  if (writes && after.endPage > 0 && page >= after.endPage) {
    post.coverage.end = ListEnd::kEndPage;
    return false;
  }
  WaitAfterPage(after);
  return true;
}

bool PostCollector::BlocksTheRun(CurrentInterfaceWalk& walk, const CurrentAnswer& answer) {
  // Only login and captcha answers block the run; every other kind returns false and leaves
  // walk.block unchanged.
  if (answer.kind != CurrentAnswerKind::kLoginNeeded &&
      answer.kind != CurrentAnswerKind::kCaptcha) {
    return false;
  }
  walk.block = Block(
      answer.kind == CurrentAnswerKind::kCaptcha ? RunBlock::kCaptcha : RunBlock::kLoginNeeded,
      answer.address);
  return true;
}

std::optional<web::FetchedPage> PostCollector::FetchCurrent(const Text& listingAddress,
                                                            TextView postAddress,
                                                            std::optional<RunBlock>& block) {
  // The origin is derived from the post address's scheme, as in CollectCurrent.
  return FetchPatiently(CurrentRequest(listingAddress, postAddress, m_pages), postAddress, block,
                        CurrentOrigin(m_setup.serviceHost, postAddress));
}

void PostCollector::Warn(TextView address, const std::string& what) {
  // Warnings are dropped when no observer is set.
  if (m_setup.observer) m_setup.observer->ListingWarning(address, what);
}

std::optional<RunBlock> PostCollector::Block(RunBlock reason, TextView address) {
  if (m_setup.observer) m_setup.observer->RunBlocked(reason, address);
  // The service page is shown for every block except rate limiting, and only when there is an
  // address to show.
  if (reason != RunBlock::kRateLimited && !address.empty()) m_panel.ShowServicePage(address);
  return reason;
}

}  // namespace collector
