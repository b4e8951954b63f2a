// tervane-collect's several listings in one run, its participant table and its draw, against
// tervane-sim serving a crowd: the same users comment, repost and like across posts.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/CrowdTable.h"
#include "support/SimProcess.h"
#include "support/TestText.h"

namespace {

using test::kCrowdTable;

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

// What `command` prints on standard output, and whether it ended with status 0.
std::pair<bool, std::string> Shell(const std::string& command) {
  std::string output;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return {false, output};
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    output.append(buffer, got);
  }
  return {::pclose(pipe) == 0, output};
}

// `text` with every "127.0.0.1:PORT" of `sim` written as "HOST".
std::string WithoutPort(std::string text, const test::SimProcess& sim) {
  for (std::size_t at; (at = text.find(sim.serviceHost())) != std::string::npos;) {
    text.replace(at, sim.serviceHost().size(), "HOST");
  }
  return text;
}

// A crowd of 6 people over 2 posts of 2 pages of 4 users in each listing.
class ParticipantsTest : public testing::Test {
 protected:
  std::vector<std::string> SimArguments(const std::vector<std::string>& faults = {}) const {
    std::vector<std::string> arguments{"--seed",  "7", "--posts",    "2",
                                       "--pages", "2", "--users",    "4",
                                       "--crowd", "6", "--fixtures", m_folder.path().string()};
    for (const std::string& fault : faults) {
      arguments.push_back("--fault");
      arguments.push_back(fault);
    }
    return arguments;
  }
  std::vector<std::string> Posts(const test::SimProcess& sim) const {
    return sim.PostsOf(m_folder.path());
  }
  // The options of a run of `type` through the current interface, with `more`, then `posts`.
  std::vector<std::string> RunArguments(const test::SimProcess& sim, const std::string& type,
                                        std::vector<std::string> more,
                                        std::vector<std::string> posts = {}) const {
    std::vector<std::string> arguments{
        "--service-host", sim.serviceHost(), "--delay", "0,0", "--interface",
        "current",        "--quiet",         "--type",  type};
    arguments.insert(arguments.end(), more.begin(), more.end());
    if (posts.empty()) posts = Posts(sim);
    arguments.insert(arguments.end(), posts.begin(), posts.end());
    return arguments;
  }
  std::string Path(const std::string& name) const { return (m_folder.path() / name).string(); }

  test::TempDir m_folder;
};

// Several listings: each post's listings in the order given, each exactly as a run of that
// listing alone over that post writes it; the participant table merges them.
TEST_F(ParticipantsTest, SeveralListingsRunPostByPostAndMergeIntoOneTable) {
  const test::SimProcess sim(SimArguments());
  ASSERT_TRUE(sim.running());
  const std::string table = Path("participants.csv");
  std::vector<std::string> arguments =
      RunArguments(sim, "like,comment,repost", {"--participants", table});
  arguments.erase(std::find(arguments.begin(), arguments.end(), "--quiet"));
  const Outcome run = Collect(arguments);
  ASSERT_EQ(run.status, 0) << run.errors;
  // Progress and warnings name the post and the listing.
  for (const std::string& said : std::vector<std::string>{
           "\ntervane-collect: post 2 of 2, repost: 7 of 8 listed (the service's count); ended: "
           "the "
           "list's end\n",
           "\ntervane-collect: warning: post 1, like (" + Posts(sim)[0] + "): ",
           "\ntervane-collect: collected 36 lines; 6 of 6 listings collected\n"}) {
    EXPECT_NE(run.errors.find(said), std::string::npos) << said << run.errors;
  }
  std::string alone;
  for (const std::string& post : Posts(sim)) {
    for (const char* type : {"like", "comment", "repost"}) {
      const Outcome single = Collect(RunArguments(sim, type, {}, {post}));
      ASSERT_EQ(single.status, 0) << single.errors;
      alone += single.output;
    }
  }
  EXPECT_EQ(run.output, alone);

  // The order of the listings changes which user comes first, nothing else.
  const std::string ordered = Path("ordered.csv");
  ASSERT_EQ(Collect(RunArguments(sim, "comment,repost,like", {"--participants", ordered})).status,
            0);
  EXPECT_EQ(WithoutPort(FileContent(ordered), sim), kCrowdTable);
  std::vector<std::string> rows = test::SplitLines(FileContent(table), "\r\n");
  std::vector<std::string> expected = test::SplitLines(FileContent(ordered), "\r\n");
  std::sort(rows.begin() + 1, rows.end());
  std::sort(expected.begin() + 1, expected.end());
  EXPECT_EQ(rows, expected);

  // A workbook is a zip of XML parts.
  const std::string workbook = Path("participants.xlsx");
  ASSERT_EQ(Collect(RunArguments(sim, "comment", {"--participants", workbook})).status, 0);
  EXPECT_TRUE(FileContent(workbook).starts_with("PK\x03\x04"));
}

