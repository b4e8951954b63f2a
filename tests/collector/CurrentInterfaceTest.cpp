// The current interface read without a server: post ids from addresses, times, and JSON answers
// of every kind.

#include <gtest/gtest.h>

#include "collector/service/CurrentInterfaceReader.h"
#include "collector/service/PostIds.h"
#include "support/CannedPages.h"
#include "support/TestText.h"

namespace {

using collector::CurrentAnswer;
using collector::CurrentAnswerKind;
using collector::ItemShape;
using collector::ListedUser;
using test::Utf8;

// Each group of four base62 characters, counted from the right, gives seven decimal digits. "1000"
// is 62^3 = 238328, and "11000" splits into a leading "1" and "1000", so it reads as 1 × 10^7 +
// 238328.
TEST(PostIdTest, CodesAreBase62GroupsOfSevenDigits) {
  const std::pair<const char*, std::uint64_t> pairs[] = {
      {"N4xlMvjhI", 4910815147462302ULL},
      {"z0JH2lOMb", 3501756485200075ULL},
      {"1", 1},
      {"10", 62},
      {"1000", 238328},
      {"11000", 10000000ULL * 1 + 238328},
  };
  for (const auto& [code, id] : pairs) {
    EXPECT_EQ(collector::PostIdOfCode(code), id) << code;
  }
  // An empty code, a code with characters outside the alphabet, an over-long code and "1ZZZZ" must
  // each give no id rather than a wrapped or partial number.
  for (const char* bad : {"", "N4xl-vjhI", "ab_c", "ZZZZZZZZZZZZZZZZZZZZZZ", "1ZZZZ"}) {
    EXPECT_EQ(collector::PostIdOfCode(bad), std::nullopt) << bad;
  }
}

// A path ending in a code or in a decimal id gives the same number, whatever the query, fragment,
// trailing slash, port or host. Decimal ids reach exactly 2^64 − 1; one more is refused. Codes
// longer than nine characters, user pages and bare user ids give none.
TEST(PostIdTest, EveryAddressFormGivesTheNumericId) {
  const std::pair<const char*, std::optional<std::uint64_t>> cases[] = {
      {"https://weibo.com/1234567890/N4xlMvjhI", 4910815147462302ULL},
      {"https://weibo.com/1234567890/4910815147462302", 4910815147462302ULL},
      {"https://weibo.com/detail/4910815147462302", 4910815147462302ULL},
      {"https://m.weibo.cn/status/N4xlMvjhI", 4910815147462302ULL},
      {"https://m.weibo.cn/status/4910815147462302", 4910815147462302ULL},
      {"https://m.weibo.cn/detail/4910815147462302", 4910815147462302ULL},
      {"weibo.com/1234567890/N4xlMvjhI?type=comment", 4910815147462302ULL},
      {"http://127.0.0.1:8080/1234567890/N4xlMvjhI#_rnd1660000000", 4910815147462302ULL},
      {"https://weibo.com/1234567890/N4xlMvjhI/?refer_flag=1001030103_", 4910815147462302ULL},
      {"https://weibo.com/detail/18446744073709551615", 18446744073709551615ULL},
      {"https://weibo.com/detail/18446744073709551616", std::nullopt},
      {"https://weibo.com/u/1234567890", std::nullopt},
      {"https://weibo.com/1234567890", std::nullopt},
      {"https://weibo.com/name/N4xlMvjhI", std::nullopt},
      {"https://weibo.com/1234567890/N4xl%20", std::nullopt},
      {"https://weibo.com/404/nothing", std::nullopt},  // too short for a code
      {"https://weibo.com/1234567890/N4xlMvjhIab", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [address, id] : cases) {
    EXPECT_EQ(collector::PostIdOfAddress(address), id) << address;
  }
}

// Seconds and the zone offset are dropped, not applied: "-0500" still leaves 23:59. Month and day
// lose leading zeros, so Aug 07 becomes "8-7". Missing seconds, an unknown month or trailing words
// give no time at all.
TEST(CurrentTimeTest, CreatedAtAndItemIds) {
  EXPECT_EQ(collector::CreatedAtTime("Sun Aug 07 09:32:04 +0800 2022"), "2022-8-7 09:32");
  EXPECT_EQ(collector::CreatedAtTime("Tue Feb 23 12:28:47 +0800 2021"), "2021-2-23 12:28");
  EXPECT_EQ(collector::CreatedAtTime("Mon Dec 31 23:59:59 -0500 2029"), "2029-12-31 23:59");
  for (const char* bad :
       {"", "yesterday", "Sun Aug 07 09:32 +0800 2022", "Sun Foo 07 09:32:04 +0800 2022",
        "Sun Aug 07 09:32:04 +0800 2022 extra"}) {
    EXPECT_EQ(collector::CreatedAtTime(bad), std::nullopt) << bad;
  }
  EXPECT_EQ(collector::ItemIdTime(4607741009594608ULL), "2021-2-23 12:28");
}

// A 200 answer with `body` from `address`.
web::Result Answer(const std::string& body, int status = 200,
                   const std::string& address = "https://weibo.com/ajax/statuses/buildComments") {
  // Overloads test::Answer to also set finalAddress, which the reader checks for login and visitor
  // redirects. The explicit test:: prefix is what keeps this from calling itself.
  web::Result result = test::Answer(body, status);
  result.finalAddress = address;
  return result;
}

// Pairs the reader's verdict with every user it handed to the callback, in order.
struct Read {
  CurrentAnswer answer;
  std::vector<ListedUser> users;
};

Read ReadAnswer(const web::Result& result, ItemShape shape = ItemShape::kUserLink) {
  collector::CurrentInterfaceReader reader("https://weibo.com");
  Read read;
  read.answer = reader.Read(result, shape, [&](ListedUser& user) { read.users.push_back(user); });
  return read;
}

TEST(CurrentListingTest, CommentsWithAnyKeyOrderEscapesAndNullUsers) {
  const Read read = ReadAnswer(Answer(
      R"({"data":[
        {"text_raw":"line one\nline two\r\nend \ud83d\ude00 \u4f60\u597d","user":{"screen_name":"\u67d0\u4eba","idstr":"1234567890","id":1234567890,"profile_url":"/u/1234567890"},"created_at":"Sun Aug 07 09:32:04 +0800 2022","id":4799762106156993,"unknown":{"a":[1,2]}},
        {"user":null,"created_at":"Sun Aug 07 09:33:04 +0800 2022","text_raw":"gone"},
        {"created_at":"Sun Aug 07 09:34:04 +0800 2022","text_raw":"no user at all"},
        {"id":4607741009594608,"created_at":"soon","text_raw":"","user":{"id":18446744073709551615,"screen_name":"big"}}
      ],"total_number":135,"ok":1,"max_id":9007199254740993,"trendsText":"x"})"));
  // max_id is 2^53 + 1, which a double cannot hold, so equality proves integers are read exactly.
  // items counts all four entries. itemsWithoutUser counts the null user and the absent one, and
  // only the other two reach the callback.
  ASSERT_EQ(read.answer.kind, CurrentAnswerKind::kListing);
  EXPECT_EQ(read.answer.nextCursor, 9007199254740993ULL);  // past 2^53, exact
  EXPECT_EQ(read.answer.totalNumber, 135);
  EXPECT_EQ(read.answer.items, 4);
  EXPECT_EQ(read.answer.itemsWithoutUser, 2);
  ASSERT_EQ(read.users.size(), 2U);
  EXPECT_EQ(Utf8(read.users[0].nickname), "某人");
  EXPECT_EQ(read.users[0].userId, "1234567890");
  EXPECT_EQ(read.users[0].profileAddress, "https://weibo.com/u/1234567890");
  EXPECT_EQ(read.users[0].time, "2022-8-7 09:32");
  // The emoji GBK lacks keeps its GB18030 form, as on decoded pages. Line breaks stay for the
  // line maker to blank out.
  EXPECT_EQ(*read.users[0].comment,
            "line one\nline two\r\nend \x94\x39\xFC\x36 " + test::Gbk("你好"));  // U+1F600
  // A user id at 2^64 − 1 stays exact as a decimal string. The unreadable created_at "soon" falls
  // back to a time derived from the item id.
  EXPECT_EQ(read.users[1].userId, "18446744073709551615");
  EXPECT_EQ(read.users[1].time, "2021-2-23 12:28");  // from the item id
}

// With the liker shape, created_at is ignored: time and comment stay empty. The profile address
// comes from the numeric id alone.
TEST(CurrentListingTest, LikesHaveNoTimeOrComment) {
  const Read read = ReadAnswer(
      Answer(
          R"({"ok":1,"data":[{"user":{"id":7,"screen_name":"L"},"created_at":"Sun Aug 07 09:32:04 +0800 2022"}]})"),
      ItemShape::kLiker);
  ASSERT_EQ(read.users.size(), 1U);
  EXPECT_EQ(read.users[0].time, "");
  EXPECT_EQ(read.users[0].comment, "");
  EXPECT_EQ(read.users[0].profileAddress, "https://weibo.com/u/7");
}

TEST(CurrentListingTest, AnswersThatAreNoListing) {
  struct Case {
    const char* name;
    web::Result result;
    CurrentAnswerKind kind;
    std::string detail;  // the address for a login or captcha, the cause for a failure
  };
  // Status 432 with a Retry-After head reads as rate limited and carries the 7 seconds. Status 418
  // without the head has no wait, as the final check shows.
  web::Result limited = Answer("", 432);
  limited.heads.push_back({"weibo.com", "HTTP/1.1 432 \r\nRetry-After: 7\r\n\r\n"});
  // Both ok:-100 answers carry a URL; the one pointing at a captcha page is told apart from a
  // login. An HTML page counts as a login when it has a password field or when the final address
  // is on the visitor host; otherwise it is a failure.
  const Case cases[] = {
      {"login by ok -100",
       Answer(R"({"ok":-100,"url":"https://passport.weibo.com/sso/signin?r=x"})"),
       CurrentAnswerKind::kLoginNeeded, "https://passport.weibo.com/sso/signin?r=x"},
      {"captcha", Answer(R"({"ok":-100,"url":"https://weibo.com/captcha/show?x=1"})"),
       CurrentAnswerKind::kCaptcha, "https://weibo.com/captcha/show?x=1"},
      {"HTML login page",
       Answer("<html><form action=\"/login\"><input type=\"password\" name=\"p\"></form></html>",
              200, "https://weibo.com/login.php"),
       CurrentAnswerKind::kLoginNeeded, "https://weibo.com/login.php"},
      {"redirected to the visitor host",
       Answer("<html>visitor</html>", 200, "https://visitor.weibo.cn/x"),
       CurrentAnswerKind::kLoginNeeded, "https://visitor.weibo.cn/x"},
      {"HTML error page", Answer("<html><title>出错了</title></html>"), CurrentAnswerKind::kFailed,
       "an HTML page, not a listing answer"},
      {"ok 0", Answer(R"({"ok":0,"msg":"x"})"), CurrentAnswerKind::kFailed,
       "a failure answer (ok:0)"},
      {"JSON that is no listing", Answer(R"({"ok":1,"data":{"list":[]}})"),
       CurrentAnswerKind::kFailed, "JSON that is no listing"},
      {"not JSON", Answer("plain words"), CurrentAnswerKind::kFailed,
       "not a listing answer (no JSON)"},
      {"HTTP 500", Answer("{}", 500), CurrentAnswerKind::kFailed, "HTTP 500"},
      {"empty", Answer(""), CurrentAnswerKind::kFailed, "an empty answer"},
      {"rate limited", limited, CurrentAnswerKind::kRateLimited, ""},
  };
  for (const Case& c : cases) {
    const Read read = ReadAnswer(c.result);
    EXPECT_EQ(read.answer.kind, c.kind) << c.name;
    // Failures are checked by their cause text, every other kind by its address. The rate-limited
    // case expects an empty address.
    const std::string detail =
        c.kind == CurrentAnswerKind::kFailed ? read.answer.cause : Utf8(read.answer.address);
    EXPECT_EQ(detail, c.detail) << c.name;
    // Nothing that is not a listing may hand out users, not even partly.
    EXPECT_TRUE(read.users.empty()) << c.name;
  }
  EXPECT_EQ(ReadAnswer(limited).answer.retryAfterSeconds, 7);
  EXPECT_EQ(ReadAnswer(Answer("", 418)).answer.retryAfterSeconds, std::nullopt);
}

// One bad value costs no more than its own field: the answer is mended where the JSON parser
// would refuse it whole, the page's other users are kept, and the mending is counted.
TEST(CurrentListingTest, OneBadValueIsMendedInItsOwnField) {
  struct Case {
    const char* name;
    std::string body;
    std::string firstNickname;  // UTF-8
    std::string firstId;
    int repairs;
  };
  // Splices the case's first user into a two-item page whose second user is always well formed.
  // This shows the damage stays inside the first item.
  const auto page = [](const std::string& first) {
    return R"({"ok":1,"max_id":0,"data":[{"id":1,"user":)" + first +
           R"(},{"id":2,"user":{"id":2,"screen_name":"ok"}}]})";
  };
  // Walking the counts: a lone surrogate becomes U+FFFD, 1 repair. A proper pair joins into one
  // character, 0 repairs. The stray bytes \xFF and \xC3 (the latter cut short by 'z') are replaced
  // one each, 2 repairs. A leading byte-order mark is dropped, 1 repair. An oversize number
  // elsewhere costs 1 repair and is ignored. An oversize id costs 1 repair but keeps its digits.
  // An escaped NUL is kept as a real byte, so "前\0后" is 3 + 1 + 3 = 7 bytes, with 0 repairs.
  const Case cases[] = {
      {"lone lead surrogate", page(R"({"id":1,"screen_name":"a\ud800b"})"), "a\uFFFDb", "1", 1},
      {"lone trail surrogate", page(R"({"id":1,"screen_name":"\udc00"})"), "\uFFFD", "1", 1},
      {"a pair stays a pair", page(R"({"id":1,"screen_name":"\ud83d\ude3a"})"), "\U0001F63A", "1",
       0},
      {"invalid UTF-8 byte", page("{\"id\":1,\"screen_name\":\"a\xFF\xC3z\"}"), "a\uFFFD\uFFFDz",
       "1", 2},
      {"byte-order mark", "\xEF\xBB\xBF" + page(R"({"id":1,"screen_name":"a"})"), "a", "1", 1},
      {"a number past 64 bits elsewhere",
       page(R"({"id":1,"screen_name":"a","followers":123456789012345678901234567890})"), "a", "1",
       1},
      {"an id past 64 bits", page(R"({"id":123456789012345678901234567890,"screen_name":"a"})"),
       "a", "123456789012345678901234567890", 1},
      {"a NUL inside", page(R"({"id":1,"screen_name":"前\u0000后"})"), std::string("前\0后", 7),
       "1", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Read read = ReadAnswer(Answer(c.body));
    ASSERT_EQ(read.answer.kind, CurrentAnswerKind::kListing);
    ASSERT_EQ(read.users.size(), 2u);
    EXPECT_EQ(Utf8(read.users[0].nickname), c.firstNickname);
    EXPECT_EQ(read.users[0].userId, c.firstId);
    EXPECT_EQ(Utf8(read.users[1].nickname), "ok");
    // Repairs are counted across the whole answer, not per user, so the second user adds none.
    EXPECT_EQ(read.answer.repairs, c.repairs);
  }
}

}  // namespace
