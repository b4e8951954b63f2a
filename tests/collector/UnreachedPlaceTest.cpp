// A request that could not reach its server names where it went, in English for tervane-collect
// and in Chinese for the window, against real loopback ports and a name that never resolves.

#include <gtest/gtest.h>

#include <optional>

#include "collector/progress/FailureText.h"
#include "platform/HeadlessEventPump.h"
#include "support/RawHttpServer.h"
#include "support/TestText.h"
#include "web/Fetch.h"

namespace {

TEST(UnreachedPlaceTest, FailuresNameTheHostAndPortInBothLanguages) {
  const std::string refused = "127.0.0.1:" + std::to_string(test::UnusedPort());
  const test::SilentServer silent;
  const std::string silentPlace = silent.Address().substr(7, silent.Address().find('/', 7) - 7);
  // A redirect to a refused port: the failure is the redirect target's.
  test::RawHttpServer redirecting([&](const std::string&) {
    return test::HttpAnswer("", "Location: http://" + refused + "/next\r\n", "HTTP/1.1 302 Found");
  });
  struct Case {
    std::string address;
    std::optional<double> timeoutSeconds;
    std::string english;
    std::string chinese;
  };
  const Case cases[] = {
      {"http://" + refused + "/1234567890/N4xlMvjhI", std::nullopt,
       "connection to " + refused + " refused", "连接 " + refused + " 被拒绝"},
      {redirecting.Address("/p"), std::nullopt, "connection to " + refused + " refused",
       "连接 " + refused + " 被拒绝"},
      // .invalid never resolves; the scheme's own port is left out, another one is named.
      {"https://nonexistent.invalid/1234567890/N4xlMvjhI", std::nullopt,
       "cannot reach nonexistent.invalid: the name could not be resolved",
       "无法连接 nonexistent.invalid：域名无法解析"},
      {"nonexistent.invalid:8080/detail/4910815147462302", std::nullopt,
       "cannot reach nonexistent.invalid:8080: the name could not be resolved",
       "无法连接 nonexistent.invalid:8080：域名无法解析"},
      {silent.Address(), 0.3, "request to " + silentPlace + " timed out after 0.3 s",
       silentPlace + " 在 0.3 秒内没有回应"},
  };
  web::Session session;
  platform::HeadlessEventPump pump;
  for (const Case& c : cases) {
    const web::FetchedPage fetched =
        web::FetchAnswer(session, pump, {.address = c.address, .timeoutSeconds = c.timeoutSeconds});
    EXPECT_EQ(fetched.problem, c.english) << c.address;
    EXPECT_EQ(test::Utf8(collector::CauseText(fetched.problem)), c.chinese) << c.address;
  }
}

}  // namespace
