// Runs that a hostile service, a reader that closes the output or a journal that cannot be
// written cut short, each resumed from its journal: the resume retries what failed, whatever the
// cause, and the whole run's lines are those of an uninterrupted run, on both interfaces.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/SimProcess.h"
#include "support/TestText.h"

namespace {

using test::FileContent;
using test::SplitLines;

// What cuts the first run short besides the service's faults.
enum class Cut {
  kNone,
  kOutputClosed,  // the reader closes standard output after the first lines
  kJournalFull,   // the journal's files may not grow past their size after the first page
};

struct Case {
  const char* name;
  const char* interface;
  std::vector<std::string> faults;  // tervane-sim's --fault switches
  std::vector<std::string> more;    // options of the first run
  Cut cut = Cut::kNone;
  int status = 0;          // the first run's exit status
  const char* says = "";   // what its standard error says
  const char* state = "";  // post 1's state in the report
  const char* ended = "";  // and why its list ended
};

const Case kCases[] = {
    {"an HTTP status",
     "classic",
     {"status=500@2"},
     {},
     Cut::kNone,
     0,
     "listing page 2 came cut short or is no listing (HTTP 500); the post stops there",
     "failed",
     "failed at page 2 (HTTP 500)"},
    {"an HTTP status",
     "current",
     {"status=500@2"},
     {},
     Cut::kNone,
     0,
     "listing page 2 (HTTP 500) gave no listing; the post stops there",
     "failed",
     "failed at page 2 (HTTP 500)"},
    {"a time limit",
     "classic",
     {"delay=3000@3"},
     {"--timeout", "0.5"},
     Cut::kNone,
     0,
     "timed out after 0.5 s)",
     "failed",
     "failed at page 3 (request to 127.0.0.1:"},
    {"a transport error",
     "current",
     {"reset@2"},
     {},
     Cut::kNone,
     0,
     "ended: failed at page 2 (connection closed before the answer ended)",
     "failed",
     "failed at page 2 (connection closed before the answer ended)"},
    {"an answer that cannot be read",
     "classic",
     {"truncate-escape@2"},
     {},
     Cut::kNone,
     0,
     "listing page 2 came cut short or is no listing",
     "failed",
     "failed at page 2 ("},
    {"an answer that cannot be read",
     "current",
     {"html-error@3"},
     {},
     Cut::kNone,
     0,
     "ended: failed at page 3 (an HTML page, not a listing answer)",
     "failed",
     "failed at page 3 (an HTML page, not a listing answer)"},
    {"the post page",
     "classic",
     {"status=500@post"},
     {},
     Cut::kNone,
     3,
     "ended: failed (HTTP 500)",
     "failed",
     "failed (HTTP 500)"},
    {"HTTP 432 until the waits are used up",
     "classic",
     {"throttle=6:0@3"},
     {},
     Cut::kNone,
     3,
     "the service kept refusing requests as too many",
     "stopped-by-service",
     "the service refused too many requests"},
    {"HTTP 432 until the waits are used up",
     "current",
     {"throttle=7:0@3"},  // the request with a fresh XSRF token, then the five waits
     {},
     Cut::kNone,
     3,
     "the service kept refusing requests as too many",
     "stopped-by-service",
     "the service refused too many requests"},
    {"standard output closed",
     "classic",
     {},
     {"--delay", "200,200"},
     Cut::kOutputClosed,
     1,
     "output closed after collecting",
     "output-closed",
     "output closed"},
    {"a journal that cannot grow",
     "current",
     {},
     {"--delay", "300,300"},
     Cut::kJournalFull,
     4,
     "; the run stopped, what was kept can be resumed",
     "working",
     ""},
};

// A simulator of 2 posts of 4 pages of 5 users on `port` (any when 0), with `faults`.
std::unique_ptr<test::SimProcess> Simulator(int port, const std::vector<std::string>& faults,
                                            const std::filesystem::path& fixtures) {
  std::vector<std::string> arguments{
      "--seed", "5",       "--posts", "2",          "--pages",
      "4",      "--users", "5",       "--fixtures", fixtures.string()};
  if (port != 0) arguments.insert(arguments.end(), {"--port", std::to_string(port)});
  for (const std::string& fault : faults) {
    arguments.insert(arguments.end(), {"--fault", fault});
  }
  return std::make_unique<test::SimProcess>(arguments);
}

struct Outcome {
  int status = 0;
  std::string output;
  std::string errors;
};

Outcome Collect(const std::vector<std::string>& arguments) {
  test::ChildProcess process(TERVANE_COLLECT_PATH, arguments);
  const int status = process.Finish();
  return {status, process.output(), process.errors()};
}

std::vector<std::string> SortedLines(const std::string& text) {
  std::vector<std::string> lines = SplitLines(text, "\r\n");
  std::sort(lines.begin(), lines.end());
  return lines;
}

// The size of the file at `path`, 0 when there is none.
rlim_t SizeOf(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 ? static_cast<rlim_t>(status.st_size) : 0;
}

// Runs tervane-collect with `arguments` and cuts it short as `cut` says, once its first page is
// collected.
Outcome CollectCut(const std::vector<std::string>& arguments, Cut cut, const std::string& journal) {
  if (cut == Cut::kNone) return Collect(arguments);
  // SIGXFSZ ignored, a write past the file size limit fails with EFBIG, as on a full disk.
  std::vector<std::string> shell{"-c", "trap '' XFSZ; exec \"$0\" \"$@\"", TERVANE_COLLECT_PATH};
  shell.insert(shell.end(), arguments.begin(), arguments.end());
  test::ChildProcess process("/bin/sh", shell);
  EXPECT_TRUE(process.WaitForErrors("page 1 of 4"));
  if (cut == Cut::kOutputClosed) {
    process.CloseOutput();
  } else {
    // In the delay after page 1: no journal file may grow from here on.
    const rlim_t size = std::max(SizeOf(journal), SizeOf(journal + "-wal"));
    const struct rlimit limit { size, size };
    EXPECT_EQ(::prlimit(process.pid(), RLIMIT_FSIZE, &limit, nullptr), 0);
  }
  const int status = process.Finish();
  return {status, process.output(), process.errors()};
}

TEST(JournalResumeTest, AResumeRetriesWhateverFailedAndCompletesTheRun) {
  const test::TempDir folder;
  const std::filesystem::path fixtures = folder.path() / "fixtures";
  std::filesystem::create_directories(fixtures);
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.name) + ", " + c.interface);
    const std::string journal = (folder.path() / "journal.sqlite").string();
    for (const char* suffix : {"", "-wal", "-shm"}) {
      std::filesystem::remove(journal + suffix);
    }
    auto sim = Simulator(0, c.faults, fixtures);
    ASSERT_TRUE(sim->running());
    const int port = sim->port();
    std::vector<std::string> options{"--service-host", sim->serviceHost(), "--encoding", "gbk",
                                     "--interface",    c.interface,        "--delay",    "0,0"};
    const std::vector<std::string> posts = sim->PostsOf(fixtures);
    std::vector<std::string> first = options;
    first.insert(first.end(), c.more.begin(), c.more.end());
    first.insert(first.end(), {"--journal", journal});
    first.insert(first.end(), posts.begin(), posts.end());
    const Outcome cut = CollectCut(first, c.cut, journal);
    EXPECT_EQ(cut.status, c.status) << cut.errors;
    EXPECT_NE(cut.errors.find(c.says), std::string::npos) << cut.errors;
    const Outcome report = Collect({"--report", journal});
    const std::vector<std::string> rows = SplitLines(report.output, "\n");
    ASSERT_GE(rows.size(), 2u) << report.output;
    EXPECT_TRUE(rows[1].starts_with(std::string("1\t") + c.state + "\t")) << rows[1];
    EXPECT_NE(rows[1].find(std::string("\t") + c.ended), std::string::npos) << rows[1];

    // The service mended, on the same address: the resume completes the run.
    sim.reset();
    sim = Simulator(port, {}, fixtures);
    ASSERT_TRUE(sim->running());
    std::vector<std::string> whole = options;
    whole.insert(whole.end(), posts.begin(), posts.end());
    const Outcome uninterrupted = Collect(whole);
    ASSERT_EQ(uninterrupted.status, 0) << uninterrupted.errors;
    const std::string saved = (folder.path() / "saved.txt").string();
    const Outcome rest = Collect({"--resume", journal, "--encoding", "gbk", "--save", saved});
    EXPECT_EQ(rest.status, 0) << rest.errors;
    EXPECT_EQ(FileContent(saved), uninterrupted.output);
    // What the two runs printed: every line once. A failed post's later lines come after the
    // posts the first run went on with.
    if (c.cut != Cut::kOutputClosed) {
      EXPECT_EQ(SortedLines(cut.output + rest.output), SortedLines(uninterrupted.output));
    }
    const std::size_t lines = SplitLines(uninterrupted.output, "\r\n").size();
    EXPECT_NE(rest.errors.find("tervane-collect: collected " + std::to_string(lines) +
                               " lines; 2 of 2 posts collected; this resume added "),
              std::string::npos)
        << rest.errors;

    const Outcome again = Collect({"--resume", journal});
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.output, "");
    EXPECT_EQ(again.errors, "tervane-collect: nothing to resume: all 2 posts done\n");
  }
}

}  // namespace
