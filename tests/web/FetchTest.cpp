// The typed request and result: what came of a request, and why it is no answer when it is
// not, against real loopback servers.

#include <gtest/gtest.h>

#include <chrono>
#include <initializer_list>
#include <thread>

#include "platform/HeadlessEventPump.h"
#include "support/RawHttpServer.h"
#include "text/Conversions.h"
#include "web/Fetch.h"

namespace {

using web::Outcome;
using web::TransferFailure;

struct FailureCase {
  const char* name;
  std::string answer;  // what the server sends
  Outcome outcome;
  int status;
  TransferFailure failure;
  std::string problem;
  friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
};

class FetchAnswerTest : public testing::TestWithParam<FailureCase> {};

TEST_P(FetchAnswerTest, SaysWhatCameAndWhy) {
  const FailureCase& c = GetParam();
  test::RawHttpServer server([&](const std::string&) { return c.answer; });
  web::Session session;
  platform::HeadlessEventPump pump;
  const web::Request request{.address = server.Address("/p?q=1")};
  const web::Result result = web::Fetch(session, pump, request);
  EXPECT_EQ(result.outcome, c.outcome);
  EXPECT_EQ(result.httpStatus, c.status);
  EXPECT_EQ(result.failure, c.failure);
  EXPECT_EQ(web::FetchProblem(result, request), c.problem);
  EXPECT_EQ(result.finalAddress, server.Address("/p?q=1"));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, FetchAnswerTest,
    testing::Values(
        FailureCase{"ok", test::HttpAnswer("body"), Outcome::kDone, 200, TransferFailure::kNone,
                    ""},
        FailureCase{"notFound", test::HttpAnswer("gone", "", "HTTP/1.1 404 Not Found"),
                    Outcome::kDone, 404, TransferFailure::kNone, "HTTP 404"},
        FailureCase{"serverError", test::HttpAnswer("", "", "HTTP/1.1 500 Oops"), Outcome::kDone,
                    500, TransferFailure::kNone, "HTTP 500"},
        FailureCase{"cutShort",
                    "HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\nhalf",
                    Outcome::kDone, 200, TransferFailure::kCutShort,
                    "connection closed before the answer ended"},
        FailureCase{"redirectLoop",
                    test::HttpAnswer("", "Location: /p?q=1\r\n", "HTTP/1.1 302 Found"),
                    Outcome::kDone, 302, TransferFailure::kTooManyRedirects, "redirect loop"}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

TEST(FetchTest, TransportFailuresAreNamed) {
  web::Session session;
  platform::HeadlessEventPump pump;
  const auto problem = [&](const web::Request& request) {
    return web::FetchProblem(web::Fetch(session, pump, request), request);
  };
  const std::string refused = "127.0.0.1:" + std::to_string(test::UnusedPort());
  EXPECT_EQ(problem({.address = "http://" + refused + "/"}),
            "connection to " + refused + " refused");
  EXPECT_EQ(problem({.address = "   "}), "not an address that can be requested");
  const test::SilentServer silent;
  EXPECT_EQ(problem({.address = silent.Address(), .timeoutSeconds = 0.2}),
            "request to " + silent.Address().substr(7, silent.Address().find('/', 7) - 7) +
                " timed out after 0.2 s");
  EXPECT_EQ(web::FetchProblem(web::Result{.outcome = Outcome::kTimedOut}, web::Request{}),
            "timed out after 60 s");
}

// A pump with events of its own, as the window's: its requests go to the transfer thread.
class PumpWithEvents final : public platform::EventPump {
 public:
  void ProcessPendingEvents() override {}
  void WaitForEvents(platform::SteadyTime deadline) override { m_quiet.WaitForEvents(deadline); }
  void Wake() override { m_quiet.Wake(); }

 private:
  platform::HeadlessEventPump m_quiet;
};

// A request started ahead is sent at once and taken up by the fetch of the same request, which
// sends nothing more; a fetch of another request drops it and is answered as its own. On the
// calling thread and on the transfer thread alike.
TEST(FetchTest, ARequestStartedAheadIsTakenUpOnce) {
  platform::HeadlessEventPump callerThread;
  PumpWithEvents transferThread;
  for (platform::EventPump* pump :
       std::initializer_list<platform::EventPump*>{&callerThread, &transferThread}) {
    SCOPED_TRACE(pump == &callerThread ? "calling thread" : "transfer thread");
    test::RawHttpServer server([](const std::string& request) {
      const std::size_t start = request.find(' ') + 1;
      return test::HttpAnswer(request.substr(start, request.find(' ', start) - start));
    });
    web::Session session;
    const auto body = [&](const std::string& path) {
      const web::FetchedPage page =
          web::FetchAnswer(session, *pump, {.address = server.Address(path)});
      return std::string(page.result.body.begin(), page.result.body.end());
    };
    // The first request opens the connection that the one started ahead goes out on at once.
    EXPECT_EQ(body("/1"), "/1");
    web::FetchAnswerAhead(session, *pump, {.address = server.Address("/2")});
    for (int tries = 0; server.Requests().size() < 2 && tries < 500; ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(server.Requests().size(), 2U);
    EXPECT_EQ(body("/2"), "/2");
    EXPECT_EQ(server.Requests().size(), 2U);

    web::FetchAnswerAhead(session, *pump, {.address = server.Address("/3")});
    EXPECT_EQ(body("/4"), "/4");
    EXPECT_EQ(body("/3"), "/3");
    web::FetchAnswerAhead(session, *pump, {.address = server.Address("/5")});
    web::DropFetchAhead(session);
    EXPECT_EQ(body("/5"), "/5");
  }
}

}  // namespace
