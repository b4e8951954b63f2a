// Which lines of an address list can be post addresses, decided before any request.

#include "collector/service/AddressLines.h"

#include <gtest/gtest.h>

namespace {

TEST(AddressLinesTest, PostAddressesOfEveryFormInUseAndLinesThatAreNone) {
  const std::pair<std::string, bool> cases[] = {
      // The forms in use: the simulator's, the desktop and mobile addresses, with or without a
      // scheme, a query or a fragment, an address the service answers with nothing.
      {"http://127.0.0.1:8080/1234567890/N4xlMvjhI", true},
      {"weibo.com/1234567890/N4xlMvjhI", true},
      {"https://weibo.com/detail/4910815147462302", true},
      {"HTTPS://m.weibo.cn/status/N4xlMvjhI?type=comment#_rnd1", true},
      {"127.0.0.1:8080/404/nothing", true},
      {"http://h/p", true},
      {"weibo.com/1234567890/N4xlMvjhI?from=http://t.cn/x", true},
      // A word, a host alone, a query without a path, another scheme, a broken scheme, a host
      // that cannot be asked, a port out of range or missing.
      {"hello", false},
      {"weibo.com", false},
      {"https://weibo.com/", false},
      {"weibo.com?id=4910815147462302", false},
      {"ftp://weibo.com/1234567890/N4xlMvjhI", false},
      {"http:/weibo.com/1234567890/N4xlMvjhI", false},
      {"//weibo.com/1234567890/N4xlMvjhI", false},
      {"no address", false},
      {"ann@weibo.com/1234567890/N4xlMvjhI", false},
      {"weibo.com:0/1234567890/N4xlMvjhI", false},
      {"weibo.com:65536/1234567890/N4xlMvjhI", false},
      {"weibo.com:/1234567890/N4xlMvjhI", false},
  };
  for (const auto& [address, post] : cases) {
    EXPECT_EQ(collector::IsPostAddress(address), post) << address;
  }
}

TEST(AddressLinesTest, BadLinesByNumberBlankLinesLeftToTheRun) {
  const std::vector<collector::BadAddressLine> bad =
      collector::BadAddressLines({"http://h/1/2", "hello", "", "h/3/4", "weibo.com"});
  ASSERT_EQ(bad.size(), 2u);
  EXPECT_EQ(bad[0].number, 2u);
  EXPECT_EQ(bad[0].line, "hello");
  EXPECT_EQ(bad[1].number, 5u);
  EXPECT_EQ(bad[1].line, "weibo.com");
}

}  // namespace
