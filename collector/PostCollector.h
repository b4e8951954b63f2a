#pragma once

// Collecting one post: its page, its id, and the pages of its listing in the user's range.

#include <random>

#include "collector/ClassicListing.h"
#include "collector/CollectionObserver.h"
#include "collector/CollectionPanel.h"
#include "collector/ListingLines.h"
#include "collector/PageSource.h"
#include "collector/ServiceAddresses.h"
#include "platform/EventPump.h"
#include "text/Text.h"

namespace collector {

// What stays the same for every post of a run.
struct RunSetup {
  text::Text serviceHost = text::Text(kDefaultServiceHost);
  Clock clock = &text::Now;                // today's date, for times such as "5分钟前"
  CollectionObserver* observer = nullptr;  // told of progress and failed posts, when given
};

// The wait after a page: a random whole number of milliseconds from the smaller bound to the
// larger, both included; a bound below 0 counts as 0.
long long PageDelayMs(long long delay1, long long delay2, std::mt19937_64& random);

class PostCollector {
 public:
  // The collector reads `stopRequested` at the top of every listing page and during the delay
  // after each page, which a stop request ends at once.
  PostCollector(CollectionPanel& panel, platform::EventPump& pump, PageSource& pages,
                RunSetup setup, const bool& stopRequested);

  // Fetches the post page at `address`, finds the post id, reads the page count from the
  // first page of the `type` listing and appends the lines of every page from the panel's
  // start page up to its end page (or the last page). The panel's inputs are read as the walk
  // reaches them, so changes count from the next page. An empty `lineTemplate` is replaced by
  // "@#昵称#,#地址#" in the caller's variable. A post that cannot be read adds nothing.
  void CollectPost(text::TextView address, CollectType type, text::Text& lineTemplate);

 private:
  web::FetchedPage Fetch(text::Text address);
  void Report(text::TextView postAddress, PostProblem problem, text::Index page,
              const std::string& cause);

  CollectionPanel& m_panel;
  platform::EventPump& m_pump;
  PageSource& m_pages;
  const RunSetup m_setup;
  const bool& m_stopRequested;
  std::mt19937_64 m_random;
};

}  // namespace collector
