// tervane-collect's run journal against tervane-sim: a run stopped by the service, by a signal or
// by SIGKILL at any moment and then resumed gives exactly the lines of an uninterrupted run, on
// both interfaces; the report; and journals that are none are refused unchanged.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/SimProcess.h"
#include "support/TestText.h"

namespace {

using test::FileContent;

struct Outcome {
  int status = 0;
  std::string output;
  std::string errors;
};

Outcome Collect(const std::vector<std::string>& arguments) {
  test::ChildProcess process(TERVANE_COLLECT_PATH, arguments, "", true);
  const int status = process.Finish();
  return {status, process.output(), process.errors()};
}

void WriteFile(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

// Runs `sql` on the SQLite database at `path`.
bool ChangeDatabase(const std::string& path, const std::string& sql) {
  sqlite3* database = nullptr;
  const bool changed = sqlite3_open(path.c_str(), &database) == SQLITE_OK &&
                       sqlite3_exec(database, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(database);
  return changed;
}

// What a killed run printed and then what its resume printed: together the lines of an
// uninterrupted run, none missing, and at most one page's (5 lines) printed twice.
void ExpectContinues(const std::string& first, const std::string& rest, const std::string& whole) {
  ASSERT_EQ(whole.compare(0, first.size(), first), 0) << "the killed run's lines differ";
  ASSERT_LE(rest.size(), whole.size());
  ASSERT_EQ(whole.compare(whole.size() - rest.size(), rest.size(), rest), 0)
      << "the resume's lines differ";
  ASSERT_GE(first.size() + rest.size(), whole.size()) << "lines are missing";
  const std::string twice =
      whole.substr(whole.size() - rest.size(), first.size() + rest.size() - whole.size());
  EXPECT_LE(std::count(twice.begin(), twice.end(), '\n'), 5) << twice;
}

// A simulator of 2 posts of 4 pages of 5 users, with `faults`; its fixture files (the posts'
// addresses) are written into the test's folder.
class JournalTest : public testing::Test {
 protected:
  std::vector<std::string> SimArguments(const std::vector<std::string>& faults) const {
    std::vector<std::string> arguments{
        "--seed", "5",       "--posts", "2",          "--pages",
        "4",      "--users", "5",       "--fixtures", m_folder.path().string()};
    for (const std::string& fault : faults) {
      arguments.push_back("--fault");
      arguments.push_back(fault);
    }
    return arguments;
  }
  // The two posts' addresses on `sim`, the last simulator started.
  std::vector<std::string> Posts(const test::SimProcess& sim) const {
    return sim.PostsOf(m_folder.path());
  }
  // The options of a run through `interface` on `sim`, with `more`, then the posts.
  std::vector<std::string> RunArguments(const test::SimProcess& sim, const std::string& interface,
                                        std::vector<std::string> more) const {
    std::vector<std::string> arguments{
        "--service-host", sim.serviceHost(), "--delay", "0,0", "--encoding", "gbk",
        "--interface",    interface};
    arguments.insert(arguments.end(), more.begin(), more.end());
    for (const std::string& post : Posts(sim)) {
      arguments.push_back(post);
    }
    return arguments;
  }
  std::string Path(const std::string& name) const { return (m_folder.path() / name).string(); }

  test::TempDir m_folder;
};

// The service refuses page 3 of the first post until the run gives up; the run goes on from
// the journal against the same, now healthy, server: what it prints continues what the first
// run printed, and --save holds the whole run.
TEST_F(JournalTest, ARunBlockedByTheServiceGoesOnWhereItStopped) {
  for (const std::string interface : {"current", "classic"}) {
    SCOPED_TRACE(interface);
    const test::SimProcess healthy(SimArguments({}));
    // Each refusal and its five waits; on the current interface the request with a fresh XSRF
    // token before them.
    const test::SimProcess blocking(
        SimArguments({interface == "current" ? "throttle=7:0@3" : "throttle=6:0@3"}));
    ASSERT_TRUE(healthy.running() && blocking.running());
    const Outcome whole = Collect(RunArguments(healthy, interface, {"--quiet"}));
    ASSERT_EQ(whole.status, 0) << whole.errors;

    const std::string journal = Path(interface + ".sqlite");
    const Outcome first =
        Collect(RunArguments(blocking, interface, {"--quiet", "--journal", journal}));
    EXPECT_EQ(first.status, 3);
    const Outcome rest =
        Collect({"--resume", journal, "--quiet", "--encoding", "gbk", "--save", Path("saved.txt")});
    EXPECT_EQ(rest.status, 0) << rest.errors;
    // The blocking server's host stands in the lines; the healthy one's in the whole run's.
    std::string printed = first.output + rest.output;
    const auto sameHost = [&](std::string text) {
      for (std::size_t at; (at = text.find(blocking.serviceHost())) != std::string::npos;) {
        text.replace(at, blocking.serviceHost().size(), healthy.serviceHost());
      }
      return text;
    };
    EXPECT_EQ(sameHost(printed), whole.output);
    EXPECT_EQ(sameHost(FileContent(Path("saved.txt"))), whole.output);
    const Outcome report = Collect({"--report", journal});
    EXPECT_EQ(report.status, 0);
    EXPECT_NE(report.output.find("1\tdone\t"), std::string::npos) << report.output;
    EXPECT_NE(report.output.find("2\tdone\t"), std::string::npos) << report.output;
    EXPECT_EQ(blocking.UnfiredFaults(), "");
  }
}

// The service refuses a comment's reply list until the run gives up: the run that goes on from
// the journal continues inside those replies, and the two print the lines of a whole run.
TEST_F(JournalTest, ARunBlockedInsideRepliesGoesOnThere) {
  const test::SimProcess healthy(SimArguments({}));
  const test::SimProcess blocking(SimArguments({"throttle=7:0@replies"}));
  ASSERT_TRUE(healthy.running() && blocking.running());
  const Outcome whole = Collect(RunArguments(healthy, "current", {"--replies"}));
  ASSERT_EQ(whole.status, 0) << whole.errors;

  const std::string journal = Path("replies.sqlite");
  const Outcome first =
      Collect(RunArguments(blocking, "current", {"--quiet", "--replies", "--journal", journal}));
  EXPECT_EQ(first.status, 3);
  const Outcome rest = Collect({"--resume", journal, "--quiet", "--encoding", "gbk"});
  EXPECT_EQ(rest.status, 0) << rest.errors;
  std::string printed = first.output + rest.output;
  for (std::size_t at; (at = printed.find(blocking.serviceHost())) != std::string::npos;) {
    printed.replace(at, blocking.serviceHost().size(), healthy.serviceHost());
  }
  EXPECT_EQ(printed, whole.output);
  // The first run stopped inside the replies of a comment of the first page.
  EXPECT_LT(first.output.size(), whole.output.size() / 4);
  EXPECT_EQ(blocking.UnfiredFaults(), "");

  // The report counts each post's replies in a last column, as the whole run's progress did,
  // against the service's count of them, and names the reply lists that ended early as the
  // whole run's warnings did.
  const std::vector<std::string> rows =
      test::SplitLines(Collect({"--report", journal}).output, "\n");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], "post\tstate\tcollected\tcount\tended\taddress\treplies");
  for (std::size_t post = 1; post < rows.size(); ++post) {
    const std::string column = rows[post].substr(rows[post].rfind('\t') + 1);
    const std::string replies = column.substr(0, column.find(' '));
    EXPECT_NE(replies, "0");
    EXPECT_NE(column.find(" of "), std::string::npos) << column;
    std::size_t cut = 0;
    for (const std::string& line : test::SplitLines(whole.errors, "\n")) {
      cut += line.starts_with("tervane-collect: warning: post " + std::to_string(post) + " (") &&
             line.find("repl") != std::string::npos;
    }
    EXPECT_EQ(column.find("ended early") != std::string::npos, cut > 0) << column;
    const std::size_t said =
        whole.errors.find("tervane-collect: post " + std::to_string(post) + " of 2: ");
    ASSERT_NE(said, std::string::npos) << whole.errors;
    EXPECT_NE(whole.errors.substr(said, whole.errors.find('\n', said) - said)
                  .find(", and " + replies + " replies; ended: "),
              std::string::npos)
        << rows[post] << "\n"
        << whole.errors;
  }
}

// SIGKILL at moments before, inside and between pages, in either post: the run resumed from its
// journal saves exactly the lines of an uninterrupted run, never one twice or one missing, and
// what it prints continues what the killed run printed.
TEST_F(JournalTest, ARunKilledAtAnyMomentResumesWithoutLossOrRepeat) {
  struct Moment {
    const char* name;
    const char* after;  // what the run has said on standard error when it is killed
    int waitMs;         // and how long after that
  };
  // Each listing page takes 100 ms to come, and the run waits 150 ms after each.
  const Moment moments[] = {
      {"before the first page", "post 1 of 2", 0},
      {"in the delay after page 1", "page 1 of", 50},
      {"inside page 2", "page 1 of", 200},
      {"inside the second post", "post 2 of 2", 120},
      {"on the second post's last page", "post 2 of 2, page 3 of", 200},
  };
  const test::SimProcess sim(SimArguments({"delay=100@listing"}));
  ASSERT_TRUE(sim.running());
  for (const std::string interface : {"current", "classic"}) {
    const Outcome whole = Collect(RunArguments(sim, interface, {"--quiet"}));
    ASSERT_EQ(whole.status, 0) << whole.errors;
    for (const Moment& moment : moments) {
      SCOPED_TRACE(interface + ", " + moment.name);
      const std::string journal = Path(interface + moment.name + ".sqlite");
      std::string printed;
      {
        test::ChildProcess process(
            TERVANE_COLLECT_PATH,
            RunArguments(sim, interface, {"--delay", "150,150", "--journal", journal}));
        ASSERT_TRUE(process.WaitForErrors(moment.after));
        ::usleep(static_cast<useconds_t>(moment.waitMs) * 1000);
        process.Signal(SIGKILL);
        EXPECT_EQ(process.Finish(), 128 + SIGKILL);
        printed = process.output();
      }
      const std::string saved = Path("saved.txt");
      const Outcome rest =
          Collect({"--resume", journal, "--quiet", "--encoding", "gbk", "--save", saved});
      EXPECT_EQ(rest.status, 0) << rest.errors;
      EXPECT_EQ(FileContent(saved), whole.output);
      // Standard output of the killed run and of the resume: no line lost.
      ExpectContinues(printed, rest.output, whole.output);
    }
  }
  EXPECT_EQ(sim.UnfiredFaults(), "");
}

// Each post's end says how much of its list was collected against the service's own count and
// why the list ended, on standard error and in the journal's report.
TEST_F(JournalTest, CoverageSaysHowMuchAndWhyEachListEnded) {
  // The service serves two pages of each post, though its count says four pages' worth.
  const test::SimProcess sim(SimArguments({"cap=2"}));
  ASSERT_TRUE(sim.running());
  const std::string journal = Path("capped.sqlite");
  const Outcome run = Collect(RunArguments(sim, "current", {"--journal", journal}));
  EXPECT_EQ(run.status, 0) << run.errors;
  // 5 users a page, the third item of every even page without a user: 5 + 4 listed.
  for (const char* line :
       {"post 1 of 2: 9 of 20 listed (the service's count); ended: the service served no more "
        "pages\n",
        "post 2 of 2: 9 of 20 listed (the service's count); ended: the service served no more "
        "pages\n"}) {
    EXPECT_NE(run.errors.find(line), std::string::npos) << run.errors;
  }
  const Outcome report = Collect({"--report", journal});
  EXPECT_EQ(report.status, 0);
  const std::vector<std::string> rows = test::SplitLines(report.output, "\n");
  ASSERT_EQ(rows.size(), 3u) << report.output;
  EXPECT_EQ(rows[0], "post\tstate\tcollected\tcount\tended\taddress");
  EXPECT_EQ(rows[1], "1\tdone\t9\t20\tthe service served no more pages\t" + Posts(sim)[0]);
  EXPECT_EQ(sim.UnfiredFaults(), "");

  const test::SimProcess whole(SimArguments({}));
  const Outcome ended = Collect(RunArguments(whole, "current", {"--end", "3"}));
  EXPECT_NE(ended.errors.find("post 1 of 2: 14 of 20 listed (the service's count); ended: the "
                              "end page asked for"),
            std::string::npos)
      << ended.errors;
}

// What is not a journal of a collection run this program can go on with is refused with one
// line, and left as it was; a journal is never overwritten.
TEST_F(JournalTest, WhatIsNoUsableJournalIsRefusedUnchanged) {
  const test::SimProcess sim(SimArguments({}));
  ASSERT_TRUE(sim.running());
  const std::string good = Path("good.sqlite");
  ASSERT_EQ(Collect(RunArguments(sim, "current", {"--quiet", "--journal", good})).status, 0);
  const std::string journal = FileContent(good);

  struct Case {
    const char* name;
    std::string content;  // empty: made by `sql` from a copy of the good journal
    std::string sql;
    const char* says;
  };
  const Case cases[] = {
      {"a text file", "post addresses\n", "", "it is not a run journal"},
      {"a cut journal", journal.substr(0, journal.size() / 2), "", "it is damaged"},
      {"another program's database", "", "PRAGMA application_id = 7;", "not a run journal"},
      {"a newer version", "", "PRAGMA user_version = 4;",
       "was written by a newer Tervane (journal version 4)"},
      {"a run of another kind", "", "UPDATE run SET kind = 'draw';",
       "records a run of another kind (draw)"},
      // Tables and values are input too: what no run could have written is refused.
      {"no item table", "", "DROP TABLE item;", "it is damaged (no such table: item)"},
      {"a column missing", "", "ALTER TABLE post DROP COLUMN cursor;",
       "it is damaged (no such column: cursor)"},
      {"a next page near 2^63", "", "UPDATE post SET next_page = 9223372036854775807;",
       "post 1's next page 9223372036854775807 is out of range"},
      {"a next page past the list's pages", "",
       "UPDATE post SET total_pages = 2, next_page = 9 WHERE number = 2;",
       "post 2's next page 9 is out of range"},
      {"an unknown interface", "", "UPDATE run SET interface = 'telepathy';",
       "interface \"telepathy\" is unknown"},
      {"an unknown listing", "", "UPDATE run SET listing = 'gossip';",
       "listings \"gossip\" are none Tervane knows"},
      {"an unknown item shape", "", "UPDATE run SET item_shape = 99;", "item shape 99"},
      {"a negative count", "", "UPDATE post SET collected = -1 WHERE number = 2;",
       "post 2's collected count is negative"},
      {"an unknown post state", "", "UPDATE post SET state = 'dreaming';",
       "post 1's state is unknown"},
      {"a cursor that is none", "", "UPDATE post SET cursor = '12x';", "cursor is no cursor"},
      {"items of a post it lacks", "", "UPDATE item SET post = 7 WHERE rowid = 1;",
       "items of posts it lacks"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Path(std::string(c.name) + ".sqlite");
    if (c.sql.empty()) {
      WriteFile(path, c.content);
    } else {
      WriteFile(path, journal);
      ASSERT_TRUE(ChangeDatabase(path, c.sql));
    }
    const std::string before = FileContent(path);
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--resume", path}, std::vector<std::string>{"--report", path},
          std::vector<std::string>{"--from-journal", path, "--participants",
                                   Path("participants.csv")}}) {
      const Outcome run = Collect(arguments);
      EXPECT_EQ(run.status, 2);
      EXPECT_NE(run.errors.find(c.says), std::string::npos) << run.errors;
      EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
      EXPECT_EQ(run.output, "");
    }
    EXPECT_EQ(FileContent(path), before);
  }
  const Outcome overwrite = Collect(RunArguments(sim, "current", {"--journal", good}));
  EXPECT_EQ(overwrite.status, 2);
  EXPECT_NE(overwrite.errors.find("a journal is never overwritten"), std::string::npos);
  EXPECT_EQ(FileContent(good), journal);

