// The post collector on the current interface, on canned answers: the cursor and page walks, the
// request headers, `auto` with classic and current posts in one run, and the answers that stop a
// post or the whole run.

#include <gtest/gtest.h>

#include <utility>

#include <functional>
#include <string>
#include <vector>

#include "collector/run/CollectionRun.h"
#include "collector/run/ValuePanel.h"
#include "platform/CodePage.h"
#include "platform/HeadlessEventPump.h"
#include "support/CannedPages.h"
#include "support/RecordingObserver.h"
#include "support/TestText.h"

namespace {

using collector::ServiceInterface;
using test::Gbk;
using test::Utf8;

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

using Recorder = test::RecordingObserver;

class CurrentInterfaceWalkTest : public testing::Test {
 protected:
  CurrentInterfaceWalkTest() {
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

TEST_F(CurrentInterfaceWalkTest, CommentsFollowTheCursorFromTheStartPageWithTheServicesHeaders) {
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
  // With no wait between pages, each next page is asked for once its cursor is read, while the
  // items of the page before are; none after the last cursor (0).
  EXPECT_EQ(pages->aheadTargets,
            std::vector<std::string>(pages->targets.begin() + 1, pages->targets.end()));
  // Page 1 is fetched for its cursor only.
  EXPECT_EQ(panel.output,
            "b1,1,2022-8-7 09:32,http://canned.test/u/1,hi\r\n"
            "b2,2,2022-8-7 09:32,http://canned.test/u/2,hi\r\n"
            "c1,1,2022-8-7 09:32,http://canned.test/u/1,hi\r\n");
  // 6 comments served 2 a page (the request asks for 20): 3 pages.
  EXPECT_EQ(recorder.pages, (std::vector<std::string>{"2/3", "3/3"}));
  EXPECT_EQ(pages->headers[0],
            (std::vector<web::Header>{{"Accept", "application/json, text/plain, */*"},
                                      {"X-Requested-With", "XMLHttpRequest"},
                                      {"X-XSRF-TOKEN", "tok3n"},
                                      {"Referer", kPost},
                                      {"Accept-Language", "zh-cn"}}));
  EXPECT_EQ(panel.messages,
            std::vector<text::Text>{Gbk("采集完成！\r\n共 1 条微博，采集到 3 行。")});
}

TEST_F(CurrentInterfaceWalkTest, LikesGoByPageNumberToAnEmptyPage) {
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
TEST_F(CurrentInterfaceWalkTest, RepostPagesFromTheStartToTheEndPage) {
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
  // Page 3 is asked for ahead, the end page's successor is not.
  EXPECT_EQ(pages->aheadTargets, std::vector<std::string>{pages->targets.back()});

  panel.inputs.endPage = 0;  // to the last page: max_page
  recorder = Recorder();
  Collect(reposts);
  EXPECT_EQ(panel.output, "p2\r\np3\r\np4\r\n");
  EXPECT_EQ(pages->targets.size(), 3u);
  EXPECT_EQ(pages->aheadTargets.size(), 2u);  // none past max_page
}

// `auto` decides each post on its own evidence, and no post's failure changes how another is
// read: a classic post after a current one is still read the classic way, a post whose page
// shows a classic id but whose classic listing gives nothing is tried the current way, and no
// request asks for a listing with an empty id.
TEST_F(CurrentInterfaceWalkTest, AutoDecidesEachPostOnItsOwn) {
  panel.inputs.interface = ServiceInterface::kAuto;
  const std::string classicPost = test::CannedAddress("/classic");
  const std::string emptyClassic = test::CannedAddress("/1234567890/N4xlMvjhI?classic");
  panel.addressList = classicPost + "\r\n" + kPost + "\r\n" + classicPost + "\r\n" + emptyClassic;
  Collect([](const std::string& target) {
    if (target == "/classic") return test::Answer("<div mid=\"77\"></div>");
    if (target == "/1234567890/N4xlMvjhI?classic") return test::Answer("<div mid=\"78\"></div>");
    if (target.starts_with("/aj/comment/big?_wv=5&id=77")) {
      return test::Answer(
          R"({"data":{"html":"<dl><dd><a href=\"/u/9\" usercard=\"id=9\">old</a>\uff1ax<span class=\"t\"></span></dd></dl>","page":{"totalpage":1,"pagenum":1}}})");
    }
    if (target == kComments) return test::Answer(CommentPage("n", 1, "0"));
    return test::Answer("<html>no</html>", 404);
  });
  EXPECT_EQ(pages->targets,
            (std::vector<std::string>{
                "/classic", "/aj/comment/big?_wv=5&id=77", "/1234567890/N4xlMvjhI", kComments,
                "/classic", "/aj/comment/big?_wv=5&id=77", "/1234567890/N4xlMvjhI?classic",
                "/aj/comment/big?_wv=5&id=78", kComments}));
  EXPECT_EQ(panel.output,
            "old,9,,http://canned.test/u/9,x\r\n"
            "n1,1,2022-8-7 09:32,http://canned.test/u/1,hi\r\n"
            "old,9,,http://canned.test/u/9,x\r\n"
            "n1,1,2022-8-7 09:32,http://canned.test/u/1,hi\r\n");
  EXPECT_EQ(recorder.failures, std::vector<std::string>{});
}

// What the service answers instead of a listing: a login or a captcha stops the run, keeping
// what it collected, and shows the user where to act; anything else stops the post only.
TEST_F(CurrentInterfaceWalkTest, AnswersThatStopThePostOrTheRun) {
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
       "微博需要登录：请在“登录”页登录后，再点“开始采集”，选“继续”接着采集余下的部分。\r\n"
       "停在第 1 条微博（共 2 条），已采集 1 行。",
       2},
      {"captcha",
       R"({"ok":-100,"url":"https://weibo.com/captcha?x"})",
       {"1 https://weibo.com/captcha?x"},
       {"https://weibo.com/captcha?x"},
       "微博要求完成验证码：请在“登录”页完成验证后，再点“开始采集”，选“继续”接着采集余下的部分。\r"
       "\n"
       "停在第 1 条微博（共 2 条），已采集 1 行。",
       2},
      {"error page",
       "<html>出错了</html>",
       {},
       {},
       "采集完成！\r\n共 2 条微博，采集到 2 行。\r\n有 2 条微博出错：\r\n"
       "第 1 条微博（http://canned.test/1234567890/N4xlMvjhI）第 2 页：答复是网页，不是列表\r\n"
       "第 2 条微博（http://canned.test/1234567890/N4xlMvjhI）第 2 页：答复是网页，不是列表",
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

TEST_F(CurrentInterfaceWalkTest, RateLimitsAreWaitedOutThenStopTheRun) {
  // The first refusal is met by the home page's fresh token and the request at once; the waits
  // begin after the second.
  int refusals = 3;
  Collect([&](const std::string& target) {
    if (target == "/") return test::Answer("<html></html>");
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

// A refusal that the request with a fresh token clears costs no wait; the end message counts it.
TEST_F(CurrentInterfaceWalkTest, AFreshTokenClearsARefusalWithoutAWait) {
  bool refused = false;
  Collect([&](const std::string& target) {
    if (target == "/") return test::Answer("<html></html>");
    if (!std::exchange(refused, true)) return test::Answer("", 432);
    return test::Answer(CommentPage("a", 1, "0"));
  });
  EXPECT_TRUE(recorder.waits.empty());
  EXPECT_EQ(pages->targets[1], "/");
  EXPECT_EQ(panel.output, Gbk("a1,1,2022-8-7 09:32,http://canned.test/u/1,hi\r\n"));
  EXPECT_TRUE(
      panel.messages.back().ends_with(Gbk("刷新 XSRF 令牌解除了 1 次请求限制（HTTP 432）。")))
      << panel.messages.back();
}

// A stop during a ten-minute wait after a refusal ends the wait and the run at once, as an
// ordinary end: not as a block.
TEST_F(CurrentInterfaceWalkTest, AStopEndsTheWaitAfterARefusal) {
  stopWhenWaiting = true;
  Collect([](const std::string&) { return test::Answer("", 432); }, 600000);
  EXPECT_EQ(recorder.waits, std::vector<std::string>{"600s#1"});
  EXPECT_TRUE(recorder.blocks.empty());
  EXPECT_EQ(pages->targets.size(), 2u);  // the listing, and the home page for a fresh token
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

namespace {

// A comment page of the users named in `names` (ids 1, 2, ...), with the cursor `next`.
std::string NamedCommentPage(const std::vector<std::string>& names, const std::string& next) {
  std::string data;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (!data.empty()) data += ",";
    data += R"({"created_at":"Sun Aug 07 09:32:04 +0800 2022","text_raw":"hi","user":{"id":)" +
            std::to_string(i + 1) + R"(,"screen_name":")" + names[i] + "\"}}";
  }
  return R"({"ok":1,"max_id":)" + next + R"(,"data":[)" + data + "]}";
}

}  // namespace

// A service that repeats itself ends the post with a word, never holds the run: a page that
// lists only items already listed, or a cursor already given. Items listed again on a page that
// also lists new ones are written once.
TEST_F(CurrentInterfaceWalkTest, ListingsThatRepeatThemselvesEndThePost) {
  struct Case {
    const char* name;
    collector::CollectType type;
    std::function<std::string(int call)> answer;
    const char* output;
    std::vector<std::string> warnings;
    std::size_t requests;
  };
  const Case cases[] = {
      {"the same comment page every time",
       collector::CollectType::Comment,
       [](int) {
         return NamedCommentPage({"a", "b"}, "7");
       },
       "a\r\nb\r\n",
       {"the service repeated page 2; the list ends there"},
       2},
      {"two cursors in turn",
       collector::CollectType::Comment,
       [](int call) {
         return NamedCommentPage({"n" + std::to_string(call)}, call % 2 ? "7" : "8");
       },
       "n1\r\nn2\r\nn3\r\n",
       {"the service gave page 3 the cursor of page 1 again; the list ends there"},
       3},
      {"repost pages that always hold the same item",
       collector::CollectType::Repost,
       [](int) {
         return std::string(R"({"ok":1,"data":[{"id":42,"user":{"id":1,"screen_name":"r"}}]})");
       },
       "r\r\n",
       {"the service repeated page 2; the list ends there"},
       2},
      {"like pages that overlap",
       collector::CollectType::Like,
       [](int call) {
         if (call == 3) return std::string(R"({"ok":1,"data":[]})");
         const std::string first = call == 1 ? "1" : "2";
         const std::string second = call == 1 ? "2" : "3";
         return R"({"ok":1,"data":[{"user":{"id":)" + first + R"(,"screen_name":"u)" + first +
                R"("}},{"user":{"id":)" + second + R"(,"screen_name":"u)" + second + R"("}}]})";
       },
       "u1\r\nu2\r\nu3\r\n",
       {"1 item the service listed again was written once"},
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    panel.inputs.type = c.type;
    panel.inputs.lineTemplate = Gbk("#昵称#");
    panel.output.clear();
    recorder = Recorder();
    int calls = 0;
    Collect([&](const std::string&) { return test::Answer(c.answer(++calls)); });
    EXPECT_EQ(panel.output, c.output);
    EXPECT_EQ(recorder.warnings, c.warnings);
    EXPECT_EQ(pages->targets.size(), c.requests);
    EXPECT_TRUE(recorder.failures.empty());
  }
}

