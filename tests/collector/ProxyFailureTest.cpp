// A request through a proxy that fails at the proxy names the proxy, never the service, in
// English for tervane-collect and in Chinese for the window: real tinyproxy and microsocks
// processes on loopback, a refused port and a name that never resolves.

#include <gtest/gtest.h>

#include <optional>

#include "collector/progress/FailureText.h"
#include "platform/HeadlessEventPump.h"
#include "support/ProxyProcess.h"
#include "support/RawHttpServer.h"
#include "support/TestText.h"
#include "web/Fetch.h"

namespace {

using Kind = test::ProxyProcess::Kind;

TEST(ProxyFailureTest, FailuresAtTheProxyNameTheProxyInBothLanguages) {
  const test::ProxyEnvironment noVariables;
  test::RawHttpServer service([](const std::string&) { return test::HttpAnswer("ok"); });
  const test::ProxyProcess tinyproxy(Kind::kHttp, "user", "pass");
  const test::ProxyProcess microsocks(Kind::kSocks, "user", "pass");
  ASSERT_TRUE(tinyproxy.running());
  ASSERT_TRUE(microsocks.running());
  const std::string refused = "127.0.0.1:" + std::to_string(test::UnusedPort());
  const std::string plain = service.Address("/1234567890/N4xlMvjhI");
  // Through CONNECT: the proxy answers before any TLS begins.
  const std::string secure = "https://" + service.HostAndPort() + "/1234567890/N4xlMvjhI";
  struct Case {
    std::string proxy;
    std::string address;
    std::string english;  // empty: the answer came through
    std::string chinese;
  };
  const std::string wants = "the proxy wants a user name and password";
  const std::string rejected = "the proxy did not accept the user name and password";
  const Case cases[] = {
      {"http://" + refused, plain, "the proxy " + refused + " refused the connection",
       "代理 " + refused + " 拒绝了连接"},
      {"socks5h://" + refused, secure, "the proxy " + refused + " refused the connection",
       "代理 " + refused + " 拒绝了连接"},
      {"http://nonexistent.invalid:3128", plain,
       "cannot reach the proxy nonexistent.invalid:3128: the name could not be resolved",
       "无法连接代理 nonexistent.invalid:3128：域名无法解析"},
      {"socks5://nonexistent.invalid:1080", plain,
       "cannot reach the proxy nonexistent.invalid:1080: the name could not be resolved",
       "无法连接代理 nonexistent.invalid:1080：域名无法解析"},
      {"http://" + tinyproxy.Place(), plain, wants, "代理需要用户名和密码"},
      {"http://" + tinyproxy.Place(), secure, wants, "代理需要用户名和密码"},
      {"http://user:wrong@" + tinyproxy.Place(), plain, rejected, "代理不接受所给的用户名和密码"},
      {"http://user:wrong@" + tinyproxy.Place(), secure, rejected, "代理不接受所给的用户名和密码"},
      {"http://user:pass@" + tinyproxy.Place(), plain, "", ""},
      {"socks5://" + microsocks.Place(), plain, wants, "代理需要用户名和密码"},
      {"socks5h://user:wrong@" + microsocks.Place(), plain, rejected,
       "代理不接受所给的用户名和密码"},
      {"socks5h://user:pass@" + microsocks.Place(), plain, "", ""},
      // The proxy is reached, the place it was sent to is not.
      {"socks5://user:pass@" + microsocks.Place(), "http://nonexistent.invalid/",
       "cannot reach nonexistent.invalid: the name could not be resolved",
       "无法连接 nonexistent.invalid：域名无法解析"},
      {"socks5://user:pass@" + microsocks.Place(), "http://" + refused + "/",
       "the proxy " + microsocks.Place() + " could not open the connection",
       "代理 " + microsocks.Place() + " 未能打开连接"},
  };
  platform::HeadlessEventPump pump;
  for (const Case& c : cases) {
    web::Session session;
    session.share().SetProxy(*web::ProxyFromOption(c.proxy));
    const web::FetchedPage fetched = web::FetchAnswer(session, pump, {.address = c.address});
    EXPECT_EQ(fetched.problem, c.english) << c.proxy << " for " << c.address;
    EXPECT_EQ(test::Utf8(collector::CauseText(fetched.problem)), c.chinese)
        << c.proxy << " for " << c.address;
  }
}

// The proxy the environment names is the one a failure names; no_proxy lets a host by.
TEST(ProxyFailureTest, TheEnvironmentsProxyIsNamedAndNoProxyGoesDirect) {
  test::RawHttpServer service([](const std::string&) { return test::HttpAnswer("ok"); });
  const std::string refused = "127.0.0.1:" + std::to_string(test::UnusedPort());
  platform::HeadlessEventPump pump;
  web::Session session;
  session.share().SetProxy({web::ProxySetting::Source::kEnvironment});
  {
    const test::ProxyEnvironment set({{"http_proxy", refused}});
    EXPECT_EQ(web::FetchAnswer(session, pump, {.address = service.Address()}).problem,
              "the proxy " + refused + " refused the connection");
  }
  const test::ProxyEnvironment set({{"http_proxy", refused}, {"NO_PROXY", "127.0.0.1"}});
  EXPECT_EQ(web::FetchAnswer(session, pump, {.address = service.Address()}).problem, "");
}

}  // namespace
