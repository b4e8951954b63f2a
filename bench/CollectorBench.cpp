// Benchmarks of the collector on listing answers from the simulator's fixtures: whole pages
// from the escaped answer to the output lines, tag stripping on huge comments, and the
// de-duplication of the result tools.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "ChildRun.h"
#include "RateComparison.h"
#include "collector/lines/EntryLine.h"
#include "collector/lines/ListingLines.h"
#include "collector/lines/ResultLines.h"
#include "collector/progress/RunInputs.h"
#include "collector/service/ClassicListing.h"
#include "collector/service/CurrentInterfaceReader.h"
#include "collector/service/TagStripper.h"
#include "sim/CurrentAnswers.h"
#include "sim/Fixture.h"
#include "text/TextOps.h"

namespace {

// One listing page of `users` users, decoded and collected as a post's page loop does it.
void CollectListing(benchmark::State& state, sim::Listing listing) {
  const auto users = static_cast<int>(state.range(0));
  const sim::Fixture fixture({.seed = 1, .posts = 1, .pages = 1, .usersPerPage = users});
  const std::string answer = fixture.ListingAnswer(fixture.posts()[0], listing, 1);
  const collector::ItemShape shape = listing == sim::Listing::Like
                                         ? collector::ItemShape::kLiker
                                         : collector::ItemShape::kUserLink;
  const collector::ClassicListingReader reader("weibo.com");
  collector::ListingLines listingLines;
  const collector::RunInputs inputs;
  const auto collect = [&] {
    text::Text lines;
    reader.ReadEach(answer, shape, [&](collector::ListedUser& user) {
      listingLines.Add(user, inputs.lineTemplate, inputs.dateOnly, lines);
    });
    return lines;
  };
  const text::Text lines = collect();
  if (static_cast<int>(std::count(lines.begin(), lines.end(), '\n')) != users) {
    state.SkipWithError("the listing does not give one line per user");
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(collect());
  }
  state.SetItemsProcessed(state.iterations() * users);
}
BENCHMARK_CAPTURE(CollectListing, Comments, sim::Listing::Comment)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CollectListing, Likes, sim::Listing::Like)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

// One comment page of `users` users through the current interface (JSON read, lines made), beside
// the classic answer of the same users read the same way: ratio_to_classic above 1 means a
// listed user costs less through the current interface.
void CurrentListingPerUser(benchmark::State& state) {
  const auto users = static_cast<int>(state.range(0));
  const sim::Fixture fixture({.seed = 1, .posts = 1, .pages = 1, .usersPerPage = users});
  const sim::Post& post = fixture.posts()[0];
  const std::string classic = fixture.ListingAnswer(post, sim::Listing::Comment, 1);
  web::Result current;
  current.outcome = web::Outcome::kDone;
  current.httpStatus = 200;
  const std::string json = sim::CurrentListingAnswer(fixture, post, sim::Listing::Comment, 1);
  current.body.assign(json.begin(), json.end());

  const collector::RunInputs inputs;
  const collector::ClassicListingReader classicReader("weibo.com");
  collector::CurrentInterfaceReader currentReader("https://weibo.com");
  collector::ListingLines lines;
  text::Index made = 0;
  const auto add = [&](text::Text& out) {
    return [&](collector::ListedUser& user) {
      lines.Add(user, inputs.lineTemplate, inputs.dateOnly, out);
      ++made;
    };
  };
  const auto readCurrent = [&] {
    text::Text out;
    made = 0;
    currentReader.Read(current, collector::ItemShape::kUserLink, add(out));
    return made == users;
  };
  const auto readClassic = [&] {
    text::Text out;
    made = 0;
    classicReader.ReadEach(classic, collector::ItemShape::kUserLink, add(out));
    return made == users;
  };
  CompareRates(state, {users, "users"}, readCurrent, readClassic, "classic");
}
BENCHMARK(CurrentListingPerUser)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A reply list page of `lines` replies beside a comment page of as many comments, both read and
// made into lines with a template that names whom a reply answers: ratio_to_comment of 1 or more
// means a reply line costs no more than a comment line.
void ReplyLinePerCommentLine(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  const sim::Fixture fixture({.seed = 1, .posts = 1, .pages = 1, .usersPerPage = count});
  const sim::Post& post = fixture.posts()[0];
  const auto answerOf = [](const std::string& json) {
    web::Result result;
    result.outcome = web::Outcome::kDone;
    result.httpStatus = 200;
    result.body.assign(json.begin(), json.end());
    return result;
  };
  const web::Result comments =
      answerOf(sim::CurrentListingAnswer(fixture, post, sim::Listing::Comment, 1));
  const web::Result replies =
      answerOf(sim::ReplyListAnswer(fixture, post, 1, 1, 0, count, count, 0));
  const text::Text lineTemplate =
      text::Concat(collector::kDefaultLineTemplate, ",", collector::kRepliesToPlaceholder);
  collector::CurrentInterfaceReader reader("https://weibo.com");
  collector::ListingLines lines;
  text::Index made = 0;
  const auto read = [&](const web::Result& answer, collector::ItemShape shape, int expected) {
    text::Text out;
    made = 0;
    reader.Read(answer, shape, [&](collector::ListedUser& user) {
      lines.Add(user, lineTemplate, true, out);
      ++made;
    });
    return made == expected;
  };
  // Every even page has an item without a user; page 1 has none.
  CompareRates(
      state, {count, "lines"}, [&] { return read(replies, collector::ItemShape::kReply, count); },
      [&] { return read(comments, collector::ItemShape::kUserLink, count); }, "comment");
}
BENCHMARK(ReplyLinePerCommentLine)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// What node prints for the same work: the best of its runs in milliseconds, and the items it
// cut; nothing when node is missing or failed.
struct NodeRun {
  double bestMs = 0;
  long long items = 0;
};

