// tervane-collect as a process against the tervane-sim process: what it writes, what it says
// and how it ends.

#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <fstream>
#include <sstream>

#include "app/CollectOptions.h"
#include "sim/Fixture.h"
#include "support/ChildProcess.h"
#include "support/RawHttpServer.h"
#include "support/ServerFaults.h"
#include "support/SimProcess.h"
#include "support/TestText.h"
#include "support/XlsxParts.h"
#include "web/Cookie.h"
#include "web/CookieJar.h"

namespace {

namespace fs = std::filesystem;
using test::Gbk;
using test::SplitLines;
using test::Utf8;

constexpr int kPages = 4;
constexpr int kUsers = 3;
// Matches the flags given to the shared simulator (seed 5, 3 posts, 4 pages, 3 users), so a
// sim::Fixture built in the test process has the same posts as the running simulator. A full run
// of one listing yields 3 × 4 × 3 = 36 lines.
const sim::FixtureSize kSize = {.seed = 5, .posts = 3, .pages = kPages, .usersPerPage = kUsers};

struct Outcome {
  int status;
  std::string output;
  std::string errors;
};

// Waits for the collector to end, and returns its exit status with everything it wrote to standard
// output and standard error.
Outcome RunCollect(const std::vector<std::string>& arguments, const std::string& input = "",
                   const fs::path& folder = {}) {
  test::ChildProcess process(TERVANE_COLLECT_PATH, arguments, input, true, folder);
  const int status = process.Finish();
  return {status, process.output(), process.errors()};
}

class CollectProgramTest : public testing::Test {
 protected:
  // One simulator and its fixture folder serve every test of this suite, and it writes the
  // expected-*.txt files and addresses.txt there. Tests that need faults or a login start their
  // own SimProcess.
  static void SetUpTestSuite() {
    s_fixtures = new test::TempDir;
    s_sim = new test::SimProcess({"--seed", "5", "--posts", "3", "--pages", std::to_string(kPages),
                                  "--users", std::to_string(kUsers), "--fixtures",
                                  s_fixtures->path().string()});
  }
  static void TearDownTestSuite() {
    delete s_sim;
    delete s_fixtures;
  }
  // Each test fails at once when the shared simulator did not come up.
  void SetUp() override { ASSERT_TRUE(s_sim->running()); }

  static std::string Host() { return s_sim->serviceHost(); }
  static std::string Expected(const std::string& name) {
    return test::FileContent(s_fixtures->path() / ("expected-" + name + ".txt"));
  }
  static std::vector<std::string> Addresses() {
    return SplitLines(test::FileContent(s_fixtures->path() / "addresses.txt"), "\r\n");
  }
  // The expected GBK lines (CR LF) of post `post` (from 0), pages `first` to `last`, with the
  // profile addresses on `host`.
  static std::string ExpectedPages(const std::string& name, int post, int first, int last,
                                   const std::string& host = Host()) {
    // The expected files name the shared simulator's host in profile addresses. A test with its
    // own simulator passes its host, and each occurrence is swapped before slicing; the search
    // resumes after the inserted text.
    std::string expected = Expected(name);
    for (std::size_t at = expected.find(Host()); at != std::string::npos;
         at = expected.find(Host(), at + host.size())) {
      expected.replace(at, Host().size(), host);
    }
    const std::vector<std::string> lines = SplitLines(expected, "\r\n");
    std::string slice;
    for (int page = first; page <= last; ++page) {
      for (int user = 0; user < kUsers; ++user) {
        // The files hold kUsers lines per page and kPages pages per post, posts in order. Post 1,
        // page 2, user 0 is line (1·4 + 1)·3 = 15.
        const auto index = (static_cast<std::size_t>(post) * kPages + page - 1) * kUsers + user;
        slice += lines[index] + "\r\n";
      }
    }
    return slice;
  }
  // Options every run takes: the simulator, no delay, GBK output.
  static std::vector<std::string> Options(std::vector<std::string> more) {
    // No delay keeps runs fast, and GBK matches the encoding of the expected files.
    std::vector<std::string> options{"--service-host", Host(), "--delay", "0,0",
                                     "--encoding",     "gbk"};
    options.insert(options.end(), more.begin(), more.end());
    return options;
  }

  static test::TempDir* s_fixtures;
  static test::SimProcess* s_sim;
  test::TempDir folder;
};

test::TempDir* CollectProgramTest::s_fixtures = nullptr;
test::SimProcess* CollectProgramTest::s_sim = nullptr;

// Every listing type, with and without --full-time, is compared byte for byte with the fixture;
// the "-date" files are the ones without --full-time.
TEST_F(CollectProgramTest, EveryListingOfEveryPostExactly) {
  const std::string addresses = (s_fixtures->path() / "addresses.txt").string();
  for (const std::string type : {"comment", "repost", "like"}) {
    for (const bool fullTime : {false, true}) {
      std::vector<std::string> options = Options({"--type", type, "--addresses", addresses});
      if (fullTime) options.push_back("--full-time");
      const Outcome outcome = RunCollect(options);
      EXPECT_EQ(outcome.status, 0);
      EXPECT_EQ(outcome.output, Expected(fullTime ? type : type + "-date")) << type << fullTime;
      // Not a terminal: one progress line per post and per page, then the sum.
      EXPECT_NE(outcome.errors.find("post 3 of 3, page 4 of 4, 36 lines so far\n"),
                std::string::npos);
      EXPECT_TRUE(outcome.errors.ends_with("collected 36 lines; 3 of 3 posts collected\n"))
          << outcome.errors;
    }
  }
}

// Without --encoding, the output expected is UTF-8 with LF line ends, and --quiet leaves standard
// error empty. The address "-" reads the addresses from standard input.
TEST_F(CollectProgramTest, Utf8OutputAndAddressesFromStandardInput) {
  const Outcome outcome =
      RunCollect({"--service-host", Host(), "--delay", "0,0", "--quiet", "--addresses", "-"},
                 test::FileContent(s_fixtures->path() / "addresses.txt"));
  EXPECT_EQ(outcome.status, 0);
  std::string expected = Utf8(Expected("comment-date"));
  // Each erase removes the CR of one CR LF. The search restarts from the beginning, which is fine
  // since no CR LF is left before it.
  for (std::size_t at = expected.find("\r\n"); at != std::string::npos;
       at = expected.find("\r\n")) {
    expected.erase(at, 1);
  }
  EXPECT_EQ(outcome.output, expected);
  EXPECT_EQ(outcome.errors, "");
}

TEST_F(CollectProgramTest, PageRanges) {
  const std::string post = Addresses()[0];
  struct Case {
    std::string start;
    std::string end;
    std::string expected;
  };
  // A start past the last page gives nothing. An end below the start gives the start page alone.
  // 2..3 gives those two pages. "-4".."1" gives page 1 alone.
  for (const Case& c : {Case{"5", "0", ""}, Case{"3", "1", ExpectedPages("comment-date", 0, 3, 3)},
                        Case{"2", "3", ExpectedPages("comment-date", 0, 2, 3)},
                        Case{"-4", "1", ExpectedPages("comment-date", 0, 1, 1)}}) {
    const Outcome outcome =
        RunCollect(Options({"--quiet", "--start", c.start, "--end", c.end, post}));
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.output, c.expected) << c.start << ".." << c.end;
    EXPECT_EQ(outcome.errors, "");
  }
}