// The README's check recomputes the draw from the table and the proof, with Python's own
// SHA-256, whatever the seed holds; the winners printed are the proof's.
TEST_F(ParticipantsTest, TheDrawIsRecomputedByTheReadmesCheck) {
  const std::string readme = FileContent(TERVANE_README_PATH);
  const std::size_t start = readme.find("```python\n", readme.find("### Checking a draw"));
  ASSERT_NE(start, std::string::npos);
  const std::size_t code = start + 10;
  std::ofstream(Path("check.py")) << readme.substr(code, readme.find("```", code) - code);

  const test::SimProcess sim(SimArguments());
  ASSERT_TRUE(sim.running());
  std::ofstream(Path("excluded.txt")) << "\xEF\xBB\xBF 1451848908\r\n\r\n1228555178\n";
  std::string utf16 = "\xFF\xFE";  // little-endian
  for (const char c : std::string_view("  001451848908 \r\n1228555178")) {
    utf16 += {c, '\0'};
  }
  std::ofstream(Path("excluded16.txt")) << utf16;
  struct Case {
    std::vector<std::string> options;
    std::size_t winners;
  };
  const Case cases[] = {
      {{"--draw", "2", "--seed", "抽奖 \"2026\":\n'quoted' \\ end", "--save", Path("saved.txt")},
       2},
      {{"--draw", "3", "--seed", ":", "--require", "like,comment", "--min-posts", "2"}, 3},
      {{"--draw", "9", "--seed", "x", "--exclude", Path("excluded.txt"), "--require", "repost"},
       3},  // 5 reposted, 2 of them excluded: all 3 win
      // The same list in UTF-16 with its ids padded: the proof names them as the table does.
      {{"--draw", "2", "--seed", "y", "--exclude", Path("excluded16.txt"), "--require", "repost"},
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options[3]);
    std::vector<std::string> options = c.options;
    options.insert(options.end(),
                   {"--participants", Path("participants.csv"), "--proof", Path("proof.json")});
    const Outcome run = Collect(RunArguments(sim, "comment,repost,like", options));
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::vector<std::string> winners = test::SplitLines(run.output, "\n");
    ASSERT_EQ(winners.size(), c.winners) << run.output;
    EXPECT_EQ(run.errors.find("fewer than the 9 winners asked for") != std::string::npos,
              &c == &cases[2])
        << run.errors;
    const auto [checked, said] = Shell("python3 " + Path("check.py") + " " +
                                       Path("participants.csv") + " " + Path("proof.json"));
    EXPECT_TRUE(checked) << said;
    // "rank,昵称,ID,地址": the ranks in order, the ids as the check drew them.
    std::string ids;
    for (std::size_t rank = 1; rank <= c.winners; ++rank) {
      const std::vector<std::string> fields = test::SplitLines(winners[rank - 1], ",");
      ASSERT_EQ(fields.size(), 4u) << winners[rank - 1];
      EXPECT_EQ(fields[0], std::to_string(rank));
      EXPECT_EQ(fields[3], "http://" + sim.serviceHost() + "/u/" + fields[2]);
      ids += (rank == 1 ? "" : ", ") + fields[2];
    }
    EXPECT_EQ(said, "the draw checks out: " + ids + "\n");
    if (&c >= &cases[2]) {
      EXPECT_NE(
          FileContent(Path("proof.json")).find("\"excluded\": [\"1228555178\", \"1451848908\"]"),
          std::string::npos);
    }
  }
  // The winners took the lines' place on standard output, not in the saved file.
  EXPECT_EQ(test::SplitLines(FileContent(Path("saved.txt")), "\r\n").size(), 36u);
}

