/*
 * Starts a real proxy program for a test, waits until its port takes connections, and sets the
 * proxy variables of the environment for a scope. ProxyProcess writes tinyproxy's configuration
 * into its own folder or passes microsocks its switches, then polls the port with plain connects.
 * StopAndLog signals the program and returns what it logged. ProxyEnvironment saves and clears the
 * eight proxy variables, then puts the saved ones back when destroyed.
 */
#include "support/ProxyProcess.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

#include "support/RawHttpServer.h"

namespace test {
namespace {

// True when a TCP connect to this port on loopback succeeds; the socket is closed straight away,
// so each probe costs the proxy one empty connection.
bool Accepts(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool connected =
      connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return connected;
}

// tinyproxy's configuration: this port on loopback only, its log in the folder, every
// CONNECT port allowed, and basic authentication when a user is given.
std::filesystem::path WriteTinyproxyConfig(const std::filesystem::path& folder, int port,
                                           const std::string& user, const std::string& password) {
  const std::filesystem::path config = folder / "tinyproxy.conf";
  std::ofstream out(config);
  out << "Port " << port << "\nListen 127.0.0.1\nTimeout 60\nLogFile \""
      << (folder / "tinyproxy.log").string() << "\"\nLogLevel Info\nAllow 127.0.0.1\n";
  if (!user.empty()) out << "BasicAuth " << user << ' ' << password << '\n';
  return config;
}

// Each name in lower and upper case, so neither form is left over from the test's own environment.
constexpr std::array<const char*, 8> kProxyVariables = {"http_proxy",  "HTTP_PROXY", "https_proxy",
                                                        "HTTPS_PROXY", "all_proxy",  "ALL_PROXY",
                                                        "no_proxy",    "NO_PROXY"};

}  // namespace

ProxyEnvironment::ProxyEnvironment(const std::vector<std::pair<std::string, std::string>>& set) {
  for (const char* name : kProxyVariables) {
    // Only variables that were set are saved, so one that was unset stays unset after the
    // destructor.
    if (const char* value = std::getenv(name)) m_saved.emplace(name, value);
    unsetenv(name);
  }
  for (const auto& [name, value] : set)
    setenv(name.c_str(), value.c_str(), 1);
}

ProxyEnvironment::~ProxyEnvironment() {
  // Cleared first, so a variable given to the constructor that was unset before it does not
  // outlive the object.
  for (const char* name : kProxyVariables)
    unsetenv(name);
  for (const auto& [name, value] : m_saved)
    setenv(name.c_str(), value.c_str(), 1);
}

// m_folder is declared before m_port and m_process, so the temporary folder exists before the
// configuration is written into it; in reverse, m_process is destroyed before the folder is
// removed.
ProxyProcess::ProxyProcess(Kind kind, const std::string& user, const std::string& password)
    : m_kind(kind), m_port(UnusedPort()) {
  std::vector<std::string> arguments;
  if (kind == Kind::kHttp) {
    arguments = {"-d", "-c", WriteTinyproxyConfig(m_folder.path(), m_port, user, password)};
  } else {
    arguments = {"-i", "127.0.0.1", "-p", std::to_string(m_port)};
    if (!user.empty()) arguments.insert(arguments.end(), {"-u", user, "-P", password});
  }
  m_process = std::make_unique<ChildProcess>(
      kind == Kind::kHttp ? TERVANE_TINYPROXY_PATH : TERVANE_MICROSOCKS_PATH, arguments);
  // It has started when it accepts a connection; give up after ten seconds.
  for (int attempt = 0; attempt < 500 && m_process->started(); ++attempt) {
    if (Accepts(m_port)) {
      m_running = true;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

ProxyProcess::~ProxyProcess() = default;

// The program is signalled and finished before its log is read, so the log is not read while the
// program may still be writing it.
std::string ProxyProcess::StopAndLog() {
  m_process->Signal(SIGTERM);
  m_process->Finish();
  // microsocks logs each connection on standard error.
  if (m_kind == Kind::kSocks) return m_process->errors();
  return FileContent(m_folder.path() / "tinyproxy.log");
}

}  // namespace test
