#pragma once

// What a collection run came to, gathered as it goes: how far it got, the posts that gave
// nothing and why, the listing pages it lost, and whether the service stopped it. The message at
// the end of a run is made from it.

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "collector/progress/CollectionObserver.h"

namespace collector {

// A post that failed: it gave no lines at all, or its listing stopped at a page that failed.
struct FailedPost {
  text::Index post;    // its place in the run's list, from 1
  text::Text address;  // as the run read it, blanks around it taken off
  PostProblem problem;
  std::string cause;  // the words of the observer's PostFailed
  text::Index page;   // the listing page that failed, 0 for the post as a whole
};

// A post whose list ended short of the service's own count.
struct ShortPost {
  text::Index post;
  text::Text address;
  text::Index collected;
  long long count;
};

class RunOutcome final : public CollectionObserver {
 public:
  // How many failed posts, and posts that ended short, are kept to be named; the others are
  // only counted. An end message names them all up to this many, which a screen still holds.
  static constexpr std::size_t kKeptFailures = 10;

  // Each post's listings are told as listings of their own, numbered over the run; the outcome
  // counts posts, so a run of 2 posts of 3 listings is one of 2 posts.
  void SetListingsPerPost(text::Index listings) {
    m_listingsPerPost = std::max<text::Index>(listings, 1);
  }
  // The posts of the run and the last one begun (0 before the first).
  text::Index posts() const { return m_posts / m_listingsPerPost; }
  text::Index postReached() const { return PostOf(m_postReached); }
  // The first kKeptFailures failed posts, in the run's order, and how many there were in all.
  const std::vector<FailedPost>& firstFailures() const { return m_firstFailures; }
  text::Index failedPosts() const { return m_failedPosts; }
  // Whether a failed post's listing gave no page count: the classic listings answer so to a
  // session that is not logged in.
  bool listingWithoutPageCount() const { return m_listingWithoutPageCount; }
  // The first kKeptFailures lists the service stopped serving before its own count, in order,
  // and how many there were in all.
  const std::vector<ShortPost>& shortPosts() const { return m_shortPosts; }
  text::Index shortPostCount() const { return m_shortPostCount; }
  // How many refusals as one request too many a fresh XSRF token cleared.
  text::Index refusalsCleared() const { return m_refusalsCleared; }
  // Why the service stopped the run, when it did.
  std::optional<RunBlock> block() const { return m_block; }
  // The posts that neither failed nor ended short, and the lines they gave.
  text::Index cleanPosts() const { return m_cleanPosts; }
  text::Index cleanLines() const { return m_cleanLines; }

  // Post `post` (its place in the run's list, from 1) is done with, all its listings, and gave
  // `lines`.
  void PostEnded(text::Index post, text::Index lines);

  void PostStarted(text::Index post, text::Index posts, text::TextView address) override;
  void PageCollected(text::Index, text::Index) override {}
  // A post counts as failed once, with the first problem told of it.
  void PostFailed(text::TextView address, PostProblem problem, text::Index page,
                  const std::string& cause) override;
  void EmptyPages(text::TextView, text::Index, text::Index) override {}
  void ItemsWithoutUser(text::TextView, text::Index) override {}
  void ListingWarning(text::TextView, const std::string&) override {}
  void PostCovered(text::TextView address, const PostCoverage& coverage) override;
  void WaitingToRetry(long long, int, int) override {}
  void RefusalClearedByFreshToken() override { ++m_refusalsCleared; }
  void RunBlocked(RunBlock reason, text::TextView address) override;

 private:
  // The post of listing `listing` (0 for none).
  text::Index PostOf(text::Index listing) const {
    return listing == 0 ? 0 : (listing - 1) / m_listingsPerPost + 1;
  }

  text::Index m_listingsPerPost = 1;
  text::Index m_posts = 0;        // listings, as told
  text::Index m_postReached = 0;  // the listing
  text::Index m_lastFailedPost = 0;
  std::vector<FailedPost> m_firstFailures;
  text::Index m_failedPosts = 0;
  bool m_listingWithoutPageCount = false;
  std::optional<RunBlock> m_block;
  std::vector<ShortPost> m_shortPosts;
  text::Index m_lastShortPost = 0;
  text::Index m_shortPostCount = 0;
  text::Index m_cleanPosts = 0;
  text::Index m_cleanLines = 0;
  text::Index m_refusalsCleared = 0;
};

}  // namespace collector
