// Timed requests against the service simulator and raw loopback servers: the time limit, the
// event pump, redirects, the login cookie, failures, and the cleanup of cancelled transfers.

#include "web/Fetch.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/HeadlessEventPump.h"
#include "sim/Simulator.h"
#include "support/RawHttpServer.h"
#include "support/TestText.h"
#include "text/Conversions.h"
#include "text/TextOps.h"
#include "web/LocalConversions.h"
#include "web/PageDecoding.h"
#include "web/RequestHeaders.h"
#include "web/Session.h"
#include "web/TransferThread.h"

namespace {

using namespace std::chrono_literals;
using text::Text;

// A pump that behaves like a window under a moving mouse: an event every 10 ms. The first event
// runs `handler` when one is given.
class BusyPump final : public platform::EventPump {
 public:
  void ProcessPendingEvents() override {
    ++processed;
    if (handler) std::exchange(handler, nullptr)();
  }
  void WaitForEvents(platform::SteadyTime deadline) override {
    m_quiet.WaitForEvents(std::min(deadline, std::chrono::steady_clock::now() + 10ms));
  }
  void Wake() override { m_quiet.Wake(); }

  std::atomic<int> processed = 0;
  std::function<void()> handler;

 private:
  platform::HeadlessEventPump m_quiet;
};

// A window's pump while the user holds a modal dialog open: the first wait runs a handler that
// returns only after the deadline has long passed.
class DialogPump final : public platform::EventPump {
 public:
  void ProcessPendingEvents() override {}
  void WaitForEvents(platform::SteadyTime deadline) override {
    if (dialogShown) return m_quiet.WaitForEvents(deadline);
    dialogShown = true;
    std::this_thread::sleep_until(deadline + 300ms);
  }
  void Wake() override { m_quiet.Wake(); }

  bool dialogShown = false;

 private:
  platform::HeadlessEventPump m_quiet;
};

std::size_t EntriesIn(const char* folder) {
  const auto entries = std::filesystem::directory_iterator(folder);
  return static_cast<std::size_t>(std::distance(begin(entries), end(entries)));
}

// The answer to `request` for `address`, made with `pump` as the caller's.
web::Result Answer(web::Session& session, platform::EventPump& pump, Text address,
                   web::Request request = {}) {
  request.address = std::move(address);
  return web::Fetch(session, pump, std::move(request));
}

Text Body(web::Session& session, platform::EventPump& pump, Text address,
          web::Request request = {}) {
  return text::ToText(Answer(session, pump, std::move(address), std::move(request)).body);
}

class TimedFetchTest : public ::testing::Test {
 protected:
  static sim::SimulatorOptions Options(std::vector<sim::Fault> faults = {}) {
    sim::SimulatorOptions options;
    options.size = {.seed = 3, .posts = 3, .pages = 2, .usersPerPage = 5};
    options.faults = std::move(faults);
    return options;
  }

  Text ListingAddress(const sim::Simulator& simulator) const {
    return "http://" + simulator.ServiceHost() +
           "/aj/comment/big?_wv=5&id=" + simulator.fixture().posts()[0].mid + "&page=1";
  }