// Participant options and draw inputs that cannot work are refused before any request, with one
// line: a seed or a list that is not UTF-8, an excluded entry that is no user id, and a file
// that is no regular file or is over its limit (refused before a byte of it is read).
TEST_F(ParticipantsTest, BadParticipantOptionsAreRefusedBeforeTheRun) {
  const std::string missing = Path("none/p.csv");
  const std::string fifo = Path("fifo"), huge = Path("huge.txt"), latin1 = Path("latin1.txt"),
                    notIds = Path("not-ids.txt");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::ofstream(huge).close();
  std::filesystem::resize_file(huge, (std::uintmax_t{64} << 20) + 1);  // sparse: nothing written
  std::ofstream(latin1) << "12\ncaf\xE9\n";
  std::ofstream(notIds) << "12\n 0034 \n12 34\n";
  struct Case {
    std::vector<std::string> options;
    int status;
    std::string says;
  };
  const Case cases[] = {
      {{"--participants", Path("p.txt")},
       2,
       "--participants needs a file name ending in .csv or .xlsx, not '" + Path("p.txt") + "'"},
      {{"--participants", Path("p")}, 2, "--participants needs a file name ending in .csv"},
      {{"--participants", missing}, 1, "cannot write " + missing + ": "},
      {{"--draw", "1", "--seed", "s", "--exclude", Path("none.txt")},
       2,
       "cannot read the exclusion file " + Path("none.txt") + ": No such file or directory"},
      {{"--draw", "1", "--seed", "s", "--exclude", m_folder.path().string()},
       2,
       "cannot read the exclusion file " + m_folder.path().string() +
           ": it is a folder, not a regular file"},
      {{"--draw", "1", "--seed", "s", "--exclude", "/dev/zero"},
       2,
       "cannot read the exclusion file /dev/zero: it is a character device, not a regular file"},
      {{"--draw", "1", "--seed", "s", "--exclude", fifo},
       2,
       "cannot read the exclusion file " + fifo +
           ": it is a FIFO (named pipe), not a regular file"},
      {{"--draw", "1", "--seed", "s", "--exclude", huge},
       2,
       "cannot read the exclusion file " + huge + ": larger than 64 MiB"},
      {{"--draw", "1", "--seed", "s", "--exclude", latin1},
       2,
       "cannot read the exclusion file " + latin1 + ": it is not UTF-8 text"},
      {{"--draw", "1", "--seed", "s", "--exclude", notIds},
       2,
       "cannot use the exclusion file " + notIds + ": line 3 is not a user id"},
      {{"--draw", "1", "--seed", "caf\xE9"}, 2, "--seed is not UTF-8 text"},
      {{"--addresses", "/dev/zero"},
       2,
       "cannot read the addresses file /dev/zero: it is a character device, not a regular file"},
      {{"--addresses", huge}, 2, "cannot read the addresses file " + huge + ": larger than 64 MiB"},
      {{"--addresses", latin1},
       2,
       "cannot read the addresses file " + latin1 + ": it is not UTF-8"},
      {{"--draw", "1", "--seed", "s", "--proof", Path("none/proof.json")},
       1,
       "cannot write " + Path("none/proof.json") + ": "},
      {{"--draw", "1"}, 2, "--draw needs --seed TEXT"},
      {{"--draw", "0", "--seed", "s"}, 2, "--draw needs a whole number above 0, not '0'"},
      {{"--seed", "s"}, 2, "--seed needs --draw N"},
      {{"--proof", Path("p.json")}, 2, "--proof needs --draw N"},
      {{"--draw", "1", "--seed", "s", "--require", "like,like"},
       2,
       "--require must list comment, repost or like, each once, not 'like,like'"},
      {{"--draw", "1", "--seed", "s", "--min-posts", "-1"}, 2, "--min-posts needs a whole number"},
      {{"--from-journal", Path("j.sqlite")},
       2,
       "--from-journal needs --participants FILE or --draw N"},
  };
  // The address is never asked for: no server listens there.
  for (const Case& c : cases) {
    std::vector<std::string> arguments = c.options;
    if (c.options.front() != "--from-journal") arguments.push_back("http://127.0.0.1:1/1/A");
    const Outcome run = Collect(arguments);
    SCOPED_TRACE(run.errors);
    EXPECT_EQ(run.status, c.status);
    EXPECT_NE(run.errors.find(c.says), std::string::npos);
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1);
    EXPECT_EQ(run.errors.find("connection refused"), std::string::npos);
    EXPECT_EQ(run.output, "");
  }
  const Outcome types = Collect({"--type", "comment,,like", "a"});
  EXPECT_EQ(types.status, 2);
  EXPECT_NE(types.errors.find("--type must list comment, repost or like, each once, not "
                              "'comment,,like'"),
            std::string::npos);
}

