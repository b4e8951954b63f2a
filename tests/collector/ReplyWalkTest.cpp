// The replies under the comments of the current interface, on canned answers: each comment's
// replies after its line, embedded first, the rest over the cursor of its reply list, none twice;
// `auto` and `classic` with replies; a reply list that fails; a block and a stop inside the
// replies, and a run that goes on from there.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collector/run/CollectionRun.h"
#include "collector/run/ValuePanel.h"
#include "platform/HeadlessEventPump.h"
#include "support/CannedPages.h"
#include "support/RecordingObserver.h"
#include "support/TestText.h"

namespace {

using collector::ServiceInterface;
using test::Gbk;

// The post "N4xlMvjhI" of user 1234567890 has the id 4910815147462302.
const std::string kPost = test::CannedAddress("/1234567890/N4xlMvjhI");
const std::string kComments =
    "/ajax/statuses/buildComments?flow=0&is_reload=1&id=4910815147462302&is_show_bulletin=2"
    "&is_mix=0&count=20&fetch_level=0";
// The reply list of a comment, up to its cursor.
std::string Replies(const std::string& commentId) {
  return "/ajax/statuses/buildComments?flow=0&is_reload=1&id=" + commentId +
         "&is_show_bulletin=2&is_mix=1&fetch_level=1&max_id=";
}
const std::string kUid = "&count=20&uid=1234567890";
// Past 2^53: a cursor read as a double would be another number.
const std::string kSecondPage = "9007199254740995";

// An item: a comment or a reply with an id, a user and a text; `more` adds fields.
std::string Item(const std::string& id, const std::string& user, const std::string& text,
                 const std::string& more = "") {
  return R"({"id":)" + id + R"(,"created_at":"Sun Aug 07 09:32:04 +0800 2022","text_raw":")" +
         text + R"(","user":{"id":1)" + id.substr(id.size() - 2) + R"(,"screen_name":")" + user +
         "\"}" + more + "}";
}
// What a reply answers: the comment or reply `user` wrote.
std::string Answering(const std::string& user) {
  return R"(,"reply_comment":{"id":"4799762106156002","user":{"id":"7","screen_name":")" + user +
         "\"}}";
}

// c2 has four replies and embeds two; c3 has one and embeds it; c1 has none.
const std::string kR1 = Item("4799762106157011", "r1", "x");
const std::string kR2 = Item("4799762106157012", "r2", "y", Answering("c2"));
const std::string kR3 = Item("4799762106157013", "r3", "z", Answering("r2"));
const std::string kR4 = Item("4799762106157014", "r4", "w");
const std::string kR5 = Item("4799762106157015", "r5", "v", Answering("c3"));
const std::string kPage =
    R"({"ok":1,"total_number":3,"max_id":0,"data":[)" + Item("4799762106156001", "c1", "a") + "," +
    Item("4799762106156002", "c2", "b",
         R"(,"total_number":4,"comments":[)" + kR1 + "," + kR2 + "]") +
    "," + Item("4799762106156003", "c3", "c", R"(,"total_number":1,"comments":[)" + kR5 + "]") +
    "]}";

web::Result ServeReplies(const std::string& target) {
  if (target == kComments) return test::Answer(kPage);
  if (target == Replies("4799762106156002") + "0" + kUid) {
    return test::Answer(R"({"ok":1,"max_id":)" + kSecondPage + R"(,"data":[)" + kR1 + "," + kR2 +
                        "," + kR3 + "]}");
  }
  if (target == Replies("4799762106156002") + kSecondPage + kUid) {
    return test::Answer(R"({"ok":1,"max_id":0,"data":[)" + kR4 + "]}");
  }
  return test::Answer("{}", 404);
}

// Keeps where the run's pages leave the post, and the keys of the items they list.
class PositionRecord final : public collector::RunRecord {
 public:
  void PostStarted(text::Index, ServiceInterface, text::TextView) override {}
  void PageRead(text::Index, text::Index, std::vector<collector::RecordedItem>,
                std::vector<std::string> itemKeys, const collector::ListingPosition& next,
                const collector::ServiceCounts&) override {
    resume.position = next;
    resume.itemKeys.insert(resume.itemKeys.end(), itemKeys.begin(), itemKeys.end());
  }
  void PostEnded(text::Index, const collector::PostCoverage& coverage) override {
    resume.state = coverage.state;
  }
  void RunEnded(collector::RunState) override {}

  collector::PostResume resume{.interface = ServiceInterface::kCurrent};
};

