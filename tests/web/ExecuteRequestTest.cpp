// Requests made through the worker's record against loopback servers that keep each request
// byte for byte, so the exact request line and headers can be compared.

#include "web/ExecuteRequest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/RawHttpServer.h"
#include "support/TestText.h"
#include "text/ByteStream.h"
#include "text/Conversions.h"
#include "web/HttpTransfer.h"
#include "web/RequestHeaders.h"
#include "web/RequestRecord.h"
#include "web/Session.h"

namespace {

using text::Text;
using web::RequestRecord;

const std::string kAccept =
    "Accept: image/gif, image/bmp, image/x-xbitmap, image/jpeg, image/pjpeg, "
    "application/x-shockwave-flash, application/vnd.ms-excel, application/vnd.ms-powerpoint, "
    "application/msword, */*\r\n";
const std::string kAgent = "User-Agent: " + std::string(web::kDefaultUserAgent) + "\r\n";

struct Call {
  Text address{};
  Text method = "GET";
  Text proxy{};
  Text headers{};
  Text body{};
  Text cookies{};
  bool follow = true;
};

// Writes the call as a record into a memory stream, runs ExecuteRequest on it with the session's
// shared state, rewinds, and reads back what the stream then holds. EXPECT rather than ASSERT is
// used so a failed step still returns the record read so far, and the test's own checks report the
// difference.
RequestRecord Execute(web::Session& session, const Call& call) {
  // The slot order here must match the order the worker reads. The follow flag goes as its text
  // form, which the failure test reads back as test::Gbk("真") for true.
  RequestRecord record{text::ToBytes(call.address),
                       text::ToBytes(call.method),
                       text::ToBytes(call.proxy),
                       text::ToBytes(call.headers),
                       text::ToBytes(call.body),
                       text::ToBytes(call.cookies),
                       text::ToBytes(text::ToText(call.follow))};
  text::ByteStream stream = text::OpenMemoryStream();
  EXPECT_TRUE(text::StreamWriteData(stream, record));
  web::ExecuteRequest(session.share(), stream);
  // Sized to kRequestRecordSlots, not to the seven slots written, so the read can also take the
  // slots the worker adds, such as the response head and response cookies.
  RequestRecord back(web::kRequestRecordSlots);
  EXPECT_TRUE(text::StreamSeekToStart(stream));
  EXPECT_TRUE(text::StreamReadData(stream, back));
  return back;
}

// Converts one slot back to text so it can be compared with string literals.
Text Slot(const RequestRecord& record, web::RequestSlot slot) {
  return text::ToText(record[slot]);
}

// Every request gets the body "hello", and the server keeps each request's raw bytes for
// comparison.
class ExecuteRequestTest : public ::testing::Test {
 protected:
  web::Session session;

  test::RawHttpServer server{[](const std::string&) { return test::HttpAnswer("hello"); }};
  // Members are built in declaration order, so server exists before HostAndPort is called here;
  // declaring host above server would read an unbuilt object.
  std::string host = "Host: " + server.HostAndPort() + "\r\n";
};

// The fragment "#top" is left out of the request line, but the Referer carries the whole address
// with it. With an empty cookie store the defaults are Host, User-Agent, Accept, Referer and
// Accept-Language, and nothing follows them.
TEST_F(ExecuteRequestTest, GetSendsTheDefaultHeadersInOrderAndNothingElse) {
  const std::string address = server.Address("/aj/comment/big?id=5&page=2#top");
  const RequestRecord back = Execute(session, {.address = address});
  EXPECT_EQ(Slot(back, web::kBodySlot), "hello");
  ASSERT_EQ(server.Requests().size(), 1U);
  EXPECT_EQ(server.Requests()[0], "GET /aj/comment/big?id=5&page=2 HTTP/1.1\r\n" + host + kAgent +
                                      kAccept + "Referer: " + address +
                                      "\r\nAccept-Language: zh-cn\r\n\r\n");
}

TEST_F(ExecuteRequestTest, CallerHeadersDecideWhichDefaultsFollow) {
  struct Case {
    const char* name;
    Text headers;
    std::string expectedHeaders;  // after Host, with the address written as ADDRESS
  };
  // Each case lists what follows Host: the caller's header takes the place of the matching
  // default, and the defaults that remain keep their relative order.
  const Case cases[] = {
      // "Accept" is found inside Accept-Language, so no Accept line either.
      {"accept-language", "Accept-Language: en\r\n",
       kAgent + "Accept-Language: en\r\nReferer: ADDRESS\r\n"},
      {"referer given", "Referer: http://elsewhere/\r\n",
       kAgent + "Referer: http://elsewhere/\r\n" + kAccept + "Accept-Language: zh-cn\r\n"},
      // The marker is taken out and leaves its line break behind; no Referer goes out.
      {"no referer", "RefererNo\r\n", kAgent + kAccept + "Accept-Language: zh-cn\r\n"},
      {"user agent", "User-Agent: Tester/1.0\r\n",
       "User-Agent: Tester/1.0\r\n" + kAccept + "Referer: ADDRESS\r\nAccept-Language: zh-cn\r\n"},
  };
  const std::string address = server.Address("/p");
  // All cases share one session and server, and Requests() keeps every request, so back() is the
  // one this case just sent.
  for (const Case& c : cases) {
    Execute(session, {.address = address, .headers = c.headers});
    std::string expected = "GET /p HTTP/1.1\r\n" + host + c.expectedHeaders + "\r\n";
    // Only the first ADDRESS is replaced, and each case holds at most one; 7 is the length of
    // "ADDRESS".
    if (const auto at = expected.find("ADDRESS"); at != std::string::npos) {
      expected.replace(at, 7, address);
    }
    EXPECT_EQ(server.Requests().back(), expected) << c.name;
  }
}

// "RefererNo" without a line break also suppresses the Referer. Content-Length 7 is the byte count
// of "a=1&b=2". The second POST has no body, so it gets neither Content-Type nor Content-Length.
TEST_F(ExecuteRequestTest, PostCarriesItsBodyWithTypeAndLengthOnlyWhenThereIsOne) {
  const std::string address = server.Address("/login");
  Execute(session,
          {.address = address, .method = "POST", .headers = "RefererNo", .body = "a=1&b=2"});
  Execute(session, {.address = address, .method = "POST", .headers = "RefererNo"});
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2U);
  const std::string head =
      "POST /login HTTP/1.1\r\n" + host + kAgent + kAccept + "Accept-Language: zh-cn\r\n";
  EXPECT_EQ(requests[0], head +
                             "Content-Type: application/x-www-form-urlencoded\r\n"
                             "Content-Length: 7\r\n\r\na=1&b=2");
  EXPECT_EQ(requests[1], head + "\r\n");
}

