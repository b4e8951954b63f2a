// The post collector on the current interface, on canned answers: the cursor and page walks, the
// request headers, `auto` with classic and current posts in one run, and the answers that stop a
// post or the whole run.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "collector/CollectionRun.h"
#include "collector/ValuePanel.h"
#include "platform/HeadlessEventPump.h"
#include "support/CannedPages.h"
#include "support/TestText.h"

namespace {

using collector::ServiceInterface;
using test::Gbk;

// The post "N4xlMvjhI" of user 1234567890 has the id 4910815147462302.
const std::string kPost = test::CannedAddress("/1234567890/N4xlMvjhI");
const std::string kComments =
    "/ajax/statuses/buildComments?flow=0&is_reload=1&id=4910815147462302&is_show_bulletin=2"
    "&is_mix=0&count=20&fetch_level=0";

// A comment listing page of users named `prefix` + 1, 2, ..., with the cursor `next`.
std::string CommentPage(const std::string& prefix, int users, const std::string& next) {
  std::string data;
  for (int user = 1; user <= users; ++user) {
    if (!data.empty()) data += ",";
    data += R"({"created_at":"Sun Aug 07 09:32:04 +0800 2022","text_raw":"hi","user":{"id":)" +
            std::to_string(user) + R"(,"screen_name":")" + prefix + std::to_string(user) + "\"}}";
  }
  return R"({"ok":1,"total_number":6,"max_id":)" + next + R"(,"data":[)" + data + "]}";
}

// Records what a run tells its observer.
class Recorder final : public collector::CollectionObserver {
 public:
  void PostStarted(text::Index, text::Index, text::TextView) override {}
  void PageCollected(text::Index page, text::Index total) override {
    pages.push_back(std::to_string(page) + "/" + std::to_string(total));
  }
  void PostFailed(text::TextView, collector::PostProblem problem, text::Index page,
                  const std::string& cause) override {
    failures.push_back(std::to_string(static_cast<int>(problem)) + "@" + std::to_string(page) +
                       " " + cause);
  }
  void EmptyPages(text::TextView, text::Index, text::Index) override {}
  void ItemsWithoutUser(text::TextView, text::Index count) override { skipped += count; }
  void WaitingToRetry(long long seconds, int attempt, int) override {
    waits.push_back(std::to_string(seconds) + "s#" + std::to_string(attempt));
    if (onWait) onWait();
  }
  void RunBlocked(collector::RunBlock reason, text::TextView address) override {
    blocks.push_back(std::to_string(static_cast<int>(reason)) + " " + std::string(address));
  }

  std::vector<std::string> pages, failures, waits, blocks;
  text::Index skipped = 0;
  std::function<void()> onWait;
};

class CurrentWalkTest : public testing::Test {
 protected:
  CurrentWalkTest() {
    panel.inputs.lineTemplate = Gbk("#昵称#,#ID#,#时间#,#地址#,#评论#");
    panel.inputs.delay1Ms = 0;
    panel.inputs.delay2Ms = 0;
    panel.inputs.dateOnly = false;
    panel.inputs.interface = ServiceInterface::kCurrent;
    panel.addressList = kPost;
  }

  // Collects with the canned answers; `firstRetryWaitMs` is the first wait after a refusal.
  void Collect(test::CannedPages::Responder responder, long long firstRetryWaitMs = 10) {
    pages = std::make_unique<test::CannedPages>(pump, std::move(responder));
    pages->cookies["canned.test XSRF-TOKEN"] = "tok3n";
    collector::CollectionRun run(panel, pump, *pages,
                                 {.serviceHost = test::kCannedHost,
                                  .observer = &recorder,
                                  .firstRetryWaitMs = firstRetryWaitMs});
    if (stopWhenWaiting) recorder.onWait = [&run] { run.RequestStop(); };
    run.StartOrStopCollection();
  }

  bool stopWhenWaiting = false;

  collector::ValuePanel panel;
  platform::HeadlessEventPump pump;
  Recorder recorder;
  std::unique_ptr<test::CannedPages> pages;
};

