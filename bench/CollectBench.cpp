// tervane-collect as a whole against the simulator. A whole post's page rate, through either
// interface, is set beside one curl process fetching the same addresses with keep-alive, measured
// in the same iteration, so the ratio is what the engine costs on top of fetching: the escape
// decoding or the JSON, the entry extraction and the output. Peak memory is set beside the size
// of the output it collected.

#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchSimulator.h"
#include "ChildRun.h"
#include "RateComparison.h"
#include "collector/progress/CollectionObserver.h"
#include "collector/run/CollectionRun.h"
#include "collector/run/ValuePanel.h"
#include "collector/service/ServiceAddresses.h"
#include "collector/walk/SessionPageSource.h"
#include "platform/HeadlessEventPump.h"
#include "sim/CurrentAnswers.h"

namespace {

std::vector<std::string> CollectCommand(const sim::Simulator& simulator,
                                        std::vector<std::string> options) {
  std::vector<std::string> command{
      TERVANE_COLLECT_PATH, "--service-host", simulator.ServiceHost(), "--delay", "0,0", "--quiet"};
  command.insert(command.end(), options.begin(), options.end());
  command.push_back(simulator.PostAddresses().front());
  return command;
}

void CollectPost(benchmark::State& state) {
  const auto pages = static_cast<int>(state.range(0));
  const std::unique_ptr<sim::Simulator> simulator = StartSimulator(state, pages, 20);
  if (!simulator) return;
  // What the collector fetches: the post page, then every listing page.
  std::vector<std::string> addresses{simulator->PostAddresses().front()};
  for (const std::string& address : ListingPageAddresses(*simulator, pages)) {
    addresses.push_back(address);
  }
  const std::vector<std::string> command = CollectCommand(*simulator, {"--interface", "classic"});
  // Above 1 when tervane-collect is faster than curl.
  CompareRates(
      state, {pages, "pages"}, [&] { return RunProgram(command).succeeded; },
      [&] { return RunCurl(addresses); }, "curl");
}
BENCHMARK(CollectPost)->Arg(200)->UseManualTime()->Unit(benchmark::kMillisecond);

// A whole classic post with its run recorded in a journal, beside the same run without one:
// ratio_to_plain at or above 0.91 keeps the journal's cost within 10 %. The journal run's peak
// memory is reported for each length, and stays flat as the pages grow.
void CollectPostWithJournal(benchmark::State& state) {
  const auto pages = static_cast<int>(state.range(0));
  const std::unique_ptr<sim::Simulator> simulator = StartSimulator(state, pages, 20);
  if (!simulator) return;
  const std::string journal = "/tmp/tervane-bench-journal.sqlite";
  const std::vector<std::string> recorded =
      CollectCommand(*simulator, {"--interface", "classic", "--journal", journal});
  const std::vector<std::string> plain = CollectCommand(*simulator, {"--interface", "classic"});
  long peakKiB = 0;
  CompareRates(
      state, {pages, "pages"},
      [&] {
        std::remove(journal.c_str());
        const ChildRun run = RunProgram(recorded);
        peakKiB = std::max(peakKiB, run.peakResidentKiB);
        return run.succeeded;
      },
      [&] { return RunProgram(plain).succeeded; }, "plain");
  for (const char* suffix : {"", "-wal", "-shm"}) {
    std::remove((journal + suffix).c_str());
  }
  state.counters["peak_rss_MiB"] = static_cast<double>(peakKiB) / 1024;
}
BENCHMARK(CollectPostWithJournal)
    ->Arg(200)
    ->Arg(2000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// One listing page of many users (about 7 MiB of answer at 20 000) through the current
// interface, written as UTF-8 beside the same run written as GBK, which only copies bytes. The
// UTF-8 run may take at most 1.1 times as long: ratio_to_gbk at or above 0.91.
void Utf8OutputBesideGbk(benchmark::State& state) {
  const auto users = static_cast<int>(state.range(0));
  const std::unique_ptr<sim::Simulator> simulator = StartSimulator(state, 1, users);
  if (!simulator) return;
  const std::vector<std::string> utf8 =
      CollectCommand(*simulator, {"--interface", "current", "--encoding", "utf-8"});
  const std::vector<std::string> gbk =
      CollectCommand(*simulator, {"--interface", "current", "--encoding", "gbk"});
  CompareRates(
      state, {users, "users"}, [&] { return RunProgram(utf8).succeeded; },
      [&] { return RunProgram(gbk).succeeded; }, "gbk");
}
BENCHMARK(Utf8OutputBesideGbk)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond);

// A whole post of 200 comment pages through the current interface (the max_id chain), beside
// one curl process fetching the same 200 answers with keep-alive.
void CollectCurrentPost(benchmark::State& state) {
  const auto pages = static_cast<int>(state.range(0));
  const std::unique_ptr<sim::Simulator> simulator = StartSimulator(state, pages, 20);
  if (!simulator) return;
  const sim::Post& post = simulator->fixture().posts().front();
  const std::uint64_t postId = std::stoull(post.mid);
  const text::Text origin = "http://" + simulator->ServiceHost();
  std::vector<std::string> addresses;
  for (int page = 1; page <= pages; ++page) {
    addresses.push_back(collector::CurrentListingAddress(
        origin, collector::CollectType::Comment, postId, page, sim::CommentCursor(post, page)));
  }
  const std::vector<std::string> command = CollectCommand(*simulator, {"--interface", "current"});
  // Above 1 when tervane-collect is faster than curl.
  CompareRates(
      state, {pages, "pages"}, [&] { return RunProgram(command).succeeded; },
      [&] { return RunCurl(addresses); }, "curl");
}
BENCHMARK(CollectCurrentPost)->Arg(200)->UseManualTime()->Unit(benchmark::kMillisecond);

// Times each post of a run in this process, from its start to the next one's (or the run's end).
class PostClock final : public collector::CollectionObserver {
 public:
  void PostStarted(text::Index, text::Index, text::TextView) override {
    starts.push_back(std::chrono::steady_clock::now());
  }
  void PageCollected(text::Index, text::Index) override {}
  void PostFailed(text::TextView, collector::PostProblem, text::Index,
                  const std::string&) override {
    failed = true;
  }
  void EmptyPages(text::TextView, text::Index, text::Index) override {}
  void ItemsWithoutUser(text::TextView, text::Index) override {}
  void ListingWarning(text::TextView, const std::string&) override {}
  void PostCovered(text::TextView, const collector::PostCoverage&) override {}
  void WaitingToRetry(long long, int, int) override {}
  void RunBlocked(collector::RunBlock, text::TextView) override { failed = true; }

