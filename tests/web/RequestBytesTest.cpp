// Typed requests made on the calling thread against loopback servers that keep each request
// byte for byte, so the exact request line and headers can be compared.

#include "web/Fetch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/HeadlessEventPump.h"
#include "support/RawHttpServer.h"
#include "support/TestText.h"
#include "text/Conversions.h"
#include "web/HttpTransfer.h"
#include "web/RequestHeaders.h"
#include "web/Session.h"

namespace {

using text::Text;
using web::Method;
using web::Result;

const std::string kAccept =
    "Accept: image/gif, image/bmp, image/x-xbitmap, image/jpeg, image/pjpeg, "
    "application/x-shockwave-flash, application/vnd.ms-excel, application/vnd.ms-powerpoint, "
    "application/msword, */*\r\n";
const std::string kAgent = "User-Agent: " + std::string(web::kDefaultUserAgent) + "\r\n";

// Makes `request` on the calling thread, as a program without events of its own does.
Result Execute(web::Session& session, const web::Request& request) {
  platform::HeadlessEventPump pump;
  return web::Fetch(session, pump, request);
}

Text BodyOf(const Result& result) {
  return text::ToText(result.body);
}

class RequestBytesTest : public ::testing::Test {
 protected:
  web::Session session;

  test::RawHttpServer server{[](const std::string&) { return test::HttpAnswer("hello"); }};
  std::string host = "Host: " + server.HostAndPort() + "\r\n";
};

TEST_F(RequestBytesTest, GetSendsTheDefaultHeadersInOrderAndNothingElse) {
  const std::string address = server.Address("/aj/comment/big?id=5&page=2#top");
  const Result back = Execute(session, {.address = address});
  EXPECT_EQ(BodyOf(back), "hello");
  ASSERT_EQ(server.Requests().size(), 1U);
  EXPECT_EQ(server.Requests()[0], "GET /aj/comment/big?id=5&page=2 HTTP/1.1\r\n" + host + kAgent +
                                      kAccept + "Referer: " + address +
                                      "\r\nAccept-Language: zh-cn\r\n\r\n");
}

TEST_F(RequestBytesTest, CallerHeadersAndFieldsDecideWhichDefaultsFollow) {
  struct Case {
    const char* name;
    web::Request request;         // its address is set below
    std::string expectedHeaders;  // after Host, with the address written as ADDRESS
  };
  const Case cases[] = {
      // "Accept" is found inside Accept-Language, so no Accept line either.
      {"accept-language",
       {.headers = {{"Accept-Language", "en"}}},
       kAgent + "Accept-Language: en\r\nReferer: ADDRESS\r\n"},
      {"referer given",
       {.referer = "http://elsewhere/"},
       kAgent + kAccept + "Referer: http://elsewhere/\r\nAccept-Language: zh-cn\r\n"},
      {"referer among the caller's headers",
       {.headers = {{"Referer", "http://elsewhere/"}}},
       kAgent + "Referer: http://elsewhere/\r\n" + kAccept + "Accept-Language: zh-cn\r\n"},
      {"no referer", {.sendReferer = false}, kAgent + kAccept + "Accept-Language: zh-cn\r\n"},
      {"user agent",
       {.userAgent = "Tester/1.0"},
       "User-Agent: Tester/1.0\r\n" + kAccept + "Referer: ADDRESS\r\nAccept-Language: zh-cn\r\n"},
      {"no user agent",
       {.userAgent = "", .sendReferer = false},
       kAccept + "Accept-Language: zh-cn\r\n"},
      // A line break inside a value starts no header of its own.
      {"a line break in a value",
       {.referer = "http://a/\r\nX-Injected: 1"},
       kAgent + kAccept + "Referer: http://a/  X-Injected: 1\r\nAccept-Language: zh-cn\r\n"},
  };
  const std::string address = server.Address("/p");
  for (Case c : cases) {
    c.request.address = address;
    Execute(session, c.request);
    std::string expected = "GET /p HTTP/1.1\r\n" + host + c.expectedHeaders + "\r\n";
    if (const auto at = expected.find("ADDRESS"); at != std::string::npos) {
      expected.replace(at, 7, address);
    }
    EXPECT_EQ(server.Requests().back(), expected) << c.name;
  }
}

TEST_F(RequestBytesTest, PostCarriesItsBodyWithTypeAndLengthOnlyWhenThereIsOne) {
  const std::string address = server.Address("/login");
  Execute(session, {.address = address,
                    .method = Method::kPost,
                    .sendReferer = false,
                    .postData = text::ToBytes("a=1&b=2")});
  Execute(session, {.address = address, .method = Method::kPost, .sendReferer = false});
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2U);
  const std::string head =
      "POST /login HTTP/1.1\r\n" + host + kAgent + kAccept + "Accept-Language: zh-cn\r\n";
  EXPECT_EQ(requests[0], head +
                             "Content-Type: application/x-www-form-urlencoded\r\n"
                             "Content-Length: 7\r\n\r\na=1&b=2");
  EXPECT_EQ(requests[1], head + "\r\n");
}

