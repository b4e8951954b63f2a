/*
 * Writes a small journal through RunJournal's own calls, in the order a run makes them: Create
 * with a run description, then for each listing PostStarted and one PageRead holding all its
 * items, PostEnded only for listings marked ended, and RunEnded last. Fixture texts go through Gbk
 * before they are recorded.
 */
#include "statistics/JournalFixture.h"

#include <gtest/gtest.h>

#include "support/TestText.h"

namespace test {

void WriteFixtureJournal(const std::filesystem::path& path,
                         const std::vector<std::string>& addresses,
                         const std::vector<collector::CollectType>& types,
                         const std::vector<FixtureListing>& listings, bool replies) {
  journal::RunDescription run;
  run.addresses = addresses;
  // `types` must hold at least one kind, since front() of an empty vector is undefined; the first
  // is the run's type and the rest go to moreTypes.
  run.inputs.type = types.front();
  run.inputs.moreTypes.assign(types.begin() + 1, types.end());
  run.inputs.replies = replies;
  run.inputs.dateOnly = false;
  run.serviceHost = "weibo.com";
  run.started = "2026-12-13T10:00:00+0800";
  std::string error;
  const std::unique_ptr<journal::RunJournal> journal =
      journal::RunJournal::Create(path, run, error);
  // ASSERT_NE returns from this function only, so on failure no listings are written but the
  // calling test goes on.
  ASSERT_NE(journal, nullptr) << error;
  // Listings are numbered from 1, since the count is raised before each one is used.
  text::Index listing = 0;
  for (const FixtureListing& fixture : listings) {
    ++listing;
    std::vector<collector::RecordedItem> items;
    std::vector<std::string> keys;
    text::Index listed = 0;
    for (const FixtureItem& item : fixture.items) {
      collector::RecordedItem recorded;
      recorded.user.userId = item.userId;
      // An empty nickname becomes "用户" and the id, so user "7" gets "用户7".
      recorded.user.nickname = Gbk(item.nickname.empty() ? "用户" + item.userId : item.nickname);
      recorded.user.profileAddress = "https://weibo.com/u/" + item.userId;
      if (item.time) recorded.user.time = Gbk(*item.time);
      if (item.source) recorded.user.source = Gbk(*item.source);
      recorded.line = recorded.user.nickname;
      recorded.nested = item.reply;
      recorded.key = item.key;
      if (!item.key.empty()) keys.push_back(item.key);
      // Replies are left out of the collected count: three items, one of them a reply, give 2.
      listed += item.reply ? 0 : 1;
      items.push_back(std::move(recorded));
    }
    journal->PostStarted(listing, collector::ServiceInterface::kCurrent, "");
    const collector::ServiceCounts counts{.totalNumber = fixture.end.count};
    journal->PageRead(listing, 1, std::move(items), std::move(keys), {.nextPage = 2}, counts);
    if (!fixture.ended) continue;
    // The copy's collected count is replaced by the counted items, whatever the fixture put there.
    collector::PostCoverage end = fixture.end;
    end.collected = listed;
    journal->PostEnded(listing, end);
  }
  journal->RunEnded(collector::RunState::kFinished);
  ASSERT_EQ(journal->writeError(), "");
}

}  // namespace test