// A run of several listings that the service stopped goes on from its journal: the lines and
// the table are those of an uninterrupted run; the report names each listing; and the table
// made from journals alone, with no request, is the run's.
TEST_F(ParticipantsTest, JournalsOfSeveralListingsResumeReportAndGiveTheTable) {
  const test::SimProcess healthy(SimArguments());
  // The request with a fresh XSRF token and the five waits after it are refused.
  const test::SimProcess blocking(SimArguments({"throttle=7:0@2"}));
  ASSERT_TRUE(healthy.running() && blocking.running());
  const Outcome whole =
      Collect(RunArguments(healthy, "comment,repost,like", {"--participants", Path("whole.csv")}));
  ASSERT_EQ(whole.status, 0) << whole.errors;

  const std::string journal = Path("run.sqlite");
  const Outcome first =
      Collect(RunArguments(blocking, "comment,repost,like", {"--journal", journal}));
  EXPECT_EQ(first.status, 3);
  const Outcome rest =
      Collect({"--resume", journal, "--quiet", "--participants", Path("rest.csv")});
  EXPECT_EQ(rest.status, 0) << rest.errors;
  EXPECT_EQ(WithoutPort(first.output + rest.output, blocking), WithoutPort(whole.output, healthy));
  EXPECT_EQ(WithoutPort(FileContent(Path("rest.csv")), blocking),
            WithoutPort(FileContent(Path("whole.csv")), healthy));
  EXPECT_EQ(blocking.UnfiredFaults(), "");

  const Outcome report = Collect({"--report", journal});
  EXPECT_EQ(report.status, 0);
  const std::vector<std::string> rows = test::SplitLines(report.output, "\n");
  ASSERT_EQ(rows.size(), 7u) << report.output;
  EXPECT_EQ(rows[0], "post\tlisting\tstate\tcollected\tcount\tended\taddress");
  const char* listings[] = {"comment", "repost", "like"};
  for (std::size_t row = 1; row <= 6; ++row) {
    EXPECT_TRUE(rows[row].starts_with(std::to_string((row + 2) / 3) + "\t" +
                                      listings[(row - 1) % 3] + "\tdone\t"))
        << rows[row];
  }

  const Outcome fromJournal =
      Collect({"--from-journal", journal, "--participants", Path("journal.csv")});
  EXPECT_EQ(fromJournal.status, 0) << fromJournal.errors;
  EXPECT_EQ(fromJournal.output, "");
  EXPECT_EQ(FileContent(Path("journal.csv")), FileContent(Path("rest.csv")));

  // Two journals, one of the comments and one of the likes of the same posts, make one table:
  // each user's comments and likes are those of the run of every listing.
  for (const char* type : {"comment", "like"}) {
    const std::string path = Path(type + std::string(".sqlite"));
    ASSERT_EQ(Collect(RunArguments(healthy, type, {"--journal", path})).status, 0);
  }
  const Outcome two = Collect({"--from-journal", Path("comment.sqlite"), Path("like.sqlite"),
                               "--participants", Path("two.csv"), "--draw", "1", "--seed", "s"});
  EXPECT_EQ(two.status, 0) << two.errors;
  EXPECT_EQ(test::SplitLines(two.output, "\n").size(), 1u) << two.output;
  std::map<std::string, std::vector<std::string>> wholeRows;
  for (const std::string& row : test::SplitLines(FileContent(Path("whole.csv")), "\r\n")) {
    const std::vector<std::string> fields = test::SplitLines(row, ",");
    wholeRows[fields[1]] = fields;
  }
  const std::vector<std::string> rows2 = test::SplitLines(FileContent(Path("two.csv")), "\r\n");
  EXPECT_EQ(rows2.size(), wholeRows.size());
  for (std::size_t row = 1; row < rows2.size(); ++row) {
    const std::vector<std::string> fields = test::SplitLines(rows2[row], ",");
    ASSERT_EQ(fields.size(), 9u) << rows2[row];
    const std::vector<std::string>& all = wholeRows[fields[1]];
    ASSERT_EQ(all.size(), 9u) << rows2[row];
    EXPECT_EQ(fields[3], all[3]) << rows2[row];  // comments
    EXPECT_EQ(fields[4], "0") << rows2[row];     // no repost listing was read
    EXPECT_EQ(fields[5], all[5]) << rows2[row];  // likes
  }
  const Outcome notJournal =
      Collect({"--from-journal", Path("two.csv"), "--draw", "1", "--seed", "s"});
  EXPECT_EQ(notJournal.status, 2);
  EXPECT_NE(notJournal.errors.find("cannot read the journal " + Path("two.csv")),
            std::string::npos);
}

