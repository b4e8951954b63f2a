#include "collector/walk/PostCollector.h"

#include <algorithm>

#include "collector/progress/RunCaptions.h"
#include "collector/service/CurrentInterfaceReader.h"
#include "collector/service/PostIds.h"
#include "collector/walk/CurrentRequest.h"
#include "platform/WaitResponsive.h"

namespace collector {
namespace {

using text::Index;
using text::Text;
using text::TextView;

// Why a fetch gave no answer at all, when it did not.
std::optional<PostProblem> FetchFailure(const web::FetchedPage& fetched, PostProblem notFetched,
                                        PostProblem timedOut) {
  if (fetched.result.outcome == web::Outcome::kTimedOut) return timedOut;
  if (fetched.text.empty()) return notFetched;
  return std::nullopt;
}

// The longest wait a Retry-After header gets.
constexpr long long kLongestRetryAfterSeconds = 600;

// Why an answer that came is no listing: what went wrong with the fetch, else that it is not.
std::string NoListingCause(const web::FetchedPage& fetched) {
  if (!fetched.problem.empty()) return fetched.problem;
  return HoldsUnreadablePageCount(fetched.text) ? "an unreadable page count"
                                                : "not a listing answer";
}

}  // namespace

long long PageDelayMs(long long delay1, long long delay2, std::mt19937_64& random) {
  const long long first = std::max(delay1, 0LL);
  const long long second = std::max(delay2, 0LL);
  const auto [low, high] = std::minmax(first, second);
  if (low == high) return low;
  return std::uniform_int_distribution<long long>(low, high)(random);
}

PostCollector::PostCollector(CollectionPanel& panel, platform::EventPump& pump, PageSource& pages,
                             RunSetup setup, RunStop& stop)
    : m_panel(panel),
      m_pump(pump),
      m_pages(pages),
      m_setup(std::move(setup)),
      m_record(m_setup.record),
      m_stop(stop),
      m_random(std::random_device{}()) {}

// What the classic way learned before the page loop.
struct PostCollector::ClassicStart {
  ClassicStart(TextView serviceHost, Clock clock) : reader(serviceHost), lines(clock) {}