TEST_F(CurrentWalkTest, CommentsFollowTheCursorFromTheStartPageWithTheServicesHeaders) {
  panel.inputs.startPage = 2;
  Collect([](const std::string& target) {
    if (target == kComments) return test::Answer(CommentPage("a", 2, "111"));
    if (target == kComments + "&max_id=111") {
      return test::Answer(CommentPage("b", 2, "9007199254740993"));
    }
    if (target == kComments + "&max_id=9007199254740993") {
      return test::Answer(CommentPage("c", 1, "0"));
    }
    return test::Answer("{}", 404);
  });
  EXPECT_EQ(pages->targets, (std::vector<std::string>{kComments, kComments + "&max_id=111",
                                                      kComments + "&max_id=9007199254740993"}));
  // Page 1 is fetched for its cursor only.
  EXPECT_EQ(panel.output,
            "b1,1,2022-8-7 09:32,http://canned.test/u/1,hi\r\n"
            "b2,2,2022-8-7 09:32,http://canned.test/u/2,hi\r\n"
            "c1,1,2022-8-7 09:32,http://canned.test/u/1,hi\r\n");
  // 6 comments served 2 a page (the request asks for 20): 3 pages.
  EXPECT_EQ(recorder.pages, (std::vector<std::string>{"2/3", "3/3"}));
  EXPECT_EQ(pages->headers[0],
            "Accept: application/json, text/plain, */*\r\nX-Requested-With: XMLHttpRequest\r\n"
            "Referer: " +
                kPost + "\r\nX-XSRF-TOKEN: tok3n\r\n");
  EXPECT_EQ(panel.messages,
            std::vector<text::Text>{Gbk("采集完成！\r\n共 1 条微博，采集到 3 行。")});
}

TEST_F(CurrentWalkTest, LikesGoByPageNumberToAnEmptyPage) {
  panel.inputs.type = collector::CollectType::Like;
  Collect([](const std::string& target) {
    const std::string base =
        "/ajax/statuses/likeShow?id=4910815147462302&attitude_type=0&attitude_enable=1&page=";
    if (target == base + "1&count=10") {
      return test::Answer(R"({"ok":1,"data":[{"user":{"id":5,"screen_name":"L"}},{"user":null}]})");
    }
    if (target == base + "2&count=10") return test::Answer(R"({"ok":1,"data":[]})");
    return test::Answer("{}", 404);
  });
  EXPECT_EQ(panel.output, "L,5,,http://canned.test/u/5,\r\n");
  EXPECT_EQ(recorder.skipped, 1);
  EXPECT_TRUE(recorder.failures.empty());
}

// Reposts by page number from the start page to the end page; max_page ends the list too.
TEST_F(CurrentWalkTest, RepostPagesFromTheStartToTheEndPage) {
  panel.inputs.type = collector::CollectType::Repost;
  panel.inputs.lineTemplate = Gbk("#昵称#");
  const auto reposts = [](const std::string& target) {
    const std::size_t at = target.find("&page=");
    const std::string page = target.substr(at + 6, target.find('&', at + 6) - at - 6);
    return test::Answer(R"({"ok":1,"max_page":4,"data":[{"user":{"id":1,"screen_name":"p)" + page +
                        R"("}}]})");
  };
  panel.inputs.startPage = 2;
  panel.inputs.endPage = 3;
  Collect(reposts);
  EXPECT_EQ(panel.output, "p2\r\np3\r\n");
  EXPECT_EQ(recorder.pages, (std::vector<std::string>{"2/4", "3/4"}));

  panel.inputs.endPage = 0;  // to the last page: max_page
  recorder = Recorder();
  Collect(reposts);
  EXPECT_EQ(panel.output, "p2\r\np3\r\np4\r\n");
  EXPECT_EQ(pages->targets.size(), 3u);
}

// One run, `auto`: the first post reads the classic way, the second cannot and goes on the
// current way, and so does the third without trying the classic way at all.
TEST_F(CurrentWalkTest, AutoReadsClassicFirstAndStaysCurrentOnceNeeded) {
  panel.inputs.interface = ServiceInterface::kAuto;
  const std::string classicPost = test::CannedAddress("/classic");
  panel.addressList = classicPost + "\r\n" + kPost + "\r\n" + kPost;
  Collect([](const std::string& target) {
    if (target == "/classic") return test::Answer("<div mid=\"77\"></div>");
    if (target.starts_with("/aj/comment/big?_wv=5&id=77")) {
      return test::Answer(
          R"({"data":{"html":"<dl><dd><a href=\"/u/9\" usercard=\"id=9\">old</a>\uff1ax<span class=\"t\"></span></dd></dl>","page":{"totalpage":1,"pagenum":1}}})");
    }
    if (target == kComments) return test::Answer(CommentPage("n", 1, "0"));
    return test::Answer("<html>no</html>");
  });
  EXPECT_EQ(pages->targets, (std::vector<std::string>{
                                "/classic", "/aj/comment/big?_wv=5&id=77", "/1234567890/N4xlMvjhI",
                                "/aj/comment/big?_wv=5&id=", kComments, kComments}));
  EXPECT_EQ(panel.output,
            "old,9,,http://canned.test/u/9,x\r\n"
            "n1,1,2022-8-7 09:32,http://canned.test/u/1,hi\r\n"
            "n1,1,2022-8-7 09:32,http://canned.test/u/1,hi\r\n");
  EXPECT_EQ(recorder.failures, std::vector<std::string>{});
}

