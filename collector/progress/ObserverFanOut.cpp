/*
 * Passes each CollectionObserver event on to every observer held, through the Tell template in the
 * header. Each override names the matching member of CollectionObserver and hands its own
 * arguments on unchanged. Observers hear each event in the order given to the constructor. Nulls
 * are dropped when the fan-out is built, so no event needs a null check.
 */
#include "collector/progress/ObserverFanOut.h"

namespace collector {

// The list is read once and only its pointers are kept. The fan-out never deletes them, so each
// observer must outlive it.
ObserverFanOut::ObserverFanOut(std::initializer_list<CollectionObserver*> observers) {
  for (CollectionObserver* observer : observers) {
    if (observer != nullptr) m_observers.push_back(observer);
  }
}

void ObserverFanOut::PostStarted(text::Index post, text::Index posts, text::TextView address) {
  Tell(&CollectionObserver::PostStarted, post, posts, address);
}

void ObserverFanOut::PageCollected(text::Index page, text::Index totalPages) {
  Tell(&CollectionObserver::PageCollected, page, totalPages);
}

// Every observer is handed the same cause string by reference; none gets a copy of its own.
void ObserverFanOut::PostFailed(text::TextView address, PostProblem problem, text::Index page,
                                const std::string& cause) {
  Tell(&CollectionObserver::PostFailed, address, problem, page, cause);
}

void ObserverFanOut::EmptyPages(text::TextView address, text::Index count, text::Index firstPage) {
  Tell(&CollectionObserver::EmptyPages, address, count, firstPage);
}

void ObserverFanOut::ItemsWithoutUser(text::TextView address, text::Index count) {
  Tell(&CollectionObserver::ItemsWithoutUser, address, count);
}

void ObserverFanOut::ListingWarning(text::TextView address, const std::string& what) {
  Tell(&CollectionObserver::ListingWarning, address, what);
}

void ObserverFanOut::PostCovered(text::TextView address, const PostCoverage& coverage) {
  Tell(&CollectionObserver::PostCovered, address, coverage);
}

void ObserverFanOut::WaitingToRetry(long long seconds, int attempt, int attempts) {
  Tell(&CollectionObserver::WaitingToRetry, seconds, attempt, attempts);
}

void ObserverFanOut::RefusalClearedByFreshToken() {
  Tell(&CollectionObserver::RefusalClearedByFreshToken);
}

void ObserverFanOut::RunBlocked(RunBlock reason, text::TextView address) {
  Tell(&CollectionObserver::RunBlocked, reason, address);
}

}  // namespace collector