TEST_F(CollectProgramTest, PostIdGivenOnlyAsAQueryParameter) {
  // The in-process fixture reproduces the shared simulator's posts, so the index found here points
  // at the same line of addresses.txt. If several posts match, the last one is used.
  const sim::Fixture fixture(kSize);
  int post = -1;
  for (const sim::Post& candidate : fixture.posts()) {
    if (candidate.idForm == sim::IdForm::QueryParameter) post = candidate.index;
  }
  ASSERT_GE(post, 0);
  const Outcome outcome =
      RunCollect(Options({"--quiet", Addresses()[static_cast<std::size_t>(post)]}));
  EXPECT_EQ(outcome.output, ExpectedPages("comment-date", post, 1, kPages));
}

TEST_F(CollectProgramTest, PostsThatGiveNothingAreNamedAndTheRunGoesOn) {
  const std::vector<std::string> posts = Addresses();
  // A port nobody listens on gives a refused connection. The simulator answers "/404/nothing" with
  // a page without a mid. The empty line counts as post 2, so posts are numbered by input line.
  const std::string refused = "127.0.0.1:" + std::to_string(test::UnusedPort());
  const std::string unreachable = "http://" + refused + "/p";
  const std::string noId = "http://" + Host() + "/404/nothing";
  const Outcome outcome =
      RunCollect(Options({"--quiet", "--addresses", "-"}),
                 posts[0] + "\n\n" + unreachable + "\r\n" + noId + "\n" + posts[1] + "\n");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.output, ExpectedPages("comment-date", 0, 1, kPages) +
                                ExpectedPages("comment-date", 1, 1, kPages));
  EXPECT_EQ(outcome.errors,
            "tervane-collect: warning: post 2 (an empty address line): nothing to fetch\n"
            "tervane-collect: warning: post 3 (" +
                unreachable + "): the post page could not be fetched (connection to " + refused +
                " refused)\n"
                "tervane-collect: warning: post 4 (" +
                noId + "): the post page holds no post id (mid) (HTTP 404)\n");
}

TEST_F(CollectProgramTest, FailingPostPagesAndListingPages) {
  const test::SimProcess failing({"--seed", "5", "--posts", "3", "--pages", "4", "--users", "3",
                                  "--fault", "status=500@post"});
  const std::string path = Addresses()[0].substr(Addresses()[0].find('/', 7));
  // The classic interface's own warnings (auto would go on to the current interface).
  Outcome outcome = RunCollect({"--service-host", failing.serviceHost(), "--quiet", "--interface",
                                "classic", "http://" + failing.serviceHost() + path});
  EXPECT_EQ(outcome.status, 3);  // the only post gave nothing
  EXPECT_EQ(outcome.output, "");
  EXPECT_NE(outcome.errors.find("the post page holds no post id (mid) (HTTP 500)"),
            std::string::npos);
  // An empty UnfiredFaults shows that the fault really fired, so the case tested what it meant to.
  EXPECT_EQ(failing.UnfiredFaults(), "");

  // A page that comes too late, or is cut off half way, stops the post there (a run that goes
  // on from its journal reads it again): the pages before it are whole, and the loss is named.
  struct Case {
    std::string fault;
    int page;  // the page that fails
    std::string warning;
  };
  const Case cases[] = {
      {"delay=5000@2", 2, "could not be fetched (request to HOST timed out after 0.4 s)"},
      {"reset@3", 3, "came cut short or is no listing (connection closed before the answer ended)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    const test::SimProcess faulty(
        {"--seed", "5", "--posts", "3", "--pages", "4", "--users", "3", "--fault", c.fault});
    const std::string host = faulty.serviceHost();
    outcome = RunCollect({"--service-host", host, "--delay", "0,0", "--quiet", "--encoding", "gbk",
                          "--timeout", "0.4", "http://" + host + path});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.output, ExpectedPages("comment-date", 0, 1, c.page - 1, host));
    std::string warning = c.warning;
    // HOST stands for the address of a simulator that only exists once it has bound its port.
    if (const std::size_t at = warning.find("HOST"); at != std::string::npos) {
      warning.replace(at, 4, host);
    }
    EXPECT_EQ(outcome.errors, "tervane-collect: warning: post 1 (http://" + host + path +
                                  "): listing page " + std::to_string(c.page) + " " + warning +
                                  "; the post stops there\n");
    EXPECT_EQ(faulty.UnfiredFaults(), "");
  }
}

