#pragma once

// The local service simulator: an HTTP/1.1 server on loopback that answers like the service's
// post pages, asynchronous listings and login, from a generated fixture.

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "sim/Faults.h"
#include "sim/Fixture.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace sim {

struct SimulatorOptions {
  FixtureSize size;
  int port = 0;               // 0: any free port
  bool requireLogin = false;  // listings answer only to a logged-in session cookie
  std::vector<Fault> faults;
  bool logRequests = false;  // print each request line to standard error
};

// The cookie the login form sets.
inline constexpr const char* kSessionCookie = "SUB";
// The cookie whose value the current interface wants back in the X-XSRF-TOKEN header.
inline constexpr const char* kXsrfCookie = "XSRF-TOKEN";
// The account that a request without a session counts as logged in as when login is not
// required (every listing answers it); a login's account has the id kGuestUserId + N for the
// N-th session and the user name as its nickname.
inline constexpr const char* kGuestUserId = "1000000000";
inline constexpr const char* kGuestNickname = "模拟访客";
// Where the simulator lists its faults in plain text, a line each: the fault's switch and how
// often it has fired ("status=500@2 3").
inline constexpr const char* kFaultCountsPath = "/__faults";

class Simulator {
 public:
  explicit Simulator(SimulatorOptions options);
  ~Simulator();  // stops the server and joins its thread
  Simulator(const Simulator&) = delete;
  Simulator& operator=(const Simulator&) = delete;

  // Binds 127.0.0.1 and starts serving on a thread of its own; false when the port is taken.
  bool Start();
  void Stop();

  int port() const { return m_port; }
  // "127.0.0.1:PORT": the service host a client is pointed at.
  std::string ServiceHost() const;
  std::vector<std::string> PostAddresses() const;
  const Fixture& fixture() const { return m_fixture; }
  // How often each fault of the options has fired, in their order: answered a request in its
  // own way, paused it or changed what it holds.
  std::vector<long long> FaultsFired() const;

 private:
  void Route();
  void ServeHome(const httplib::Request& request, httplib::Response& response);
  void ServeLogin(const httplib::Request& request, httplib::Response& response);
  void ServeLogout(const httplib::Request& request, httplib::Response& response);
  // Who the request's session cookie logs in as (the service's page configuration), or the
  // answer that asks for a login.
  void ServeLoginState(const httplib::Request& request, httplib::Response& response);
  void ServePost(const httplib::Request& request, httplib::Response& response);
  void ServeListing(const httplib::Request& request, httplib::Response& response, Listing listing);
  // The current interface's JSON listings; they need the XSRF token's header when the request
  // carries its cookie.
  void ServeCurrentListing(const httplib::Request& request, httplib::Response& response,
                           Listing listing);
  // A comment's reply list (buildComments with fetch_level=1).
  void ServeReplies(const httplib::Request& request, httplib::Response& response);
  void ServeCaptcha(const httplib::Request& request, httplib::Response& response);
  void ServeFaultCounts(const httplib::Request& request, httplib::Response& response);
  // Answers as a current-interface fault aimed at the request says; false when none applies.
  bool AnswerWithCurrentFault(const httplib::Request& request, httplib::Response& response,
                              const FaultAim& aim);
  // Whether a stale-token fault is among the options: the home page then gives a fresh
  // XSRF-TOKEN with each load.
  bool GivesFreshTokens() const;
  // Whether the request's X-XSRF-TOKEN is one the home page gave.
  bool HasFreshToken(const httplib::Request& request);
  // Refuses the request as one too many (432) while throttle fault number `fault` has refused
  // fewer than its count; false when it has refused them all.
  bool Throttled(std::size_t fault, httplib::Response& response);
  // The login form's page.
  static std::string LoginForm(const char* note);
  // Answers with `body`, after the faults aimed at this request: their delays, then the
  // changes they make to the content, then the way they deliver it.
  void Answer(const httplib::Request& request, httplib::Response& response, const FaultAim& aim,
              std::string body, const std::string& contentType);
  // Makes the response as a delivery fault says; false when none applies.
  bool DeliverWithFault(const httplib::Request& request, httplib::Response& response,
                        const FaultAim& aim, const std::string& body,
                        const std::string& contentType);
  // Counts a firing of fault `index` of the options.
  void Fired(std::size_t index);
  bool LoggedIn(const httplib::Request& request);
  // Sleeps, but returns early when the server stops.
  void Pause(long long milliseconds);

  SimulatorOptions m_options;
  Fixture m_fixture;
  std::unique_ptr<httplib::Server> m_server;
  std::thread m_thread;
  int m_port = 0;

  mutable std::mutex m_mutex;
  std::condition_variable m_stopped;
  bool m_stopping = false;
  // The open sessions, each with the user name it logged in with.
  std::map<std::string, std::string> m_sessions;
  std::set<std::string> m_freshTokens;  // the XSRF tokens the home page gave
  unsigned m_nextToken = 1;
  std::vector<long long> m_fired;  // firings so far, by fault
  unsigned m_nextSession = 1;
};

}  // namespace sim
