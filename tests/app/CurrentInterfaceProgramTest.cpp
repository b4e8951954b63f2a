// tervane-collect through the service's current interface against tervane-sim: whole listings
// byte for byte, `auto` with a classic and a current post in one run, and every answer that is
// no listing, with what the program says and how it ends.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/SimProcess.h"
#include "support/TestText.h"

namespace {

using test::SplitLines;

struct Outcome {
  int status;
  std::string output;
  std::string errors;
};

// A simulator of 2 posts of 3 pages of 4 users, with `more` options; its fixture files are kept.
class CurrentSim {
 public:
  explicit CurrentSim(std::vector<std::string> more = {})
      : m_sim([&] {
          std::vector<std::string> options{
              "--seed", "8",       "--posts", "2",          "--pages",
              "3",      "--users", "4",       "--fixtures", m_fixtures.path().string()};
          options.insert(options.end(), more.begin(), more.end());
          return options;
        }()) {}

  bool running() const { return m_sim.running(); }
  std::string UnfiredFaults() const { return m_sim.UnfiredFaults(); }
  std::vector<std::string> Addresses() const {
    return SplitLines(test::FileContent(m_fixtures.path() / "addresses.txt"), "\r\n");
  }
  std::string Expected(const std::string& name) const {
    return test::FileContent(m_fixtures.path() / ("expected-" + name + ".txt"));
  }
  // The lines of the first `count` users listed in `name`: the users of whole pages.
  std::string ExpectedLines(const std::string& name, std::size_t first, std::size_t count) const {
    const std::vector<std::string> lines = SplitLines(Expected(name), "\r\n");
    std::string slice;
    for (std::size_t i = first; i < first + count && i < lines.size(); ++i) {
      slice += lines[i] + "\r\n";
    }
    return slice;
  }

  // Runs tervane-collect on `addresses` with no delay and GBK output, through `interface`.
  Outcome Collect(const std::vector<std::string>& addresses,
                  const std::string& interface = "current",
                  std::vector<std::string> more = {}) const {
    std::vector<std::string> arguments{
        "--service-host", m_sim.serviceHost(), "--delay", "0,0", "--encoding", "gbk",
        "--quiet",        "--interface",       interface};
    arguments.insert(arguments.end(), more.begin(), more.end());
    arguments.insert(arguments.end(), addresses.begin(), addresses.end());
    test::ChildProcess process(TERVANE_COLLECT_PATH, arguments, "", true);
    const int status = process.Finish();
    return {status, process.output(), process.errors()};
  }