// A journal of the first version, whose items have no source, gives its table without the IP
// region, and is taken up to the current version when a run goes on with it.
TEST_F(ParticipantsTest, AJournalOfTheFirstVersionIsReadAndTakenUp) {
  const test::SimProcess sim(SimArguments());
  ASSERT_TRUE(sim.running());
  const std::string journal = Path("first.sqlite");
  ASSERT_EQ(Collect(RunArguments(sim, "comment", {"--journal", journal})).status, 0);
  sqlite3* database = nullptr;
  ASSERT_EQ(sqlite3_open(journal.c_str(), &database), SQLITE_OK);
  const auto version = [&] {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(database, "PRAGMA user_version", -1, &statement, nullptr);
    sqlite3_step(statement);
    const int number = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    return number;
  };
  // The columns the later versions added go, as a journal of the first version lacks them.
  ASSERT_EQ(
      sqlite3_exec(database,
                   "ALTER TABLE item DROP COLUMN source; ALTER TABLE item DROP COLUMN "
                   "item_key; ALTER TABLE item DROP COLUMN fetched; ALTER TABLE post DROP "
                   "COLUMN replies; ALTER TABLE post DROP COLUMN reply_count; ALTER TABLE post "
                   "DROP COLUMN reply_lists_cut; ALTER TABLE run DROP COLUMN dedupe; ALTER "
                   "TABLE run DROP COLUMN written; PRAGMA user_version = 1;",
                   nullptr, nullptr, nullptr),
      SQLITE_OK);
  const Outcome table = Collect({"--from-journal", journal, "--participants", Path("first.csv")});
  EXPECT_EQ(table.status, 0) << table.errors;
  const std::vector<std::string> rows = test::SplitLines(FileContent(Path("first.csv")), "\r\n");
  ASSERT_EQ(rows.size(), 7u);
  for (std::size_t row = 1; row < rows.size(); ++row) {
    EXPECT_TRUE(rows[row].ends_with(",")) << rows[row];  // no IP region
  }
  EXPECT_EQ(version(), 1);
  // A run takes the journal for itself: no other connection may have it open meanwhile.
  sqlite3_close(database);
  EXPECT_EQ(Collect({"--resume", journal, "--quiet"}).status, 0);
  ASSERT_EQ(sqlite3_open(journal.c_str(), &database), SQLITE_OK);
  EXPECT_EQ(version(), 3);
  sqlite3_close(database);
}