  web::Session session;
  platform::HeadlessEventPump pump;
};

TEST_F(TimedFetchTest, BlankAddressMakesNoRequestAndStartsNoThread) {
  const std::size_t threads = EntriesIn("/proc/self/task");
  Text address = test::Gbk("  　 ");
  EXPECT_FALSE(web::CompleteAddress(address));
  EXPECT_EQ(address, test::Gbk("  　 "));
  const web::FetchedPage fetched = web::FetchPageResult(session, pump, {.address = address});
  EXPECT_EQ(fetched.result.failure, web::TransferFailure::kBadAddress);
  EXPECT_TRUE(fetched.text.empty());
  EXPECT_EQ(web::Fetch(session, pump, {.address = address}).failure,
            web::TransferFailure::kBadAddress);
  EXPECT_EQ(EntriesIn("/proc/self/task"), threads);
}

TEST_F(TimedFetchTest, SchemeIsPutInFront) {
  test::RawHttpServer server([](const std::string&) { return test::HttpAnswer("page"); });
  EXPECT_EQ(web::FetchPageResult(session, pump, {.address = server.HostAndPort() + "/x"}).text,
            "page");
  ASSERT_EQ(server.Requests().size(), 1U);
  EXPECT_TRUE(server.Requests()[0].starts_with("GET /x HTTP/1.1\r\n"));
  Text address = server.HostAndPort() + "/x";
  EXPECT_TRUE(web::CompleteAddress(address));
  EXPECT_EQ(address, server.Address("/x"));
  // A scheme in capitals is not recognised as one.
  address = "HTTP://" + server.HostAndPort() + "/x";
  EXPECT_TRUE(web::CompleteAddress(address));
  EXPECT_EQ(address, "http://HTTP://" + server.HostAndPort() + "/x");
}

TEST_F(TimedFetchTest, RedirectsAreFollowedUnlessAskedNot) {
  sim::Simulator simulator(Options({{.kind = sim::FaultKind::Redirect}}));
  ASSERT_TRUE(simulator.Start());
  const Text listing = ListingAddress(simulator);
  web::Result result = Answer(session, pump, listing);
  EXPECT_NE(text::ToText(result.body).find("totalpage"), Text::npos);
  Text head = web::FinalHeadBlock(result);
  EXPECT_TRUE(head.starts_with("HTTP/1.1 200 OK\r\n")) << head;
  EXPECT_TRUE(head.ends_with("\r\n\r\n"));

  result = Answer(session, pump, listing, {.followRedirects = false});
  head = web::FinalHeadBlock(result);
  EXPECT_TRUE(head.starts_with("HTTP/1.1 302 Found\r\n")) << head;
  EXPECT_NE(head.find("Location: "), Text::npos);
  EXPECT_EQ(simulator.FaultsFired(), std::vector<long long>{2});
}

TEST_F(TimedFetchTest, LoginCookieRidesTheNextRequestsUntilLogout) {
  sim::SimulatorOptions options = Options();
  options.requireLogin = true;
  sim::Simulator simulator(options);
  ASSERT_TRUE(simulator.Start());
  const Text listing = ListingAddress(simulator);
  const Text site = "http://" + simulator.ServiceHost();
  EXPECT_NE(Body(session, pump, listing).find("login required"), Text::npos);

  const web::Result login = Answer(session, pump, site + "/login",
                                   {.method = web::Method::kPost,
                                    .postData = text::ToBytes("username=tester&password=x"),
                                    .followRedirects = false});
  const std::vector<Text> cookies = web::SetCookieValues(web::FinalHeadBlock(login));
  ASSERT_FALSE(cookies.empty());
  EXPECT_TRUE(cookies[0].starts_with("SUB=tervane-")) << cookies[0];
  EXPECT_NE(Body(session, pump, listing).find("totalpage"), Text::npos);

  Body(session, pump, site + "/logout");
  EXPECT_NE(Body(session, pump, listing).find("login required"), Text::npos);
}

TEST_F(TimedFetchTest, TimeLimitEndsTheRequestAtOnceWhileEventsKeepRunning) {
  sim::Simulator simulator(Options({{.kind = sim::FaultKind::Delay, .value = 20000}}));
  ASSERT_TRUE(simulator.Start());
  BusyPump busy;
  const auto start = std::chrono::steady_clock::now();
  const web::Result result =
      Answer(session, busy, ListingAddress(simulator), {.timeoutSeconds = 0.3});
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(result.outcome, web::Outcome::kTimedOut);
  EXPECT_GE(elapsed, 300ms);
  EXPECT_LT(elapsed, 10s);  // not the server's 20 s
  EXPECT_GE(busy.processed, 10);
  EXPECT_TRUE(result.heads.empty());
  EXPECT_TRUE(result.body.empty());
  // A page that did not come in time has no text.
  EXPECT_TRUE(web::PageTextOf(result).empty());
  EXPECT_EQ(simulator.FaultsFired(), std::vector<long long>{1});
}

TEST_F(TimedFetchTest, PageThatArrivedInTimeIsKeptWhenTheCallerLooksLate) {
  test::RawHttpServer server([](const std::string&) { return test::HttpAnswer("fast"); });
  DialogPump dialog;
  EXPECT_EQ(Body(session, dialog, server.Address(), {.timeoutSeconds = 0.3}), "fast");
  EXPECT_TRUE(dialog.dialogShown);
}

TEST_F(TimedFetchTest, NoTimeLeftTimesOutAtTheFirstWakeUp) {
  test::RawHttpServer server([](const std::string&) { return test::HttpAnswer("fast"); });
  for (const double seconds : {0.0, -5.0}) {
    EXPECT_EQ(Answer(session, pump, server.Address(), {.timeoutSeconds = seconds}).outcome,
              web::Outcome::kTimedOut);
  }
}

TEST_F(TimedFetchTest, ResetMidBodyKeepsWhatArrived) {
  sim::Simulator simulator(
      Options({{.kind = sim::FaultKind::Reset, .scope = sim::FaultScope::Listings}}));
  ASSERT_TRUE(simulator.Start());
  const Text whole =
      simulator.fixture().ListingAnswer(simulator.fixture().posts()[0], sim::Listing::Comment, 1);
  const Text body = Body(session, pump, ListingAddress(simulator));
  EXPECT_FALSE(body.empty());
  EXPECT_LT(body.size(), whole.size());
  EXPECT_TRUE(whole.starts_with(body));
  EXPECT_EQ(simulator.FaultsFired(), std::vector<long long>{1});
}

TEST_F(TimedFetchTest, RefusedConnectionGivesAnEmptyBody) {
  EXPECT_EQ(Body(session, pump, "http://127.0.0.1:" + std::to_string(test::UnusedPort()) + "/"),
            "");
}

TEST_F(TimedFetchTest, UntrustedCertificateIsRefused) {
  const std::string folder = TERVANE_TEST_DATA "/tls/";
  httplib::SSLServer server((folder + "cert.pem").c_str(), (folder + "key.pem").c_str());
  ASSERT_TRUE(server.is_valid());
  bool answered = false;
  server.Get("/", [&](const httplib::Request&, httplib::Response& response) {
    answered = true;
    response.set_content("secret", "text/plain");
  });
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { server.listen_after_bind(); });
  while (!server.is_running()) {
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_EQ(Body(session, pump, "https://127.0.0.1:" + std::to_string(port) + "/"), "");
  const web::Request request{.address = "https://127.0.0.1:" + std::to_string(port) + "/"};
  EXPECT_EQ(web::FetchProblem(web::Fetch(session, pump, request), request), "TLS failure");
  EXPECT_FALSE(answered);
  // The server itself works for a client that does not check.
  httplib::SSLClient unchecked("127.0.0.1", port);
  unchecked.enable_server_certificate_verification(false);
  const auto answer = unchecked.Get("/");
  EXPECT_TRUE(answer && answer->body == "secret");
  server.stop();
  serving.join();
}

TEST_F(TimedFetchTest, BodyComesAsItWasSentForTheCallerToConvert) {
  test::RawHttpServer server([](const std::string& request) {
    return test::HttpAnswer(request.starts_with("GET /big5") ? "\xA4\xA4\xB0\xEA"  // 中國
                                                             : "\xE4\xB8\xAD\xE6\x96\x87");  // 中文
  });
  const Text utf8 = Body(session, pump, server.Address("/utf8"));
  EXPECT_EQ(utf8, "\xE4\xB8\xAD\xE6\x96\x87");
  EXPECT_EQ(web::Big5ToLocal(Body(session, pump, server.Address("/big5"))), test::Gbk("中國"));
}

TEST_F(TimedFetchTest, FetchPageCutsAtTheFirstNulAndDecodes) {
  test::RawHttpServer server([](const std::string&) {
    return test::HttpAnswer(std::string_view("<meta charset=\"utf-8\">\xE4\xB8\xAD\0tail", 26));
  });
  EXPECT_EQ(web::FetchPageResult(session, pump, {.address = server.Address("/page")}).text,
            test::Gbk("<meta charset=\"utf-8\">中"));
}

// Cancelled transfers are dropped by the transfer thread soon after their callers leave.
void WaitUntilNoneRunning(web::Session& session) {
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (session.transfers().Running() > 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(1ms);
  }
}

// Requests time out on the caller's own thread (a pump without events) and on the transfer
// thread (a window's pump) alike.
TEST_F(TimedFetchTest, ManyTimedOutRequestsLeaveNoThreadAndNoSocket) {
  test::RawHttpServer server([](const std::string&) { return test::HttpAnswer("page"); });
  BusyPump busy;
  ASSERT_EQ(Body(session, busy, server.Address("/")), "page");
  // The session's one transfer thread runs from here on.
  const std::size_t threads = EntriesIn("/proc/self/task");
  const std::size_t descriptors = EntriesIn("/proc/self/fd");
  for (platform::EventPump* caller : std::initializer_list<platform::EventPump*>{&pump, &busy}) {
    {
      test::SilentServer silent;
      for (int i = 0; i < 500; ++i) {
        ASSERT_EQ(Answer(session, *caller, silent.Address(), {.timeoutSeconds = 0.002}).outcome,
                  web::Outcome::kTimedOut);
      }
      WaitUntilNoneRunning(session);
    }
    EXPECT_EQ(session.transfers().Running(), 0U);
    EXPECT_EQ(EntriesIn("/proc/self/task"), threads);
    // Cancelled transfers close their connections; only the shared cache may keep a few.
    EXPECT_LE(EntriesIn("/proc/self/fd"), descriptors + 5);
    // Requests go on being made.
    EXPECT_EQ(Body(session, *caller, server.Address("/")), "page");
  }
}

// A window's handler may make a request while another one waits: the transfer thread makes both
// at once. The slow page is only answered once the other request has come.
TEST_F(TimedFetchTest, ARequestMadeWhileAnotherWaitsIsNotHeldUpByIt) {
  std::mutex mutex;
  std::condition_variable otherCame;
  bool other = false;
  bool otherCameFirst = false;
  test::RawHttpServer server([&](const std::string& request) {
    std::unique_lock lock(mutex);
    if (request.starts_with("GET /other")) {
      other = true;
      otherCame.notify_all();
      return test::HttpAnswer("other");
    }
    otherCameFirst = otherCame.wait_for(lock, 5s, [&] { return other; });
    return test::HttpAnswer("waiting");
  });
  BusyPump busy;
  Text answer;
  busy.handler = [&] { answer = Body(session, busy, server.Address("/other")); };
  EXPECT_EQ(Body(session, busy, server.Address("/waiting")), "waiting");
  EXPECT_EQ(answer, "other");
  EXPECT_TRUE(otherCameFirst);
}

}  // namespace