// What the service answers instead of a listing: a login or a captcha stops the run, keeping
// what it collected, and shows the user where to act; anything else stops the post only.
TEST_F(CurrentWalkTest, AnswersThatStopThePostOrTheRun) {
  struct Case {
    const char* name;
    std::string second;  // the answer to page 2 of the first post
    std::vector<std::string> blocks;
    std::vector<text::Text> servicePages;
    const char* message;
    std::size_t targets;  // requests made in the run
  };
  const Case cases[] = {
      {"login",
       R"({"ok":-100,"url":"https://passport.weibo.com/signin"})",
       {"0 https://passport.weibo.com/signin"},
       {"https://passport.weibo.com/signin"},
       "微博需要登录：请在浏览器页登录后，重新开始采集。\r\n"
       "停在第 1 条微博（共 2 条），已采集 1 行。",
       2},
      {"captcha",
       R"({"ok":-100,"url":"https://weibo.com/captcha?x"})",
       {"1 https://weibo.com/captcha?x"},
       {"https://weibo.com/captcha?x"},
       "微博要求完成验证码：请在浏览器页完成验证后，重新开始采集。\r\n"
       "停在第 1 条微博（共 2 条），已采集 1 行。",
       2},
      {"error page",
       "<html>出错了</html>",
       {},
       {},
       "采集完成！\r\n共 2 条微博，采集到 2 行。\r\n"
       "另有 2 个列表页未能完整采集，其中的用户可能缺失。",
       4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    panel = collector::ValuePanel();
    panel.inputs.lineTemplate = Gbk("#昵称#");
    panel.inputs.delay1Ms = panel.inputs.delay2Ms = 0;
    panel.inputs.interface = ServiceInterface::kCurrent;
    panel.addressList = kPost;
    panel.addressList += "\r\n" + kPost;
    recorder = Recorder();
    int asked = 0;
    Collect([&](const std::string&) {
      return test::Answer(++asked % 2 == 1 ? CommentPage("a", 1, "5") : c.second);
    });
    EXPECT_EQ(panel.output, c.targets == 2 ? "a1\r\n" : "a1\r\na1\r\n");
    EXPECT_EQ(recorder.blocks, c.blocks);
    EXPECT_EQ(panel.servicePages, c.servicePages);
    EXPECT_EQ(panel.messages, std::vector<text::Text>{Gbk(c.message)});
    EXPECT_EQ(pages->targets.size(), c.targets);
  }
  EXPECT_EQ(recorder.failures.size(), 2u);  // the error page, for each post
}

TEST_F(CurrentWalkTest, RateLimitsAreWaitedOutThenStopTheRun) {
  int refusals = 2;
  Collect([&](const std::string&) {
    if (refusals-- > 0) {
      web::Result limited = test::Answer("", 432);
      if (refusals == 1) {
        limited.heads.push_back({"canned.test", "HTTP/1.1 432\r\nRetry-After: 0\r\n\r\n"});
      }
      return limited;
    }
    return test::Answer(CommentPage("a", 1, "0"));
  });
  EXPECT_EQ(recorder.waits, (std::vector<std::string>{"0s#1", "1s#2"}));
  EXPECT_EQ(panel.output, Gbk("a1,1,2022-8-7 09:32,http://canned.test/u/1,hi\r\n"));

  panel.output.clear();
  recorder = Recorder();
  Collect([](const std::string&) { return test::Answer("", 418); });
  EXPECT_EQ(recorder.waits.size(), 5u);
  EXPECT_EQ(recorder.blocks, std::vector<std::string>{"2 " + kPost});
  EXPECT_EQ(panel.messages.back(), Gbk("微博暂时拒绝了过多的请求：请稍后再开始采集。\r\n"
                                       "停在第 1 条微博（共 1 条），已采集 0 行。"));
}

// A stop during a ten-minute wait after a refusal ends the wait and the run at once, as an
// ordinary end: not as a block.
TEST_F(CurrentWalkTest, AStopEndsTheWaitAfterARefusal) {
  stopWhenWaiting = true;
  Collect([](const std::string&) { return test::Answer("", 432); }, 600000);
  EXPECT_EQ(recorder.waits, std::vector<std::string>{"600s#1"});
  EXPECT_TRUE(recorder.blocks.empty());
  EXPECT_EQ(pages->targets.size(), 1u);
  EXPECT_EQ(panel.messages,
            std::vector<text::Text>{
                Gbk("采集已按你的要求停止。\r\n停在第 1 条微博（共 1 条），已采集 0 行。")});

  // A Retry-After of three million years is held to ten minutes, and never overflows.
  recorder = Recorder();
  Collect([](const std::string&) {
    web::Result limited = test::Answer("", 432);
    limited.heads.push_back({"canned.test", "HTTP/1.1 432\r\nRetry-After: 99999999999999\r\n\r\n"});
    return limited;
  });
  EXPECT_EQ(recorder.waits, std::vector<std::string>{"600s#1"});
}

}  // namespace
