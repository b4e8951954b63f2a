/*
 * A CollectionObserver that stands for a list of observers, so a run can report to several as
 * though to one. Each override calls Tell with a pointer to the matching member. Tell then calls
 * that member on each held observer in turn.
 */
#pragma once

// One observer standing for several: a run tells each of them everything, in the order given.

#include <initializer_list>
#include <utility>
#include <vector>

#include "collector/progress/CollectionObserver.h"

namespace collector {

class ObserverFanOut final : public CollectionObserver {
 public:
  // Null observers are left out.
  explicit ObserverFanOut(std::initializer_list<CollectionObserver*> observers);

  void PostStarted(text::Index post, text::Index posts, text::TextView address) override;
  void PageCollected(text::Index page, text::Index totalPages) override;
  void PostFailed(text::TextView address, PostProblem problem, text::Index page,
                  const std::string& cause) override;
  void EmptyPages(text::TextView address, text::Index count, text::Index firstPage) override;
  void ItemsWithoutUser(text::TextView address, text::Index count) override;
  void ListingWarning(text::TextView address, const std::string& what) override;
  void PostCovered(text::TextView address, const PostCoverage& coverage) override;
  void WaitingToRetry(long long seconds, int attempt, int attempts) override;
  void RefusalClearedByFreshToken() override;
  void RunBlocked(RunBlock reason, text::TextView address) override;

 private:
  // Parameters come from the member pointer and Arguments from the call, so each argument converts
  // at the call. Callers pass their own named parameters, which forward as lvalues, so no observer
  // sees an argument an earlier one moved from.
  template <typename... Parameters, typename... Arguments>
  void Tell(void (CollectionObserver::*event)(Parameters...), Arguments&&... arguments) {
    for (CollectionObserver* observer : m_observers) {
      (observer->*event)(std::forward<Arguments>(arguments)...);
    }
  }

  // Pointers are not owned; nulls are never stored.
  std::vector<CollectionObserver*> m_observers;
};

}  // namespace collector