// Every warning names what came instead of an answer; a run whose every post gave nothing ends
// with status 3, one with any post that gave its listing with 0.
TEST_F(CollectProgramTest, WarningsNameTheCauseAndNothingCollectedIsStatus3) {
  const std::string path = Addresses()[0].substr(Addresses()[0].find('/', 7));
  struct Case {
    std::string fault;
    std::string warning;
  };
  const Case cases[] = {
      {"status=404@post", "the post page holds no post id (mid) (HTTP 404)"},
      {"status=500@listing", "(HTTP 500)"},
      {"redirect-loop@post", "the post page could not be fetched (redirect loop)"},
      {"status=403@listing", "(HTTP 403)"},
  };
  for (const Case& c : cases) {
    const test::SimProcess faulty(
        {"--seed", "5", "--posts", "3", "--pages", "4", "--users", "3", "--fault", c.fault});
    const std::string post = "http://" + faulty.serviceHost() + path;
    // The same post is given twice, so two warnings and two error lines are expected. Neither
    // gives a line, hence status 3.
    Outcome outcome = RunCollect(
        {"--service-host", faulty.serviceHost(), "--quiet", "--interface", "classic", post, post});
    EXPECT_EQ(outcome.status, 3) << c.fault;
    EXPECT_EQ(outcome.output, "") << c.fault;
    EXPECT_EQ(SplitLines(outcome.errors, "\n").size(), 2u) << outcome.errors;
    EXPECT_NE(outcome.errors.find(c.warning), std::string::npos) << outcome.errors;
    EXPECT_EQ(faulty.UnfiredFaults(), "") << c.fault;
  }
  const std::string unreachable = "http://127.0.0.1:" + std::to_string(test::UnusedPort()) + "/p";
  // One unreachable address beside a good post still ends with 0.
  const Outcome mixed = RunCollect(Options({"--quiet", unreachable, Addresses()[0]}));
  EXPECT_EQ(mixed.status, 0);
  EXPECT_EQ(mixed.output, ExpectedPages("comment-date", 0, 1, kPages));
}

TEST_F(CollectProgramTest, FaultsFromTheServerLoseNothingCollected) {
  // The fault table comes from test::ServerFaults. Each case writes its own fixtures, since the
  // expected lines come from that case's simulator. An empty ServerFaultProblems means the output
  // lost nothing the fixture holds.
  for (const test::ServerFault& fault : test::ServerFaults()) {
    SCOPED_TRACE(fault.name);
    const test::TempDir fixtures;
    std::vector<std::string> simOptions = test::ServerFaultSimOptions(fault);
    simOptions.insert(simOptions.end(), {"--fixtures", fixtures.path().string()});
    const test::SimProcess faulty(simOptions);
    std::vector<std::string> options = {"--service-host",
                                        faulty.serviceHost(),
                                        "--delay",
                                        "0,0",
                                        "--quiet",
                                        "--encoding",
                                        "gbk",
                                        "--addresses",
                                        (fixtures.path() / "addresses.txt").string()};
    // Only faults that need a shorter wait set --timeout.
    if (fault.timeoutSeconds) {
      options.insert(options.end(), {"--timeout", std::to_string(*fault.timeoutSeconds)});
    }
    const Outcome outcome = RunCollect(options);
    EXPECT_EQ(outcome.status, fault.everyPostFails ? 3 : 0);
    EXPECT_EQ(test::ServerFaultProblems(
                  fault, test::FileContent(fixtures.path() / "expected-comment-date.txt"),
                  outcome.output),
              "");
    EXPECT_EQ(faulty.UnfiredFaults(), "");
  }
}

// A page count at the limit of the service's numbers: the pages run on (they list nobody past
// the fourth) until Ctrl-C, and a run that starts just before the limit ends at it.
TEST_F(CollectProgramTest, PageCountAtTheLimitRunsUntilStopped) {
  // 2147483647, the largest 32-bit signed integer, is claimed as page 1's page count.
  const test::SimProcess endless({"--seed", "5", "--posts", "1", "--pages", std::to_string(kPages),
                                  "--users", std::to_string(kUsers), "--fault",
                                  "totalpage=2147483647@1"});
  const std::string host = endless.serviceHost();
  const std::string post = "http://" + host + Addresses()[0].substr(Addresses()[0].find('/', 7));
  test::ChildProcess process(TERVANE_COLLECT_PATH,
                             {"--service-host", host, "--delay", "0,0", "--encoding", "gbk", post});
  // Seeing page 40 proves that the run went on well past the 4 pages that list users. Status 130
  // is 128 plus SIGINT's number 2.
  ASSERT_TRUE(process.WaitForErrors("page 40 of 2147483647"));
  process.Signal(SIGINT);
  EXPECT_EQ(process.Finish(), 130);
  EXPECT_EQ(process.output(), ExpectedPages("comment-date", 0, 1, kPages, host));

  // Starting at 2147483646 covers the last two pages, which list no one, and the run ends by
  // itself at the limit with status 0.
  const Outcome last = RunCollect(
      {"--service-host", host, "--delay", "0,0", "--start", "2147483646", "--end", "0", post});
  EXPECT_EQ(last.status, 0);
  EXPECT_EQ(last.output, "");
  EXPECT_NE(last.errors.find("page 2147483647 of 2147483647"), std::string::npos) << last.errors;
  EXPECT_EQ(endless.UnfiredFaults(), "");
}