TEST_F(ExecuteRequestTest, ExplicitCookiesReplaceTheStoreOnPlainHttp) {
  session.share().StoreSetCookie("127.0.0.1", "stored=1; Path=/");
  Execute(session,
          {.address = server.Address("/a"), .headers = "RefererNo", .cookies = "SUB=abc; x=1"});
  Execute(session, {.address = server.Address("/b"), .headers = "RefererNo"});
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2U);
  EXPECT_EQ(requests[0], "GET /a HTTP/1.1\r\n" + host + kAgent + kAccept +
                             "Accept-Language: zh-cn\r\nCookie: SUB=abc; x=1\r\n\r\n");
  // Without explicit cookies the store supplies them, right after the agent.
  EXPECT_EQ(requests[1], "GET /b HTTP/1.1\r\n" + host + kAgent + "Cookie: stored=1\r\n" + kAccept +
                             "Accept-Language: zh-cn\r\n\r\n");
}

TEST_F(ExecuteRequestTest, PortAndObjectFollowTheAddress) {
  Execute(session, {.address = server.Address(), .headers = "RefererNo"});
  Execute(session, {.address = "http://" + server.HostAndPort(), .headers = "RefererNo"});
  Execute(session, {.address = "http://" + server.HostAndPort() + "/Path/x.html?q=%41&r=s t",
                    .headers = "RefererNo"});
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 3U);
  EXPECT_TRUE(requests[0].starts_with("GET / HTTP/1.1\r\n" + host)) << requests[0];
  EXPECT_TRUE(requests[1].starts_with("GET / HTTP/1.1\r\n" + host)) << requests[1];
  // The path goes as written; only what a request line cannot hold is percent-encoded.
  EXPECT_TRUE(requests[2].starts_with("GET /Path/x.html?q=%41&r=s%20t HTTP/1.1\r\n" + host))
      << requests[2];
}

// Through the proxy, the request line carries the absolute address and Host names the target, not
// the proxy; the "hello" body comes from the proxy server.
TEST_F(ExecuteRequestTest, ProxyCarriesPlainHttpOnly) {
  const RequestRecord back = Execute(session, {.address = "http://weibo.example/aj/x?id=1",
                                               .proxy = server.HostAndPort(),
                                               .headers = "RefererNo"});
  EXPECT_EQ(Slot(back, web::kBodySlot), "hello");
  ASSERT_EQ(server.Requests().size(), 1U);
  EXPECT_TRUE(server.Requests()[0].starts_with(
      "GET http://weibo.example/aj/x?id=1 HTTP/1.1\r\nHost: weibo.example\r\n"))
      << server.Requests()[0];
  // A TLS request goes direct: here to a port nobody listens on.
  Execute(session, {.address = "https://127.0.0.1:" + std::to_string(test::UnusedPort()) + "/",
                    .proxy = server.HostAndPort()});
  // Still one request: the https call went straight to an unused port, not through the proxy.
  EXPECT_EQ(server.Requests().size(), 1U);
}

