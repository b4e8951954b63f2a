// The pieces of a run that stand on their own: the Chinese words of a failure's cause, the
// delay drawn between pages, and the wait that keeps the caller's events running.

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "CollectionRunFixture.h"
#include "collector/progress/FailureText.h"
#include "collector/walk/PostCollector.h"
#include "platform/WaitResponsive.h"

namespace {

using test::ScriptedPump;
using test::Utf8;

// The causes the observer is told in English, as the window words them.
TEST(FailureTextTest, CausesInChineseOrLeftOut) {
  using collector::PostProblem;
  struct Case {
    PostProblem problem;
    std::string address;
    std::string cause;
    std::string text;
  };
  const Case cases[] = {
      {PostProblem::kPostPageNotFetched, "x", "connection refused",
       "微博页面未能获取（连接被拒绝）"},
      {PostProblem::kPostPageTimedOut, "x", "timed out after 0.5 s",
       "微博页面未能获取（0.5 秒内没有答复）"},
      {PostProblem::kNoCurrentListing, "x", "a failure answer (ok:0)",
       "没有得到列表（微博答复失败）"},
      {PostProblem::kNoCurrentListing, "x", "HTTP 502", "没有得到列表（服务器返回 502）"},
      {PostProblem::kListingNotFetched, "x", "redirect loop", "列表未能获取（重定向循环）"},
      {PostProblem::kPostPageNotFetched, "x", "secure connection (TLS) to weibo.com failed",
       "微博页面未能获取（与 weibo.com 的安全连接（TLS）失败）"},
      {PostProblem::kNoPostId, "x", "", "微博页面里找不到微博 ID"},
      {PostProblem::kNoPageCount, "x", "an unreadable page count",
       "列表里没有页数，可能需要登录（页数无法读出）"},
      // Words it does not know stay out rather than show in English.
      {PostProblem::kListingNotFetched, "x", "Failure when receiving data from the peer",
       "列表未能获取"},
      {PostProblem::kListingNotFetched, "x", "HTTP trouble", "列表未能获取"},
      {PostProblem::kListingNotFetched, "x", "timed out after a while s", "列表未能获取"},
      {PostProblem::kPostPageNotFetched, "", "not an address that can be requested", "没有地址"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8(collector::FailureText(c.problem, c.address, c.cause)), c.text) << c.cause;
  }
}

TEST(PageDelayTest, WholeRangeFromTheSmallerToTheLargerBound) {
  std::mt19937_64 random(7);
  struct Case {
    long long delay1;
    long long delay2;
    long long low;
    long long high;
  };
  for (const Case& c : {Case{50, 10, 10, 50}, Case{10, 50, 10, 50}, Case{-20, 3, 0, 3},
                        Case{0, 0, 0, 0}, Case{20, 20, 20, 20}, Case{-5, -9, 0, 0}}) {
    std::set<long long> seen;
    for (int i = 0; i < 5000; ++i) {
      seen.insert(collector::PageDelayMs(c.delay1, c.delay2, random));
    }
    EXPECT_EQ(*seen.begin(), c.low) << c.delay1 << "," << c.delay2;
    EXPECT_EQ(*seen.rbegin(), c.high) << c.delay1 << "," << c.delay2;
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.high - c.low + 1));
  }
}

TEST(WaitResponsiveTest, RunsEventsOncePerTenMillisecondStep) {
  for (const auto& [ms, steps] :
       std::vector<std::pair<long long, int>>{{0, 0}, {-5, 0}, {10, 1}, {15, 2}, {40, 4}}) {
    ScriptedPump counting;
    platform::WaitResponsive(counting, ms);
    EXPECT_EQ(counting.processed, steps) << ms;
  }
}

// The step whose events set the stop flag is the last one.
TEST(WaitResponsiveTest, EndsAfterTheStepThatRequestsAStop) {
  bool stop = false;
  ScriptedPump counting;
  counting.actions = {[] {}, [] {}, [&] { stop = true; }};
  platform::WaitResponsive(counting, 1000000, &stop);
  EXPECT_EQ(counting.processed, 3);
  platform::WaitResponsive(counting, 1000000, &stop);  // already stopped: no wait at all
  EXPECT_EQ(counting.processed, 3);
}

}  // namespace