  std::vector<std::chrono::steady_clock::time_point> starts;
  bool failed = false;
};

// A run of 5 posts of 50 pages each through one interface, in this process: the first post's
// time beside the mean of the later ones'. later_to_first at or below 1 means later posts are
// no slower than the first (which also opens the connection).
void LaterPostsOfARun(benchmark::State& state, collector::ServiceInterface interface) {
  constexpr int kPosts = 5;
  sim::SimulatorOptions options;
  options.size = {.seed = 1, .posts = kPosts, .pages = 50, .usersPerPage = 20};
  sim::Simulator simulator(options);
  if (!simulator.Start()) {
    state.SkipWithError("the simulator did not start");
    return;
  }
  collector::ValuePanel panel;
  for (const std::string& address : simulator.PostAddresses()) {
    panel.addressList += address + "\r\n";
  }
  panel.inputs.delay1Ms = 0;
  panel.inputs.delay2Ms = 0;
  panel.inputs.interface = interface;
  double firstSeconds = 0;
  double laterSeconds = 0;
  for (auto _ : state) {
    platform::HeadlessEventPump pump;
    web::Session session;
    collector::SessionPageSource pages(session, pump);
    PostClock clock;
    collector::CollectionRun run(panel, pump, pages,
                                 {.serviceHost = simulator.ServiceHost(), .observer = &clock});
    run.StartOrStopCollection();
    const auto end = std::chrono::steady_clock::now();
    if (clock.failed || clock.starts.size() != kPosts) {
      state.SkipWithError("the run did not collect every post");
      return;
    }
    const std::chrono::duration<double> first = clock.starts[1] - clock.starts[0];
    const std::chrono::duration<double> later = end - clock.starts[1];
    state.SetIterationTime(first.count() + later.count());
    firstSeconds += first.count();
    laterSeconds += later.count() / (kPosts - 1);
  }
  state.counters["first_post_ms"] = firstSeconds * 1000 / static_cast<double>(state.iterations());
  state.counters["later_post_ms"] = laterSeconds * 1000 / static_cast<double>(state.iterations());
  state.counters["later_to_first"] = laterSeconds / firstSeconds;
}
BENCHMARK_CAPTURE(LaterPostsOfARun, Classic, collector::ServiceInterface::kClassic)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LaterPostsOfARun, Current, collector::ServiceInterface::kCurrent)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// One post of 10 000 pages of 100 users: 1 000 000 lines. Argument 0 writes them to standard
// output only, 1 also keeps them for --save, 2 keeps them for --dedupe and --save.
void CollectMillionLines(benchmark::State& state) {
  const std::unique_ptr<sim::Simulator> simulator = StartSimulator(state, 10000, 100);
  if (!simulator) return;
  const std::string output = "/tmp/tervane-bench-output.txt";
  const std::string saved = "/tmp/tervane-bench-saved.txt";
  std::vector<std::string> keep;
  if (state.range(0) >= 1) keep = {"--save", saved};
  if (state.range(0) == 2) keep.push_back("--dedupe");
  std::vector<std::string> collectOptions{"--encoding", "gbk"};
  collectOptions.insert(collectOptions.end(), keep.begin(), keep.end());
  const std::vector<std::string> command = CollectCommand(*simulator, collectOptions);

  ChildRun run;
  for (auto _ : state) {
    run = RunProgram(command, output);
    if (!run.succeeded) {
      state.SkipWithError("tervane-collect failed");
      return;
    }
  }
  struct stat written {};
  ::stat(output.c_str(), &written);
  std::remove(output.c_str());
  std::remove(saved.c_str());
  const double outputMiB = static_cast<double>(written.st_size) / (1 << 20);
  const double peakMiB = static_cast<double>(run.peakResidentKiB) / 1024;
  state.counters["output_MiB"] = outputMiB;
  state.counters["peak_rss_MiB"] = peakMiB;
  // Must stay below 4.
  state.counters["peak_to_output"] = peakMiB / outputMiB;
}
BENCHMARK(CollectMillionLines)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(1)
    ->Repetitions(1)
    ->Unit(benchmark::kSecond);

}  // namespace