TEST_F(RequestBytesTest, ExplicitCookiesReplaceTheStoreOnPlainHttp) {
  session.share().StoreSetCookie("127.0.0.1", "stored=1; Path=/");
  Execute(session,
          {.address = server.Address("/a"), .sendReferer = false, .cookies = "SUB=abc; x=1"});
  Execute(session, {.address = server.Address("/b"), .sendReferer = false});
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2U);
  EXPECT_EQ(requests[0], "GET /a HTTP/1.1\r\n" + host + kAgent + kAccept +
                             "Accept-Language: zh-cn\r\nCookie: SUB=abc; x=1\r\n\r\n");
  // Without explicit cookies the store supplies them, right after the agent.
  EXPECT_EQ(requests[1], "GET /b HTTP/1.1\r\n" + host + kAgent + "Cookie: stored=1\r\n" + kAccept +
                             "Accept-Language: zh-cn\r\n\r\n");
}

TEST_F(RequestBytesTest, PortAndObjectFollowTheAddress) {
  Execute(session, {.address = server.Address(), .sendReferer = false});
  Execute(session, {.address = "http://" + server.HostAndPort(), .sendReferer = false});
  Execute(session, {.address = "http://" + server.HostAndPort() + "/Path/x.html?q=%41&r=s t",
                    .sendReferer = false});
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 3U);
  EXPECT_TRUE(requests[0].starts_with("GET / HTTP/1.1\r\n" + host)) << requests[0];
  EXPECT_TRUE(requests[1].starts_with("GET / HTTP/1.1\r\n" + host)) << requests[1];
  // The path goes as written; only what a request line cannot hold is percent-encoded.
  EXPECT_TRUE(requests[2].starts_with("GET /Path/x.html?q=%41&r=s%20t HTTP/1.1\r\n" + host))
      << requests[2];
}

TEST_F(RequestBytesTest, ProxyCarriesPlainHttpOnly) {
  const Result back = Execute(session, {.address = "http://weibo.example/aj/x?id=1",
                                        .proxy = server.HostAndPort(),
                                        .sendReferer = false});
  EXPECT_EQ(BodyOf(back), "hello");
  ASSERT_EQ(server.Requests().size(), 1U);
  EXPECT_TRUE(server.Requests()[0].starts_with(
      "GET http://weibo.example/aj/x?id=1 HTTP/1.1\r\nHost: weibo.example\r\n"))
      << server.Requests()[0];
  // A TLS request goes direct: here to a port nobody listens on.
  Execute(session, {.address = "https://127.0.0.1:" + std::to_string(test::UnusedPort()) + "/",
                    .proxy = server.HostAndPort()});
  EXPECT_EQ(server.Requests().size(), 1U);
}

