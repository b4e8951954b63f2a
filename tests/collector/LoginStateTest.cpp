// Who the service's cookies log in as: the answers read, the simulator asked over loopback
// before and after a login, and the expiry of the login cookie in a cookies file.

#include <gtest/gtest.h>

#include <httplib.h>

#include "collector/service/LoginState.h"
#include "collector/walk/CurrentRequest.h"
#include "collector/walk/SessionPageSource.h"
#include "platform/HeadlessEventPump.h"
#include "sim/Simulator.h"
#include "support/CannedPages.h"
#include "web/Session.h"

namespace {

using collector::LoginState;
using Kind = collector::LoginState::Kind;

// Each case builds an answer from its body and status, then overrides the final address, so only
// the passport case reads as a redirect. All four fields are compared every time, which also pins
// the empty ones: the user without an id keeps its nickname "x" while its kind stays kUnknown.
TEST(LoginStateTest, AnswersNameAnAccountNobodyOrNeither) {
  struct Case {
    const char* name;
    std::string body;
    int status;
    std::string finalAddress;
    Kind kind;
    std::string userId, nickname, cause;
  };
  const std::string config = "https://weibo.com/ajax/config/get_config";
  const Case cases[] = {
      {"account in data", R"({"ok":1,"data":{"user":{"idstr":"123","screen_name":"某人"}}})", 200,
       config, Kind::kLoggedIn, "123", "某人", ""},
      {"numeric id at the top", R"({"user":{"id":4567,"screen_name":"x"}})", 200, config,
       Kind::kLoggedIn, "4567", "x", ""},
      {"login asked for", R"({"ok":-100,"url":"https://weibo.com/login.php"})", 200, config,
       Kind::kNobody, "", "", ""},
      {"login false", R"({"ok":1,"data":{"login":false}})", 200, config, Kind::kNobody, "", "", ""},
      {"login form", R"(<form><input type="password"></form>)", 200, config, Kind::kNobody, "", "",
       ""},
      {"sent to the passport", "", 200, "https://passport.weibo.com/visitor", Kind::kNobody, "", "",
       ""},
      {"no such page", "<h1>404</h1>", 404, config, Kind::kUnknown, "", "", "HTTP 404"},
      {"user without an id", R"({"ok":1,"data":{"user":{"screen_name":"x"}}})", 200, config,
       Kind::kUnknown, "", "x", "an answer that names no account"},
      {"failure answer", R"({"ok":0,"msg":"x"})", 200, config, Kind::kUnknown, "", "",
       "a failure answer (ok:0)"},
      {"html page", "<html>出错了</html>", 200, config, Kind::kUnknown, "", "", "an HTML page"},
  };
  for (const Case& c : cases) {
    web::Result result = test::Answer(c.body, c.status);
    result.finalAddress = c.finalAddress;
    const LoginState state = collector::ReadLoginState(result);
    EXPECT_EQ(state.kind, c.kind) << c.name;
    EXPECT_EQ(state.userId, c.userId) << c.name;
    EXPECT_EQ(state.nickname, c.nickname) << c.name;
    EXPECT_EQ(state.cause, c.cause) << c.name;
  }
}

// The simulator's answer follows its sessions: the guest account while no login is needed,
// nobody without a session when one is, then the account of the login, and nobody after the
// logout.
TEST(LoginStateTest, TheSimulatorAnswersLikeTheService) {
  // Both settings run the same steps; only the first check and the one after the logout expect
  // different kinds.
  for (const bool required : {false, true}) {
    sim::SimulatorOptions options;
    options.size = {1, 1, 1};
    options.requireLogin = required;
    sim::Simulator simulator(options);
    ASSERT_TRUE(simulator.Start());
    const std::string origin = "http://" + simulator.ServiceHost();
    web::Session session;
    platform::HeadlessEventPump pump;
    collector::SessionPageSource pages(session, pump, 10);

    LoginState state = collector::CheckLogin(pages, origin);
    if (required) {
      EXPECT_EQ(state.kind, Kind::kNobody);
      EXPECT_EQ(state.loginAddress, origin + "/login?from=ajax");
    } else {
      EXPECT_EQ(state.kind, Kind::kLoggedIn);
      EXPECT_EQ(state.userId, sim::kGuestUserId);
      EXPECT_EQ(state.nickname, sim::kGuestNickname);
    }
    httplib::Client client("127.0.0.1", simulator.port());
    // This first login's cookie is dropped, so the login kept below is the simulator's second.
    ASSERT_TRUE(client.Post("/login", "username=ann", "application/x-www-form-urlencoded"));
    const auto login =
        client.Post("/login", "username=%E5%B0%8F\"b", "application/x-www-form-urlencoded");
    ASSERT_TRUE(login);
    const std::string cookie = login->get_header_value("Set-Cookie");
    // For "SUB=abc; Path=/" the ';' is at 7, so substr(4, 3) gives "abc". A header without ';'
    // would take everything after the prefix.
    const std::string value = cookie.substr(4, cookie.find(';') - 4);  // after "SUB="
    // The cookie is stored in the session's shared cookies so the next CheckLogin sends it.
    session.share().StoreCookie({.domain = "127.0.0.1", .name = "SUB", .value = value});
    state = collector::CheckLogin(pages, origin);
    EXPECT_EQ(state.kind, Kind::kLoggedIn);
    EXPECT_EQ(state.userId, "1000000002");  // the second login
    EXPECT_EQ(state.nickname, "小\"b");

    // The logout goes straight to the simulator with the same cookie; afterwards only the kind is
    // checked.
    ASSERT_TRUE(client.Get("/logout", {{"Cookie", "SUB=" + value}}));
    EXPECT_EQ(collector::CheckLogin(pages, origin).kind,
              required ? Kind::kNobody : Kind::kLoggedIn);
  }
}

// The lines follow the Netscape cookie file layout: domain, subdomain flag, path, secure flag,
// expiry, name, value.
TEST(LoginStateTest, TheLastLoginCookieOfTheHostCounts) {
  const std::string content =
      "# Netscape HTTP Cookie File\n"
      ".weibo.com\tTRUE\t/\tFALSE\t100\tSUB\tolder\n"
      "weibo.cn\tFALSE\t/\tFALSE\t300\tSUB\tanother host's\n"
      "#HttpOnly_.weibo.com\tTRUE\t/\tTRUE\t200\tSUB\tlater\r\n"
      ".weibo.com\tTRUE\t/\tFALSE\t900\tSUBP\tnot the login\n";
  // Both .weibo.com SUB lines match, and the later one wins with 200 despite its #HttpOnly_ prefix
  // and CR LF ending. The SUBP line's 900 is ignored because the name must be exactly SUB.
  EXPECT_EQ(collector::LoginCookieExpiry(content, "weibo.com"), 200);
  // Only the weibo.cn line belongs to that host, so its 300 is returned.
  EXPECT_EQ(collector::LoginCookieExpiry(content, "weibo.cn"), 300);
  EXPECT_EQ(collector::LoginCookieExpiry(content, "example.com"), std::nullopt);
  // A session cookie lasts as long as the browser: it has no expiry to warn of.
  EXPECT_EQ(collector::LoginCookieExpiry("weibo.com\tFALSE\t/\tFALSE\t0\tSUB\tx\n", "weibo.com"),
            std::nullopt);
  // One day is 86400 seconds. An expiry up to and including now + 86400 counts as soon, as does
  // one already past; one second later does not.
  constexpr std::int64_t kNow = 1'000'000;
  EXPECT_TRUE(collector::LoginExpiresSoon(kNow - 1, kNow));
  EXPECT_TRUE(collector::LoginExpiresSoon(kNow + 86400, kNow));
  EXPECT_FALSE(collector::LoginExpiresSoon(kNow + 86401, kNow));
}

}  // namespace
