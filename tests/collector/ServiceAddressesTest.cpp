/*
 * Checks the address builders for the old listing pages. ListingAddress picks the path and id
 * parameter by collect type, ListingPageAddress appends the page, and ProfileAddress turns a
 * user's link into a full address on the given host. All of them are plain string joins, as the
 * unescaped and empty ids show.
 */
#include "collector/service/ServiceAddresses.h"

#include <gtest/gtest.h>

namespace {

using collector::CollectType;

TEST(ServiceAddressesTest, ListingAddressesByType) {
  EXPECT_EQ(collector::ListingAddress("weibo.com", CollectType::Comment, "42"),
            "http://weibo.com/aj/comment/big?_wv=5&id=42");
  EXPECT_EQ(collector::ListingAddress("weibo.com", CollectType::Repost, "42"),
            "http://weibo.com/aj/mblog/info/big?_wv=5&id=42");
  EXPECT_EQ(collector::ListingAddress("127.0.0.1:8080", CollectType::Like, "42"),
            "http://127.0.0.1:8080/aj/like/big?_wv=5&mid=42");
  // Nothing is escaped, and an empty id leaves the bare parameter.
  EXPECT_EQ(collector::ListingAddress("h", CollectType::Comment, "a b&c"),
            "http://h/aj/comment/big?_wv=5&id=a b&c");
  EXPECT_EQ(collector::ListingAddress("h", CollectType::Like, ""),
            "http://h/aj/like/big?_wv=5&mid=");
}

TEST(ServiceAddressesTest, PageAndProfileAddresses) {
  EXPECT_EQ(collector::ListingPageAddress("http://h/aj/comment/big?_wv=5&id=1", 2),
            "http://h/aj/comment/big?_wv=5&id=1&page=2");
  // The page number is appended as written, even at the largest 32-bit int.
  EXPECT_EQ(collector::ListingPageAddress("L", 2147483647), "L&page=2147483647");
}

// A user's link keeps its path: a profile address must exist on the service.
TEST(ServiceAddressesTest, ProfileAddressKeepsTheLinksPath) {
  const std::pair<const char*, const char*> cases[] = {
      {"1234", "http://h:8080/1234"},  // a like's uid
      {"/u/1111111112", "http://h:8080/u/1111111112"},
      {"/abc", "http://h:8080/abc"},
      {"///abc/d/", "http://h:8080/abc/d/"},
      {"u/5", "http://h:8080/u/5"},
      {"", "http://h:8080/"},
      {"http://weibo.com/u/11", "http://weibo.com/u/11"},
      {"HTTPS://weibo.com/u/11?from=feed", "HTTPS://weibo.com/u/11?from=feed"},
      {"//weibo.com/u/11", "http://weibo.com/u/11"},
      {"httpx/u/1", "http://h:8080/httpx/u/1"},
  };
  for (const auto& [link, address] : cases) {
    EXPECT_EQ(collector::ProfileAddress("h:8080", link), address) << link;
  }
}

}  // namespace
