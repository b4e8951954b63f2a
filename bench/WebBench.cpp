// Fetching listing pages from the simulator one after another through FetchPage, beside the
// same pages fetched by one curl command-line process in the same run: the ratio says what the
// time limit's handling, the typed result and the page decoding cost over plain libcurl.
//
// The cookie store: what a full store costs each request, beside a store of two cookies, and
// the cost per line of loading a cookies file at two sizes (flat: linear).

#include <benchmark/benchmark.h>

#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "BenchSimulator.h"
#include "ChildRun.h"
#include "RateComparison.h"
#include "platform/HeadlessEventPump.h"
#include "text/Conversions.h"
#include "web/Cookie.h"
#include "web/Fetch.h"

namespace {

void FetchListingPages(benchmark::State& state) {
  const auto pages = static_cast<int>(state.range(0));
  const std::unique_ptr<sim::Simulator> simulator = StartSimulator(state, pages, 20);
  if (!simulator) return;
  const std::vector<std::string> addresses = ListingPageAddresses(*simulator, pages);
  platform::HeadlessEventPump pump;
  web::Session session;
  const auto fetch = [&] {
    for (const std::string& address : addresses) {
      if (web::FetchPageResult(session, pump, {.address = address}).text.find("totalpage") ==
          std::string::npos) {
        return false;
      }
    }
    return true;
  };
  CompareRates(
      state, {pages, "pages"}, fetch, [&] { return RunCurl(addresses); }, "curl");
}
BENCHMARK(FetchListingPages)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond);

// A cookies file of `lines` cookies, each of its own name, for 400 domains of one registered
// domain: in libcurl's store they share one bucket.
std::string CookieFileOf(int lines) {
  std::string file = "# Netscape HTTP Cookie File\n";
  for (int i = 0; i < lines; ++i) {
    const std::string n = std::to_string(i);
    file += ".d" + std::to_string(i % 400) + ".example.com\tTRUE\t/\tFALSE\t0\tc" + n +
            "\tvalue-of-cookie-" + n + "\n";
  }
  return file;
}

// Stores the cookies of a cookies file as tervane-collect --cookies does.
void LoadCookieFile(web::Session& session, const std::string& file) {
  for (const web::Cookie& cookie : web::ReadCookieFile(file, std::time(nullptr)).cookies) {
    session.share().StoreCookie(cookie);
  }
}

void LoadCookiesFile(benchmark::State& state) {
  const auto lines = static_cast<int>(state.range(0));
  const std::string file = CookieFileOf(lines);
  for (auto _ : state) {
    web::Session session;
    LoadCookieFile(session, file);
  }
  state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(LoadCookiesFile)->Arg(5000)->Arg(80000)->Unit(benchmark::kMillisecond);

// Current-interface requests as the collector makes them, each round a repost listing page with
// the XSRF token looked up in the store, then a login whose answer sets two cookies: with a
// store that also holds a cookies file of `lines` cookies of other domains, beside a store of
// the two alone. A ratio near 1: the store's size costs a request nothing.
void RequestsWithALargeCookieStore(benchmark::State& state) {
  const auto lines = static_cast<int>(state.range(0));
  constexpr int kRounds = 200;
  const std::unique_ptr<sim::Simulator> simulator = StartSimulator(state, 4, 10);
  if (!simulator) return;
  const std::string origin = "http://" + simulator->ServiceHost();
  const std::string listing =
      origin + "/ajax/statuses/repostTimeline?id=" + simulator->fixture().posts()[0].mid +
      "&count=10&page=";
  platform::HeadlessEventPump pump;
  const auto round = [&](web::Session& session, int number) {
    web::Request request{.address = listing + std::to_string(number % 4 + 1)};
    if (const auto token = session.share().CookieValue("127.0.0.1", sim::kXsrfCookie)) {
      request.headers.push_back({"X-XSRF-TOKEN", *token});
    }
    const web::FetchedPage page = web::FetchAnswer(session, pump, std::move(request));
    const web::FetchedPage login = web::FetchAnswer(session, pump,
                                                    {.address = origin + "/login",
                                                     .method = web::Method::kPost,
                                                     .postData = text::ToBytes("username=bench"),
                                                     .followRedirects = false});
    return page.result.httpStatus == 200 && login.result.httpStatus == 302;
  };
  const auto rounds = [&](web::Session& session) {
    for (int i = 0; i < kRounds; ++i) {
      if (!round(session, i)) return false;
    }
    return true;
  };
  web::Session large;
  web::Session small;
  LoadCookieFile(large, CookieFileOf(lines));
  if (!round(large, 0) || !round(small, 0)) {
    state.SkipWithError("the simulator did not answer");
    return;
  }
  CompareRates(
      state, {2 * kRounds, "requests"}, [&] { return rounds(large); },
      [&] { return rounds(small); }, "small_store");
}
BENCHMARK(RequestsWithALargeCookieStore)
    ->Arg(3000)
    ->Arg(80000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
