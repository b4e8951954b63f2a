// tervane-collect and the login: --check-login against the simulator logged in and not, the
// check before a run of the current interface that stops it when nobody is logged in, and the
// warning of a cookies file whose login has expired or soon does.

#include <gtest/gtest.h>

#include <httplib.h>

#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/RawHttpServer.h"
#include "support/SimProcess.h"
#include "support/TestText.h"

namespace {

struct Outcome {
  int status;
  std::string output;
  std::string errors;
};

Outcome RunCollect(const std::vector<std::string>& arguments) {
  test::ChildProcess process(TERVANE_COLLECT_PATH, arguments);
  const int status = process.Finish();
  return {status, process.output(), process.errors()};
}

class LoginCheckProgramTest : public testing::Test {
 protected:
  LoginCheckProgramTest()
      : m_sim({"--seed", "5", "--posts", "1", "--pages", "2", "--users", "3", "--fixtures",
               m_folder.path().string(), "--require-login"}) {}

  // A cookies file holding the login cookie of a new login as `user`, which expires at
  // `expires` (0: with the browser session).
  std::string LoginCookies(const std::string& user, std::int64_t expires) const {
    httplib::Client client("127.0.0.1", m_sim.port());
    const auto login =
        client.Post("/login", "username=" + user, "application/x-www-form-urlencoded");
    EXPECT_TRUE(login);
    if (!login) return {};
    const std::string cookie = login->get_header_value("Set-Cookie");
    const std::string session = cookie.substr(4, cookie.find(';') - 4);  // after "SUB="
    const std::string file = (m_folder.path() / ("cookies-" + user + ".txt")).string();
    std::ofstream(file) << "# Netscape HTTP Cookie File\n127.0.0.1\tFALSE\t/\tFALSE\t" << expires
                        << "\tSUB\t" << session << "\n";
    return file;
  }

  std::vector<std::string> Posts() const { return m_sim.PostsOf(m_folder.path()); }

  test::TempDir m_folder;
  test::SimProcess m_sim;
};

TEST_F(LoginCheckProgramTest, CheckLoginNamesTheAccountOrNobody) {
  ASSERT_TRUE(m_sim.running());
  const std::string host = m_sim.serviceHost();
  Outcome outcome = RunCollect({"--service-host", host, "--check-login"});
  EXPECT_EQ(outcome.status, 3);
  EXPECT_EQ(outcome.output, "nobody is logged in\n");
  EXPECT_EQ(outcome.errors, "");

  outcome =
      RunCollect({"--service-host", host, "--check-login", "--cookies", LoginCookies("ann", 0)});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.output, "logged in as ann (user id 1000000001)\n");
  EXPECT_EQ(outcome.errors, "");

  // No service there: the check cannot tell, which is no login either.
  const std::string nowhere = "127.0.0.1:" + std::to_string(test::UnusedPort());
  outcome = RunCollect({"--service-host", nowhere, "--check-login"});
  EXPECT_EQ(outcome.status, 3);
  EXPECT_EQ(outcome.output, "");
  EXPECT_EQ(outcome.errors, "tervane-collect: cannot tell who is logged in: connection to " +
                                nowhere + " refused\n");

  // It collects nothing, so what would change a collection is refused.
  for (const std::vector<std::string>& extra :
       {std::vector<std::string>{"--dedupe"}, std::vector<std::string>{Posts().front()}}) {
    std::vector<std::string> arguments{"--service-host", host, "--check-login"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    outcome = RunCollect(arguments);
    EXPECT_EQ(outcome.status, 2) << extra.front();
    EXPECT_NE(outcome.errors.find("cannot be given with --check-login: a login check collects "
                                  "nothing; see --help"),
              std::string::npos)
        << outcome.errors;
  }
}

// Before a run of the current interface or auto, nobody logged in stops it in one line before
// any listing page; --no-login-check goes on to the service's own refusal; a classic run does
// not ask; a login collects, and says whose it is.
TEST_F(LoginCheckProgramTest, ARunFirstChecksTheLogin) {
  ASSERT_TRUE(m_sim.running());
  const std::string host = m_sim.serviceHost();
  const std::string nobody =
      "tervane-collect: nobody is logged in: log in in the window (tervane) or give the cookies "
      "of a login with --cookies FILE (--no-login-check collects anyway)\n";
  for (const std::string interface : {"current", "auto"}) {
    const Outcome outcome = RunCollect(
        {"--service-host", host, "--delay", "0,0", "--interface", interface, Posts().front()});
    EXPECT_EQ(outcome.status, 3) << interface;
    EXPECT_EQ(outcome.output, "") << interface;
    EXPECT_EQ(outcome.errors, nobody) << interface;
  }
  Outcome outcome = RunCollect({"--service-host", host, "--delay", "0,0", "--quiet", "--interface",
                                "current", "--no-login-check", Posts().front()});
  EXPECT_EQ(outcome.status, 3);
  EXPECT_NE(outcome.errors.find("the service asks for a login"), std::string::npos)
      << outcome.errors;
  outcome = RunCollect({"--service-host", host, "--delay", "0,0", "--quiet", "--interface",
                        "classic", Posts().front()});
  EXPECT_EQ(outcome.errors.find("nobody is logged in"), std::string::npos) << outcome.errors;

  outcome = RunCollect({"--service-host", host, "--delay", "0,0", "--interface", "current",
                        "--encoding", "gbk", "--cookies", LoginCookies("bo", 0), Posts().front()});
  EXPECT_EQ(outcome.status, 0) << outcome.errors;
  EXPECT_EQ(outcome.output,
            test::FileContent(m_folder.path() / "expected-current-comment-date.txt"));
  EXPECT_TRUE(outcome.errors.starts_with("logged in as bo (user id 1000000001)\n"))
      << outcome.errors;
}

// A login cookie that has expired, or expires within a day, is named at the start; the expired
// one is gone from the store, so the check then finds nobody.
TEST_F(LoginCheckProgramTest, ALoginThatExpiresIsNamed) {
  ASSERT_TRUE(m_sim.running());
  const std::int64_t now = std::time(nullptr);
  struct Case {
    const char* name;
    std::int64_t expires;
    const char* verb;  // empty: no warning
    int status;
  };
  const Case cases[] = {
      {"expired", now - 3600, "expired on", 3},
      {"within a day", now + 3600, "expires on", 0},
      {"in a week", now + 7 * 86400, "", 0},
      {"with the session", 0, "", 0},
  };
  for (const Case& c : cases) {
    const std::string cookies =
        LoginCookies(std::string("u") + std::to_string(c.expires), c.expires);
    const Outcome outcome =
        RunCollect({"--service-host", m_sim.serviceHost(), "--check-login", "--cookies", cookies});
    EXPECT_EQ(outcome.status, c.status) << c.name;
    std::string warning;
    if (*c.verb) {
      const std::time_t when = static_cast<std::time_t>(c.expires);
      std::tm local{};
      localtime_r(&when, &local);
      char date[32];
      std::strftime(date, sizeof date, "%Y-%m-%d %H:%M", &local);
      warning = "tervane-collect: warning: the login in " + cookies + " " + c.verb + " " + date +
                "; log in again\n";
    }
    EXPECT_EQ(outcome.errors, warning) << c.name;
  }
}

}  // namespace
