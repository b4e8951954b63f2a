// The window's journals: which earlier run is offered to go on with.

#include "journal/RunShelf.h"

#include <gtest/gtest.h>

#include "support/TestText.h"

namespace {

journal::RunDescription RunOf(std::string firstAddress) {
  journal::RunDescription run;
  run.addresses = {std::move(firstAddress), "https://weibo.com/2/B"};
  run.serviceHost = "weibo.com";
  run.started = "2026-12-13T07:00:00+0800";
  return run;
}

// Only the latest run is looked at, and only when it left posts to read (it did not finish, or
// a post failed) and asked for the same; its delay may differ.
TEST(RunShelfTest, TheLatestUnfinishedRunOfTheSameChoicesIsOffered) {
  const test::TempDir folder;
  journal::RunShelf shelf(folder.path() / "runs");
  EXPECT_EQ(shelf.UnfinishedLike(RunOf("https://weibo.com/1/A")), nullptr);  // no folder yet

  std::string error;
  {
    const auto journal = shelf.Start(RunOf("https://weibo.com/1/A"), error);
    ASSERT_NE(journal, nullptr) << error;
    journal->RunEnded(collector::RunState::kStopped);
  }
  journal::RunDescription slower = RunOf("https://weibo.com/1/A");
  slower.inputs.delay1Ms = 5000;
  const auto offered = shelf.UnfinishedLike(slower);
  ASSERT_NE(offered, nullptr);
  EXPECT_EQ(offered->run().addresses, RunOf("https://weibo.com/1/A").addresses);

  journal::RunDescription otherTemplate = RunOf("https://weibo.com/1/A");
  otherTemplate.inputs.lineTemplate = "#ID#";
  EXPECT_EQ(shelf.UnfinishedLike(otherTemplate), nullptr);
  journal::RunDescription moreListings = RunOf("https://weibo.com/1/A");
  moreListings.inputs.moreTypes = {collector::CollectType::Like};
  EXPECT_EQ(shelf.UnfinishedLike(moreListings), nullptr);
  journal::RunDescription withReplies = RunOf("https://weibo.com/1/A");
  withReplies.inputs.replies = true;
  EXPECT_EQ(shelf.UnfinishedLike(withReplies), nullptr);
  EXPECT_EQ(shelf.UnfinishedLike(RunOf("https://weibo.com/1/C")), nullptr);

  // A later run that went to its end is offered while one of its posts failed, and hides the
  // earlier one once they are all done.
  for (const collector::PostState second :
       {collector::PostState::kFailed, collector::PostState::kDone}) {
    {
      const auto journal = shelf.Start(RunOf("https://weibo.com/1/A"), error);
      ASSERT_NE(journal, nullptr) << error;
      journal->PostEnded(1, {});
      journal->PostEnded(2, {.state = second, .end = collector::ListEnd::kFailed});
      journal->RunEnded(collector::RunState::kFinished);
    }
    const bool failed = second == collector::PostState::kFailed;
    EXPECT_EQ(shelf.UnfinishedLike(RunOf("https://weibo.com/1/A")) != nullptr, failed);
  }
}

}  // namespace