// The first answer redirects to /end and sets hop=1; follow is true by default, so the record
// describes the second answer.
TEST(ExecuteRequestHeadTest, FinalHeaderBlockAndItsCookiesComeBack) {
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
  const RequestRecord back =
      Execute(session, {.address = server.Address("/start"), .headers = "RefererNo"});
  EXPECT_EQ(Slot(back, web::kBodySlot), "body");
  // Only the final block comes back, with bare LF turned into CRLF; the chunk trailer X-Trailer is
  // not in it.
  EXPECT_EQ(Slot(back, web::kResponseHeadSlot),
            "HTTP/1.1 200 OK\r\nSet-Cookie: a=1; Path=/; HttpOnly\r\nX-Note: Set-Cookie: fake=1\r\n"
            "set-cookie: a=2\r\nSet-Cookie:  b=3; Max-Age=600\r\nTransfer-Encoding: chunked\r\n"
            "\r\n");
  // Set-Cookie is matched by header name regardless of case, so the X-Note line counts for
  // nothing. The extra space before b=3 is dropped, and each name=value pair ends with ";",
  // duplicates included.
  EXPECT_EQ(Slot(back, web::kResponseCookiesSlot), "a=1;a=2;b=3;");
  // The redirect's cookie is kept too, for the host that set it.
  std::vector<std::string> stored;
  // Each cookie is flattened to "name=value@domainpath" and sorted, so the store's order does not
  // matter. Only a=2 remains of the two a cookies, since the later one replaced the first.
  for (const web::Cookie& cookie : session.share().Cookies()) {
    stored.push_back(cookie.name + "=" + cookie.value + "@" + cookie.domain + cookie.path);
  }
  std::sort(stored.begin(), stored.end());
  EXPECT_EQ(stored,
            (std::vector<std::string>{"a=2@127.0.0.1/", "b=3@127.0.0.1/", "hop=1@127.0.0.1/"}));
}

// Bytes are compared directly instead of through Slot, so the NUL in "ab\0cd" is checked as a
// byte.
TEST(ExecuteRequestBodyTest, BodyKeepsNulBytesAndStopsAtTheLimit) {
  web::Session session;
  // Declared before the server so the lambda's reference to it stays valid for the server's whole
  // life.
  const std::string large(web::kMaxResponseBody + 4096, 'x');
  test::RawHttpServer server([&](const std::string& request) {
    return test::HttpAnswer(request.starts_with("GET /large") ? std::string_view(large)
                                                              : std::string_view("ab\0cd", 5));
  });
  RequestRecord back = Execute(session, {.address = server.Address("/nul")});
  EXPECT_EQ(back[web::kBodySlot], text::ToBytes(std::string_view("ab\0cd", 5)));
  back = Execute(session, {.address = server.Address("/large")});
  // The body is cut to exactly kMaxResponseBody, 4096 bytes short of what was sent, while the head
  // still comes back.
  EXPECT_EQ(back[web::kBodySlot].size(), web::kMaxResponseBody);
  EXPECT_EQ(Slot(back, web::kResponseHeadSlot).substr(0, 15), "HTTP/1.1 200 OK");
}

// When the connection is refused, body and head come back empty, but the follow slot keeps its
// true value.
TEST(ExecuteRequestFailureTest, FailuresGiveAnEmptyBody) {
  web::Session session;
  // Refused: the body is empty and the follow flag stays.
  RequestRecord back =
      Execute(session, {.address = "http://127.0.0.1:" + std::to_string(test::UnusedPort()) + "/x",
                        .cookies = "c=1"});
  EXPECT_EQ(Slot(back, web::kBodySlot), "");
  EXPECT_EQ(Slot(back, web::kResponseHeadSlot), "");
  EXPECT_EQ(Slot(back, web::kFollowRedirectsSlot), test::Gbk("真"));

  // No usable host: nothing is requested; the body and follow slots are emptied, the others
  // keep what went in.
  for (const char* address : {"http://", "http://a b/", "http://host:70000/", "http://[::1]/"}) {
    // Each of these addresses has no usable host or port, such as port 70000, which is above
    // 65535. The worker stops before any connection, and the method and cookies slots show that
    // the other slots are written back as they came in.
    back = Execute(session, {.address = address, .cookies = "c=1"});
    EXPECT_EQ(Slot(back, web::kBodySlot), "") << address;
    EXPECT_EQ(Slot(back, web::kFollowRedirectsSlot), "") << address;
    EXPECT_EQ(Slot(back, web::kMethodSlot), "GET") << address;
    EXPECT_EQ(Slot(back, web::kCookiesSlot), "c=1") << address;
  }

  // A method other than GET and POST sends nothing.
  test::RawHttpServer server([](const std::string&) { return test::HttpAnswer("x"); });
  back = Execute(session, {.address = server.Address("/"), .method = "PUT"});
  EXPECT_EQ(Slot(back, web::kBodySlot), "");
  EXPECT_TRUE(server.Requests().empty());
}

TEST(ExecuteRequestFailureTest, UnreadableRecordIsLeftAlone) {
  text::ByteStream stream = text::OpenMemoryStream();
  // A record of one slot, the address alone, where a full request record has more.
  ASSERT_TRUE(text::StreamWriteData(stream, {text::ToBytes("http://127.0.0.1/")}));
  const text::Index length = text::StreamLength(stream);
  web::Session session;
  web::ExecuteRequest(session.share(), stream);
  // An unchanged length shows that nothing was written back into a record that could not be read.
  EXPECT_EQ(text::StreamLength(stream), length);
}

}  // namespace
