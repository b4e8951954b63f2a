// The numbers behind the charts, from small journals written as runs write them.

#include "statistics/RunStatistics.h"

#include <gtest/gtest.h>

#include <ctime>

#include "statistics/JournalFixture.h"
#include "support/TestText.h"

namespace {

using collector::CollectType;
using collector::ListEnd;
using statistics::CoverageEnd;
using test::FixtureItem;
using test::FixtureListing;

constexpr const char* kPostA = "https://weibo.com/1/A";
constexpr const char* kPostB = "https://weibo.com/1/B";
const std::vector<CollectType> kAllKinds{CollectType::Comment, CollectType::Repost,
                                         CollectType::Like};

statistics::RunStatistics Read(const std::vector<std::filesystem::path>& journals) {
  statistics::RunStatistics statistics;
  for (const std::filesystem::path& path : journals) {
    std::string error;
    EXPECT_TRUE(statistics.Read(path.string(), error)) << error;
  }
  return statistics;
}

// Items binned by the hour, every hour from the first to the last, one count per kind; a reply
// counts as a comment, and likes, which have no time, are undated.
TEST(RunStatisticsTest, ActivityIsBinnedByHourPerKind) {
  const test::TempDir folder;
  test::WriteFixtureJournal(folder.path() / "run.sqlite", {kPostA}, kAllKinds,
                            {{{{"1", "2026-12-13 10:05"},
                               {"2", "2026-12-13 10:40"},
                               {"3", "2026-12-13 12:10"},
                               {"4", "2026-12-13 12:15", std::nullopt, "", "", true}}},
                             {{{"1", "2026-12-13 10:59"}}},
                             {{{"5"}, {"6"}}}});
  const statistics::Activity activity = Read({folder.path() / "run.sqlite"}).ActivityOf();
  EXPECT_FALSE(activity.byDay);
  EXPECT_EQ(activity.undated, 2u);
  ASSERT_EQ(activity.bins.size(), 3u);
  EXPECT_EQ(activity.bins[0].start.hour, 10);
  EXPECT_EQ(activity.bins[0].start.minute, 0);
  EXPECT_EQ(activity.bins[0].items, (statistics::KindCounts{2, 1, 0}));
  EXPECT_EQ(activity.bins[1].items, (statistics::KindCounts{0, 0, 0}));
  EXPECT_EQ(activity.bins[2].items, (statistics::KindCounts{2, 0, 0}));
}

// Past three days the bins are days from the first item's midnight; three days exactly stay
// hours. Times in the service's other forms are dated as the participant table dates them.
TEST(RunStatisticsTest, ActivityOverMoreThanThreeDaysIsBinnedByDay) {
  struct Case {
    const char* last;
    bool byDay;
    std::size_t bins;
  };
  for (const Case& c : {Case{"2026-12-4 08:30", false, 73}, Case{"12月4日 08:31", true, 4},
                        Case{"2026-12-08 23:59", true, 8}}) {
    const test::TempDir folder;
    test::WriteFixtureJournal(folder.path() / "run.sqlite", {kPostA}, {CollectType::Comment},
                              {{{{"1", "2026-12-01 08:30"}, {"2", c.last}}}});
    const statistics::Activity activity = Read({folder.path() / "run.sqlite"}).ActivityOf();
    SCOPED_TRACE(c.last);
    EXPECT_EQ(activity.byDay, c.byDay);
    ASSERT_EQ(activity.bins.size(), c.bins);
    EXPECT_EQ(activity.bins.front().start.day, 1);
    EXPECT_EQ(activity.bins.front().start.hour, c.byDay ? 0 : 8);
    EXPECT_EQ(activity.bins.back().items[0], 1u);
  }
}

// A relative time is dated by when its page was read, as the journal keeps it.
TEST(RunStatisticsTest, RelativeTimesAreDatedByWhenTheirPageWasRead) {
  const test::TempDir folder;
  const std::int64_t before = std::time(nullptr) - 5 * 60;
  test::WriteFixtureJournal(folder.path() / "run.sqlite", {kPostA}, {CollectType::Comment},
                            {{{{"1", "5分钟前"}}}});
  const std::int64_t after = std::time(nullptr) - 5 * 60;
  const statistics::Activity activity = Read({folder.path() / "run.sqlite"}).ActivityOf();
  ASSERT_EQ(activity.bins.size(), 1u);
  const text::DateTime bin = activity.bins[0].start;
  const auto sameHour = [&](std::int64_t at) {
    const text::DateTime local = text::LocalDateTime(at);
    return local.year == bin.year && local.month == bin.month && local.day == bin.day &&
           local.hour == bin.hour;
  };
  EXPECT_TRUE(sameHour(before) || sameHour(after));
}

// The comments' places: the 15 most frequent, most first and equal counts in the order first
// seen; the rest summed as 其他; comments without one as 未知. Other listings carry no place.
TEST(RunStatisticsTest, PlacesAreTheTopFifteenThenTheRestAndTheUnknown) {
  std::vector<FixtureItem> comments;
  int user = 0;
  for (int place = 1; place <= 17; ++place) {
    for (int n = 0; n < (place == 1 ? 5 : place <= 3 ? 3 : 2); ++n) {
      comments.push_back({std::to_string(++user), std::nullopt, "来自地" + std::to_string(place)});
    }
  }
  comments.push_back({"98", std::nullopt, " "});
  comments.push_back({"99"});
  const test::TempDir folder;
  test::WriteFixtureJournal(folder.path() / "run.sqlite", {kPostA}, kAllKinds,
                            {{comments}, {{{"1", std::nullopt, "来自上海"}}}, {{{"2"}}}});
  const statistics::Places places = Read({folder.path() / "run.sqlite"}).PlacesOf();
  ASSERT_EQ(places.top.size(), 15u);
  EXPECT_EQ(test::Utf8(places.top[0].place), "地1");
  EXPECT_EQ(places.top[0].items, 5u);
  EXPECT_EQ(test::Utf8(places.top[1].place), "地2");
  EXPECT_EQ(test::Utf8(places.top[2].place), "地3");
  EXPECT_EQ(test::Utf8(places.top[14].place), "地15");
  EXPECT_EQ(places.others, 4u);  // 地16 and 地17, two each
  EXPECT_EQ(places.unknown, 2u);
}

// The 20 users with the most items over every post and listing, split by listing; equal totals
// in the order first seen. An item that a second journal (or the same one again) holds counts
// once, as the participant table counts it.
TEST(RunStatisticsTest, MostActiveUsersAreCountedOnceOverJournals) {
  std::vector<FixtureItem> comments;
  for (int user = 1; user <= 22; ++user) {
    comments.push_back({std::to_string(user), "2026-12-13 10:00", {}, "c" + std::to_string(user)});
  }
  comments.push_back({"7", "2026-12-13 10:01", {}, "c7b"});
  const test::TempDir folder;
  test::WriteFixtureJournal(folder.path() / "a.sqlite", {kPostA, kPostB}, kAllKinds,
                            {{comments},
                             {{{"9", "2026-12-13 11:00"}}},
                             {{{"7", {}, {}, "", "新昵称"}, {"9"}}},
                             {{{"22"}}},
                             {},
                             {{{"22"}}}});
  // The same items of post A again, and one new comment of user 21.
  test::WriteFixtureJournal(folder.path() / "b.sqlite", {kPostA}, {CollectType::Comment},
                            {{{comments[0], {"21", "2026-12-13 10:00", {}, "new"}}}});
  const std::filesystem::path again = folder.path() / "." / "a.sqlite";
  const std::vector<statistics::ActiveUser> users =
      Read({folder.path() / "a.sqlite", folder.path() / "b.sqlite", again}).MostActive();
  ASSERT_EQ(users.size(), 20u);
  EXPECT_EQ(users[0].userId, "7");
  EXPECT_EQ(test::Utf8(users[0].nickname), "新昵称");
  EXPECT_EQ(users[0].items, (statistics::KindCounts{2, 0, 1}));
  EXPECT_EQ(users[1].userId, "9");
  EXPECT_EQ(users[1].items, (statistics::KindCounts{1, 1, 1}));
  EXPECT_EQ(users[2].userId, "22");
  EXPECT_EQ(users[2].items, (statistics::KindCounts{2, 0, 1}));
  EXPECT_EQ(users[3].userId, "21");
  EXPECT_EQ(users[4].userId, "1");
  EXPECT_EQ(users[19].userId, "18");  // 1 to 18 but 7 and 9
}

// One bar per post and listing, collected against the service's count, with why the list ended;
// the replies of a run that read them make a bar of their own.
TEST(RunStatisticsTest, CoverageTellsEachWayAListEnds) {
  struct Case {
    collector::PostCoverage end;
    bool ended;
    CoverageEnd expected;
  };
  using collector::PostState;
  const std::vector<Case> cases{
      {{PostState::kDone, ListEnd::kEnd}, true, CoverageEnd::kListEnd},
      {{PostState::kDone, ListEnd::kEndPage}, true, CoverageEnd::kEndPage},
      {{PostState::kDone, ListEnd::kServiceCap}, true, CoverageEnd::kServiceCap},
      {{PostState::kDone, ListEnd::kRepeated}, true, CoverageEnd::kServiceCap},
      {{PostState::kStoppedByService, ListEnd::kLoginNeeded}, true, CoverageEnd::kBlocked},
      {{PostState::kStoppedByService, ListEnd::kCaptcha}, true, CoverageEnd::kBlocked},
      {{PostState::kStoppedByService, ListEnd::kRateLimited}, true, CoverageEnd::kBlocked},
      {{PostState::kFailed, ListEnd::kFailed, "HTTP 500", 2}, true, CoverageEnd::kFailed},
      {{PostState::kStoppedByUser, ListEnd::kStopped}, true, CoverageEnd::kUnfinished},
      {{}, false, CoverageEnd::kUnfinished},
  };
  std::vector<std::string> addresses;
  std::vector<FixtureListing> listings;
  for (std::size_t post = 0; post < cases.size(); ++post) {
    addresses.push_back("https://weibo.com/1/P" + std::to_string(post));
    FixtureListing listing{
        {{"1", "2026-12-13 10:00"}, {"2", "2026-12-13 10:00"}}, cases[post].end, cases[post].ended};
    listing.end.count = 40 + static_cast<long long>(post);
    listings.push_back(listing);
  }
  listings.front().items.push_back({"3", "2026-12-13 10:00", {}, "", "", true});
  listings.front().end.replyCount = 5;
  listings[1].end.replyListsCut = 1;
  const test::TempDir folder;
  test::WriteFixtureJournal(folder.path() / "run.sqlite", addresses, {CollectType::Comment},
                            listings, true);
  const statistics::RunStatistics statistics = Read({folder.path() / "run.sqlite"});
  const std::vector<statistics::CoverageBar>& bars = statistics.Coverage();
  ASSERT_EQ(bars.size(), cases.size() * 2);
  for (std::size_t post = 0; post < cases.size(); ++post) {
    SCOPED_TRACE(post);
    const statistics::CoverageBar& bar = bars[post * 2];
    EXPECT_EQ(statistics.posts()[bar.post], addresses[post]);
    EXPECT_EQ(bar.type, CollectType::Comment);
    EXPECT_EQ(bar.collected, 2);
    EXPECT_EQ(bar.count, 40 + static_cast<long long>(post));
    EXPECT_EQ(bar.end, cases[post].expected);
    EXPECT_EQ(bars[post * 2 + 1].type, CollectType::Reply);
  }
  EXPECT_EQ(bars[1].collected, 1);
  EXPECT_EQ(bars[1].count, 5);
  EXPECT_EQ(bars[1].end, CoverageEnd::kListEnd);
  EXPECT_EQ(bars[3].end, CoverageEnd::kFailed);
}

// A post and listing two journals cover is shown once, as the fuller of the two.
TEST(RunStatisticsTest, CoverageOfThePostInTwoJournalsIsTheFullerOne) {
  const test::TempDir folder;
  const FixtureListing stopped{{{"1", "2026-12-13 10:00"}},
                               {collector::PostState::kStoppedByUser, ListEnd::kStopped}};
  const FixtureListing whole{{{"1", "2026-12-13 10:00"}, {"2", "2026-12-13 10:00"}}};
  test::WriteFixtureJournal(folder.path() / "a.sqlite", {kPostA}, {CollectType::Comment}, {whole});
  test::WriteFixtureJournal(folder.path() / "b.sqlite", {kPostA}, {CollectType::Comment},
                            {stopped});
  const statistics::RunStatistics statistics =
      Read({folder.path() / "b.sqlite", folder.path() / "a.sqlite"});
  ASSERT_EQ(statistics.Coverage().size(), 1u);
  EXPECT_EQ(statistics.Coverage()[0].collected, 2);
  EXPECT_EQ(statistics.Coverage()[0].end, CoverageEnd::kListEnd);
}

TEST(RunStatisticsTest, AFileThatIsNoJournalIsRefused) {
  const test::TempDir folder;
  std::FILE* file = std::fopen((folder.path() / "x.sqlite").c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fputs("not a journal", file);
  std::fclose(file);
  statistics::RunStatistics statistics;
  std::string error;
  EXPECT_FALSE(statistics.Read((folder.path() / "x.sqlite").string(), error));
  EXPECT_NE(error, "");
}

}  // namespace