class ReplyWalkTest : public testing::Test {
 protected:
  ReplyWalkTest() {
    panel.inputs.lineTemplate = Gbk("#昵称#,#时间#,#评论#,#回复给#");
    panel.inputs.delay1Ms = 0;
    panel.inputs.delay2Ms = 0;
    panel.inputs.dateOnly = false;
    panel.inputs.interface = ServiceInterface::kCurrent;
    panel.inputs.replies = true;
    panel.addressList = kPost;
  }

  void Collect(test::CannedPages::Responder responder, collector::RunRecord* record = nullptr,
               std::vector<collector::PostResume> resume = {}) {
    pages = std::make_unique<test::CannedPages>(pump, std::move(responder));
    collector::CollectionRun run(
        panel, pump, *pages,
        {.serviceHost = test::kCannedHost, .observer = &recorder, .firstRetryWaitMs = 10});
    run.SetRecord(record);
    if (!resume.empty()) run.GoOnFrom(std::move(resume));
    if (stopWhenWaiting) recorder.onWait = [&run] { run.RequestStop(); };
    run.StartOrStopCollection();
  }

  bool stopWhenWaiting = false;
  collector::ValuePanel panel;
  platform::HeadlessEventPump pump;
  test::RecordingObserver recorder;
  std::unique_ptr<test::CannedPages> pages;
};

// Each reply is a line right after its comment's, in the service's order: the embedded ones,
// then the rest of the reply list, whose embedded replies are not written again. #回复给# names
// the user the reply answers, else the comment's author, and is empty on a comment's line.
TEST_F(ReplyWalkTest, RepliesFollowTheirCommentByteForByte) {
  const std::string all =
      "c1,2022-8-7 09:32,a,\r\n"
      "c2,2022-8-7 09:32,b,\r\n"
      "r1,2022-8-7 09:32,x,c2\r\n"
      "r2,2022-8-7 09:32,y,c2\r\n"
      "r3,2022-8-7 09:32,z,r2\r\n"
      "r4,2022-8-7 09:32,w,c2\r\n"
      "c3,2022-8-7 09:32,c,\r\n"
      "r5,2022-8-7 09:32,v,c3\r\n";
  struct Case {
    const char* lineTemplate;
    bool dateOnly;
    std::string lines;
  };
  const Case cases[] = {
      {"#昵称#,#时间#,#评论#,#回复给#", false, all},
      {"#昵称#>#回复给#", true,
       "c1>\r\nc2>\r\nr1>c2\r\nr2>c2\r\nr3>r2\r\nr4>c2\r\nc3>\r\nr5>c3\r\n"},
      // Without the placeholder a reply's line is like a comment's; any letter case is the same.
      {"#昵称#,#时间#", true,
       "c1,2022-8-7\r\nc2,2022-8-7\r\nr1,2022-8-7\r\nr2,2022-8-7\r\nr3,2022-8-7\r\nr4,2022-8-7\r\n"
       "c3,2022-8-7\r\nr5,2022-8-7\r\n"},
  };
  for (const Case& c : cases) {
    panel.inputs.lineTemplate = Gbk(c.lineTemplate);
    panel.inputs.dateOnly = c.dateOnly;
    recorder = test::RecordingObserver();
    Collect(ServeReplies);
    EXPECT_EQ(panel.output, Gbk(c.lines)) << c.lineTemplate;
    EXPECT_EQ(pages->targets,
              (std::vector<std::string>{kComments, Replies("4799762106156002") + "0" + kUid,
                                        Replies("4799762106156002") + kSecondPage + kUid}));
    EXPECT_TRUE(recorder.warnings.empty());
    ASSERT_EQ(recorder.coverages.size(), 1u);
    // The comments against the service's count, the replies apart.
    EXPECT_EQ(recorder.coverages[0].collected, 3);
    EXPECT_EQ(recorder.coverages[0].replies, 5);
  }
}

// `auto` reads a post with replies the current way at once; without them it tries the classic
// way first. Replies are asked for only with the comments.
TEST_F(ReplyWalkTest, AutoWithRepliesReadsTheCurrentWay) {
  panel.inputs.interface = ServiceInterface::kAuto;
  Collect(ServeReplies);
  EXPECT_EQ(pages->targets.front(), kComments);
  EXPECT_EQ(pages->targets.size(), 3u);

  panel.inputs.replies = false;
  Collect(ServeReplies);
  EXPECT_EQ(pages->targets.front(), "/1234567890/N4xlMvjhI");
  EXPECT_EQ(panel.output, Gbk("c1,2022-8-7 09:32,a,\r\nc2,2022-8-7 09:32,b,\r\n"
                              "c3,2022-8-7 09:32,c,\r\n"));

  panel.inputs.replies = true;
  panel.inputs.type = collector::CollectType::Repost;
  panel.inputs.interface = ServiceInterface::kClassic;
  Collect([](const std::string&) { return test::Answer("<html></html>"); });
  EXPECT_EQ(pages->targets, std::vector<std::string>{"/1234567890/N4xlMvjhI"});
}