TEST(RequestBytesHeadTest, FinalHeaderBlockAndItsCookiesComeBack) {
  web::Session session;
  test::RawHttpServer server([](const std::string& request) -> std::string {
    if (request.starts_with("GET /start")) {
      return "HTTP/1.1 302 Found\r\nLocation: /end\r\nSet-Cookie: hop=1; Path=/\r\n"
             "Content-Length: 0\r\n\r\n";
    }
    // Bare LF line ends, two cookies of one name, one without attributes, chunked with a
    // trailer that is not part of the block.
    return "HTTP/1.1 200 OK\nSet-Cookie: a=1; Path=/; HttpOnly\nX-Note: Set-Cookie: fake=1\n"
           "set-cookie: a=2\nSet-Cookie:  b=3; Max-Age=600\nTransfer-Encoding: chunked\n\n"
           "4\r\nbody\r\n0\r\nX-Trailer: t\r\n\r\n";
  });
  const Result back = Execute(session, {.address = server.Address("/start"), .sendReferer = false});
  EXPECT_EQ(BodyOf(back), "body");
  EXPECT_EQ(web::FinalHeadBlock(back),
            "HTTP/1.1 200 OK\r\nSet-Cookie: a=1; Path=/; HttpOnly\r\nX-Note: Set-Cookie: fake=1\r\n"
            "set-cookie: a=2\r\nSet-Cookie:  b=3; Max-Age=600\r\nTransfer-Encoding: chunked\r\n"
            "\r\n");
  EXPECT_EQ(web::SetCookieValues(web::FinalHeadBlock(back)),
            (std::vector<Text>{"a=1; Path=/; HttpOnly", "a=2", "b=3; Max-Age=600"}));
  // The redirect's cookie is kept too, for the host that set it.
  std::vector<std::string> stored;
  for (const web::Cookie& cookie : session.share().Cookies()) {
    stored.push_back(cookie.name + "=" + cookie.value + "@" + cookie.domain + cookie.path);
  }
  std::sort(stored.begin(), stored.end());
  EXPECT_EQ(stored,
            (std::vector<std::string>{"a=2@127.0.0.1/", "b=3@127.0.0.1/", "hop=1@127.0.0.1/"}));
}

TEST(RequestBytesBodyTest, BodyKeepsNulBytesAndStopsAtTheLimit) {
  web::Session session;
  const std::string large(web::kMaxResponseBody + 4096, 'x');
  test::RawHttpServer server([&](const std::string& request) {
    return test::HttpAnswer(request.starts_with("GET /large") ? std::string_view(large)
                                                              : std::string_view("ab\0cd", 5));
  });
  Result back = Execute(session, {.address = server.Address("/nul")});
  EXPECT_EQ(back.body, text::ToBytes(std::string_view("ab\0cd", 5)));
  back = Execute(session, {.address = server.Address("/large")});
  EXPECT_EQ(back.body.size(), web::kMaxResponseBody);
  EXPECT_EQ(web::FinalHeadBlock(back).substr(0, 15), "HTTP/1.1 200 OK");
}

TEST(RequestBytesFailureTest, FailuresGiveNoResponse) {
  web::Session session;
  // Refused: no response, no body, no header block.
  Result back =
      Execute(session, {.address = "http://127.0.0.1:" + std::to_string(test::UnusedPort()) + "/x",
                        .cookies = "c=1"});
  EXPECT_EQ(back.outcome, web::Outcome::kFailed);
  EXPECT_EQ(back.failure, web::TransferFailure::kConnectionRefused);
  EXPECT_EQ(BodyOf(back), "");
  EXPECT_EQ(web::FinalHeadBlock(back), "");

  // No usable host: nothing is requested.
  for (const char* address : {"http://", "http://a b/", "http://host:70000/", "http://[::1]/"}) {
    back = Execute(session, {.address = address, .cookies = "c=1"});
    EXPECT_EQ(back.outcome, web::Outcome::kFailed) << address;
    EXPECT_EQ(back.failure, web::TransferFailure::kBadAddress) << address;
    EXPECT_EQ(BodyOf(back), "") << address;
  }
}

}  // namespace
