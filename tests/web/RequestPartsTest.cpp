// The pieces a request is built from: address parts, marker values and the agent.

#include <gtest/gtest.h>

#include "support/TestText.h"
#include "text/Conversions.h"
#include "web/RequestHeaders.h"
#include "web/UrlParts.h"

namespace {

using text::Text;

TEST(UrlPartsTest, HostPathAndPort) {
  struct Case {
    Text address;
    Text host;
    Text path;
    int port;
  };
  const Case cases[] = {
      {"http://Weibo.COM/a/B?x=1", "weibo.com", "/a/B?x=1", 80},
      {"http://weibo.com", "weibo.com", "/", 80},
      {"http://127.0.0.1:8080/aj/comment?id=1&page=2", "127.0.0.1", "/aj/comment?id=1&page=2",
       8080},
      {"HTTP://h.cn:81/", "http", "/", 81},  // a capital scheme is not taken for one
      {"weibo.com:82/x#frag", "weibo.com", "/x#frag", 82},
      {"http://h/?next=http://other/", "h", "/?next=http://other/", 80},
      {"http://h:abc/", "h", "/", 0},
      {test::Gbk("http://中文.COM/页"), test::Gbk("中文.com"), test::Gbk("/页"), 80},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(web::UrlHost(c.address), c.host) << c.address;
    EXPECT_EQ(web::UrlObjectPath(c.address), c.path) << c.address;
    EXPECT_EQ(web::UrlPort(c.address), c.port) << c.address;
    // Read once into a value, the address gives the same parts.
    const web::RequestUrl url = web::ParseRequestUrl(c.address);
    EXPECT_EQ(url.host, c.host) << c.address;
    EXPECT_EQ(url.objectPath, c.path) << c.address;
  }
}

TEST(UrlPartsTest, TlsRequestsAndTheirPort) {
  struct Case {
    Text address;
    bool secure;
    int port;
  };
  const Case cases[] = {
      {"https://weibo.com/x", true, 443},
      {"HTTPS://weibo.com/x", true, 443},
      {"https://weibo.com:8443/x", true, 8443},
      // "https://" anywhere makes a TLS request, on 443, as the platform client did.
      {"http://h:8080/login?next=https://h/", true, 443},
      {"http://h:8080/x", false, 8080},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(web::IsSecureAddress(c.address), c.secure) << c.address;
    EXPECT_EQ(web::RequestPort(c.address), c.port) << c.address;
    const web::RequestUrl url = web::ParseRequestUrl(c.address);
    EXPECT_EQ(url.secure, c.secure) << c.address;
    EXPECT_EQ(url.port, c.port) << c.address;
  }
}

TEST(RequestHeadersTest, ValueBetweenAndTextBefore) {
  EXPECT_EQ(web::ValueBetween("a href=\"x.html\" b", test::Gbk("HREF=#引号"), test::Gbk("#引号")),
            "x.html");
  EXPECT_EQ(web::ValueBetween("a href=\"x\"", "HREF=", "\"", 1, true), "");
  EXPECT_EQ(web::ValueBetween("left only", "left", "right"), "");
  EXPECT_EQ(web::TextBefore("a=1; Path=/", ";"), "a=1");
  EXPECT_EQ(web::TextBefore("a=1", ";"), "");
}

TEST(RequestHeadersTest, ConditionsAreSubstringSearches) {
  using web::Header;
  const Text address = "http://h/accept";
  // The Referer line carries the address, and the address holds no "Accept-Language".
  EXPECT_EQ(web::CompleteRequestHeaders(
                {.address = address, .headers = {{"X-Accepted", "1"}, {"X-Referer-Policy", "no"}}}),
            (std::vector<Header>{
                {"X-Accepted", "1"}, {"X-Referer-Policy", "no"}, {"Accept-Language", "zh-cn"}}));
  EXPECT_EQ(
      web::CompleteRequestHeaders({.address = address,
                                   .method = web::Method::kPost,
                                   .headers = {{"Accept", "*/*"}, {"X-Content-Type-Options", "n"}},
                                   .postData = text::ToBytes("abc"),
                                   .cookies = "a=1"}),
      (std::vector<Header>{{"Accept", "*/*"},
                           {"X-Content-Type-Options", "n"},
                           {"Referer", "http://h/accept"},
                           {"Accept-Language", "zh-cn"},
                           {"Content-Length", "3"},
                           {"Cookie", "a=1"}}));
}

TEST(RequestHeadersTest, SetCookieValuesKeepEveryCookieInOrder) {
  const auto values = web::SetCookieValues(
      "HTTP/1.1 200 OK\r\nSet-Cookie: a=1; Path=/\r\nSet-Cookie: a=2\r\nX: Set-Cookie: b=1\r\n"
      "SET-COOKIE:c=3;\r\n\r\n");
  EXPECT_EQ(values, (std::vector<Text>{"a=1; Path=/", "a=2", "c=3;"}));
}

}  // namespace
