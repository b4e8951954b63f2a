// The collection run and the post collector on canned answers: post pages and listing pages made
// for each case, every request recorded.

#include "collector/run/CollectionRun.h"

#include <gtest/gtest.h>

#include "CollectionRunFixture.h"
#include "collector/progress/RunCaptions.h"

namespace {

using collector::CollectionRun;
using test::CollectionRunTest;
using test::Gbk;
using test::Lines;
using test::ListingAnswer;
using test::ScriptedPump;
using test::Utf8;
using text::Text;

struct RangeCase {
  const char* name;
  text::Index start;
  text::Index end;
  int totalPages;
  std::vector<std::string> listingPagesFetched;  // "" for page 1, else "&page=N"
  // Asked for as soon as the page before came, without a delay; never past the range.
  std::vector<std::string> listingPagesAhead;
  std::string output;
  std::vector<std::string> outputCaptions;
  friend void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }
};

class PageRangeTest : public CollectionRunTest, public testing::WithParamInterface<RangeCase> {};

TEST_P(PageRangeTest, FetchesAndCollectsTheRange) {
  const RangeCase& c = GetParam();
  Serve(c.totalPages);
  panel.addressList = PostAddress("77");
  panel.inputs.startPage = c.start;
  panel.inputs.endPage = c.end;
  Collect();

  const auto listingPages = [](const std::vector<std::string>& targets) {
    std::vector<std::string> pages;
    for (const std::string& target : targets) {
      if (!target.starts_with("/aj/")) continue;
      EXPECT_TRUE(target.starts_with("/aj/comment/big?_wv=5&id=77")) << target;
      pages.push_back(target.substr(std::string("/aj/comment/big?_wv=5&id=77").size()));
    }
    return pages;
  };
  EXPECT_EQ(listingPages(Targets()), c.listingPagesFetched);
  EXPECT_EQ(listingPages(aheadTargets), c.listingPagesAhead);
  EXPECT_EQ(panel.output, c.output);
  std::vector<std::string> captions = c.outputCaptions;
  captions.push_back("输出结果");  // the run's end resets it
  EXPECT_EQ(panel.outputCaptions, captions);
}