  // What a journal already says cannot be said anew beside --resume.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--resume", good, "--type", "like"},
        std::vector<std::string>{"--resume", good, "--template", "#ID#"},
        std::vector<std::string>{"--resume", good, "http://127.0.0.1:1/1/ABCDEFGHI"}}) {
    const Outcome run = Collect(arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.errors.find("with --resume"), std::string::npos) << run.errors;
  }
}

// A journal belongs to one run at a time: a second run, or a report, is refused at once while
// the first holds it. No output may be a journal, under any name: it would be replaced by lines
// or a table. Nothing is asked of the service and the journal stays as it was.
TEST_F(JournalTest, OneRunHoldsAJournalAndNoOutputIsOne) {
  const test::SimProcess sim(SimArguments({"delay=200@listing"}));
  ASSERT_TRUE(sim.running());
  const std::string journal = Path("held.csv");
  {
    test::ChildProcess first(TERVANE_COLLECT_PATH,
                             RunArguments(sim, "current", {"--journal", journal}));
    ASSERT_TRUE(first.WaitForErrors("page 1 of"));
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--resume", journal},
          std::vector<std::string>{"--report", journal}}) {
      const Outcome second = Collect(arguments);
      EXPECT_EQ(second.status, 2);
      EXPECT_NE(second.errors.find("it is in use by another run"), std::string::npos)
          << second.errors;
      EXPECT_EQ(std::count(second.errors.begin(), second.errors.end(), '\n'), 1);
    }
    first.Signal(SIGINT);
    EXPECT_EQ(first.Finish(), 128 + SIGINT);
  }
  const std::string link = Path("link.csv");
  std::filesystem::create_symlink(journal, link);
  const std::string before = FileContent(journal);
  const std::string fresh = Path("fresh.sqlite");
  const std::vector<std::string> cases[] = {
      RunArguments(sim, "current", {"--journal", fresh, "--save", Path("./fresh.sqlite")}),
      {"--resume", journal, "--save", journal},
      {"--resume", link, "--save", journal},
      {"--resume", journal, "--participants", link},
      {"--from-journal", journal, "--participants", link},
      {"--from-journal", journal, "--draw", "1", "--seed", "s", "--proof", link},
  };
  for (const std::vector<std::string>& arguments : cases) {
    SCOPED_TRACE(arguments[2]);
    const Outcome refused = Collect(arguments);
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.errors.find("names the journal"), std::string::npos) << refused.errors;
    EXPECT_EQ(refused.output, "");
    EXPECT_EQ(FileContent(journal), before);
    EXPECT_FALSE(std::filesystem::exists(fresh));
  }
}