TEST_F(CollectProgramTest, InterruptFinishesThePageUnderWorkAndExits130) {
  // A 300 ms delay on every listing page keeps the run busy long enough for the signal to land
  // between pages.
  const test::SimProcess slow({"--seed", "5", "--posts", "3", "--pages", "6", "--users", "3",
                               "--fault", "delay=300@listing", "--fixtures",
                               folder.path().string()});
  const std::string post =
      SplitLines(test::FileContent(folder.path() / "addresses.txt"), "\r\n")[0];
  test::ChildProcess process(TERVANE_COLLECT_PATH, {"--service-host", slow.serviceHost(), "--delay",
                                                    "0,0", "--encoding", "gbk", post});
  ASSERT_TRUE(process.WaitForErrors("page 2 of 6"));
  process.Signal(SIGINT);
  EXPECT_EQ(process.Finish(), 130);

  // Whole pages from the first on, fewer than all: page 2 was done before the signal was sent,
  // and a page that was under work when it came was finished.
  const std::string all = test::FileContent(folder.path() / "expected-comment-date.txt");
  const std::string& output = process.output();
  const std::size_t lines = SplitLines(output, "\r\n").size();
  EXPECT_TRUE(all.starts_with(output));
  // Whole pages only: a multiple of kUsers, at least pages 1 and 2, fewer than all 6.
  EXPECT_EQ(lines % kUsers, 0u);
  EXPECT_GE(lines, 2u * kUsers);
  EXPECT_LT(lines, 6u * kUsers);
  EXPECT_TRUE(process.errors().ends_with("tervane-collect: interrupted after collecting " +
                                         std::to_string(lines) +
                                         " lines; 0 of 1 post collected, 1 stopped\n"))
      << process.errors();
  EXPECT_EQ(slow.UnfiredFaults(), "");
}

TEST_F(CollectProgramTest, SecondInterruptQuitsAtOnce) {
  // The 20000 ms hold means the run is still waiting on the page when the first SIGINT arrives.
  const test::SimProcess slow({"--seed", "5", "--posts", "3", "--pages", "4", "--users", "3",
                               "--fault", "delay=20000@listing"});
  const std::string path = Addresses()[0].substr(Addresses()[0].find('/', 7));
  test::ChildProcess process(TERVANE_COLLECT_PATH, {"--service-host", slow.serviceHost(),
                                                    "http://" + slow.serviceHost() + path});
  // The first interrupt comes while the listing's page is held back.
  ASSERT_TRUE(slow.WaitUntilFaultsFired());
  process.Signal(SIGINT);
  ASSERT_TRUE(process.WaitForErrors("Ctrl-C again quits at once"));
  process.Signal(SIGINT);
  EXPECT_EQ(process.Finish(), 130);
  EXPECT_TRUE(process.errors().ends_with("tervane-collect: interrupted again, quitting\n"))
      << process.errors();
}

TEST_F(CollectProgramTest, SaveWritesWhatTheWindowsSaveWrites) {
  const std::string post = Addresses()[0];
  const std::string onePost = ExpectedPages("comment-date", 0, 1, kPages);
  const fs::path csv = folder.path() / "x.csv";
  const fs::path txt = folder.path() / "y.TXT";
  const fs::path deduped = folder.path() / "z.CSV";
  const fs::path emptyTemplate = folder.path() / "e.csv";

  // A .csv save gets a GBK header row before the same lines that go to standard output.
  Outcome outcome = RunCollect(Options({"--quiet", "--save", csv.string(), post}));
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.output, onePost);
  EXPECT_EQ(test::FileContent(csv), Gbk("昵称,ID,时间,地址,评论\r\n") + onePost);

  // A ".TXT" name, in capitals, still gets the plain text form without a header.
  RunCollect(Options({"--quiet", "--save", txt.string(), post}));
  EXPECT_EQ(test::FileContent(txt), onePost);

  // The same post twice: de-duplication keeps one set, without the last line break.
  outcome = RunCollect(Options({"--quiet", "--dedupe", "--save", deduped.string(), post, post}));
  // substr drops the last two bytes, the final CR LF.
  const std::string once = onePost.substr(0, onePost.size() - 2);
  EXPECT_EQ(outcome.output, once);
  EXPECT_EQ(test::FileContent(deduped), Gbk("昵称,ID,时间,地址,评论\r\n") + once);

  outcome =
      RunCollect(Options({"--quiet", "--template", "", "--save", emptyTemplate.string(), post}));
  EXPECT_TRUE(test::FileContent(emptyTemplate).starts_with("\r\n@"));

  outcome =
      RunCollect(Options({"--quiet", "--save", (folder.path() / "no" / "x.csv").string(), post}));
  // A save into a missing folder fails with status 1.
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.errors, "tervane-collect: cannot save " +
                                (folder.path() / "no" / "x.csv").string() +
                                ": No such file or directory\n");
}

