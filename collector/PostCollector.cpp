#include "collector/PostCollector.h"

#include <algorithm>

#include "collector/PostIds.h"
#include "collector/RunCaptions.h"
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

// Why an answer that came is no listing: what went wrong with the fetch, else that it is not.
std::string NoListingCause(const web::FetchedPage& fetched) {
  return fetched.problem.empty() ? "not a listing answer" : fetched.problem;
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
                             RunSetup setup, const bool& stopRequested)
    : m_panel(panel),
      m_pump(pump),
      m_pages(pages),
      m_setup(std::move(setup)),
      m_stopRequested(stopRequested),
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
  Text firstPageLines;  // when the range starts at page 1
};

std::optional<RunBlock> PostCollector::CollectPost(TextView address, CollectType type,
                                                   Text& lineTemplate, ServiceInterface interface) {
  if (lineTemplate.empty()) lineTemplate = kEmptyTemplateReplacement;
  if (interface == ServiceInterface::kCurrent) return CollectCurrent(address, type, lineTemplate);
  ClassicStart first(m_setup.serviceHost, m_setup.clock);
  StartClassic(address, type, lineTemplate, first);
  // `auto` decides each post on its own evidence: a post whose page shows no classic id, or
  // whose classic listing gives nothing, is read the current way when its address names it.
  if (interface == ServiceInterface::kAuto && !first.totalPages && PostIdOfAddress(address)) {
    return CollectCurrent(address, type, lineTemplate);
  }
  if (first.problem) Report(address, *first.problem, 0, first.cause);
  WalkClassic(address, lineTemplate, first);
  return std::nullopt;
}

void PostCollector::StartClassic(TextView address, CollectType type, const Text& lineTemplate,
                                 ClassicStart& first) {
  const web::FetchedPage postPage = Fetch(Text(address));
  first.problem =
      FetchFailure(postPage, PostProblem::kPostPageNotFetched, PostProblem::kPostPageTimedOut);
  first.cause = postPage.problem;
  const Text postId = ClassicPostId(postPage.text);
  if (!first.problem && postId.empty()) first.problem = PostProblem::kNoPostId;
  // Without an id there is no listing to ask for.
  if (postId.empty()) return;

  first.listingAddress = ListingAddress(m_setup.serviceHost, type, postId);
  const web::FetchedPage firstListing = Fetch(first.listingAddress);
  if (!first.problem) {
    first.problem =
        FetchFailure(firstListing, PostProblem::kListingNotFetched, PostProblem::kListingTimedOut);
    first.cause = firstListing.problem;
  }
  const RunInputs inputs = m_panel.Inputs();
  first.start = std::max<Index>(inputs.startPage, 1);
  // Page 1 is read once, for its page count and, when the range starts there, its lines.
  first.totalPages =
      ClassicListingReader(m_setup.serviceHost)
          .ReadEach(firstListing.text, inputs.ItemShapeToRead(), [&](ListedUser& user) {
            if (first.start == 1) {
              first.lines.Add(user, lineTemplate, inputs.dateOnly, first.firstPageLines);
            }
          });
  if (!first.problem && !first.totalPages) {
    first.problem = PostProblem::kNoPageCount;
    first.cause = NoListingCause(firstListing);
  }
}

void PostCollector::WalkClassic(TextView address, const Text& lineTemplate, ClassicStart& first) {
  const Index total = first.totalPages.value_or(0);
  const Index start = first.start;
  Index emptyPages = 0;
  Index firstEmptyPage = 0;
  Text pageLines = std::move(first.firstPageLines);
  // Pages before the start page are neither fetched nor counted.
  for (Index page = start; page <= total; ++page) {
    m_pump.ProcessPendingEvents();
    if (m_stopRequested) break;
    bool whole = page != 1 || !first.problem;  // whether the page came as a listing answer
    if (page != 1) {
      const web::FetchedPage fetched = Fetch(ListingPageAddress(first.listingAddress, page));
      const RunInputs inputs = m_panel.Inputs();
      pageLines.clear();
      const std::optional<Index> pageCount =
          first.reader.ReadEach(fetched.text, inputs.ItemShapeToRead(), [&](ListedUser& user) {
            first.lines.Add(user, lineTemplate, inputs.dateOnly, pageLines);
          });
      std::optional<PostProblem> failure = FetchFailure(
          fetched, PostProblem::kListingPageNotFetched, PostProblem::kListingPageTimedOut);
      std::string pageCause = fetched.problem;
      if (!failure && !pageCount) {
        failure = PostProblem::kListingPageIncomplete;
        pageCause = NoListingCause(fetched);
      }
      if (failure) Report(address, *failure, page, pageCause);
      whole = !failure;
    }
    m_panel.SetOutputGroupCaption(OutputProgressCaption(total, page, page - start + 1));
    if (pageLines.empty() && whole && ++emptyPages == 1) firstEmptyPage = page;
    m_panel.AppendOutput(pageLines);
    if (m_setup.observer) m_setup.observer->PageCollected(page, total);

    const RunInputs inputs = m_panel.Inputs();
    if (inputs.endPage > 0 && page >= inputs.endPage) break;
    WaitAfterPage(inputs);
  }
  if (emptyPages > 0 && m_setup.observer) {
    m_setup.observer->EmptyPages(address, emptyPages, firstEmptyPage);
  }
}

void PostCollector::WaitAfterPage(const RunInputs& inputs) {
  platform::WaitResponsive(m_pump, PageDelayMs(inputs.delay1Ms, inputs.delay2Ms, m_random),
                           &m_stopRequested);
}

web::FetchedPage PostCollector::Fetch(Text address) {
  return m_pages.Fetch(web::Request{.address = std::move(address)});
}

void PostCollector::Report(TextView postAddress, PostProblem problem, Index page,
                           const std::string& cause) {
  if (m_setup.observer) m_setup.observer->PostFailed(postAddress, problem, page, cause);
}

}  // namespace collector