INSTANTIATE_TEST_SUITE_P(Ranges, PageRangeTest,
                         testing::Values(RangeCase{"ToTheLastPage",
                                                   1,
                                                   0,
                                                   3,
                                                   {"", "&page=2", "&page=3"},
                                                   {"&page=3"},
                                                   Lines({"p1u1", "p1u2", "p2u1", "p2u2", "p3u1",
                                                          "p3u2"}),
                                                   {"输出结果 - 总 3 页，当前第 1 页，实际已采 1",
                                                    "输出结果 - 总 3 页，当前第 2 页，实际已采 2",
                                                    "输出结果 - 总 3 页，当前第 3 页，实际已采 3"}},
                                         RangeCase{"StartAboveTheTotal", 4, 0, 3, {""}, {}, "", {}},
                                         RangeCase{"EndBelowStartTakesTheStartPageOnly",
                                                   5,
                                                   2,
                                                   6,
                                                   {"", "&page=5"},
                                                   {},
                                                   Lines({"p5u1", "p5u2"}),
                                                   {"输出结果 - 总 6 页，当前第 5 页，实际已采 1"}},
                                         RangeCase{"MiddlePages",
                                                   2,
                                                   3,
                                                   5,
                                                   {"", "&page=2", "&page=3"},
                                                   {"&page=3"},
                                                   Lines({"p2u1", "p2u2", "p3u1", "p3u2"}),
                                                   {"输出结果 - 总 5 页，当前第 2 页，实际已采 1",
                                                    "输出结果 - 总 5 页，当前第 3 页，实际已采 2"}},
                                         RangeCase{"StartBelowOneAndNegativeEnd",
                                                   -3,
                                                   -1,
                                                   2,
                                                   {"", "&page=2"},
                                                   {},
                                                   Lines({"p1u1", "p1u2", "p2u1", "p2u2"}),
                                                   {"输出结果 - 总 2 页，当前第 1 页，实际已采 1",
                                                    "输出结果 - 总 2 页，当前第 2 页，实际已采 2"}},
                                         RangeCase{"NoPageCount", 1, 0, 0, {""}, {}, "", {}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A classic page count that reads as none (negative, a word) fails the post as a listing without
// a count and says why; it is no list of no pages, which would end the post as done.
TEST_F(CollectionRunTest, AnUnreadablePageCountFailsThePost) {
  for (const std::string count : {"-7", "many"}) {
    SCOPED_TRACE(count);
    responder = [count](const std::string& target) {
      if (!target.starts_with("/aj/")) return test::Answer("<div mid=\"77\"></div>");
      return test::Answer(R"({"code":"100000","data":{"html":"","page":{"totalpage":)" + count +
                          R"(,"pagenum":1}}})");
    };
    panel.addressList = PostAddress("77");
    Collect();
    ASSERT_FALSE(panel.messages.empty());
    EXPECT_NE(Utf8(panel.messages.back()).find("有 1 条微博出错："), std::string::npos);
    EXPECT_NE(Utf8(panel.messages.back()).find("列表里没有页数，可能需要登录（页数无法读出）"),
              std::string::npos)
        << Utf8(panel.messages.back());
  }
}

// A wait between pages is kept as it is: the next page is asked for after it, not ahead of it.
TEST_F(CollectionRunTest, NoPageIsAskedForAheadOfAWait) {
  Serve(3);
  panel.addressList = PostAddress("77");
  panel.inputs.delay2Ms = 1;
  Collect();
  EXPECT_EQ(Targets().size(), 4U);
  EXPECT_TRUE(aheadTargets.empty());
}

struct PostIdCase {
  const char* name;
  std::string postPage;
  std::string listingTarget;  // empty: no listing is asked for
  friend void PrintTo(const PostIdCase& c, std::ostream* os) { *os << c.name; }
};

class PostIdTest : public CollectionRunTest, public testing::WithParamInterface<PostIdCase> {};

TEST_P(PostIdTest, ListingIsRequestedWithThePostId) {
  Serve(1, {{"/post/x", GetParam().postPage}});
  panel.addressList = PostAddress("x");
  Collect();
  std::vector<std::string> expected{"/post/x"};
  if (!GetParam().listingTarget.empty()) expected.push_back(GetParam().listingTarget);
  EXPECT_EQ(Targets(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, PostIdTest,
    testing::Values(
        PostIdCase{"QuotedAttribute", R"(<div class="WB" mid="123" x="1">)",
                   "/aj/comment/big?_wv=5&id=123"},
        PostIdCase{"QueryParameterOnly", R"(<a href="/aj/forward?ajwvr=6&mid=456&d=on">)",
                   "/aj/comment/big?_wv=5&id=456"},
        PostIdCase{"EscapedInAScriptString",
                   R"(<script>FM.view({"html":"<div class=\"WB\" mid=\"789\"><\/div>"})</script>)",
                   "/aj/comment/big?_wv=5&id=789"},
        PostIdCase{"QuotedFormWinsOverAnEarlierQuery", R"(?mid=111&a=1 <div mid="222">)",
                   "/aj/comment/big?_wv=5&id=222"},
        PostIdCase{"NoIdRequestsNoListing", "<html>nothing here</html>", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The type chooses the listing of every post; the item shape, when given, how its items are read
// (the window's two choices: the repost listing read as like items, which finds no li there).
TEST_F(CollectionRunTest, TypeAndItemShapeAreReadForEveryPost) {
  Serve(1);
  panel.addressList = PostAddress("5");
  using collector::CollectType;
  using collector::ItemShape;
  const std::vector<std::tuple<CollectType, std::optional<ItemShape>, std::string, std::string>>
      cases = {
          {CollectType::Comment, std::nullopt, "/aj/comment/big?_wv=5&id=5", "p1u1\r\np1u2\r\n"},
          {CollectType::Repost, std::nullopt, "/aj/mblog/info/big?_wv=5&id=5", "p1u1\r\np1u2\r\n"},
          {CollectType::Like, std::nullopt, "/aj/like/big?_wv=5&mid=5", ""},
          {CollectType::Repost, ItemShape::kLiker, "/aj/mblog/info/big?_wv=5&id=5", ""},
      };
  for (const auto& [type, shape, listing, output] : cases) {
    panel.inputs.type = type;
    panel.inputs.itemShape = shape;
    Collect();
    EXPECT_EQ(Targets().back(), listing);
    EXPECT_EQ(panel.output, output) << listing;
  }
}

TEST_F(CollectionRunTest, EmptyTemplateGivesNicknameAndAddress) {
  Serve(1);
  panel.addressList = PostAddress("5");
  panel.inputs.lineTemplate = "";
  Collect();
  const std::string host = test::kCannedHost;
  EXPECT_EQ(Utf8(panel.output),
            "@p1u1,http://" + host + "/p1u1\r\n@p1u2,http://" + host + "/p1u2\r\n");
}

TEST_F(CollectionRunTest, EmptyAddressBoxOnlyClearsAndCompletes) {
  Serve(1);
  panel.output = "old lines\r\n";
  Collect();
  EXPECT_TRUE(Targets().empty());
  EXPECT_EQ(panel.output, "");
  EXPECT_EQ(panel.startCaptions, (std::vector<std::string>{"停止采集", "开始采集"}));
  EXPECT_EQ(panel.collectCaptions, std::vector<std::string>{"采集操作"});
  EXPECT_EQ(panel.outputCaptions, std::vector<std::string>{"输出结果"});
  EXPECT_EQ(panel.messages, std::vector<Text>{Gbk("采集完成！\r\n共 0 条微博，采集到 0 行。")});
}

TEST_F(CollectionRunTest, EveryLineBetweenBreaksIsAPostEmptyOnesToo) {
  Serve(1);
  panel.addressList = PostAddress("1") + "\r\n\r\n" + PostAddress("2") + "\r\n";
  panel.output = "from an earlier run\r\n";
  Collect();
  EXPECT_EQ(panel.collectCaptions,
            (std::vector<std::string>{"采集操作 - 总 3 条微博，当前第 1 条",
                                      "采集操作 - 总 3 条微博，当前第 2 条",
                                      "采集操作 - 总 3 条微博，当前第 3 条", "采集操作"}));
  // The empty line fetches nothing: without a post id there is no listing to ask for.
  EXPECT_EQ(Targets(), (std::vector<std::string>{"/post/1", "/aj/comment/big?_wv=5&id=1", "/post/2",
                                                 "/aj/comment/big?_wv=5&id=2"}));
  EXPECT_EQ(panel.output, Lines({"p1u1", "p1u2", "p1u1", "p1u2"}));
}

// Presses the button twice while page 2 of the first of two posts is being fetched: that page
// is finished and appended, nothing more is fetched, and the run ends once.
TEST_F(CollectionRunTest, StopButtonFinishesThePageUnderWorkAndEndsTheRunOnce) {
  Serve(2);
  panel.addressList = PostAddress("1") + "\r\n" + PostAddress("2");
  ScriptedPump scripted;
  test::CannedPages pages(scripted, responder);
  CollectionRun run(panel, scripted, pages, {.serviceHost = test::kCannedHost});
  panel.onAppend = [&] {
    if (panel.output != Lines({"p1u1", "p1u2"})) return;
    // The first event is the one at the top of page 2; the next comes during its fetch.
    scripted.actions = {[] {},
                        [&] {
                          run.StartOrStopCollection();
                          run.StartOrStopCollection();
                        }};
  };
  run.StartOrStopCollection();

  EXPECT_EQ(panel.startCaptions,
            (std::vector<std::string>{"停止采集", "停止中..", "停止中..", "开始采集"}));
  EXPECT_TRUE(run.stopRequested());
  EXPECT_FALSE(run.running());
  EXPECT_EQ(panel.output, Lines({"p1u1", "p1u2", "p2u1", "p2u2"}));
  EXPECT_EQ(pages.targets, (std::vector<std::string>{"/post/1", "/aj/comment/big?_wv=5&id=1",
                                                     "/aj/comment/big?_wv=5&id=1&page=2"}));
  EXPECT_EQ(panel.messages.size(), 1u);

  // The next press starts a new run, with the flag cleared.
  panel.onAppend = nullptr;
  run.StartOrStopCollection();
  EXPECT_FALSE(run.stopRequested());
  EXPECT_EQ(panel.output, Lines({"p1u1", "p1u2", "p2u1", "p2u2", "p1u1", "p1u2", "p2u1", "p2u2"}));
  EXPECT_EQ(panel.messages.size(), 2u);
}

// A stop pressed during a ten-minute delay after page 1 ends the delay at once: page 1 stays,
// nothing more is fetched. (A wait that ran on would keep the test for ten minutes.)
TEST_F(CollectionRunTest, StopEndsTheDelayBetweenPages) {
  Serve(3);
  panel.addressList = PostAddress("1");
  panel.inputs.delay1Ms = 600000;
  panel.inputs.delay2Ms = 600000;
  ScriptedPump scripted;
  test::CannedPages pages(scripted, responder);
  CollectionRun run(panel, scripted, pages, {.serviceHost = test::kCannedHost});
  panel.onAppend = [&] { scripted.actions = {[] {}, [] {}, [&] { run.StartOrStopCollection(); }}; };
  run.StartOrStopCollection();
  EXPECT_EQ(panel.output, Lines({"p1u1", "p1u2"}));
  EXPECT_EQ(pages.targets, (std::vector<std::string>{"/post/1", "/aj/comment/big?_wv=5&id=1"}));
  EXPECT_LT(scripted.processed, 10);
  EXPECT_FALSE(run.running());
}

TEST_F(CollectionRunTest, StopRequestWhileIdleDoesNothing) {
  Serve(1);
  test::CannedPages pages(pump, responder);
  CollectionRun run(panel, pump, pages, {.serviceHost = test::kCannedHost});
  run.RequestStop();
  EXPECT_FALSE(run.stopRequested());
  EXPECT_TRUE(panel.startCaptions.empty());
}

// Counts what a run tells the observer of its setup, beside its own tally of the outcome.
class FailureCounter final : public collector::CollectionObserver {
 public:
  void PostStarted(text::Index, text::Index, text::TextView) override {}
  void PageCollected(text::Index, text::Index) override {}
  void PostFailed(text::TextView, collector::PostProblem, text::Index,
                  const std::string&) override {
    ++failures;
  }
  void EmptyPages(text::TextView, text::Index, text::Index) override {}
  void ItemsWithoutUser(text::TextView, text::Index) override {}
  void ListingWarning(text::TextView, const std::string&) override {}
  void PostCovered(text::TextView, const collector::PostCoverage&) override {}
  void WaitingToRetry(long long, int, int) override {}
  void RunBlocked(collector::RunBlock, text::TextView) override { ++blocks; }

  int failures = 0;
  int blocks = 0;
};

struct EndCase {
  const char* name;
  std::vector<std::string> addresses;  // joined by CR LF; "/..." is a canned address
  collector::ServiceInterface interface;
  bool stopAtFirstLines;                  // the user presses stop once lines have come
  std::vector<std::string> messageLines;  // the end message, line by line
  int failuresTold;                       // PostFailed as the setup's observer is told them
  friend void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }
};

class EndMessageTest : public CollectionRunTest, public testing::WithParamInterface<EndCase> {};

// The canned service: post pages at /post/ID; classic listings of 3 pages of two users whose
// page 2 is an error for post 2; /missing is not there; /nologin is a post whose listing wants a
// login; a current listing that wants a login; any other host has no address.
TEST_P(EndMessageTest, SaysHowTheRunEndedWhatItCollectedAndWhatFailed) {
  const EndCase& c = GetParam();
  responder = [](const std::string& target) {
    if (!target.starts_with("/")) return web::FailedResult(web::TransferFailure::kNameNotResolved);
    if (target == "/missing") return test::Answer("<html>not here</html>", 404);
    if (target.starts_with("/ajax/")) {
      return test::Answer(R"({"ok":-100,"url":"https://passport.canned.test/login"})");
    }
    if (target == "/aj/comment/big?_wv=5&id=2&page=2") return test::Answer("", 500);
    if (target.ends_with("&id=")) return test::Answer("", 404);  // no post id, no listing
    if (target.starts_with("/aj/comment/big?_wv=5&id=nologin")) {
      return test::Answer(R"({"code":"100002","msg":"login required","data":{}})");
    }
    if (target.starts_with("/aj/")) {
      const std::size_t page = target.find("&page=");
      return test::Answer(
          ListingAnswer(3, page == std::string::npos ? 1 : std::stoi(target.substr(page + 6)), 2));
    }
    return test::Answer("<div mid=\"" + target.substr(target.rfind('/') + 1) + "\"></div>");
  };
  for (std::size_t line = 0; line < c.addresses.size(); ++line) {
    const std::string& address = c.addresses[line];
    if (line > 0) panel.addressList += "\r\n";
    panel.addressList += address.starts_with("/") ? test::CannedAddress(address) : address;
  }
  panel.inputs.interface = c.interface;
  test::CannedPages pages(pump, responder);
  FailureCounter counter;
  CollectionRun run(panel, pump, pages, {.serviceHost = test::kCannedHost, .observer = &counter});
  if (c.stopAtFirstLines) panel.onAppend = [&] { run.RequestStop(); };
  run.StartOrStopCollection();

  std::string message;
  for (const std::string& line : c.messageLines) {
    if (!message.empty()) message += "\r\n";
    message += line;
  }
  ASSERT_EQ(panel.messages.size(), 1u);
  EXPECT_EQ(Utf8(panel.messages[0]), message);
  EXPECT_EQ(counter.failures, c.failuresTold);
}

const std::string kCanned = std::string("http://") + test::kCannedHost;

// The end message of a run over "a", "b", a post of 6 lines and "c" to "k": ten failures named,
// the eleventh counted.
std::vector<std::string> ManyFailuresMessage() {
  std::vector<std::string> lines{"采集完成！", "共 12 条微博，采集到 6 行。", "有 11 条微博出错："};
  for (const std::string post :
       {"1 a", "2 b", "4 c", "5 d", "6 e", "7 f", "8 g", "9 h", "10 i", "11 j"}) {
    const std::string number = post.substr(0, post.find(' '));
    const std::string host = post.substr(post.find(' ') + 1);
    lines.push_back("第 " + number + " 条微博（" + host + "）：微博页面未能获取（无法连接 " + host +
                    "：域名无法解析）");
  }
  lines.insert(lines.end(), {"……另有 1 条未列出。", "其余 1 条微博采集到 6 行。"});
  return lines;
}

INSTANTIATE_TEST_SUITE_P(
    Runs, EndMessageTest,
    testing::Values(
        EndCase{"Finished",
                {"/post/1", "/post/3"},
                collector::ServiceInterface::kClassic,
                false,
                {"采集完成！", "共 2 条微博，采集到 12 行。"},
                0},
        EndCase{"FailedPostsWithTheirCausesAndThePageThatStoppedOne",
                {"/post/1", "", "no address", "/post/2", "/missing"},
                collector::ServiceInterface::kClassic,
                false,
                {"采集完成！", "共 5 条微博，采集到 8 行。", "有 4 条微博出错：",
                 "第 2 条（空行）：没有地址",
                 "第 3 条微博（no address）：微博页面未能获取"
                 "（无法连接 no%20address：域名无法解析）",
                 std::string("第 4 条微博（") + kCanned + "/post/2）第 2 页：服务器返回 500",
                 std::string("第 5 条微博（") + kCanned +
                     "/missing）：微博页面里找不到微博 ID（服务器返回 404）",
                 "其余 1 条微博采集到 6 行。"},
                4},
        EndCase{"TheFirstTenFailuresAndACount",
                {"a", "b", "/post/1", "c", "d", "e", "f", "g", "h", "i", "j", "k"},
                collector::ServiceInterface::kClassic,
                false,
                ManyFailuresMessage(),
                11},
        EndCase{"ClassicListingWithoutALogin",
                {"/post/nologin"},
                collector::ServiceInterface::kClassic,
                false,
                {"采集完成！", "共 1 条微博，采集到 0 行。", "有 1 条微博出错：",
                 std::string("第 1 条微博（") + kCanned +
                     "/post/nologin）：列表里没有页数，可能需要登录（答复不是列表）",
                 "列表里没有页数时，可能需要登录：请在“登录”页登录后，再点“开始采集”。"},
                1},
        EndCase{"StoppedByTheUser",
                {"/post/1", "/post/3"},
                collector::ServiceInterface::kClassic,
                true,
                {"采集已按你的要求停止。", "停在第 1 条微博（共 2 条），已采集 2 行。"},
                0},
        EndCase{"StoppedByTheService",
                {"no address", "/1234567890/N4xlMvjhI", "/1234567890/N4xlMvjhJ"},
                collector::ServiceInterface::kCurrent,
                false,
                {"微博需要登录：请在“登录”页登录后，再点“开始采集”，选“继续”接着采集余下的部分。",
                 "停在第 2 条微博（共 3 条），已采集 0 行。", "有 1 条微博出错：",
                 "第 1 条微博（no address）：不是微博地址，找不到微博 ID"},
                1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