// --save-encoding utf-8 writes the same text and CSV files in UTF-8, the CSV after a byte-order
// mark; a name ending in .xlsx makes a workbook whose columns are the default template's values,
// every id a text cell, or one column of lines under another template.
TEST_F(CollectProgramTest, SaveInUtf8AndAsAWorkbook) {
  const std::string post = Addresses()[0];
  const std::string onePost = ExpectedPages("comment-date", 0, 1, kPages);
  const fs::path csv = folder.path() / "x.csv";
  const fs::path txt = folder.path() / "y.txt";
  const fs::path xlsx = folder.path() / "z.XLSX";

  Outcome outcome =
      RunCollect(Options({"--quiet", "--save", csv.string(), "--save-encoding", "UTF-8", post}));
  EXPECT_EQ(outcome.status, 0) << outcome.errors;
  EXPECT_EQ(outcome.output, onePost);  // standard output keeps its own encoding
  // Under the default template every cell but the first opens with a value: a mention that
  // opens a comment ("@猫哈哈") would open as a formula and goes after an apostrophe.
  std::string guarded;
  // Builds the expected CSV: a character that follows a comma and is one of = + - @ gets an
  // apostrophe first. A line's first character follows "\r\n" or nothing, so it is never guarded.
  for (const char c : Utf8(onePost)) {
    if (guarded.ends_with(",") && std::string_view("=+-@").find(c) != std::string_view::npos) {
      guarded += '\'';
    }
    guarded += c;
  }
  // Proves that the fixture holds at least one case the guard is for, so the comparison below is
  // not vacuous.
  EXPECT_NE(guarded.find(",'@"), std::string::npos);
  // EF BB BF is the UTF-8 byte-order mark, which comes before the header.
  EXPECT_EQ(test::FileContent(csv), "\xEF\xBB\xBF昵称,ID,时间,地址,评论\r\n" + guarded);
  RunCollect(Options({"--quiet", "--save-encoding=utf-8", "--save", txt.string(), post}));
  EXPECT_EQ(test::FileContent(txt), Utf8(onePost));

  outcome = RunCollect(Options({"--quiet", "--save", xlsx.string(), post}));
  EXPECT_EQ(outcome.status, 0) << outcome.errors;
  const std::string sheet = test::XlsxPart(xlsx, "xl/worksheets/sheet1.xml").value_or("");
  const std::string strings = test::XlsxPart(xlsx, "xl/sharedStrings.xml").value_or("");
  // Gives the text of a shared-string cell only. A cell of another type gives nothing, so the
  // comparisons below also prove that each id is stored as text.
  const auto textAt = [&](const std::string& reference) -> std::optional<std::string> {
    const std::optional<test::XlsxCell> cell = test::CellAt(sheet, reference);
    if (!cell || cell->type != "s") return std::nullopt;
    return test::SharedString(strings, std::stoi(cell->value));
  };
  const std::vector<std::string> header = {"昵称", "ID", "时间", "地址", "评论"};
  for (std::size_t column = 0; column < header.size(); ++column) {
    // 'A' + column yields the column letters A to E; row 1 is the header.
    EXPECT_EQ(textAt(std::string(1, static_cast<char>('A' + column)) + "1"), header[column]);
  }
  // The simulator's nicknames, times and addresses hold no comma: its lines cut at their first
  // four commas into the values.
  const std::vector<std::string> lines = SplitLines(Utf8(onePost), "\r\n");
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(kPages * kUsers));
  for (std::size_t row = 0; row < lines.size(); ++row) {
    std::string_view rest = std::string_view(lines[row]).substr(1);  // after the "@"
    for (std::size_t column = 0; column < header.size(); ++column) {
      // The first four values end at a comma; the last takes the rest of the line, commas
      // included.
      const std::size_t comma = column + 1 < header.size() ? rest.find(',') : rest.size();
      const std::string reference =
          std::string(1, static_cast<char>('A' + column)) + std::to_string(row + 2);
      const std::string value(rest.substr(0, comma));
      // An empty value is no cell at all.
      if (value.empty()) {
        EXPECT_FALSE(test::CellAt(sheet, reference)) << reference;
      } else {
        EXPECT_EQ(textAt(reference), value) << reference;
      }
      // min keeps the last column, whose `comma` is the whole rest, from stepping past the end.
      rest.remove_prefix(std::min(rest.size(), comma + 1));
    }
  }
  // No row follows the last line.
  EXPECT_FALSE(test::CellAt(sheet, "A" + std::to_string(lines.size() + 2)));

  // Any other template puts the whole line in column A and leaves B empty.
  RunCollect(Options({"--quiet", "--template", "#ID# #昵称#", "--save", xlsx.string(), post}));
  const std::string oneColumn = test::XlsxPart(xlsx, "xl/worksheets/sheet1.xml").value_or("");
  EXPECT_TRUE(test::CellAt(oneColumn, "A2"));
  EXPECT_FALSE(test::CellAt(oneColumn, "B2"));
}

// A save that cannot work is refused before the first request, and nothing that is no regular
// file is ever replaced; a link is followed to the file it names.
TEST_F(CollectProgramTest, SaveChecksItsTargetFirst) {
  const std::string post = Addresses()[0];
  const fs::path fifo = folder.path() / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path device = folder.path() / "full";
  // mknod of a character device may be refused without privilege, so that case runs only when it
  // was made.
  const bool haveDevice = ::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0;
  fs::create_symlink("fifo", folder.path() / "to-fifo");
  struct Case {
    fs::path save;
    std::string error;
  };
  // Through the link, the error names the FIFO it points at, not the link.
  std::vector<Case> cases = {
      {fifo, fifo.string() + " is a FIFO (named pipe), not a regular file"},
      {folder.path() / "to-fifo", fifo.string() + " is a FIFO (named pipe), not a regular file"},
      {folder.path(), folder.path().string() + " is a folder, not a regular file"},
      {folder.path() / "no" / "x.csv", "No such file or directory"},
  };
  if (haveDevice) {
    cases.push_back({device, device.string() + " is a character device, not a regular file"});
  }
  for (const Case& c : cases) {
    const Outcome outcome = RunCollect(Options({"--save", c.save.string(), post}));
    EXPECT_EQ(outcome.status, 1) << c.save;
    EXPECT_EQ(outcome.output, "") << c.save;  // nothing was collected
    EXPECT_EQ(outcome.errors,
              "tervane-collect: cannot save " + c.save.string() + ": " + c.error + "\n");
  }
  // After the refusals, the FIFO and the device are still what they were.
  EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);
  if (haveDevice) {
    EXPECT_EQ(fs::status(device).type(), fs::file_type::character);
  }

  fs::create_directory(folder.path() / "kept");
  std::ofstream(folder.path() / "kept" / "result.csv") << "old";
  fs::create_symlink(folder.path() / "kept" / "result.csv", folder.path() / "link.csv");
  // The relative "link.csv" is resolved in `folder`, given as the working folder. The link stays a
  // link, and the file it names gets the result.
  const Outcome outcome =
      RunCollect(Options({"--quiet", "--save", "link.csv", post}), "", folder.path());
  EXPECT_EQ(outcome.status, 0) << outcome.errors;
  EXPECT_TRUE(fs::is_symlink(folder.path() / "link.csv"));
  EXPECT_EQ(test::FileContent(folder.path() / "kept" / "result.csv"),
            Gbk("昵称,ID,时间,地址,评论\r\n") + ExpectedPages("comment-date", 0, 1, kPages));
}

