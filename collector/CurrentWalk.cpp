// The post collector's walk through the current interface's listings.

#include <algorithm>

#include "collector/CurrentListing.h"
#include "collector/PageEstimate.h"
#include "collector/PostCollector.h"
#include "collector/PostIds.h"
#include "collector/RunCaptions.h"
#include "platform/WaitResponsive.h"
#include "text/TextOps.h"

namespace collector {
namespace {

using text::Index;
using text::Text;
using text::TextView;

// Its value, when the store holds one, goes back to the service as the X-XSRF-TOKEN header.
constexpr TextView kXsrfCookie = "XSRF-TOKEN";
// The longest wait a Retry-After header gets.
constexpr long long kLongestRetryAfterSeconds = 600;

// The host of a service host value, without its port.
TextView HostName(TextView serviceHost) {
  return serviceHost.substr(0, std::min(serviceHost.find(':'), serviceHost.size()));
}

}  // namespace

std::optional<RunBlock> PostCollector::CollectCurrent(TextView address, CollectType type,
                                                      const Text& lineTemplate) {
  const std::optional<std::uint64_t> postId = PostIdOfAddress(address);
  if (!postId) {
    // This is a report, not a block, so the run goes on with its next address.
    Report(address, PostProblem::kNoNumericId, 0, "");
    return std::nullopt;
  }
  const ListingKind& kind = KindOf(type);
  const Text origin = CurrentOrigin(m_setup.serviceHost, address);
  CurrentListingReader reader(origin);
  ListingLines lines(m_setup.clock);
  const Index start = std::max<Index>(m_panel.Inputs().startPage, 1);
  // A cursor list is walked from its first page, the pages before the start only for their
  // cursor; a numbered list starts at the start page.
  const Index firstPage = kind.paging == Paging::kCursor ? 1 : start;
  std::uint64_t cursor = 0;
  Index itemsWithoutUser = 0;
  Index servedPerPage = 0;  // the items of the first page: what the service puts on a page
  std::optional<RunBlock> block;
  for (Index page = firstPage;; ++page) {
    // Pending events are handled before each page, so a stop clicked meanwhile is seen here.
    m_pump.ProcessPendingEvents();
    if (m_stopRequested) break;
    const std::optional<web::FetchedPage> fetched =
        FetchCurrent(CurrentListingAddress(origin, type, *postId, page, cursor), address);
    if (!fetched) {
      // An empty result after a stop is no block; otherwise the retries ran out and the run ends
      // rate-limited.
      if (!m_stopRequested) block = Block(RunBlock::kRateLimited, address);
      break;
    }
    const Index reportedPage = page == firstPage ? 0 : page;
    if (fetched->result.outcome != web::Outcome::kDone) {
      Report(address, PostProblem::kNoCurrentListing, reportedPage, fetched->problem);
      break;
    }
    const RunInputs inputs = m_panel.Inputs();
    // Cursor pages before the start page are read only for their cursor, and their lines are
    // dropped.
    const bool writes = page >= start;
    Text pageLines;
    const CurrentAnswer answer =
        reader.Read(fetched->result, inputs.ItemShapeToRead(), [&](ListedUser& user) {
          if (writes) lines.Add(user, lineTemplate, inputs.dateOnly, pageLines);
        });
    if (answer.kind == CurrentAnswerKind::kLoginNeeded) {
      block = Block(RunBlock::kLoginNeeded, answer.address);
      break;
    }
    if (answer.kind == CurrentAnswerKind::kCaptcha) {
      block = Block(RunBlock::kCaptcha, answer.address);
      break;
    }
    if (answer.kind != CurrentAnswerKind::kListing) {
      Report(address, PostProblem::kNoCurrentListing, reportedPage, answer.cause);
      break;
    }
    itemsWithoutUser += answer.itemsWithoutUser;
    // A page whose items all lack a user still counts as a page and goes on.
    if (answer.items == 0) break;  // past the list's end
    if (servedPerPage == 0) servedPerPage = answer.items;
    if (writes) {
      const Index total =
          EstimatedPageCount(answer.maxPage, answer.totalNumber, servedPerPage, page);
      m_panel.SetOutputGroupCaption(OutputProgressCaption(total, page, page - start + 1));
      m_panel.AppendOutput(pageLines);
      if (m_setup.observer) m_setup.observer->PageCollected(page, total);
    }
    cursor = answer.nextCursor;
    if (kind.paging == Paging::kCursor && cursor == 0) break;
    if (answer.maxPage && page >= *answer.maxPage) break;
    const RunInputs after = m_panel.Inputs();
    // The inputs are read again after the page, so an end page typed in meanwhile still applies.
    // An end page of 0 means none, and only written pages count toward it.
    if (writes && after.endPage > 0 && page >= after.endPage) break;
    WaitAfterPage(after);
  }
  if (itemsWithoutUser > 0 && m_setup.observer) {
    m_setup.observer->ItemsWithoutUser(address, itemsWithoutUser);
  }
  return block;
}

std::optional<web::FetchedPage> PostCollector::FetchCurrent(const Text& listingAddress,
                                                            TextView postAddress) {
  web::Request request{.address = listingAddress};
  request.extraHeaders =
      text::Concat("Accept: application/json, text/plain, */*\r\n",
                   "X-Requested-With: XMLHttpRequest\r\n", "Referer: ", postAddress, "\r\n");
  if (const std::optional<Text> token =
          m_pages.CookieValue(HostName(m_setup.serviceHost), kXsrfCookie)) {
    request.extraHeaders += text::Concat("X-XSRF-TOKEN: ", *token, "\r\n");
  }
  // The fallback wait doubles after each attempt, even one that used Retry-After: with a first
  // wait w, the waits go w, 2w, 4w.
  long long waitMs = m_setup.firstRetryWaitMs;
  for (int attempt = 1;; ++attempt) {
    web::FetchedPage fetched = m_pages.FetchAnswer(request);
    if (!IsRateLimited(fetched.result)) return fetched;
    // At most kRateLimitRetries + 1 requests are made in all.
    if (attempt > kRateLimitRetries) return std::nullopt;
    const std::optional<long long> after = RetryAfterSeconds(fetched.result);
    // A Retry-After of hours or years would hold the run with nothing to show for it.
    const long long ms = after ? std::min(*after, kLongestRetryAfterSeconds) * 1000 : waitMs;
    waitMs *= 2;
    // Milliseconds are rounded up to whole seconds, so 1500 shows as 2.
    m_panel.SetOutputGroupCaption(RetryWaitCaption((ms + 999) / 1000, attempt, kRateLimitRetries));
    if (m_setup.observer) {
      m_setup.observer->WaitingToRetry((ms + 999) / 1000, attempt, kRateLimitRetries);
    }
    platform::WaitResponsive(m_pump, ms, &m_stopRequested);
    if (m_stopRequested) return std::nullopt;
  }
}

std::optional<RunBlock> PostCollector::Block(RunBlock reason, TextView address) {
  if (m_setup.observer) m_setup.observer->RunBlocked(reason, address);
  // A login or captcha block opens the service's page for the user; a rate limit has no page to
  // show.
  if (reason != RunBlock::kRateLimited && !address.empty()) m_panel.ShowServicePage(address);
  return reason;
}

}  // namespace collector
