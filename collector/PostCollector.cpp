#include "collector/PostCollector.h"

#include <algorithm>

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

void PostCollector::CollectPost(TextView address, CollectType type, Text& lineTemplate) {
  if (lineTemplate.empty()) lineTemplate = kEmptyTemplateReplacement;

  // Only the first thing that went wrong is reported: everything after it fails in its wake.
  const web::FetchedPage postPage = Fetch(Text(address));
  std::optional<PostProblem> problem =
      FetchFailure(postPage, PostProblem::kPostPageNotFetched, PostProblem::kPostPageTimedOut);
  std::string cause = postPage.problem;
  const Text postId = ClassicPostId(postPage.text);
  if (!problem && postId.empty()) problem = PostProblem::kNoPostId;

  const Text listingAddress = ListingAddress(m_setup.serviceHost, type, postId);
  const web::FetchedPage firstListing = Fetch(listingAddress);
  if (!problem) {
    problem =
        FetchFailure(firstListing, PostProblem::kListingNotFetched, PostProblem::kListingTimedOut);
    cause = firstListing.problem;
  }
  const ClassicListingReader reader(m_setup.serviceHost);
  ListingLines lines(m_setup.clock);
  RunInputs inputs = m_panel.Inputs();
  const Index start = std::max<Index>(inputs.startPage, 1);
  // Page 1 is read once, for its page count and, when the range starts there, its lines.
  Text pageLines;
  const std::optional<Index> totalPages =
      reader.ReadEach(firstListing.text, inputs.ItemShapeToRead(), [&](ListedUser& user) {
        if (start == 1) lines.Add(user, lineTemplate, inputs.dateOnly, pageLines);
      });
  if (!problem && !totalPages) {
    problem = PostProblem::kNoPageCount;
    cause = NoListingCause(firstListing);
  }
  if (problem) Report(address, *problem, 0, cause);

  const Index total = totalPages.value_or(0);
  Index emptyPages = 0;
  Index firstEmptyPage = 0;
  // Pages before the start page are neither fetched nor counted.
  for (Index page = start; page <= total; ++page) {
    m_pump.ProcessPendingEvents();
    if (m_stopRequested) break;
    bool whole = page != 1 || !problem;  // whether the page came as a listing answer
    if (page != 1) {
      const web::FetchedPage fetched = Fetch(ListingPageAddress(listingAddress, page));
      inputs = m_panel.Inputs();
      pageLines.clear();
      const std::optional<Index> pageCount = reader.ReadEach(
          fetched.text, inputs.ItemShapeToRead(),
          [&](ListedUser& user) { lines.Add(user, lineTemplate, inputs.dateOnly, pageLines); });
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

    inputs = m_panel.Inputs();
    if (inputs.endPage > 0 && page >= inputs.endPage) break;
    platform::WaitResponsive(m_pump, PageDelayMs(inputs.delay1Ms, inputs.delay2Ms, m_random),
                             &m_stopRequested);
  }
  if (emptyPages > 0 && m_setup.observer) {
    m_setup.observer->EmptyPages(address, emptyPages, firstEmptyPage);
  }
}

web::FetchedPage PostCollector::Fetch(Text address) {
  return m_pages.Fetch(web::Request{.address = std::move(address)});
}

void PostCollector::Report(TextView postAddress, PostProblem problem, Index page,
                           const std::string& cause) {
  if (m_setup.observer) m_setup.observer->PostFailed(postAddress, problem, page, cause);
}

}  // namespace collector