// Values that are no value of their kind are named and cost no more than their own field: a
// cursor that is none ends the list with a word, a page count that is none is ignored, an id
// that is no whole number is written as it came, and a count past any page number saturates.
TEST_F(CurrentInterfaceWalkTest, OddValuesAreNamed) {
  struct Case {
    const char* name;
    collector::CollectType type;
    std::string firstPage;  // the second page lists one more user, the third none
    const char* output;
    std::vector<std::string> warnings;
    std::vector<std::string> pages;
  };
  const std::string user = R"({"id":5,"user":{"id":1,"screen_name":"a"}})";
  const Case cases[] = {
      {"a fractional cursor",
       collector::CollectType::Comment,
       R"({"ok":1,"max_id":1.5e15,"data":[)" + user + "]}",
       "a,1\r\n",
       {"the service gave max_id 1.5e+15, which is no cursor; the list ends there"},
       {"1/1"}},
      {"a negative cursor",
       collector::CollectType::Comment,
       R"({"ok":1,"max_id":-5,"data":[)" + user + "]}",
       "a,1\r\n",
       {"the service gave max_id -5, which is no cursor; the list ends there"},
       {"1/1"}},
      {"max_page 0 beside a full page",
       collector::CollectType::Repost,
       R"({"ok":1,"max_page":0,"data":[)" + user + "]}",
       "a,1\r\nb,2\r\n",
       {"the service gave max_page 0, which is no count; it was ignored"},
       {"1/1", "2/2"}},
      {"max_page -1 beside a full page",
       collector::CollectType::Like,
       R"({"ok":1,"max_page":-1,"data":[)" + user + "]}",
       "a,1\r\nb,2\r\n",
       {"the service gave max_page -1, which is no count; it was ignored"},
       {"1/1", "2/2"}},
      {"ids that are no whole numbers",
       collector::CollectType::Repost,
       R"({"ok":1,"data":[{"id":5,"user":{"id":1.0e15,"screen_name":"a"}},)"
       R"({"id":6,"user":{"id":-7,"screen_name":"c"}}]})",
       "a,1e+15\r\nc,-7\r\nb,2\r\n",
       {"2 users' ids were no whole number (the first: 1e+15); written as the service gave them"},
       {"1/1", "2/2"}},
      {"a count past any page number",
       collector::CollectType::Repost,
       R"({"ok":1,"total_number":9223372036854775807,"data":[)" + user + "]}",
       "a,1\r\nb,2\r\n",
       {},
       {"1/9223372036854775807", "2/2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    panel.inputs.type = c.type;
    panel.inputs.lineTemplate = Gbk("#昵称#,#ID#");
    panel.output.clear();
    recorder = Recorder();
    int calls = 0;
    Collect([&](const std::string&) {
      ++calls;
      if (calls == 1) return test::Answer(c.firstPage);
      if (calls == 2) {
        return test::Answer(
            R"({"ok":1,"max_id":0,"data":[{"id":7,"user":{"id":2,"screen_name":"b"}}]})");
      }
      return test::Answer(R"({"ok":1,"data":[]})");
    });
    EXPECT_EQ(panel.output, c.output);
    EXPECT_EQ(recorder.warnings, c.warnings);
    EXPECT_EQ(recorder.pages, c.pages);
  }
}

namespace {

// Every character on which windows-936 and GB18030 read a two-byte pair differently, both
// readings, then "€" and an emoji GBK lacks.
std::u16string CharactersTheTablesDisagreeOn() {
  std::u16string characters;
  for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
    for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
      const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
      const std::u16string windows = platform::DecodeCodePage(pair, platform::kLocalCodePage);
      const std::u16string local = platform::DecodeLocalText(pair);
      if (windows != local) characters += windows + local;
    }
  }
  return characters + u"€\U0001F63A";
}

std::string JsonEscaped(std::u16string_view text) {
  std::string escaped;
  for (const char16_t unit : text) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\u%04x", static_cast<unsigned>(unit));
    escaped += hex;
  }
  return escaped;
}

}  // namespace

