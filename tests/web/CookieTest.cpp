// Cookies as responses set them and as the shared store keeps them.

#include "web/Cookie.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <set>
#include <string>
#include <vector>

#include "platform/HeadlessEventPump.h"
#include "support/RawHttpServer.h"
#include "web/CookieJar.h"
#include "web/Fetch.h"
#include "web/SessionShare.h"

namespace {

using web::Cookie;
using Kind = web::JarChange::Kind;

// A fixed clock for the jar: 2023-11-14.
constexpr std::int64_t kNow = 1700000000;

TEST(CookieTest, SetCookieValuesAsABrowserReadsThem) {
  struct Case {
    const char* host = "";
    const char* setCookie = "";
    std::optional<Cookie> expected;
  };
  const Case cases[] = {
      {"weibo.com", "a=1", Cookie{.domain = "weibo.com", .name = "a", .value = "1"}},
      {"passport.weibo.com", " SUB = x=y ; Domain=.Weibo.com; Path=/aj; Secure; HttpOnly",
       Cookie{.domain = "weibo.com",
              .includeSubdomains = true,
              .path = "/aj",
              .secure = true,
              .httpOnly = true,
              .name = "SUB",
              .value = "x=y"}},
      {"weibo.com", "a=1; Path=relative; Expires=Wed, 21 Oct 2037 07:28:00 GMT",
       Cookie{.domain = "weibo.com", .expires = 2139722880, .name = "a", .value = "1"}},
      // Deleting cookies get an expiry in the past, which is not 0 (a session cookie).
      {"weibo.com", "a=; Max-Age=0",
       Cookie{.domain = "weibo.com", .expires = 1, .name = "a", .value = ""}},
      {"weibo.com", "a=x; Expires=Thu, 01 Jan 1970 00:00:00 GMT",
       Cookie{.domain = "weibo.com", .expires = 1, .name = "a", .value = "x"}},
      {"127.0.0.1", "a=1; Domain=127.0.0.1",
       Cookie{.domain = "127.0.0.1", .name = "a", .value = "1"}},
      // Not cookies this host may set, or not cookies at all.
      {"weibo.com", "a=1; Domain=other.com", std::nullopt},
      {"weibo.com", "a=1; Domain=com", std::nullopt},
      {"aweibo.com", "a=1; Domain=weibo.com", std::nullopt},
      {"127.0.0.1", "a=1; Domain=0.0.1", std::nullopt},
      {"weibo.com", "=1", std::nullopt},
      {"weibo.com", "novalue", std::nullopt},
      {"weibo.com", "a=1\tTRUE", std::nullopt},
      {"weibo.com", "a=1\nb=2", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(web::ParseSetCookie(c.host, c.setCookie), c.expected) << c.setCookie;
  }
}

TEST(CookieTest, MaxAgeWinsOverExpires) {
  const std::int64_t before = std::time(nullptr);
  const auto cookie =
      web::ParseSetCookie("h.cn", "a=1; Max-Age=60; Expires=Thu, 01 Jan 1970 00:00:00 GMT");
  ASSERT_TRUE(cookie);
  EXPECT_GE(cookie->expires, before + 60);
  EXPECT_LE(cookie->expires, std::time(nullptr) + 60);
}

TEST(CookieTest, NetscapeLinesRoundTrip) {
  const Cookie cookies[] = {
      {.domain = "weibo.com", .name = "a", .value = "1"},
      {.domain = "weibo.com",
       .includeSubdomains = true,
       .path = "/aj",
       .secure = true,
       .httpOnly = true,
       .expires = 2139722880,
       .name = "SUB",
       .value = "x=y; z"},
  };
  EXPECT_EQ(web::ToNetscapeLine(cookies[1]),
            "#HttpOnly_.weibo.com\tTRUE\t/aj\tTRUE\t2139722880\tSUB\tx=y; z");
  for (const Cookie& cookie : cookies) {
    EXPECT_EQ(web::ParseNetscapeLine(web::ToNetscapeLine(cookie)), cookie);
  }
  EXPECT_EQ(web::ParseNetscapeLine("weibo.com\tFALSE\t/\tFALSE\t0\ta"), std::nullopt);
  EXPECT_EQ(web::ParseNetscapeLine("weibo.com\tFALSE\t/\tFALSE\tsoon\ta\t1"), std::nullopt);
  EXPECT_EQ(web::ParseNetscapeLine("\tFALSE\t/\tFALSE\t0\ta\t1"), std::nullopt);
  EXPECT_EQ(web::ParseNetscapeLine("weibo.com\tFALSE\t/\tFALSE\t0\t\t1"), std::nullopt);
  EXPECT_EQ(web::ParseNetscapeLine("weibo.com\tFALSE\t/\tFALSE\t0\ta\t1\x01"), std::nullopt);
  EXPECT_EQ(web::ParseNetscapeLine("WeiBo.COM\tFALSE\t/\tFALSE\t0\ta\t1")->domain, "weibo.com");
}

TEST(CookieTest, CookieFileSkipsCommentsAndCountsBadLines) {
  const web::CookieFile file = web::ReadCookieFile(
      "# Netscape HTTP Cookie File\r\n"
      "\r\n"
      ".weibo.com\tTRUE\t/\tFALSE\t0\tSUB\tabc\r\n"
      "#HttpOnly_weibo.com\tFALSE\t/\tTRUE\t2139722880\tSUBP\txyz\n"
      "not a cookie line\n"
      "   \n"
      "\x7F"
      "ELF\x02\x01\n"
      "weibo.com\tFALSE\t/\tFALSE\t0\tlast\t1",
      kNow);
  ASSERT_EQ(file.cookies.size(), 3u);
  EXPECT_EQ(
      file.cookies[0],
      (Cookie{.domain = "weibo.com", .includeSubdomains = true, .name = "SUB", .value = "abc"}));
  EXPECT_TRUE(file.cookies[1].httpOnly);
  EXPECT_TRUE(file.cookies[1].secure);
  EXPECT_EQ(file.cookies[2].name, "last");
  EXPECT_EQ(file.badLines, 2u);
  EXPECT_EQ(file.firstBadLine, 5u);
  EXPECT_EQ(file.leftOut, 0u);
  EXPECT_TRUE(web::ReadCookieFile("", kNow).cookies.empty());
  EXPECT_EQ(web::ReadCookieFile("", kNow).badLines, 0u);

  // What CookieFileText writes reads back the same.
  EXPECT_EQ(web::ReadCookieFile(web::CookieFileText(file.cookies), kNow).cookies, file.cookies);
  EXPECT_EQ(web::CookieFileText({}), "# Netscape HTTP Cookie File\n");
}

TEST(CookieTest, StoreKeepsReplacesAndDeletes) {
  web::SessionShare share;
  std::vector<Cookie> heard;
  share.SetCookieListener([&](const Cookie& cookie) { heard.push_back(cookie); });

  EXPECT_TRUE(share.StoreSetCookie("weibo.com", "a=1; Path=/"));
  EXPECT_TRUE(share.StoreResponseCookie("weibo.com", "/", "a=2; Path=/"));
  EXPECT_TRUE(share.StoreSetCookie("m.weibo.com", "b=1; Domain=weibo.com; HttpOnly"));
  EXPECT_FALSE(share.StoreSetCookie("weibo.com", "c=1; Domain=other.com"));
  std::vector<Cookie> stored = share.Cookies();
  ASSERT_EQ(stored.size(), 2U);
  EXPECT_EQ(stored[0].name + stored[0].value + stored[1].name + stored[1].value, "a2b1");
  EXPECT_TRUE(stored[1].includeSubdomains && stored[1].httpOnly);
  // Only the cookie a response set reaches the listener, so that a mirror does not echo.
  ASSERT_EQ(heard.size(), 1U);
  EXPECT_EQ(heard[0].value, "2");

  EXPECT_TRUE(share.StoreSetCookie("weibo.com", "a=gone; Path=/; Max-Age=0"));
  stored = share.Cookies();
  ASSERT_EQ(stored.size(), 1U);
  EXPECT_EQ(stored[0].name, "b");

  // A removal takes the cookie only while it holds the removed value.
  Cookie removed = stored[0];
  removed.value = "0";
  EXPECT_FALSE(share.RemoveCookie(removed));
  removed.includeSubdomains = false;
  removed.value = "1";
  EXPECT_FALSE(share.RemoveCookie(removed));
  removed.includeSubdomains = true;
  EXPECT_TRUE(share.RemoveCookie(removed));
  EXPECT_TRUE(share.Cookies().empty());

  // A cookie that no cookie-list line can carry is not stored.
  share.StoreCookie(Cookie{.domain = "weibo.com", .name = "t", .value = "a\tb"});
  share.StoreCookie(Cookie{.domain = "", .name = "n", .value = "1"});
  EXPECT_TRUE(share.Cookies().empty());
  EXPECT_TRUE(share.StoreSetCookie("weibo.com", "c=1"));
  share.ClearCookies();
  EXPECT_TRUE(share.Cookies().empty());
}

TEST(CookieTest, DefaultPathIsTheRequestsFolder) {
  const std::pair<const char*, const char*> cases[] = {
      {"/", "/"},
      {"/login", "/"},
      {"/ajax/statuses/buildComments?id=1&a=/b/c", "/ajax/statuses"},
      {"/1234567890/AbCdEfGhI", "/1234567890"},
      {"/dir/", "/dir"},
      {"", "/"},
      {"relative/x", "/"},
  };
  for (const auto& [requestPath, expected] : cases) {
    EXPECT_EQ(web::DefaultCookiePath(requestPath), expected) << requestPath;
  }
  EXPECT_EQ(web::ParseSetCookie("weibo.com", "a=1", "/aj")->path, "/aj");
  EXPECT_EQ(web::ParseSetCookie("weibo.com", "a=1; Path=/x", "/aj")->path, "/x");
}

Cookie Named(const char* domain, const char* name, const char* value = "v") {
  return Cookie{.domain = domain, .name = name, .value = value};
}

// Cookies are told apart as libcurl's store tells them apart, so the jar and libcurl's store
// hold the same cookies.
TEST(CookieJarTest, KeysAsLibcurlHasThem) {
  struct Case {
    Cookie first;
    Cookie second;
    bool sameKey;
  };
  const Cookie base = Named("weibo.com", "SUB");
  const auto with = [&base](auto change) {
    Cookie cookie = base;
    change(cookie);
    return cookie;
  };
  const Case cases[] = {
      {base, with([](Cookie& c) { c.name = "sub"; }), true},
      {base, with([](Cookie& c) { c.domain = "WEIBO.com"; }), true},
      {base, with([](Cookie& c) { c.secure = true; }), true},
      {base, with([](Cookie& c) { c.path = "relative"; }), true},
      {with([](Cookie& c) { c.path = "/aj"; }), with([](Cookie& c) { c.path = "/AJ/"; }), true},
      {base, with([](Cookie& c) { c.includeSubdomains = true; }), false},
      {base, with([](Cookie& c) { c.path = "/aj"; }), false},
      {base, with([](Cookie& c) { c.domain = "m.weibo.com"; }), false},
      {base, with([](Cookie& c) { c.name = "SUBP"; }), false},
  };
  for (const Case& c : cases) {
    web::CookieJar jar;
    EXPECT_EQ(jar.Store(c.first, kNow).kind, Kind::kAdded);
    EXPECT_EQ(jar.Store(c.second, kNow).kind, c.sameKey ? Kind::kReplaced : Kind::kAdded)
        << web::ToNetscapeLine(c.second);
    EXPECT_EQ(jar.size(), c.sameKey ? 1u : 2u);
  }
}

// A domain takes no cookie past its limit, so the login it set first stays; a full jar makes
// room by letting its least recently stored cookie go; expired cookies go before either.
TEST(CookieJarTest, LimitsOfADomainAndOfTheJar) {
  web::CookieJar jar;
  Cookie login = Named("weibo.com", "SUB");
  login.expires = kNow + 100;
  EXPECT_EQ(jar.Store(login, kNow).kind, Kind::kAdded);
  for (std::size_t i = 1; i < web::kMaxCookiesPerDomain; ++i) {
    std::string name = "n";
    name += std::to_string(i);
    ASSERT_EQ(jar.Store(Named("weibo.com", name.c_str()), kNow).kind, Kind::kAdded);
  }
  EXPECT_EQ(jar.Store(Named("weibo.com", "one-more"), kNow).kind, Kind::kRefused);
  EXPECT_EQ(jar.Store(Named("weibo.com", "n1", "new"), kNow).kind, Kind::kReplaced);
  EXPECT_EQ(jar.ValueFor("weibo.com", "SUB", kNow), "v");
  // Once the login has expired, its place is free.
  EXPECT_EQ(jar.Store(Named("weibo.com", "one-more"), kNow + 100).kind, Kind::kAdded);
  EXPECT_EQ(jar.ValueFor("weibo.com", "SUB", kNow + 100), std::nullopt);
  EXPECT_EQ(jar.size(), web::kMaxCookiesPerDomain);

  // Other domains fill the jar; then each new cookie takes the place of the least recently
  // stored one: weibo.com's, but not n1, stored again above.
  for (std::size_t i = jar.size(); i < web::kMaxCookies; ++i) {
    const std::string domain = "d" + std::to_string(i % 100) + ".cn";
    ASSERT_EQ(jar.Store(Named(domain.c_str(), ("c" + std::to_string(i)).c_str()), kNow).kind,
              Kind::kAdded);
  }
  const web::JarChange change = jar.Store(Named("other.cn", "a"), kNow);
  EXPECT_EQ(change.kind, Kind::kAdded);
  ASSERT_TRUE(change.evicted);
  EXPECT_EQ(change.evicted->name, "n2");
  EXPECT_EQ(jar.size(), web::kMaxCookies);
  EXPECT_EQ(jar.ValueFor("weibo.com", "n1", kNow), "new");
  EXPECT_EQ(jar.ValueFor("weibo.com", "n2", kNow), std::nullopt);
  EXPECT_EQ(jar.Cookies(kNow).back().domain, "other.cn");
}

TEST(CookieJarTest, ValueForAHost) {
  web::CookieJar jar;
  Cookie domainWide = Named("weibo.com", "XSRF-TOKEN", "domain");
  domainWide.includeSubdomains = true;
  Cookie expired = Named("m.weibo.com", "gone");
  expired.expires = kNow + 1;
  for (const Cookie& cookie : {domainWide, Named("weibo.com", "host-only"), expired,
                               Named("s.weibo.com", "XSRF-TOKEN", "own"), Named("127.0.0.1", "ip"),
                               Named("weibo.cn", "XSRF-TOKEN", "cn")}) {
    jar.Store(cookie, kNow);
  }
  struct Case {
    const char* host;
    const char* name;
    std::optional<text::Text> value;
  };
  const Case cases[] = {
      {"weibo.com", "XSRF-TOKEN", "domain"},
      {"WEIBO.COM", "XSRF-TOKEN", "domain"},
      {"a.b.weibo.com", "XSRF-TOKEN", "domain"},
      {"s.weibo.com", "XSRF-TOKEN", "own"},  // the host's own before the domain's
      {"weibo.com", "host-only", "v"},
      {"m.weibo.com", "host-only", std::nullopt},
      {"m.weibo.com", "gone", std::nullopt},  // expired at kNow + 1
      {"aweibo.com", "XSRF-TOKEN", std::nullopt},
      {"127.0.0.1", "ip", "v"},
      {"weibo.com", "xsrf-token", std::nullopt},  // names are looked up as written
  };
  for (const Case& c : cases) {
    const auto value = jar.ValueFor(c.host, c.name, kNow + 1);
    EXPECT_EQ(value, c.value) << c.host << " " << c.name;
  }
}

// A file of far more cookies than any browser keeps is read in one pass into what the store
// keeps: the file's last cookies, each key once with its last line's value, and what an expired
// line deletes gone.
TEST(CookieTest, LargeCookieFileGivesWhatTheStoreKeeps) {
  constexpr std::size_t kLines = 80000;
  std::string content = "# Netscape HTTP Cookie File\n";
  for (std::size_t i = 0; i < kLines; ++i) {
    const std::string n = std::to_string(i);
    content += ".d" + std::to_string(i % 400) + ".example.com\tTRUE\t/\tFALSE\t0\tc" + n +
               "\tvalue" + n + "\n";
  }
  content +=
      "weibo.com\tFALSE\t/\tFALSE\t0\tSUB\told\n"
      "weibo.com\tFALSE\t/\tFALSE\t0\tSUB\tlogin\n"
      "weibo.com\tFALSE\t/\tFALSE\t0\tSUBP\tx\n"
      "weibo.com\tFALSE\t/\tFALSE\t1\tSUBP\tx\n";
  const web::CookieFile file = web::ReadCookieFile(content, kNow);
  // SUB and SUBP each let an older cookie go; SUBP's deletion left its place free.
  ASSERT_EQ(file.cookies.size(), web::kMaxCookies - 1);
  EXPECT_EQ(file.leftOut, kLines - web::kMaxCookies + 2);
  EXPECT_EQ(file.badLines, 0u);
  EXPECT_EQ(file.cookies.front().name, "c" + std::to_string(kLines - web::kMaxCookies + 2));
  EXPECT_EQ(file.cookies.back(), Named("weibo.com", "SUB", "login"));
  EXPECT_TRUE(std::none_of(file.cookies.begin(), file.cookies.end(),
                           [](const Cookie& cookie) { return cookie.name == "SUBP"; }));
}

// The names of the cookies a request sent, in order.
std::vector<std::string> SentCookieNames(const std::string& request) {
  std::vector<std::string> names;
  const std::size_t line = request.find("\r\nCookie: ");
  if (line == std::string::npos) return names;
  const std::size_t end = request.find("\r\n", line + 2);
  std::size_t at = line + 10;
  while (at < end) {
    const std::size_t equals = request.find('=', at);
    names.push_back(request.substr(at, equals - at));
    at = std::min(request.find("; ", equals), end);
    if (at != end) at += 2;
  }
  return names;
}

web::Result Get(web::Session& session, const test::RawHttpServer& server, const std::string& path) {
  platform::HeadlessEventPump pump;
  return web::Fetch(session, pump, {.address = server.Address(path)});
}

// A server that sets 50 new cookies with each answer fills its domain up to the limit and no
// further, in the jar and in libcurl's store alike: what later requests send comes from the
// cookies kept, each once, and the browser mirror hears of the kept ones alone.
TEST(SessionShareTest, CookiesPastADomainsLimitAreNeitherKeptNorSent) {
  std::atomic<int> answers = 0;
  test::RawHttpServer server([&answers](const std::string&) {
    const int answer = answers++;
    std::string setCookies;
    for (int i = 0; i < 50; ++i) {
      setCookies += "Set-Cookie: c" + std::to_string(answer * 50 + i) + "=v\r\n";
    }
    return test::HttpAnswer("ok", setCookies);
  });
  web::Session session;
  web::SessionShare& share = session.share();
  std::size_t heard = 0;
  share.SetCookieListener([&heard](const Cookie&) { ++heard; });
  for (int request = 0; request < 8; ++request) {
    Get(session, server, "/ajax/statuses/buildComments?id=" + std::to_string(request));
  }
  EXPECT_EQ(heard, web::kMaxCookiesPerDomain);
  const std::vector<Cookie> kept = share.Cookies();
  ASSERT_EQ(kept.size(), web::kMaxCookiesPerDomain);
  EXPECT_EQ(kept.back().name, "c179");
  EXPECT_TRUE(std::all_of(kept.begin(), kept.end(),
                          [](const Cookie& cookie) { return cookie.path == "/"; }));

  const std::vector<std::string> requests = server.Requests();
  ASSERT_EQ(requests.size(), 8u);
  for (const std::string& request : {requests[4], requests[7]}) {
    const std::vector<std::string> sent = SentCookieNames(request);
    EXPECT_FALSE(sent.empty());
    EXPECT_EQ(std::set<std::string>(sent.begin(), sent.end()).size(), sent.size());
    for (const std::string& name : sent) {
      EXPECT_LT(std::stoi(name.substr(1)), 180) << name;
    }
  }
}

// A full store lets its least recently stored cookie go, from libcurl's store as well: a
// request no longer sends it.
TEST(SessionShareTest, CookieLetGoFromAFullStoreIsNotSent) {
  test::RawHttpServer server([](const std::string&) { return test::HttpAnswer(""); });
  web::Session session;
  web::SessionShare& share = session.share();
  share.StoreCookie(Named("127.0.0.1", "old"));
  share.StoreCookie(Named("127.0.0.1", "kept"));
  Get(session, server, "/");
  for (std::size_t i = 1; i < web::kMaxCookies; ++i) {
    std::string domain = "d";
    domain += std::to_string(i);
    domain += ".cn";
    share.StoreCookie(Named(domain.c_str(), "c"));
  }
  share.StoreCookie(Named("127.0.0.1", "kept", "again"));
  Get(session, server, "/");
  const std::vector<std::string> requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  std::vector<std::string> first = SentCookieNames(requests[0]);
  std::sort(first.begin(), first.end());
  EXPECT_EQ(first, (std::vector<std::string>{"kept", "old"}));
  EXPECT_EQ(SentCookieNames(requests[1]), std::vector<std::string>{"kept"});
  EXPECT_EQ(share.Cookies().size(), web::kMaxCookies);
}

// A cookie without a Path attribute is kept for "/" alone: libcurl's own copy under the
// request's folder goes, so a value set later is never sent behind an older one.
TEST(SessionShareTest, CookieWithoutPathIsSentOnceWithItsLatestValue) {
  test::RawHttpServer server([](const std::string& request) {
    if (request.starts_with("GET /a/x ")) return test::HttpAnswer("", "Set-Cookie: t=1\r\n");
    if (request.starts_with("GET /b/y ")) return test::HttpAnswer("", "Set-Cookie: t=2\r\n");
    return test::HttpAnswer("");
  });
  web::Session session;
  web::SessionShare& share = session.share();
  for (const char* path : {"/a/x", "/b/y", "/a/z"}) {
    Get(session, server, path);
  }
  const std::vector<std::string> requests = server.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_NE(requests[2].find("\r\nCookie: t=2\r\n"), std::string::npos) << requests[2];
  ASSERT_EQ(share.Cookies().size(), 1u);
  EXPECT_EQ(share.CookieValue("127.0.0.1", "t"), "2");
}

}  // namespace
