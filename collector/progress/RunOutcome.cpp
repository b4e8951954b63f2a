/*
 * Turns run events into the outcome's counts. PostStarted keeps the listing reached. PostFailed
 * and PostCovered map that listing to its post through PostOf, and count each post at most once.
 * PostEnded is told once a post's listings are all done. It counts the post as clean only when
 * neither marker names it.
 */
#include "collector/progress/RunOutcome.h"

namespace collector {

void RunOutcome::PostStarted(text::Index post, text::Index posts, text::TextView) {
  m_postReached = post;
  m_posts = posts;
}

void RunOutcome::PostFailed(text::TextView address, PostProblem problem, text::Index page,
                            const std::string& cause) {
  // A post counts once, whichever of its listings failed.
  if (m_lastFailedPost == PostOf(m_postReached)) return;
  m_lastFailedPost = PostOf(m_postReached);
  ++m_failedPosts;
  if (problem == PostProblem::kNoPageCount) m_listingWithoutPageCount = true;
  if (m_firstFailures.size() < kKeptFailures) {
    m_firstFailures.push_back({m_lastFailedPost, text::Text(address), problem, cause, page});
  }
}

void RunOutcome::PostCovered(text::TextView address, const PostCoverage& coverage) {
  // Only a list the service cut short, while it gave a count, is named.
  if (coverage.end != ListEnd::kServiceCap || !coverage.count) return;
  // A post is named once, whichever of its listings ended short.
  if (m_lastShortPost == PostOf(m_postReached)) return;
  m_lastShortPost = PostOf(m_postReached);
  ++m_shortPostCount;
  if (m_shortPosts.size() < kKeptFailures) {
    m_shortPosts.push_back(
        {PostOf(m_postReached), text::Text(address), coverage.collected, *coverage.count});
  }
}

void RunOutcome::PostEnded(text::Index post, text::Index lines) {
  // With 3 listings per post, a failure in listing 5 marks post 2, so PostEnded(2, …) skips it.
  if (m_lastFailedPost == post || m_lastShortPost == post) return;
  ++m_cleanPosts;
  m_cleanLines += lines;
}

void RunOutcome::RunBlocked(RunBlock reason, text::TextView) {
  m_block = reason;
}

}  // namespace collector
