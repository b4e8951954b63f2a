// tervane-collect through real proxies on loopback (tinyproxy for HTTP, microsocks for SOCKS5,
// with and without a password), against the simulator: the lines are those of a direct run,
// and the proxy's log shows it carried the requests.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/ChildProcess.h"
#include "support/ProxyProcess.h"
#include "support/RawHttpServer.h"
#include "support/SimProcess.h"
#include "support/TestText.h"

namespace {

using Kind = test::ProxyProcess::Kind;
using Variables = std::vector<std::pair<std::string, std::string>>;

struct Outcome {
  int status;
  std::string output;
  std::string errors;
};

class ProxyProgramTest : public testing::Test {
 protected:
  ProxyProgramTest()
      : m_sim({"--seed", "3", "--posts", "2", "--pages", "2", "--users", "3", "--fixtures",
               m_fixtures.path().string()}) {}

  // tervane-collect over the simulator's posts, with `more` options, in the environment
  // `variables` (every other proxy variable cleared).
  Outcome Collect(const std::vector<std::string>& more, const Variables& variables = {}) const {
    const test::ProxyEnvironment environment(variables);
    std::vector<std::string> arguments{
        "--service-host", m_sim.serviceHost(), "--delay", "0,0", "--quiet",
        "--type",         "comment,like"};
    arguments.insert(arguments.end(), more.begin(), more.end());
    for (const std::string& post : m_sim.PostsOf(m_fixtures.path()))
      arguments.push_back(post);
    test::ChildProcess process(TERVANE_COLLECT_PATH, arguments);
    const int status = process.Finish();
    return {status, process.output(), process.errors()};
  }

  test::TempDir m_fixtures;
  test::SimProcess m_sim;
};

TEST_F(ProxyProgramTest, ThroughEachKindOfProxyTheLinesAreThoseOfADirectRun) {
  ASSERT_TRUE(m_sim.running());
  const Outcome direct = Collect({});
  ASSERT_EQ(direct.status, 0) << direct.errors;
  ASSERT_FALSE(direct.output.empty());
  struct Case {
    std::string name;
    Kind kind;
    bool login;
    // The option's value, or (with `variable`) the environment variable's, "PROXY" standing
    // for the proxy's place.
    std::string proxy;
    std::optional<std::string> variable;
  };
  const Case cases[] = {
      {"HTTP", Kind::kHttp, false, "http://PROXY", std::nullopt},
      {"HTTP, HOST:PORT", Kind::kHttp, false, "PROXY", std::nullopt},
      {"HTTP with a password", Kind::kHttp, true, "http://user:pass@PROXY", std::nullopt},
      {"SOCKS5", Kind::kSocks, false, "socks5://PROXY", std::nullopt},
      {"SOCKS5, names at the proxy, with a password", Kind::kSocks, true,
       "socks5h://user:pass@PROXY", std::nullopt},
      {"http_proxy", Kind::kHttp, false, "PROXY", "http_proxy"},
      {"ALL_PROXY", Kind::kSocks, true, "socks5h://user:pass@PROXY", "ALL_PROXY"},
  };
  for (const Case& c : cases) {
    test::ProxyProcess proxy(c.kind, c.login ? "user" : "", c.login ? "pass" : "");
    ASSERT_TRUE(proxy.running()) << c.name;
    std::string address = c.proxy;
    address.replace(address.find("PROXY"), 5, proxy.Place());
    const Outcome run =
        c.variable ? Collect({}, {{*c.variable, address}}) : Collect({"--proxy", address});
    EXPECT_EQ(run.status, 0) << c.name << ": " << run.errors;
    EXPECT_EQ(run.output, direct.output) << c.name;
    EXPECT_NE(proxy.StopAndLog().find(m_sim.serviceHost()), std::string::npos) << c.name;
  }
}

TEST_F(ProxyProgramTest, GoingDirectLeavesTheEnvironmentAsideAndAFailingProxyIsNamed) {
  ASSERT_TRUE(m_sim.running());
  const Outcome direct = Collect({});
  const std::string refused = "127.0.0.1:" + std::to_string(test::UnusedPort());
  const Variables variables{{"http_proxy", "http://" + refused}};
  for (const std::vector<std::string>& option :
       {std::vector<std::string>{"--no-proxy"}, std::vector<std::string>{"--proxy", ""}}) {
    const Outcome run = Collect(option, variables);
    EXPECT_EQ(run.status, 0) << option[0] << ": " << run.errors;
    EXPECT_EQ(run.output, direct.output) << option[0];
  }
  // A proxy's refusal is never taken for the service's answer (no "HTTP 407").
  test::ProxyProcess guarded(Kind::kHttp, "user", "pass");
  ASSERT_TRUE(guarded.running());
  const std::pair<Outcome, std::string> failures[] = {
      {Collect({}, variables), "the proxy " + refused + " refused the connection"},
      {Collect({"--proxy", guarded.Place()}), "the proxy wants a user name and password"},
  };
  for (const auto& [failed, words] : failures) {
    EXPECT_EQ(failed.status, 3);
    EXPECT_NE(failed.errors.find("the listing (" + words + ") gave no listing"), std::string::npos)
        << failed.errors;
    EXPECT_EQ(failed.errors.find("HTTP"), std::string::npos) << failed.errors;
  }
  const Outcome refusedOption = Collect({"--proxy", "ftp://" + refused});
  EXPECT_EQ(refusedOption.status, 2);
  EXPECT_EQ(refusedOption.errors,
            "tervane-collect: --proxy needs an http://, https://, socks5:// or socks5h:// "
            "address, or HOST:PORT, not 'ftp://" +
                refused + "'; see --help\n");
}

}  // namespace