// Node (V8) decodes the answer the way the original's script engine did, an eval of the
// single-quoted literal and `unescape`, and cuts the items with one regular expression pass;
// it times `rounds` runs itself, so its start-up is not counted.
std::optional<NodeRun> RunNode(const std::string& answerPath, int rounds) {
  const std::string scriptPath = "/tmp/tervane-bench-decode.js";
  const std::string outputPath = "/tmp/tervane-bench-decode.out";
  std::ofstream(scriptPath)
      << R"(const body = require('fs').readFileSync(process.argv[2], 'latin1');
let best = Infinity, items = 0;
for (let round = 0; round < Number(process.argv[3]); ++round) {
  const start = process.hrtime.bigint();
  const decoded = unescape(eval("'" + body + "'"));
  items = (decoded.match(/<dl[\s\S]*?<\/dl>/g) || []).length;
  best = Math.min(best, Number(process.hrtime.bigint() - start) / 1e6);
}
console.log(best + ' ' + items);
)";
  if (!RunProgram({"node", scriptPath, answerPath, std::to_string(rounds)}, outputPath).succeeded) {
    return std::nullopt;
  }
  NodeRun run;
  std::ifstream(outputPath) >> run.bestMs >> run.items;
  std::remove(scriptPath.c_str());
  std::remove(outputPath.c_str());
  if (run.bestMs <= 0) return std::nullopt;
  return run;
}

// One listing answer of many users with long comments (several MiB), escape-decoded and its
// items read by the classic reader, beside node doing the decoding and a regular-expression cut
// of the same bytes: ratio_to_node above 1 means Tervane is faster.
void DecodeAndCutBesideNode(benchmark::State& state) {
  const auto users = static_cast<int>(state.range(0));
  const sim::Fixture fixture({.seed = 3, .posts = 1, .pages = 1, .usersPerPage = users});
  const sim::Post& post = fixture.posts()[0];  // its answer escapes every non-ASCII character
  std::string answer = fixture.ListingAnswer(post, sim::Listing::Comment, 1);
  // Long comments: every comment carries markup that shows nothing.
  std::string padded;
  padded.reserve(answer.size() + static_cast<std::size_t>(users) * 700);
  std::size_t copied = 0;
  for (std::size_t at = answer.find("<span "); at != std::string::npos;
       at = answer.find("<span ", at + 1)) {
    padded.append(answer, copied, at - copied).append(700, 'x');
    copied = at;
  }
  answer = padded.append(answer, copied);
  const std::string answerPath = "/tmp/tervane-bench-answer.txt";
  std::ofstream(answerPath, std::ios::binary) << answer;

  const collector::ClassicListingReader reader("weibo.com");
  long long items = 0;
  double bestMs = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    items = 0;
    reader.ReadEach(answer, collector::ItemShape::kUserLink,
                    [&](collector::ListedUser&) { ++items; });
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    bestMs = bestMs == 0 ? ms : std::min(bestMs, ms);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(answer.size()));
  state.counters["answer_MiB"] = static_cast<double>(answer.size()) / (1 << 20);
  const std::optional<NodeRun> node = RunNode(answerPath, 5);
  std::remove(answerPath.c_str());
  if (!node) {
    state.SetLabel("node is missing or failed: no comparison");
    return;
  }
  if (node->items != items) {
    state.SkipWithError("node and Tervane found different numbers of items");
    return;
  }
  // The best run of each, so that neither pays for the other's bad moments on a shared machine.
  state.counters["node_ms"] = node->bestMs;
  state.counters["best_ms"] = bestMs;
  state.counters["ratio_to_node"] = node->bestMs / bestMs;
}
BENCHMARK(DecodeAndCutBesideNode)->Arg(6800)->Unit(benchmark::kMillisecond);

