// Which proxy a request goes through: the option's forms, and the environment read by curl's
// rules (which variable for which scheme, upper and lower case, the hosts no_proxy lets by).

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/ProxyProcess.h"
#include "web/ProxySetting.h"

namespace {

using Source = web::ProxySetting::Source;

TEST(ProxySettingTest, OptionValues) {
  struct Case {
    std::string value;
    std::optional<Source> source;  // nullopt: refused
    std::string address;
  };
  const Case cases[] = {
      {"", Source::kDirect, ""},
      {"127.0.0.1:3128", Source::kAddress, "http://127.0.0.1:3128"},
      {"socks5h://user:pass@proxy.example:1080", Source::kAddress,
       "socks5h://user:pass@proxy.example:1080"},
      {"HTTPS://proxy.example:443", Source::kAddress, "HTTPS://proxy.example:443"},
      {"ftp://proxy.example:21", std::nullopt, ""},
      {"socks4://proxy.example:1080", std::nullopt, ""},
      {"http://user:pass@", std::nullopt, ""},
  };
  for (const Case& c : cases) {
    const std::optional<web::ProxySetting> setting = web::ProxyFromOption(c.value);
    ASSERT_EQ(setting.has_value(), c.source.has_value()) << c.value;
    if (!setting) continue;
    EXPECT_EQ(setting->source, *c.source) << c.value;
    EXPECT_EQ(setting->address, c.address) << c.value;
  }
  EXPECT_EQ(web::ProxyPlace("socks5://user:p@ss@127.0.0.1:1080"), "127.0.0.1:1080");
  EXPECT_TRUE(web::ProxyHasLogin("http://user:pass@127.0.0.1:3128/"));
  EXPECT_FALSE(web::ProxyHasLogin("http://127.0.0.1:3128/a@b"));
}

TEST(ProxySettingTest, EnvironmentByCurlsRules) {
  using Variables = std::vector<std::pair<std::string, std::string>>;
  struct Case {
    Variables variables;
    std::string scheme;
    std::string host;
    std::string proxy;  // empty: direct
  };
  const Case cases[] = {
      {{{"http_proxy", "http://p:1"}}, "http", "weibo.com", "http://p:1"},
      // HTTP_PROXY is never read: a CGI program's caller sets it through a Proxy header.
      {{{"HTTP_PROXY", "http://p:1"}}, "http", "weibo.com", ""},
      {{{"HTTPS_PROXY", "http://p:2"}}, "https", "weibo.com", "http://p:2"},
      {{{"https_proxy", "http://lower:2"}, {"HTTPS_PROXY", "http://upper:2"}},
       "https",
       "weibo.com",
       "http://lower:2"},
      {{{"http_proxy", "http://p:1"}}, "https", "weibo.com", ""},
      {{{"ALL_PROXY", "socks5h://p:3"}}, "https", "weibo.com", "socks5h://p:3"},
      {{{"all_proxy", "p:3"}}, "http", "weibo.com", "http://p:3"},
      {{{"http_proxy", "http://p:1"}, {"no_proxy", "*"}}, "http", "weibo.com", ""},
      {{{"http_proxy", "http://p:1"}, {"no_proxy", "localhost, .weibo.com"}},
       "http",
       "s.weibo.com",
       ""},
      {{{"http_proxy", "http://p:1"}, {"NO_PROXY", "weibo.com"}}, "http", "WEIBO.com.", ""},
      {{{"http_proxy", "http://p:1"}, {"no_proxy", "weibo.com"}},
       "http",
       "notweibo.com",
       "http://p:1"},
      {{{"http_proxy", "http://p:1"}, {"no_proxy", "127.0.0.1"}}, "http", "127.0.0.1", ""},
      {{}, "http", "weibo.com", ""},
  };
  const web::ProxySetting environment{Source::kEnvironment};
  for (const Case& c : cases) {
    const test::ProxyEnvironment set(c.variables);
    EXPECT_EQ(web::ProxyFor(environment, c.scheme, c.host), c.proxy)
        << c.scheme << "://" << c.host << " with " << c.variables.size() << " variables";
  }
  // An address given, or going direct, leaves the environment aside.
  const test::ProxyEnvironment set({{"http_proxy", "http://p:1"}, {"no_proxy", "weibo.com"}});
  EXPECT_EQ(web::ProxyFor({Source::kAddress, "socks5://q:4"}, "http", "weibo.com"), "socks5://q:4");
  EXPECT_EQ(web::ProxyFor({}, "http", "other.example"), "");
}

}  // namespace