// Ctrl-C, SIGTERM and SIGHUP during a long delay between pages end the delay at once, keep the
// page collected before it and save it; the status tells which signal it was.
TEST_F(CollectProgramTest, SignalsEndTheDelayAndKeepWhatWasCollected) {
  const std::string post = Addresses()[0];
  for (const auto& [signal, status] :
       std::vector<std::pair<int, int>>{{SIGINT, 130}, {SIGTERM, 143}, {SIGHUP, 129}}) {
    SCOPED_TRACE(signal);
    const fs::path saved = folder.path() / "result.txt";
    // A delay of ten minutes: only a wait that a stop ends lets the test finish.
    test::ChildProcess process(TERVANE_COLLECT_PATH, Options({"--delay", "600000,600000", "--save",
                                                              saved.string(), post}));
    // The progress line for page 1 shows the run is in its ten-minute wait before page 2.
    ASSERT_TRUE(process.WaitForErrors("page 1 of 4"));
    process.Signal(signal);
    EXPECT_EQ(process.Finish(), status);
    const std::string firstPage = ExpectedPages("comment-date", 0, 1, 1);
    EXPECT_EQ(process.output(), firstPage);
    EXPECT_EQ(test::FileContent(saved), firstPage);
    EXPECT_NE(process.errors().find("stopping after the page under work"), std::string::npos);
  }
}

// A reader that stops reading does not cost the saved result: the run goes on, the file is
// written, and the broken output is named. Without --save the run stops there.
TEST_F(CollectProgramTest, ClosedStandardOutput) {
  const std::string post = Addresses()[0];
  const fs::path saved = folder.path() / "result.csv";
  for (const bool save : {true, false}) {
    // A 200 ms delay keeps the run going after its first line, so the close lands while pages
    // remain.
    std::vector<std::string> options = Options({"--quiet", "--delay", "200,200", post});
    if (save) options.insert(options.end(), {"--save", saved.string()});
    test::ChildProcess process(TERVANE_COLLECT_PATH, options);
    ASSERT_TRUE(process.WaitForOutput("\r\n"));
    process.CloseOutput();
    // Status 1 either way. With --save the run still finishes the file, which the check after the
    // loop reads, since the second pass does not touch it.
    EXPECT_EQ(process.Finish(), 1) << save;
    EXPECT_EQ(process.errors(), "tervane-collect: cannot write to standard output: Broken pipe\n");
  }
  EXPECT_EQ(test::FileContent(saved),
            Gbk("昵称,ID,时间,地址,评论\r\n") + ExpectedPages("comment-date", 0, 1, kPages));
}

// Blanks around an address are no part of it; lines with control characters are no addresses
// (a binary file given by mistake), skipped with one warning. (An address with control
// characters among the arguments is named with them escaped: CommandLineTest.)
TEST_F(CollectProgramTest, AddressesAreCleanedBeforeUse) {
  const std::vector<std::string> posts = Addresses();
  const fs::path file = folder.path() / "addresses.txt";
  std::ofstream(file) << "\xE3\x80\x80 " << posts[1] << "\t\r\n"
                      << "\x7F"
                         "ELF\x02\x01\n"
                      << "a\x1B[2Jb\n\x01\x02\n";
  const Outcome outcome =
      RunCollect(Options({"--quiet", "--addresses", file.string(), " " + posts[0] + "\r"}));
  EXPECT_EQ(outcome.status, 0);
  // The address given as an argument is collected before those read from the file.
  EXPECT_EQ(outcome.output, ExpectedPages("comment-date", 0, 1, kPages) +
                                ExpectedPages("comment-date", 1, 1, kPages));
  EXPECT_EQ(outcome.errors,
            "tervane-collect: warning: " + file.string() +
                ": 3 lines with control characters are no addresses and were skipped, the first "
                "at line 2\n");
}

// Pages that list nobody are named once per post, with how many and from where.
TEST_F(CollectProgramTest, EmptyListingPagesAreNamed) {
  // Page 1 claims 7 pages while only 4 list users, so pages 5 to 7 come back empty.
  const test::SimProcess padded({"--seed", "5", "--posts", "1", "--pages", std::to_string(kPages),
                                 "--users", std::to_string(kUsers), "--fault", "totalpage=7@1"});
  const std::string host = padded.serviceHost();
  const std::string post = "http://" + host + Addresses()[0].substr(Addresses()[0].find('/', 7));
  Outcome outcome = RunCollect({"--service-host", host, "--delay", "0,0", "--quiet", post});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.errors, "tervane-collect: warning: post 1 (" + post +
                                "): 3 listing pages listed no user, from page 5 on\n");
  // Starting at page 7 makes that page the only empty one, named alone.
  outcome = RunCollect({"--service-host", host, "--delay", "0,0", "--quiet", "--start", "7", post});
  EXPECT_EQ(outcome.errors,
            "tervane-collect: warning: post 1 (" + post + "): listing page 7 listed no user\n");
  EXPECT_EQ(padded.UnfiredFaults(), "");
}

TEST_F(CollectProgramTest, CookiesFileCarriesALogin) {
  const test::SimProcess guarded(
      {"--seed", "5", "--posts", "3", "--pages", "4", "--users", "3", "--require-login"});
  const std::string path = Addresses()[0].substr(Addresses()[0].find('/', 7));
  const std::string post = "http://" + guarded.serviceHost() + path;

  Outcome outcome = RunCollect(
      {"--service-host", guarded.serviceHost(), "--quiet", "--interface", "classic", post});
  EXPECT_EQ(outcome.output, "");
  // Without a login, the classic listing gives no page count, nothing is collected and the status
  // is 3.
  EXPECT_EQ(outcome.status, 3);
  EXPECT_NE(outcome.errors.find("the listing gave no page count (not a listing answer); is a "
                                "login needed? see --cookies"),
            std::string::npos)
      << outcome.errors;

  httplib::Client client("127.0.0.1", guarded.port());
  const auto login = client.Post("/login", "username=ann", "application/x-www-form-urlencoded");
  ASSERT_TRUE(login);
  const std::string cookie = login->get_header_value("Set-Cookie");
  // Skips the 4 characters "SUB=" and keeps the value up to the first ';'.
  const std::string session = cookie.substr(4, cookie.find(';') - 4);  // after "SUB="
  const fs::path cookies = folder.path() / "cookies.txt";
  // One Netscape-format line: domain, subdomain flag, path, secure flag, expiry 0, name, value.
  std::ofstream(cookies) << "# Netscape HTTP Cookie File\n\n127.0.0.1\tFALSE\t/\tFALSE\t0\tSUB\t"
                         << session << "\n";
  outcome = RunCollect({"--service-host", guarded.serviceHost(), "--delay", "0,0", "--quiet",
                        "--encoding", "gbk", "--cookies", cookies.string(), post});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.output, ExpectedPages("comment-date", 0, 1, kPages, guarded.serviceHost()));
  EXPECT_EQ(outcome.errors, "");
}