// A comment of N MiB of face images and words.
void StripTags(benchmark::State& state) {
  const std::size_t bytes = static_cast<std::size_t>(state.range(0)) << 20;
  std::string comment;
  while (comment.size() < bytes) {
    comment += "<img src=\"face.gif\" title=\"[x]\">word ";
  }
  const collector::TagStripper stripper;
  for (auto _ : state) {
    benchmark::DoNotOptimize(stripper.Strip(comment));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(comment.size()));
}
BENCHMARK(StripTags)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// `lines` output lines of which half repeat an earlier one, in a seeded random order, CR LF each.
std::string HalfDuplicateOutput(std::int64_t lines) {
  std::vector<std::int64_t> order;
  order.reserve(static_cast<std::size_t>(lines));
  for (std::int64_t i = 0; i < lines; ++i) {
    order.push_back(i / 2);
  }
  std::shuffle(order.begin(), order.end(), std::mt19937_64(7));
  std::string output;
  for (const std::int64_t user : order) {
    output += "@user" + std::to_string(user) + "," + std::to_string(1000000000 + user) +
              ",2026-12-11,http://weibo.com/u/" + std::to_string(user) + ",nice post\r\n";
  }
  return output;
}

// The result tools' de-duplication against the shell's keep-the-last idiom on the same file.
void RemoveDuplicateLines(benchmark::State& state) {
  const std::int64_t lines = state.range(0);
  const std::string output = HalfDuplicateOutput(lines);
  const std::filesystem::path folder = std::filesystem::temp_directory_path();
  const std::string input = (folder / "tervane-dedupe-bench.txt").string();
  const std::string result = (folder / "tervane-dedupe-bench-result.txt").string();
  std::ofstream(input, std::ios::binary) << output;
  const std::vector<std::string> reference = {"sh", "-c",
                                              "tac '" + input + "' | awk '!seen[$0]++' | tac"};

  // Both keep the last of each line at its place; ours leaves no final line break.
  text::Text deduplicated = output;
  collector::RemoveDuplicateLines(deduplicated);
  if (!RunProgram(reference, result).succeeded) {
    state.SkipWithError("the reference pipeline failed");
    return;
  }
  std::ifstream referenceFile(result, std::ios::binary);
  const std::string referenceOutput((std::istreambuf_iterator<char>(referenceFile)),
                                    std::istreambuf_iterator<char>());
  if (deduplicated + "\r\n" != referenceOutput) {
    state.SkipWithError("the result differs from the reference pipeline's");
    return;
  }

  // The copy keeps its memory between iterations, so only the copying itself is timed with the
  // de-duplication, not fresh pages faulted in.
  text::Text copy;
  copy.reserve(output.size());
  CompareRates(
      state, {lines, "lines"},
      [&] {
        copy.assign(output);
        collector::RemoveDuplicateLines(copy);
        benchmark::DoNotOptimize(copy.data());
        return true;
      },
      [&] { return RunProgram(reference, result).succeeded; }, "tac_awk");
  std::filesystem::remove(input);
  std::filesystem::remove(result);
}
BENCHMARK(RemoveDuplicateLines)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
