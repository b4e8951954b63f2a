// What following a run's participants costs: a run of the three listings of a post with 200
// pages each, with the participant table beside the same run without it, in this process; and
// the table's memory per distinct user at growing numbers of users.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "collector/progress/RecordFanOut.h"
#include "collector/run/CollectionRun.h"
#include "collector/run/ValuePanel.h"
#include "collector/walk/SessionPageSource.h"
#include "participants/ParticipantRecord.h"
#include "platform/HeadlessEventPump.h"
#include "sim/Simulator.h"
#include "web/Session.h"

namespace {

constexpr int kPages = 200;
constexpr int kUsers = 20;

struct TimedRunResult {
  double seconds = 0;
  double threadSeconds = 0;  // the processor time of the thread that runs the collection
  std::size_t lines = 0;
};

double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// One run of every listing of the simulator's post: its seconds and its lines.
TimedRunResult TimedRun(const sim::Simulator& simulator, collector::ValuePanel& panel,
                        participants::ParticipantTable* table) {
  platform::HeadlessEventPump pump;
  web::Session session;
  collector::SessionPageSource pages(session, pump);
  std::optional<participants::ParticipantRecord> record;
  if (table) record.emplace(*table, std::vector<text::Text>{panel.addressList}, panel.inputs);
  collector::RecordFanOut records{record ? &*record : nullptr};
  collector::CollectionRun run(
      panel, pump, pages,
      {.serviceHost = simulator.ServiceHost(), .record = records.empty() ? nullptr : &records});
  const auto start = std::chrono::steady_clock::now();
  const double threadStart = ThreadSeconds();
  run.StartOrStopCollection();
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  return {took.count(), ThreadSeconds() - threadStart,
          static_cast<std::size_t>(std::count(panel.output.begin(), panel.output.end(), '\n'))};
}

// ratio_with_participants: the run's time with the table over its time without, at most 1.10;
// the median of the rounds' ratios, so that a round disturbed by other work on the machine does
// not decide it. thread_ratio: the same for the processor time of the collecting thread, where
// the table's work is done (the simulator's is not counted), a stricter measure.
// Runs with and without take turns, each first in every other round, so both see the same
// machine.
void MergeCostOfARun(benchmark::State& state) {
  sim::SimulatorOptions options;
  options.size = {.seed = 1, .posts = 1, .pages = kPages, .usersPerPage = kUsers, .crowd = 3000};
  sim::Simulator simulator(options);
  if (!simulator.Start()) {
    state.SkipWithError("the simulator did not start");
    return;
  }
  collector::ValuePanel panel;
  panel.addressList = simulator.PostAddresses().front();
  panel.inputs.delay1Ms = 0;
  panel.inputs.delay2Ms = 0;
  panel.inputs.interface = collector::ServiceInterface::kCurrent;
  panel.inputs.type = collector::CollectType::Comment;
  panel.inputs.moreTypes = {collector::CollectType::Repost, collector::CollectType::Like};
  double plain = 0;
  double with = 0;
  std::vector<double> ratios;
  std::vector<double> threadRatios;
  std::size_t users = 0;
  std::size_t lines = 0;
  for (auto _ : state) {
    participants::ParticipantTable table;
    TimedRunResult without, followed;
    if (state.iterations() % 2 == 0) {
      without = TimedRun(simulator, panel, nullptr);
      followed = TimedRun(simulator, panel, &table);
    } else {
      followed = TimedRun(simulator, panel, &table);
      without = TimedRun(simulator, panel, nullptr);
    }
    // Each listing's 200 pages: about 4 000 items, fewer likes (a user likes a post once).
    if (without.lines < 2 * kPages * kUsers || followed.lines != without.lines) {
      state.SkipWithError("a run did not collect every page");
      return;
    }
    plain += without.seconds;
    with += followed.seconds;
    ratios.push_back(followed.seconds / without.seconds);
    threadRatios.push_back(followed.threadSeconds / without.threadSeconds);
    users = table.rows().size();
    lines = followed.lines;
    state.SetIterationTime(followed.seconds);
  }
  const auto runs = static_cast<double>(state.iterations());
  state.counters["plain_ms"] = plain * 1000 / runs;
  state.counters["with_participants_ms"] = with * 1000 / runs;
  const auto median = [](std::vector<double>& values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
  };
  state.counters["ratio_with_participants"] = median(ratios);
  state.counters["thread_ratio"] = median(threadRatios);
  state.counters["distinct_users"] = static_cast<double>(users);
  state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(MergeCostOfARun)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

// The heap in use, small blocks and mapped ones.
std::size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

// A table of `users` distinct users, each commenting, reposting and liking in two posts:
// bytes_per_user stays flat as users grow when memory is linear in them. (Its time is no
// measure of the table: a larger hash table misses the cache more.)
void TableMemoryPerUser(benchmark::State& state) {
  const auto users = static_cast<std::size_t>(state.range(0));
  collector::ListedUser user;
  user.nickname = "nickname";
  user.time = "2022-8-7";
  user.source = "\xC0\xB4\xD7\xD4\xB1\xB1\xBE\xA9";  // 来自北京
  double bytesPerUser = 0;
  for (auto _ : state) {
    const std::size_t before = HeapInUse();
    {
      participants::ParticipantTable table;
      const std::uint32_t posts[] = {table.PostNumber("http://h/1/A"),
                                     table.PostNumber("http://h/1/B")};
      for (const std::uint32_t post : posts) {
        for (const collector::CollectType type :
             {collector::CollectType::Comment, collector::CollectType::Repost,
              collector::CollectType::Like}) {
          for (std::size_t i = 0; i < users; ++i) {
            user.userId = std::to_string(1000000000 + i);
            user.profileAddress = "https://weibo.com/u/" + user.userId;
            table.Add(post, type, user, user.time);
          }
        }
      }
      bytesPerUser = static_cast<double>(HeapInUse() - before) / static_cast<double>(users);
      benchmark::DoNotOptimize(table.rows().data());
    }
  }
  state.counters["bytes_per_user"] = bytesPerUser;
}
BENCHMARK(TableMemoryPerUser)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