// The last line sums the run up: posts collected, collected in part (a later page failed but
// others came), failed (nothing came), stopped by a signal or by the service, and not begun.
// A run whose every post failed ends with status 3.
TEST_F(CollectProgramTest, SummaryCountsWhatCameOfEachPost) {
  const std::string path = Addresses()[0].substr(Addresses()[0].find('/', 7));
  const std::string unreachable = "http://127.0.0.1:" + std::to_string(test::UnusedPort()) + "/p";
  struct Case {
    const char* name;
    std::vector<std::string> faults;
    std::vector<std::string> options;
    int posts;  // of the simulator's first post, then an unreachable address, then a post page
                // that names no post
    int status;
    std::string summary;  // "collected N lines; " and what it says of the posts
  };
  const Case cases[] = {
      {"every post whole", {}, {}, 1, 0, "collected N lines; 1 of 1 post collected"},
      {"two posts gave nothing",
       {},
       {},
       3,
       0,
       "collected N lines; 1 of 3 posts collected, 2 failed"},
      {"a later page failed",
       {"--fault", "delay=5000@2"},
       {"--timeout", "0.4"},
       2,
       0,
       "collected N lines; 1 of 2 posts collected (1 in part), 1 failed"},
      {"the only page asked for failed",
       {"--fault", "delay=5000@2"},
       {"--timeout", "0.4", "--start", "2", "--end", "2"},
       1,
       3,
       "collected N lines; 0 of 1 post collected, 1 failed"},
      {"the login expired on page 2",
       {"--fault", "login-expiry@2"},
       {"--interface", "current"},
       3,
       3,
       "stopped by the service after collecting N lines; 0 of 3 posts collected, 1 stopped, 2 "
       "not begun"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> simOptions = {"--seed",  "5", "--posts", "3",
                                           "--pages", "4", "--users", "3"};
    simOptions.insert(simOptions.end(), c.faults.begin(), c.faults.end());
    const test::SimProcess sim(simOptions);
    const std::string host = sim.serviceHost();
    std::vector<std::string> options = {"--service-host", host, "--delay", "0,0",
                                        "--encoding",     "gbk"};
    options.insert(options.end(), c.options.begin(), c.options.end());
    const std::string addresses[] = {"http://" + host + path, unreachable,
                                     "http://" + host + "/404/nothing"};
    options.insert(options.end(), addresses, addresses + c.posts);
    const Outcome outcome = RunCollect(options);
    EXPECT_EQ(outcome.status, c.status);
    const std::size_t lines = SplitLines(outcome.output, "\r\n").size();
    std::string summary = c.summary;
    summary.replace(summary.find("N lines"), 7,
                    std::to_string(lines) + (lines == 1 ? " line" : " lines"));
    EXPECT_TRUE(outcome.errors.ends_with("tervane-collect: " + summary + "\n")) << outcome.errors;
    EXPECT_EQ(sim.UnfiredFaults(), "");
  }
}

// A cookies file that is no regular file (a device, a FIFO fed without end) or is one byte over
// the size limit is refused at once with one line. A file at the limit is read.
TEST_F(CollectProgramTest, CookieFilesPastTheSizeLimitAreRefused) {
  const fs::path fifo = folder.path() / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The shell keeps writing `yes` into the FIFO, so it never ends and reading it whole would never
  // finish.
  const test::ChildProcess feeder("/bin/sh", {"-c", "exec yes > \"$0\"", fifo.string()});
  const fs::path longer = folder.path() / "longer.txt";
  const fs::path limit = folder.path() / "limit.txt";
  // 64 lines of kMaxCookieFileBytes/64 - 1 '#' plus a newline make 64 × (kMaxCookieFileBytes/64)
  // bytes, which is the limit when it divides by 64.
  const std::string comments(web::kMaxCookieFileBytes / 64, '#');
  {
    std::ofstream file(limit);
    for (int i = 0; i < 64; ++i) {
      file << comments.substr(1) << '\n';
    }
  }
  // One byte more than the file at the limit.
  std::ofstream(longer) << test::FileContent(limit) << '\n';
  const std::pair<std::string, std::string> cases[] = {
      {"/dev/zero", "it is a character device, not a regular file"},
      {fifo.string(), "it is a FIFO (named pipe), not a regular file"},
      {longer.string(), "larger than 16 MiB"}};
  for (const auto& [file, why] : cases) {
    const Outcome outcome = RunCollect(Options({"--cookies", file, Addresses()[0]}));
    EXPECT_EQ(outcome.status, 2) << file;
    EXPECT_EQ(outcome.output, "");
    EXPECT_EQ(outcome.errors,
              "tervane-collect: cannot read the cookies file " + file + ": " + why + "\n");
  }
  const Outcome atLimit =
      RunCollect(Options({"--quiet", "--cookies", limit.string(), Addresses()[0]}));
  EXPECT_EQ(atLimit.status, 0);
  EXPECT_EQ(atLimit.errors, "");
}

// A cookies file of far more cookies than any browser keeps loads, and the login at its end
// carries the run; lines that are no cookies (a binary file's) and the cookies over the store's
// limits are counted in one warning each.
TEST_F(CollectProgramTest, LargeCookieFileLoadsWithOneWarningEach) {
  const test::SimProcess guarded(
      {"--seed", "5", "--posts", "3", "--pages", "4", "--users", "3", "--require-login"});
  const std::string post =
      "http://" + guarded.serviceHost() + Addresses()[0].substr(Addresses()[0].find('/', 7));
  httplib::Client client("127.0.0.1", guarded.port());
  const auto login = client.Post("/login", "username=ann", "application/x-www-form-urlencoded");
  ASSERT_TRUE(login);
  const std::string cookie = login->get_header_value("Set-Cookie");
  const std::string session = cookie.substr(4, cookie.find(';') - 4);  // after "SUB="

  // 80000 cookies spread over 1000 domains, then the login. The expected count left out, kCookies
  // + 1 - kMaxCookies, together with the successful run, shows that the SUB cookie is kept.
  constexpr std::size_t kCookies = 80000;
  const fs::path cookies = folder.path() / "cookies.txt";
  {
    std::ofstream file(cookies);
    file << "\x7F"
            "ELF\x02\x01\x01\n\x01\x02\n# Netscape HTTP Cookie File\n";
    for (std::size_t i = 0; i < kCookies; ++i) {
      file << ".d" << i % 1000 << ".example.com\tTRUE\t/\tFALSE\t0\tc" << i << "\tv\n";
    }
    file << "127.0.0.1\tFALSE\t/\tFALSE\t0\tSUB\t" << session << "\n";
  }
  const Outcome outcome =
      RunCollect({"--service-host", guarded.serviceHost(), "--delay", "0,0", "--quiet",
                  "--encoding", "gbk", "--cookies", cookies.string(), post});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.output, ExpectedPages("comment-date", 0, 1, kPages, guarded.serviceHost()));
  EXPECT_EQ(outcome.errors,
            "tervane-collect: warning: " + cookies.string() +
                ": 2 lines are no cookie lines and were skipped, the first at line 1\n"
                "tervane-collect: warning: " +
                cookies.string() + ": " + std::to_string(kCookies + 1 - web::kMaxCookies) +
                " cookies were left out: the store keeps 180 cookies a domain and 3000 in all\n");
}