// Each listed item counts once over the journals given: the same journal twice, under another
// path or copied, a second run's journal of the same posts, and a journal of one listing beside
// one of all three change nothing.
TEST_F(ParticipantsTest, EachItemCountsOnceOverTheJournalsGiven) {
  const test::SimProcess sim(SimArguments());
  ASSERT_TRUE(sim.running());
  const std::string all = Path("all.sqlite"), again = Path("again.sqlite"),
                    likes = Path("likes.sqlite"), link = Path("link.sqlite"),
                    copy = Path("copy.sqlite");
  ASSERT_EQ(Collect(RunArguments(sim, "comment,repost,like", {"--journal", all})).status, 0);
  ASSERT_EQ(Collect(RunArguments(sim, "comment,repost,like", {"--journal", again})).status, 0);
  ASSERT_EQ(Collect(RunArguments(sim, "like", {"--journal", likes})).status, 0);
  std::filesystem::create_symlink(all, link);
  std::filesystem::copy_file(all, copy);
  const auto table = [&](std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "--from-journal");
    arguments.insert(arguments.end(), {"--participants", Path("t.csv")});
    const Outcome made = Collect(arguments);
    EXPECT_EQ(made.status, 0) << made.errors;
    return WithoutPort(FileContent(Path("t.csv")), sim);
  };
  EXPECT_EQ(table({all}), kCrowdTable);
  for (const std::vector<std::string>& journals : std::vector<std::vector<std::string>>{
           {all, all}, {all, link}, {copy, all}, {all, again}, {all, likes, again, copy}}) {
    SCOPED_TRACE(journals.size());
    EXPECT_EQ(table(journals), kCrowdTable);
  }
}

// Relative times in a journal ("今天 23:59") are dated by when their page was read, not by the
// clock of --from-journal.
TEST_F(ParticipantsTest, RelativeTimesInAJournalCountFromWhenTheirPageWasRead) {
  const test::SimProcess sim(SimArguments());
  ASSERT_TRUE(sim.running());
  const std::string journal = Path("today.sqlite");
  ASSERT_EQ(Collect(RunArguments(sim, "comment", {"--journal", journal})).status, 0);
  std::tm read{};
  read.tm_year = 2020 - 1900;
  read.tm_mon = 1;
  read.tm_mday = 3;
  read.tm_hour = 12;
  read.tm_isdst = -1;
  const std::string update = "UPDATE item SET time = x'BDF1CCEC2032333A3539', fetched = " +
                             std::to_string(std::mktime(&read));  // 今天 23:59 in GBK
  sqlite3* database = nullptr;
  ASSERT_EQ(sqlite3_open(journal.c_str(), &database), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(database, update.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(database);
  const Outcome made = Collect({"--from-journal", journal, "--participants", Path("t.csv")});
  ASSERT_EQ(made.status, 0) << made.errors;
  const std::vector<std::string> rows = test::SplitLines(FileContent(Path("t.csv")), "\r\n");
  ASSERT_EQ(rows.size(), 7u);
  for (std::size_t row = 1; row < rows.size(); ++row) {
    EXPECT_EQ(test::SplitLines(rows[row], ",").at(7), "2月3日") << rows[row];
  }
}

}  // namespace