 private:
  test::TempDir m_fixtures;
  test::SimProcess m_sim;
};

// Pages of 4 items; the third item of every even page has no user, so page 1 lists 4 users and
// page 2 lists 3.
constexpr std::size_t kPage1Users = 4;

TEST(CurrentInterfaceProgramTest, EveryListingByteForByte) {
  const CurrentSim sim;
  ASSERT_TRUE(sim.running());
  for (const std::string type : {"comment", "repost", "like"}) {
    for (const bool fullTime : {false, true}) {
      std::vector<std::string> more{"--type", type};
      if (fullTime) more.push_back("--full-time");
      const Outcome outcome = sim.Collect(sim.Addresses(), "current", more);
      EXPECT_EQ(outcome.status, 0) << type;
      EXPECT_EQ(outcome.output, sim.Expected("current-" + type + (fullTime ? "" : "-date")))
          << type << fullTime;
      // One null user on page 2 of each post.
      EXPECT_EQ(SplitLines(outcome.errors, "\n").size(), 2u) << outcome.errors;
      EXPECT_NE(outcome.errors.find("1 listed item had no user and was skipped"), std::string::npos)
          << outcome.errors;
    }
  }
}

// Each comment's replies after it, byte for byte, with #回复给# and without, date-only on and off.
// The simulator's second post has a comment whose reply list fails: a warning names it and the
// run goes on. `auto` reads the posts the current way; `classic` says it collects the comments
// without replies; replies come with comments only.
TEST(CurrentInterfaceProgramTest, RepliesByteForByte) {
  const CurrentSim sim;
  ASSERT_TRUE(sim.running());
  for (const std::string interface : {"current", "auto"}) {
    for (const bool fullTime : {false, true}) {
      std::vector<std::string> more{"--type", "comment", "--replies"};
      if (fullTime) more.push_back("--full-time");
      const Outcome outcome = sim.Collect(sim.Addresses(), interface, more);
      EXPECT_EQ(outcome.status, 0) << interface;
      EXPECT_EQ(outcome.output, sim.Expected(fullTime ? "current-replies" : "current-replies-date"))
          << interface << fullTime;
      EXPECT_NE(outcome.errors.find("the replies of comment "), std::string::npos)
          << outcome.errors;
      EXPECT_EQ(outcome.errors.find("listed again"), std::string::npos) << outcome.errors;
    }
  }
  // The same lines with whom each reply answers after them.
  const Outcome answered =
      sim.Collect(sim.Addresses(), "current",
                  {"--replies", "--template", "@#昵称#,#ID#,#时间#,#地址#,#评论#,#回复给#"});
  const std::vector<std::string> plain = SplitLines(sim.Expected("current-replies-date"), "\r\n");
  const std::vector<std::string> named = SplitLines(answered.output, "\r\n");
  ASSERT_EQ(named.size(), plain.size());
  std::size_t replies = 0;
  for (std::size_t line = 0; line < plain.size(); ++line) {
    ASSERT_TRUE(named[line].starts_with(plain[line] + ",")) << named[line];
    if (named[line].size() > plain[line].size() + 1) ++replies;
  }
  EXPECT_GT(replies, 0u);

  const Outcome classic = sim.Collect(sim.Addresses(), "classic", {"--replies", "--quiet"});
  EXPECT_EQ(classic.status, 0);
  EXPECT_EQ(classic.output, sim.Expected("comment-date"));
  EXPECT_EQ(classic.errors,
            "tervane-collect: replies need the current interface; --interface classic collects "
            "the comments without them\n");
  const Outcome likes = sim.Collect(sim.Addresses(), "current", {"--type", "like", "--replies"});
  EXPECT_EQ(likes.status, 2);
  EXPECT_EQ(likes.errors,
            "tervane-collect: --replies goes with --type comment: only comments have replies; see "
            "--help\n");
}

// One run in `auto`: the first post reads the classic way; the second, given in the detail form
// that the classic way cannot read, goes on through the current interface.
TEST(CurrentInterfaceProgramTest, AutoReadsAClassicAndACurrentPostInOneRun) {
  const CurrentSim sim;
  ASSERT_TRUE(sim.running());
  const std::vector<std::string> addresses = sim.Addresses();
  const std::string host = addresses[0].substr(0, addresses[0].find('/', 7));
  // The simulator's post 2 has the id 4000008000000001.
  const Outcome outcome = sim.Collect({addresses[0], host + "/detail/4000008000000001"}, "auto");
  EXPECT_EQ(outcome.status, 0);
  const std::size_t classicLines = std::size_t{3} * 4;
  const std::size_t currentPostLines = 4 + 3 + 4;
  EXPECT_EQ(outcome.output,
            sim.ExpectedLines("comment-date", 0, classicLines) +
                sim.ExpectedLines("current-comment-date", currentPostLines, currentPostLines));
}

struct AnswerCase {
  const char* name;
  std::vector<std::string> simOptions;
  int status;
  std::size_t linesKept;  // of the first post, whole pages
  std::string says;       // a part of what the program says on standard error
  std::size_t secondPostLines;
  friend void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }
};

class AnswerTest : public testing::TestWithParam<AnswerCase> {};