// --help names every option the command line takes, the interfaces with a sentence each, and
// every exit status; the manual page is made from it.
TEST(CollectOptionsTest, HelpNamesEveryOptionAndExitStatus) {
  const std::string help = app::Usage();
  for (const std::string& option : app::OptionNames()) {
    // Each option name must open a help line: a newline and two spaces before it, and a space
    // after it.
    EXPECT_NE(help.find("\n  " + option + " "), std::string::npos) << option;
  }
  for (const char* part :
       {"--interface auto|classic|current\n", "(default auto)",
        "\n                               auto: ", "\n                               classic: ",
        "\n                               current: ", "\nExit status:\n  0  ", "\n  1  ", "\n  2  ",
        "\n  3  ", "\n  4  ", "\n  128 + N  "}) {
    EXPECT_NE(help.find(part), std::string::npos) << part;
  }
}

TEST(CollectOptionsTest, BadInputGetsOneLineAndStatus2) {
  const test::TempDir folder;
  // Each case must give status 2, no output and exactly one line on standard error. In the
  // --service-host "--delay" case, "--delay" is taken as the host and refused.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--type", "shares", "a"}, "--type must be comment, repost or like, not 'shares'"},
      {{"--start", "x1", "a"}, "--start needs a whole number, not 'x1'"},
      {{"--end=", "a"}, "--end needs a whole number, not ''"},
      {{"--delay", "100", "a"}, "--delay needs two whole numbers of milliseconds as LOW,HIGH"},
      {{"--timeout", "0", "a"}, "--timeout needs a number of seconds above 0"},
      {{"--encoding", "latin1", "a"}, "--encoding must be utf-8 or gbk, not 'latin1'"},
      {{"--save-encoding", "gb2312", "--save", "x.csv", "a"},
       "--save-encoding must be utf-8 or gbk, not 'gb2312'"},
      {{"--save-encoding", "utf-8", "a"}, "--save-encoding needs --save"},
      {{"--service-host", "a b:80", "a"}, "--service-host needs HOST or HOST:PORT"},
      {{"--service-host", "h:70000", "a"}, "--service-host needs HOST or HOST:PORT"},
      {{"--service-host", "--delay", "0,0", "a"}, "--service-host needs HOST or HOST:PORT"},
      {{"--bogus", "a"}, "unknown option '--bogus'"},
      {{"--quiet=yes", "a"}, "--quiet takes no value"},
      {{"a", "--save"}, "--save needs a value"},
      {{}, "no post addresses"},
      {{"--addresses", (folder.path() / "none.txt").string()},
       "cannot read the addresses file " + (folder.path() / "none.txt").string() +
           ": No such file or directory"},
      {{"--cookies", folder.path().string(), "weibo.com/1234567890/N4xlMvjhI"},
       "cannot read the cookies file " + folder.path().string() +
           ": it is a folder, not a regular file"},
  };
  for (const auto& [arguments, message] : cases) {
    const Outcome outcome = RunCollect(arguments);
    EXPECT_EQ(outcome.status, 2) << message;
    EXPECT_EQ(outcome.output, "");
    EXPECT_TRUE(outcome.errors.starts_with("tervane-collect: " + message)) << outcome.errors;
    EXPECT_EQ(std::count(outcome.errors.begin(), outcome.errors.end(), '\n'), 1) << message;
  }
  // Unknown and malformed options in one form.
  EXPECT_EQ(RunCollect({"--x"}).errors, "tervane-collect: unknown option '--x'; see --help\n");
  EXPECT_EQ(RunCollect({"--start", "x1", "a"}).errors,
            "tervane-collect: --start needs a whole number, not 'x1'; see --help\n");
  const Outcome help = RunCollect({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.output.starts_with("Usage: tervane-collect [options] [ADDRESS ...]\n"));
  EXPECT_EQ(RunCollect({"--version"}).output, "tervane-collect (Tervane) 1.21\n");
}

}  // namespace