// A reply list that fails is named in a warning; the run goes on with the next comment.
TEST_F(ReplyWalkTest, AReplyListThatFailsIsNamedAndTheRunGoesOn) {
  panel.inputs.lineTemplate = Gbk("#昵称#");
  Collect([](const std::string& target) {
    if (target.starts_with(Replies("4799762106156002"))) {
      return test::Answer(R"({"ok":0,"msg":"busy"})");
    }
    return ServeReplies(target);
  });
  EXPECT_EQ(panel.output, "c1\r\nc2\r\nr1\r\nr2\r\nc3\r\nr5\r\n");
  EXPECT_EQ(recorder.warnings,
            std::vector<std::string>{"the replies of comment 4799762106156002 could not be read "
                                     "from page 1 on (a failure answer (ok:0)); the run goes on "
                                     "with the next comment"});
  EXPECT_EQ(recorder.coverages.at(0).state, collector::PostState::kDone);
}

// A reply list that asks for a login ends the run as a comment page does, with the lines so far.
TEST_F(ReplyWalkTest, ALoginInsideTheRepliesEndsTheRun) {
  panel.inputs.lineTemplate = Gbk("#昵称#");
  Collect([](const std::string& target) {
    if (target == Replies("4799762106156002") + kSecondPage + kUid) {
      return test::Answer(R"({"ok":-100,"url":"https://passport.canned.test/login"})");
    }
    return ServeReplies(target);
  });
  EXPECT_EQ(panel.output, "c1\r\nc2\r\nr1\r\nr2\r\nr3\r\n");
  EXPECT_EQ(recorder.blocks, std::vector<std::string>{"0 https://passport.canned.test/login"});
  EXPECT_EQ(recorder.coverages.at(0).end, collector::ListEnd::kLoginNeeded);
}

// A stop inside a comment's replies keeps where they stand; the run that goes on reads the
// comment page again, writes nothing twice, and goes on with the rest of those replies.
TEST_F(ReplyWalkTest, AStopInsideTheRepliesGoesOnThere) {
  panel.inputs.lineTemplate = Gbk("#昵称#");
  bool refuse = true;
  const auto responder = [&refuse](const std::string& target) {
    if (refuse && target == Replies("4799762106156002") + kSecondPage + kUid) {
      return test::Answer("", 432);
    }
    return ServeReplies(target);
  };
  PositionRecord record;
  stopWhenWaiting = true;
  Collect(responder, &record);
  EXPECT_EQ(panel.output, "c1\r\nc2\r\nr1\r\nr2\r\nr3\r\n");
  EXPECT_EQ(record.resume.state, collector::PostState::kStoppedByUser);
  EXPECT_EQ(record.resume.position.nextPage, 1);
  EXPECT_EQ(record.resume.position.replyOf, 4799762106156002ULL);
  EXPECT_EQ(record.resume.position.replyCursor, 9007199254740995ULL);

  refuse = false;
  stopWhenWaiting = false;
  recorder = test::RecordingObserver();
  Collect(responder, nullptr, {record.resume});
  EXPECT_EQ(panel.output, "r4\r\nc3\r\nr5\r\n");
  EXPECT_EQ(pages->targets, (std::vector<std::string>{
                                kComments, Replies("4799762106156002") + kSecondPage + kUid}));
  EXPECT_TRUE(recorder.warnings.empty());
}

// A reply list that gives a cursor again, or only replies it gave before, ends there.
TEST_F(ReplyWalkTest, AReplyListThatRepeatsItselfEnds) {
  panel.inputs.lineTemplate = Gbk("#昵称#");
  Collect([](const std::string& target) {
    if (target.starts_with(Replies("4799762106156002"))) {
      return test::Answer(R"({"ok":1,"max_id":)" + kSecondPage + R"(,"data":[)" + kR3 + "]}");
    }
    return ServeReplies(target);
  });
  EXPECT_EQ(panel.output, "c1\r\nc2\r\nr1\r\nr2\r\nr3\r\nc3\r\nr5\r\n");
  EXPECT_EQ(pages->targets.size(), 3u);
  ASSERT_EQ(recorder.warnings.size(), 2u);
  EXPECT_EQ(recorder.warnings[0],
            "the service repeated reply page 2 of comment 4799762106156002; its replies end there");
}

}  // namespace
