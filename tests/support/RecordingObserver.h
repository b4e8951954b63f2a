/*
 * Keeps each call a collection run makes on its observer as short strings or values in public
 * vectors, in the order of the calls, so a test can compare them with expected lists; PostStarted
 * and EmptyPages calls are accepted and dropped.
 */
#pragma once

// An observer of collection runs that keeps what it is told, for tests to compare.

#include <functional>
#include <string>
#include <vector>

#include "collector/progress/CollectionObserver.h"

namespace test {

// Records what a run tells its observer.
class RecordingObserver final : public collector::CollectionObserver {
 public:
  void PostStarted(text::Index, text::Index, text::TextView) override {}
  void PageCollected(text::Index page, text::Index total) override {
    // For example page 2 of 4 is recorded as "2/4".
    pages.push_back(std::to_string(page) + "/" + std::to_string(total));
  }
  void PostFailed(text::TextView, collector::PostProblem problem, text::Index page,
                  const std::string& cause) override {
    // The problem as its enum number, then the page and cause: problem 1 on page 2 with cause "x"
    // is recorded as "1@2 x".
    failures.push_back(std::to_string(static_cast<int>(problem)) + "@" + std::to_string(page) +
                       " " + cause);
  }
  void EmptyPages(text::TextView, text::Index, text::Index) override {}
  void ItemsWithoutUser(text::TextView, text::Index count) override { skipped += count; }
  void ListingWarning(text::TextView, const std::string& what) override {
    warnings.push_back(what);
  }
  void PostCovered(text::TextView, const collector::PostCoverage& coverage) override {
    coverages.push_back(coverage);
  }
  void WaitingToRetry(long long seconds, int attempt, int) override {
    waits.push_back(std::to_string(seconds) + "s#" + std::to_string(attempt));
    // Called after the wait is recorded, so a test's hook already sees it in waits.
    if (onWait) onWait();
  }
  void RunBlocked(collector::RunBlock reason, text::TextView address) override {
    blocks.push_back(std::to_string(static_cast<int>(reason)) + " " + std::string(address));
  }

  std::vector<std::string> pages, failures, waits, blocks, warnings;
  std::vector<collector::PostCoverage> coverages;
  text::Index skipped = 0;
  std::function<void()> onWait;
};

}  // namespace test