// Both interfaces write a user the same way: every character the service sends comes back
// unchanged (those on which the two Chinese code tables disagree included), control characters
// become spaces so a user is one line, and a value holding a placeholder is written as it is.
TEST_F(CurrentInterfaceWalkTest, BothInterfacesWriteEveryCharacterAndOneLinePerUser) {
  const std::u16string characters = CharactersTheTablesDisagreeOn();
  ASSERT_GT(characters.size(), 160u);
  const std::string charactersUtf8 = platform::EncodeCodePage(characters, platform::kUtf8);
  struct User {
    std::string id, nicknameJson, nicknameUtf8, commentJson;
  };
  const User users[] = {
      {"1", R"(a\r\nb)", "a\r\nb", R"(c\td)"},
      {"2", JsonEscaped(u"#ID#-#评论#"), "#ID#-#评论#", "z"},
      {"3", JsonEscaped(characters), charactersUtf8, JsonEscaped(u"€")},
  };
  std::string classic = R"({"data":{"html":")";
  std::string current = R"({"ok":1,"max_id":0,"data":[)";
  for (const User& user : users) {
    classic += R"(<dl><dd><a href=\"/u/)" + user.id + R"(\" usercard=\"id=)" + user.id + R"(\">)" +
               user.nicknameJson + R"(</a>\uff1a)" + user.commentJson +
               R"(<span class=\"t\"></span></dd></dl>)";
    if (user.id != "1") current += ",";
    current += R"({"id":)" + user.id + R"(,"text_raw":")" + user.commentJson +
               R"(","user":{"idstr":")" + user.id + R"(","screen_name":")" +
               (user.id == "3" ? user.nicknameUtf8 : user.nicknameJson) + "\"}}";
  }
  classic += R"(","page":{"totalpage":1,"pagenum":1}}})";
  current += "]}";

  panel.inputs.interface = ServiceInterface::kAuto;
  panel.inputs.lineTemplate = Gbk("#昵称#|#ID#|#评论#");
  panel.addressList = test::CannedAddress("/classic") + "\r\n" + kPost;
  Collect([&](const std::string& target) {
    if (target == "/classic") return test::Answer("<div mid=\"77\"></div>");
    if (target.starts_with("/aj/comment/big")) return test::Answer(classic);
    if (target == kComments) return test::Answer(current);
    return test::Answer("<html>no</html>", 404);
  });
  const std::string lines = "a  b|1|c d\r\n#ID#-#评论#|2|z\r\n" + charactersUtf8 + "|3|€\r\n";
  EXPECT_EQ(Utf8(panel.output), lines + lines);
  EXPECT_TRUE(recorder.failures.empty());
}
