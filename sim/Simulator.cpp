#include "sim/Simulator.h"

#include <httplib.h>

#include "sim/AnswerParts.h"

#include <netinet/in.h>
#include <sys/socket.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>

// The simulator's server: starting and stopping it, and which path each request goes to. The
// answers are in SimulatorLogin.cpp (the home, login and logout pages), SimulatorListings.cpp
// (posts and their listings) and SimulatorFaults.cpp (faults aimed at requests).

namespace sim {
namespace {

// Shuts down every connection this process accepted on `port`. The server waits out a client's
// idle keep-alive connection before it stops; a client that keeps connections for reuse (as
// the collector does) would hold every stop for the whole keep-alive timeout.
void ShutDownConnectionsOn(int port) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
    const std::string name = entry.path().filename().string();
    int fd = -1;
    std::from_chars(name.data(), name.data() + name.size(), fd);
    sockaddr_in local{};
    socklen_t length = sizeof local;
    int listening = 0;
    socklen_t flagLength = sizeof listening;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) != 0 ||
        local.sin_family != AF_INET || ntohs(local.sin_port) != port ||
        getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &flagLength) != 0 || listening) {
      continue;
    }
    shutdown(fd, SHUT_RDWR);
  }
}

}  // namespace

Simulator::Simulator(SimulatorOptions options)
    : m_options(std::move(options)),
      m_fixture(m_options.size),
      m_server(std::make_unique<httplib::Server>()) {
  m_fired.assign(m_options.faults.size(), 0);
  // Without it the header and body writes of an answer wait out the client's delayed
  // acknowledgement, some 40 ms per request on loopback.
  m_server->set_tcp_nodelay(true);
  // httplib's default also sets SO_REUSEPORT, with which a second simulator binds the port that
  // a first one holds and the two take turns at its requests; only SO_REUSEADDR stays, so a
  // taken port is refused.
  m_server->set_socket_options([](socket_t socket) {
    const int yes = 1;
    ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  Route();
}

Simulator::~Simulator() {
  Stop();
}

bool Simulator::Start() {
  if (m_options.port == 0) {
    m_port = m_server->bind_to_any_port("127.0.0.1");
    if (m_port <= 0) return false;
  } else {
    if (!m_server->bind_to_port("127.0.0.1", m_options.port)) return false;
    m_port = m_options.port;
  }
  m_thread = std::thread([this] { m_server->listen_after_bind(); });
  // stop() only takes effect once the server runs, so Start returns when it does.
  while (!m_server->is_running()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

void Simulator::Stop() {
  {
    const std::lock_guard lock(m_mutex);
    m_stopping = true;
  }
  m_stopped.notify_all();
  if (m_thread.joinable()) {
    m_server->stop();
    ShutDownConnectionsOn(m_port);
    m_thread.join();
  }
}

std::string Simulator::ServiceHost() const {
  return "127.0.0.1:" + std::to_string(m_port);
}

std::vector<std::string> Simulator::PostAddresses() const {
  std::vector<std::string> addresses;
  for (const Post& post : m_fixture.posts()) {
    addresses.push_back("http://" + ServiceHost() + post.Path());
  }
  return addresses;
}

void Simulator::Route() {
  using httplib::Request;
  using httplib::Response;
  m_server->Get("/", [this](const Request& q, Response& r) { ServeHome(q, r); });
  m_server->Get("/login", [this](const Request& q, Response& r) { ServeLogin(q, r); });
  m_server->Post("/login", [this](const Request& q, Response& r) { ServeLogin(q, r); });
  m_server->Get("/logout", [this](const Request& q, Response& r) { ServeLogout(q, r); });
  m_server->Get("/ajax/config/get_config",
                [this](const Request& q, Response& r) { ServeLoginState(q, r); });
  m_server->Get("/aj/comment/big",
                [this](const Request& q, Response& r) { ServeListing(q, r, Listing::Comment); });
  m_server->Get("/aj/mblog/info/big",
                [this](const Request& q, Response& r) { ServeListing(q, r, Listing::Repost); });
  m_server->Get("/aj/like/big",
                [this](const Request& q, Response& r) { ServeListing(q, r, Listing::Like); });
  m_server->Get("/ajax/statuses/buildComments", [this](const Request& q, Response& r) {
    ServeCurrentListing(q, r, Listing::Comment);
  });
  m_server->Get("/ajax/statuses/repostTimeline", [this](const Request& q, Response& r) {
    ServeCurrentListing(q, r, Listing::Repost);
  });
  m_server->Get("/ajax/statuses/likeShow", [this](const Request& q, Response& r) {
    ServeCurrentListing(q, r, Listing::Like);
  });
  m_server->Get("/captcha", [this](const Request& q, Response& r) { ServeCaptcha(q, r); });
  m_server->Get(kFaultCountsPath,
                [this](const Request& q, Response& r) { ServeFaultCounts(q, r); });
  m_server->Get(R"(/(\d+)/(\w+))", [this](const Request& q, Response& r) { ServePost(q, r); });
  m_server->set_error_handler([](const Request&, Response& r) {
    if (r.body.empty()) r.set_content(ErrorPage(r.status), kHtmlUtf8);
  });
  if (m_options.logRequests) {
    m_server->set_logger([](const Request& q, const Response& r) {
      std::fprintf(stderr, "%s %s -> %d\n", q.method.c_str(), q.target.c_str(), r.status);
    });
  }
}

void Simulator::Pause(long long milliseconds) {
  std::unique_lock lock(m_mutex);
  m_stopped.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return m_stopping; });
}

}  // namespace sim