  const ClassicListingReader reader;  // one tag stripper for the post
  Text listingAddress;
  std::optional<Index> totalPages;
  // The first thing that went wrong, with its cause; only it is reported, as everything after it
  // fails in its wake.
  std::optional<PostProblem> problem;
  std::string cause;
  Index start = 1;
  ListingLines lines;
  std::optional<PageLines> firstPage;  // when the range starts at page 1
  bool resumed = false;                // going on from an earlier run: page 1 was read then
  std::optional<RunBlock> block;       // the service stopped the run
};

std::optional<RunBlock> PostCollector::CollectPost(Index number, TextView address, CollectType type,
                                                   Text& lineTemplate, ServiceInterface interface,
                                                   const PostResume* resume) {
  if (lineTemplate.empty()) lineTemplate = kEmptyTemplateReplacement;
  PostWork post{.number = number, .address = address, .type = type, .resume = resume};
  if (resume) {
    post.coverage.collected = resume->collected;
    post.counts = resume->counts;
    post.coverage.count = resume->counts.totalNumber;
  }
  const std::optional<RunBlock> block = Walk(post, type, lineTemplate, interface);
  EndPost(post, block);
  return block;
}

std::optional<RunBlock> PostCollector::Walk(PostWork& post, CollectType type,
                                            const Text& lineTemplate, ServiceInterface interface) {
  const TextView address = post.address;
  const PostResume* resume = post.resume;
  // Replies, and commenters' regions, are listed by the current interface alone: `auto` reads
  // a post's listing with them that way.
  const RunInputs inputs = m_panel.Inputs();
  const bool currentOnly =
      (inputs.replies && KindReadUnder(type)) || (inputs.regions && type == CollectType::Comment);
  if (interface == ServiceInterface::kCurrent ||
      (interface == ServiceInterface::kAuto && currentOnly) ||
      (resume && resume->interface == ServiceInterface::kCurrent)) {
    return CollectCurrent(post, type, lineTemplate);
  }
  ClassicStart first(m_setup.serviceHost, m_setup.clock);
  if (resume && resume->interface == ServiceInterface::kClassic && resume->position.nextPage > 1 &&
      resume->counts.totalPages) {
    // Goes on where the earlier run stopped: the post page and page 1 were read then.
    first.listingAddress = resume->listingAddress;
    first.totalPages = resume->counts.totalPages;
    first.start = resume->position.nextPage;
    first.resumed = true;
    WalkClassic(post, lineTemplate, first);
    return first.block;
  }
  StartClassic(address, type, lineTemplate, first);
  if (first.block || m_stop.requested) return first.block;
  // `auto` decides each post on its own evidence: a post whose page shows no classic id, or
  // whose classic listing gives nothing, is read the current way when its address names it.
  if (interface == ServiceInterface::kAuto && !first.totalPages && PostIdOfAddress(address)) {
    return CollectCurrent(post, type, lineTemplate);
  }
  if (first.problem) {
    Report(address, *first.problem, 0, first.cause);
    // A post without its listing goes on from its page, one with it from its listing's first.
    if (!first.totalPages) {
      post.Fail(first.cause.empty() ? "no listing" : first.cause,
                first.listingAddress.empty() ? 0 : 1);
    }
  }
  if (m_record && !first.listingAddress.empty()) {
    m_record->PostStarted(post.number, ServiceInterface::kClassic, first.listingAddress);
    if (!RecordKept()) return std::nullopt;
  }
  WalkClassic(post, lineTemplate, first);
  return first.block;
}

bool PostCollector::KeepPage(PostWork& post, Index page, PageLines& lines,
                             const ListingPosition& next) {
  post.coverage.collected += lines.lineCount - lines.nestedCount;
  post.coverage.replies += lines.nestedCount;
  if (!m_record) return true;
  m_record->PageRead(post.number, page, std::move(lines.items), std::move(lines.keys), next,
                     post.counts);
  return RecordKept();
}

bool PostCollector::RecordKept() {
  if (!m_record || m_record->writeError().empty()) return true;
  m_stop = {.requested = true, .cause = StopCause::kRecordFailed};
  return false;
}

void PostCollector::ShowPage(const Text& lines, Index page, Index total, Index ordinal) {
  m_panel.SetOutputGroupCaption(OutputProgressCaption(total, page, ordinal));
  m_panel.AppendOutput(lines);
  if (m_setup.observer) m_setup.observer->PageCollected(page, total);
}

void PostCollector::EndPost(PostWork& post, const std::optional<RunBlock>& block) {
  PostCoverage& coverage = post.coverage;
  if (block) {
    coverage.state = PostState::kStoppedByService;
    coverage.end = *block == RunBlock::kLoginNeeded ? ListEnd::kLoginNeeded
                   : *block == RunBlock::kCaptcha   ? ListEnd::kCaptcha
                                                    : ListEnd::kRateLimited;
  } else if (coverage.end == ListEnd::kFailed) {
    coverage.state = PostState::kFailed;
  } else if (m_stop.requested && m_stop.cause == StopCause::kRecordFailed) {
    // The record keeps nothing more: the post stays where the record last had it.
    coverage.state = PostState::kWorking;
    coverage.end = ListEnd::kNone;
  } else if (m_stop.requested) {
    const bool closed = m_stop.cause == StopCause::kOutputClosed;
    coverage.state = closed ? PostState::kOutputClosed : PostState::kStoppedByUser;
    coverage.end = closed ? ListEnd::kOutputClosed : ListEnd::kStopped;
  } else {
    coverage.state = PostState::kDone;
  }
  if (m_record) m_record->PostEnded(post.number, coverage);
  if (m_setup.observer) m_setup.observer->PostCovered(post.address, coverage);
}

void PostCollector::StartClassic(TextView address, CollectType type, const Text& lineTemplate,
                                 ClassicStart& first) {
  const std::optional<web::FetchedPage> postPage =
      FetchClassic(Text(address), address, first.block);
  if (!postPage) return;
  first.problem =
      FetchFailure(*postPage, PostProblem::kPostPageNotFetched, PostProblem::kPostPageTimedOut);
  first.cause = postPage->problem;
  const Text postId = ClassicPostId(postPage->text);
  if (!first.problem && postId.empty()) first.problem = PostProblem::kNoPostId;
  // Without an id there is no listing to ask for.
  if (postId.empty()) return;

  first.listingAddress = ListingAddress(m_setup.serviceHost, type, postId);
  const std::optional<web::FetchedPage> fetched =
      FetchClassic(first.listingAddress, address, first.block);
  if (!fetched) return;
  const web::FetchedPage& firstListing = *fetched;
  if (!first.problem) {
    first.problem =
        FetchFailure(firstListing, PostProblem::kListingNotFetched, PostProblem::kListingTimedOut);
    first.cause = firstListing.problem;
  }
  const RunInputs inputs = m_panel.Inputs();
  first.start = std::max<Index>(inputs.startPage, 1);
  // Page 1 is read once, for its page count and, when the range starts there, its lines.
  first.firstPage.emplace(first.lines, m_record != nullptr);
  first.totalPages =
      ClassicListingReader(m_setup.serviceHost)
          .ReadEach(firstListing.text, inputs.ItemShapeToRead(type), [&](ListedUser& user) {
            if (first.start == 1) first.firstPage->Add(user, lineTemplate, inputs.dateOnly);
          });
  if (!first.problem && !first.totalPages) {
    first.problem = PostProblem::kNoPageCount;
    first.cause = NoListingCause(firstListing);
  }
}

void PostCollector::WalkClassic(PostWork& post, const Text& lineTemplate, ClassicStart& first) {
  const TextView address = post.address;
  const Index total = first.totalPages.value_or(0);
  const Index start = first.start;
  post.counts.totalPages = first.totalPages;
  Index emptyPages = 0;
  Index firstEmptyPage = 0;
  if (!first.firstPage) first.firstPage.emplace(first.lines, m_record != nullptr);
  PageLines& pageLines = *first.firstPage;
  // Pages before the start page are neither fetched nor counted.
  for (Index page = start; page <= total; ++page) {
    m_pump.ProcessPendingEvents();
    if (m_stop.requested) break;
    const bool whole = page != 1 || !first.problem;  // whether the page came as a listing answer
    if (page != 1 && !ReadClassicPage(post, lineTemplate, first, page)) break;
    if (!KeepPage(post, page, pageLines, {page + 1, 0})) break;
    if (pageLines.text.empty() && whole && ++emptyPages == 1) firstEmptyPage = page;
    ShowPage(pageLines.text, page, total, page - start + 1);

    const RunInputs inputs = m_panel.Inputs();
    if (inputs.endPage > 0 && page >= inputs.endPage) {
      if (page < total) post.coverage.end = ListEnd::kEndPage;
      break;
    }
    WaitAfterPage(inputs);
  }
  if (emptyPages > 0 && m_setup.observer) {
    m_setup.observer->EmptyPages(address, emptyPages, firstEmptyPage);
  }
}

bool PostCollector::ReadClassicPage(PostWork& post, const Text& lineTemplate, ClassicStart& first,
                                    Index page) {
  const RunInputs inputs = m_panel.Inputs();
  const std::optional<web::FetchedPage> fetched =
      FetchClassic(ListingPageAddress(first.listingAddress, page), post.address, first.block,
                   NextPageWithoutWait(inputs, first, page));
  if (!fetched) return false;
  PageLines& pageLines = *first.firstPage;
  pageLines.Clear();
  const std::optional<Index> pageCount = first.reader.ReadEach(
      fetched->text, inputs.ItemShapeToRead(post.type),
      [&](ListedUser& user) { pageLines.Add(user, lineTemplate, inputs.dateOnly); });
  std::optional<PostProblem> failure = FetchFailure(*fetched, PostProblem::kListingPageNotFetched,
                                                    PostProblem::kListingPageTimedOut);
  std::string cause = fetched->problem;
  if (!failure && !pageCount) {
    failure = PostProblem::kListingPageIncomplete;
    cause = NoListingCause(*fetched);
  }
  if (!failure) return true;
  // The post stops at the page that failed, so that the run that goes on reads it and the pages
  // after it, and no line twice.
  Report(post.address, *failure, page, cause);
  post.Fail(cause.empty() ? "not a listing answer" : cause, page);
  return false;
}

void PostCollector::WaitAfterPage(const RunInputs& inputs) {
  const long long ms = PageDelayMs(inputs.delay1Ms, inputs.delay2Ms, m_random);
  if (ms > 0 && m_record) {
    m_record->Flush();
    // A record that could not keep the pages stops the run before the wait, not after it.
    if (!RecordKept()) return;
  }
  platform::WaitResponsive(m_pump, ms, &m_stop.requested);
}

std::optional<web::FetchedPage> PostCollector::FetchPatiently(web::Request request,
                                                              TextView postAddress,
                                                              std::optional<RunBlock>& block,
                                                              TextView tokenOrigin) {
  long long waitMs = m_setup.firstRetryWaitMs;
  bool refreshed = tokenOrigin.empty();
  for (int attempt = 1;; ++attempt) {
    web::FetchedPage fetched = m_pages.FetchAnswer(request);
    // A stale token is among the causes of HTTP 432, and the one a page load mends at once.
    if (!refreshed && fetched.result.httpStatus == 432) {
      refreshed = true;
      if (RetryWithFreshToken(request, tokenOrigin, fetched)) return fetched;
    }
    if (!IsRateLimited(fetched.result)) return fetched;
    if (attempt > kRateLimitRetries) {
      if (!m_stop.requested) block = Block(RunBlock::kRateLimited, postAddress);
      return std::nullopt;
    }
    const std::optional<long long> after = RetryAfterSeconds(fetched.result);
    // A Retry-After of hours or years would hold the run with nothing to show for it.
    const long long ms = after ? std::min(*after, kLongestRetryAfterSeconds) * 1000 : waitMs;
    waitMs *= 2;
    m_panel.SetOutputGroupCaption(RetryWaitCaption((ms + 999) / 1000, attempt, kRateLimitRetries));
    if (m_setup.observer) {
      m_setup.observer->WaitingToRetry((ms + 999) / 1000, attempt, kRateLimitRetries);
    }
    if (m_record) m_record->Flush();
    platform::WaitResponsive(m_pump, ms, &m_stop.requested);
    if (m_stop.requested) return std::nullopt;
  }
}

bool PostCollector::RetryWithFreshToken(web::Request& request, TextView origin,
                                        web::FetchedPage& fetched) {
  if (!RefreshXsrfToken(m_pages, origin)) return false;
  request = CurrentRequest(request.address, request.referer.value_or(Text()), m_pages);
  fetched = m_pages.FetchAnswer(request);
  if (IsRateLimited(fetched.result)) return false;
  if (m_setup.observer) m_setup.observer->RefusalClearedByFreshToken();
  return true;
}

std::optional<web::FetchedPage> PostCollector::FetchClassic(Text address, TextView postAddress,
                                                            std::optional<RunBlock>& block,
                                                            Text nextAddress) {
  std::optional<web::FetchedPage> page =
      FetchPatiently(web::Request{.address = std::move(address)}, postAddress, block);
  if (!page) return page;
  // The next page comes while this one is read: one request at a time on the connection still,
  // only without the pause that reading made between them.
  if (!nextAddress.empty() && page->problem.empty() && !m_stop.requested) {
    m_pages.FetchAhead(web::Request{.address = std::move(nextAddress)});
  }
  page->text = web::PageTextOf(page->result);
  return page;
}

Text PostCollector::NextPageWithoutWait(const RunInputs& inputs, const ClassicStart& first,
                                        Index page) const {
  const bool last =
      page >= first.totalPages.value_or(0) || (inputs.endPage > 0 && page >= inputs.endPage);
  if (last || inputs.delay1Ms > 0 || inputs.delay2Ms > 0) return {};
  return ListingPageAddress(first.listingAddress, page + 1);
}

void PostCollector::Report(TextView postAddress, PostProblem problem, Index page,
                           const std::string& cause) {
  if (m_setup.observer) m_setup.observer->PostFailed(postAddress, problem, page, cause);
}

}  // namespace collector