// Page 2 (or 3) answers as the case says, for each post; the output keeps what came before it
// byte for byte. A throttle refuses its first requests only, the first post's.
TEST_P(AnswerTest, SaysWhatCameAndKeepsWhatWasCollected) {
  const AnswerCase& c = GetParam();
  const CurrentSim sim(c.simOptions);
  ASSERT_TRUE(sim.running());
  const Outcome outcome = sim.Collect(sim.Addresses());
  EXPECT_EQ(outcome.status, c.status);
  const std::size_t firstPost = 4 + 3 + 4;
  std::string expected = sim.ExpectedLines("current-comment-date", 0, c.linesKept);
  expected += sim.ExpectedLines("current-comment-date", firstPost, c.secondPostLines);
  EXPECT_EQ(outcome.output, expected);
  EXPECT_NE(outcome.errors.find(c.says), std::string::npos) << outcome.errors;
  EXPECT_EQ(sim.UnfiredFaults(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Answers, AnswerTest,
    testing::Values(
        // The login check before the run finds nobody: no listing is asked for.
        AnswerCase{"LoginNeeded",
                   {"--require-login"},
                   3,
                   0,
                   "tervane-collect: nobody is logged in: log in in the window (tervane)",
                   0},
        AnswerCase{"LoginExpiresMidRun",
                   {"--fault", "login-expiry@2"},
                   3,
                   kPage1Users,
                   "/login: log in in the window (tervane) or give the cookies of a login with "
                   "--cookies FILE, then start again",
                   0},
        AnswerCase{"HtmlLoginPage",
                   {"--fault", "login-page@2"},
                   3,
                   kPage1Users,
                   "/ajax/statuses/buildComments?",
                   0},
        AnswerCase{"RedirectToTheLogin",
                   {"--fault", "login-redirect@2"},
                   3,
                   kPage1Users,
                   "/login?from=redirect: log in in the window",
                   0},
        AnswerCase{"Captcha",
                   {"--fault", "captcha@2"},
                   3,
                   kPage1Users,
                   "/captcha?r=1: solve it in a browser of the same login, then start again",
                   0},
        AnswerCase{"RateLimitedWithRetryAfter",
                   {"--fault", "throttle=3:0@2"},
                   0,
                   4 + 3 + 4,
                   "asking again in 0 s (2 of 5)",
                   4 + 3 + 4},
        AnswerCase{"RateLimitedUntilBlocked",
                   {"--fault", "throttle=9:0@2"},
                   3,
                   kPage1Users,
                   "the service kept refusing requests as too many; the run stops here",
                   0},
        AnswerCase{"RateLimitedWithoutRetryAfter",
                   {"--fault", "throttle=2@3"},
                   0,
                   4 + 3 + 4,
                   "asking again in 10 s (1 of 5)",
                   4 + 3 + 4},
        AnswerCase{"HtmlErrorPage",
                   {"--fault", "html-error@2"},
                   0,
                   kPage1Users,
                   "listing page 2 (an HTML page, not a listing answer) gave no listing; the post "
                   "stops there",
                   kPage1Users},
        AnswerCase{"JsonThatIsNoListing",
                   {"--fault", "no-listing@2"},
                   0,
                   kPage1Users,
                   "listing page 2 (JSON that is no listing) gave no listing; the post stops there",
                   kPage1Users},
        AnswerCase{"RedirectLoop",
                   {"--fault", "redirect-loop@2"},
                   0,
                   kPage1Users,
                   "listing page 2 (redirect loop) gave no listing; the post stops there",
                   kPage1Users},
        AnswerCase{"CutShort",
                   {"--fault", "reset@2"},
                   0,
                   kPage1Users,
                   "listing page 2 (connection closed before the answer ended) gave no listing",
                   kPage1Users},
        AnswerCase{"ServerError",
                   {"--fault", "status=500@2"},
                   0,
                   kPage1Users,
                   "listing page 2 (HTTP 500) gave no listing; the post stops there",
                   kPage1Users}),
    [](const auto& info) { return std::string(info.param.name); });

// HTTP 432 for a stale XSRF token: a page of the site gives a fresh one, the page is asked for
// again at once and comes, with no wait; the summary says so. A throttle refuses the request
// with the fresh token too (above: its waits count from the first).
TEST(CurrentInterfaceProgramTest, AFreshTokenClearsARefusalBeforeAnyWait) {
  const CurrentSim sim({"--fault", "stale-token@2"});
  ASSERT_TRUE(sim.running());
  std::vector<std::string> arguments{
      "--service-host", sim.Addresses()[0].substr(7, sim.Addresses()[0].find('/', 7) - 7),
      "--delay",        "0,0",
      "--encoding",     "gbk",
      "--interface",    "current"};
  for (const std::string& address : sim.Addresses())
    arguments.push_back(address);
  test::ChildProcess process(TERVANE_COLLECT_PATH, arguments);
  EXPECT_EQ(process.Finish(), 0);
  EXPECT_EQ(process.output(), sim.Expected("current-comment-date"));
  EXPECT_EQ(process.errors().find("asking again"), std::string::npos) << process.errors();
  EXPECT_TRUE(process.errors().ends_with(
      "; 2 of 2 posts collected; a fresh XSRF token cleared 1 refusal (HTTP 432)\n"))
      << process.errors();
  EXPECT_EQ(sim.UnfiredFaults(), "");
}

TEST(CurrentInterfaceProgramTest, AddressesThatNameNoPostAndPostsThatDoNotExist) {
  const CurrentSim sim;
  ASSERT_TRUE(sim.running());
  const std::string host = sim.Addresses()[0].substr(0, sim.Addresses()[0].find('/', 7));
  const Outcome outcome = sim.Collect({host + "/u/1234567890", host + "/detail/4000008000000099"});
  EXPECT_EQ(outcome.status, 3);  // every post failed
  EXPECT_EQ(outcome.output, "");
  EXPECT_NE(outcome.errors.find("/u/1234567890): the address is none of the service's post "
                                "address forms, so it names no post id"),
            std::string::npos)
      << outcome.errors;
  EXPECT_NE(outcome.errors.find("/detail/4000008000000099): the listing (a failure answer "
                                "(ok:0)) gave no listing"),
            std::string::npos)
      << outcome.errors;
}

}  // namespace
