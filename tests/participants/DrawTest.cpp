// The draw: SHA-256 as everyone computes it, who is eligible, and the proof's JSON.

#include "participants/Draw.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "participants/DrawLists.h"
#include "participants/DrawProof.h"
#include "support/TestText.h"

namespace {

using collector::CollectType;

// What python3 prints for `script`, run with `input` on its standard input.
std::string Python(const std::string& script, const std::string& input) {
  // The script and input go to files in a temporary folder, and python3 runs through the shell
  // with the input redirected to its standard input. If popen fails, the output stays empty and
  // the comparisons fail.
  const test::TempDir folder;
  std::ofstream(folder.path() / "script.py") << script;
  std::ofstream(folder.path() / "input", std::ios::binary) << input;
  const std::string command = "python3 " + (folder.path() / "script.py").string() + " < " +
                              (folder.path() / "input").string();
  FILE* pipe = ::popen(command.c_str(), "r");
  std::string output;
  char buffer[4096];
  for (std::size_t got; pipe && (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    output.append(buffer, got);
  }
  if (pipe) ::pclose(pipe);
  return output;
}

// Users 1 to 40: user i comments when i % 2, reposts when i % 3, likes when i % 5, in i % 4 + 1
// posts; user 30 does none of them and is no participant.
participants::ParticipantTable Table() {
  participants::ParticipantTable table;
  for (int post = 0; post < 4; ++post) {
    table.PostNumber("http://h/1/" + std::to_string(post));
  }
  for (int i = 1; i <= 40; ++i) {
    collector::ListedUser user;
    // User 1 gets 1000000000007919 and user 2 gets 1000000000015838, the ids excluded in the
    // fourth draw case.
    user.userId = std::to_string(1000000000000000LL + i * 7919LL);  // 16 digits
    user.nickname = "u";
    user.nickname += std::to_string(i);
    // Post counts run from 1 to 4 by i % 4, which the minimum-post rule filters on.
    for (std::uint32_t post = 0; post <= static_cast<std::uint32_t>(i % 4); ++post) {
      if (i % 2) table.Add(post, CollectType::Comment, user, std::nullopt);
      if (i % 3) table.Add(post, CollectType::Repost, user, std::nullopt);
      if (i % 5) table.Add(post, CollectType::Like, user, std::nullopt);
    }
  }
  return table;
}

TEST(DrawTest, Sha256IsTheStandardOne) {
  EXPECT_EQ(participants::Sha256Hex(""),
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(participants::Sha256Hex("abc"),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

// Python's hashlib draws the same winners, for seeds of any characters and each rule: the seed's
// bytes and the rule's eligible ids go in, its winners and the eligible ids' hash come out.
TEST(DrawTest, WinnersAreThoseAnIndependentSha256Gives) {
  const participants::ParticipantTable table = Table();
  // The script ranks ids by the hex SHA-256 of seed, colon and id, breaks ties by id and keeps the
  // first n. It then prints the SHA-256 of the ids sorted as integers and joined by newlines.
  const std::string script = R"(import hashlib, sys
data = sys.stdin.buffer.read().split(b"\0")
seed, n, ids = data[0], int(data[1]), data[2].decode().split()
h = lambda i: hashlib.sha256(seed + b":" + i.encode()).hexdigest()
print(" ".join(sorted(ids, key=lambda i: (h(i), i))[:n]))
print(hashlib.sha256("\n".join(sorted(ids, key=int)).encode()).hexdigest())
)";
  struct Case {
    participants::DrawRule rule;
    std::size_t eligible;
  };
  // The eligible counts follow from Table(). 39 is everyone but user 30, and 20 is the odd users,
  // who comment. 11 is the users who like and repost (i not a multiple of 3 or 5) in at least 3
  // posts (i % 4 of 2 or 3), such as 2, 7 and 11. 37 drops users 1 and 2.
  const Case cases[] = {
      {{.winners = 3, .seed = "Giveaway 2026"}, 39},
      {{.winners = 5, .seed = "抽奖:\"引号\"\n'第二行' \\ ;", .required = {CollectType::Comment}},
       20},
      {{.winners = 2,
        .seed = ":",
        .required = {CollectType::Like, CollectType::Repost},
        .minPosts = 3},
       11},
      {{.winners = 50, .seed = "", .excluded = {"1000000000007919", "1000000000015838"}}, 37},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule.seed);
    const participants::DrawResult result = participants::Draw(table, c.rule);
    EXPECT_EQ(result.eligible, c.eligible);
    std::string ids;
    for (const participants::Participant& row : table.rows()) {
      // Eligibility is recomputed here, apart from Draw, from the row's post count, its per-type
      // counts and the exclusion set, to build the id list Python receives.
      bool eligible = row.posts.size() >= c.rule.minPosts && !c.rule.excluded.contains(row.userId);
      for (const CollectType type : c.rule.required) {
        eligible = eligible && row.counts[static_cast<std::size_t>(type)] > 0;
      }
      if (eligible) ids += row.userId + " ";
    }
    std::string drawn;
    for (const participants::Winner& winner : result.winners) {
      drawn += (drawn.empty() ? "" : " ") + table.rows()[winner.row].userId;
      EXPECT_EQ(winner.hash,
                participants::Sha256Hex(c.rule.seed + ":" + table.rows()[winner.row].userId));
    }
    // With 50 asked and 37 eligible, all 37 are drawn.
    EXPECT_EQ(result.winners.size(), std::min(c.rule.winners, c.eligible));
    // NUL separates the fields because the seeds hold quotes, backslashes and line breaks. The
    // space after the last id is dropped by Python's split.
    EXPECT_EQ(Python(script, c.rule.seed + '\0' + std::to_string(c.rule.winners) + '\0' + ids),
              drawn + "\n" + result.eligibleHash + "\n");
  }
}

TEST(DrawTest, IdsSortAsNumbers) {
  std::vector<std::string> ids{"10", "9", "0011", "abc", "1000000000000000", "99", "0", "ab"};
  // Numeric ids order by value, so 0011 falls between 10 and 99, and ids with other characters
  // come after all of them in text order.
  std::sort(ids.begin(), ids.end(), participants::IdLess);
  EXPECT_EQ(ids, (std::vector<std::string>{"0", "9", "10", "0011", "99", "1000000000000000", "ab",
                                           "abc"}));
}

// The proof is JSON that reads back as what was drawn, the seed's characters and all.
TEST(DrawTest, TheProofIsJsonOfTheDraw) {
  const participants::ParticipantTable table = Table();
  // The seed mixes a quote, a backslash, a newline, a tab, a control byte and CJK text to exercise
  // the JSON escaping.
  const participants::DrawRule rule{.winners = 2,
                                    .seed = "a\"b\\c\nd\te\x01 抽奖",
                                    .required = {CollectType::Repost},
                                    .minPosts = 2,
                                    .excluded = {"12", "3"}};
  const participants::DrawResult result = participants::Draw(table, rule);
  const std::string proof = participants::DrawProof(table, rule, result,
                                                    {{"http://h/1/0", "http://h/1/1"},
                                                     {CollectType::Comment, CollectType::Repost},
                                                     "2026-12-13T10:00:00+0800"});
  const std::string read = Python(R"(import json, sys
p = json.load(sys.stdin)
print(repr(p["seed"]), p["posts"], p["kinds"], p["requirements"], p["excluded"], p["eligible"],
      p["winners_asked"], p["eligible_ids_sha256"],
      [(w["rank"], w["id"], w["nickname"], w["sha256"][:8]) for w in p["winners"]],
      p["collected_at"], p["rule"][:40])
)",
                                  proof);
  // Builds the Python repr of the winner tuple at a 0-based rank, showing the rank from 1 and the
  // first eight hex digits of the hash.
  const auto first = [&](std::size_t rank) {
    const participants::Participant& row = table.rows()[result.winners[rank].row];
    std::string tuple = "(";
    tuple.append(std::to_string(rank + 1)).append(", '").append(row.userId).append("', '");
    tuple.append(row.nickname).append("', '").append(result.winners[rank].hash.substr(0, 8));
    return tuple.append("')");
  };
  // The excluded ids come out in numeric order, and the collection time gains a colon in its UTC
  // offset.
  EXPECT_EQ(read,
            "'a\"b\\\\c\\nd\\te\\x01 抽奖' ['http://h/1/0', 'http://h/1/1'] "
            "['comment', 'repost'] {'kinds': ['repost'], 'min_posts': 2} ['3', '12'] " +
                std::to_string(result.eligible) + " 2 " + result.eligibleHash + " [" + first(0) +
                ", " + first(1) +
                "] 2026-12-13T10:00:00+08:00 for each eligible user, the SHA-256 of t\n");
  EXPECT_NE(proof.find("\"seed\": \"a\\\"b\\\\c\\nd\\te\\u0001 抽奖\""), std::string::npos)
      << proof;  // CJK as characters, not \u escapes
}

// An exclusion list takes ids trimmed and without leading zeros, and names its first line that
// holds no user id; the draw compares the table's ids the same way.
TEST(DrawTest, ExcludedIdsAreTrimmedDigitsAndBadLinesAreNamed) {
  struct Case {
    std::string list;
    std::vector<std::string> ids;  // sorted
    std::size_t badLine;
  };
  const Case cases[] = {
      {"\xEF\xBB\xBF  007 \r\n\r\n\t12\n000\n12", {"0", "12", "7"}, 0},
      {"1\n\n 2 3\n4", {}, 3},
      {"1\r\n-5\r\n", {}, 2},
      {"+5", {}, 1},
      {"１２", {}, 1},  // full-width digits are no id
      {"12a", {}, 1},
      {"", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    const participants::ExcludedList list = participants::ExcludedIds(c.list);
    EXPECT_EQ(list.badLine, c.badLine);
    // Ids are compared only for lists with no bad line.
    if (c.badLine != 0) continue;
    std::vector<std::string> ids(list.ids.begin(), list.ids.end());
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, c.ids);
  }
  participants::ParticipantTable table;
  const std::uint32_t post = table.PostNumber("http://h/1/A");
  for (const char* id : {"7", "0012", "13"}) {
    collector::ListedUser user;
    user.userId = id;
    table.Add(post, CollectType::Comment, user, std::nullopt);
  }
  // Excluding 12 also removes the row 0012, so of three commenters only 13 can win.
  const participants::DrawResult result =
      participants::Draw(table, {.winners = 3, .seed = "s", .excluded = {"7", "12"}});
  ASSERT_EQ(result.winners.size(), 1u);
  EXPECT_EQ(table.rows()[result.winners[0].row].userId, "13");
}

}  // namespace