// A journal is made whole under a name of its own and then put in place: a run killed in its
// first milliseconds leaves either no journal, so the next run may use the name, or a whole one.
TEST_F(JournalTest, ARunKilledAsItsJournalIsMadeLeavesNoneOrAWholeOne) {
  const test::SimProcess sim(SimArguments({}));
  ASSERT_TRUE(sim.running());
  for (int moment = 0; moment < 12; ++moment) {
    SCOPED_TRACE(moment);
    const std::string journal = Path("made" + std::to_string(moment) + ".sqlite");
    {
      test::ChildProcess run(TERVANE_COLLECT_PATH,
                             RunArguments(sim, "current", {"--quiet", "--journal", journal}));
      ::usleep(static_cast<useconds_t>(moment) * 1500);
      run.Signal(SIGKILL);
      run.Finish();
    }
    const Outcome after =
        std::filesystem::exists(journal)
            ? Collect({"--report", journal})
            : Collect(RunArguments(sim, "current", {"--quiet", "--journal", journal}));
    EXPECT_EQ(after.status, 0) << after.errors;
  }
}

// A killed --dedupe run printed nothing; its resume prints exactly what one uninterrupted
// --dedupe run prints, the killed run's lines among them.
TEST_F(JournalTest, AKilledDedupeRunAndItsResumePrintWhatOneRunPrints) {
  const test::SimProcess sim(SimArguments({"delay=100@listing"}));
  ASSERT_TRUE(sim.running());
  // Lines of the time alone: most come many times over, in both posts.
  const std::vector<std::string> dedupe{"--dedupe", "--type", "comment,like", "--template",
                                        "#时间#"};
  const Outcome whole = Collect(RunArguments(sim, "classic", dedupe));
  ASSERT_EQ(whole.status, 0) << whole.errors;
  const std::string journal = Path("dedupe.sqlite");
  std::vector<std::string> arguments = RunArguments(sim, "classic", dedupe);
  arguments.insert(arguments.end(), {"--journal", journal});
  {
    test::ChildProcess killed(TERVANE_COLLECT_PATH, arguments);
    ASSERT_TRUE(killed.WaitForErrors("post 2 of 2"));
    killed.Signal(SIGKILL);
    EXPECT_EQ(killed.Finish(), 128 + SIGKILL);
    EXPECT_EQ(killed.output(), "");
  }
  const Outcome rest = Collect({"--resume", journal, "--quiet", "--encoding", "gbk"});
  EXPECT_EQ(rest.status, 0) << rest.errors;
  EXPECT_EQ(rest.output, whole.output);
  EXPECT_LT(std::count(whole.output.begin(), whole.output.end(), '\n'), 40);
}

}  // namespace
