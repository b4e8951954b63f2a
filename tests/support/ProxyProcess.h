#pragma once

// A real proxy program on a free loopback port, for a test: tinyproxy (HTTP, CONNECT) or
// microsocks (SOCKS5), with or without a user name and password, and what it logged.

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/ChildProcess.h"
#include "support/TestText.h"

namespace test {

class ProxyProcess {
 public:
  enum class Kind { kHttp, kSocks };
  // Starts the proxy and waits until it accepts connections; with a `user`, it wants that user
  // name and `password`.
  explicit ProxyProcess(Kind kind, const std::string& user = {}, const std::string& password = {});
  // Stops the program and reaps it.
  ~ProxyProcess();
  ProxyProcess(const ProxyProcess&) = delete;
  ProxyProcess& operator=(const ProxyProcess&) = delete;

  bool running() const { return m_running; }
  // "127.0.0.1:PORT".
  std::string Place() const { return "127.0.0.1:" + std::to_string(m_port); }
  // What the proxy logged of the connections it carried, once it is stopped (it is then).
  std::string StopAndLog();

 private:
  Kind m_kind;
  TempDir m_folder;
  int m_port = 0;
  std::unique_ptr<ChildProcess> m_process;
  bool m_running = false;
};

// The proxy variables of the environment (http_proxy, https_proxy, all_proxy, no_proxy, in
// lower and upper case), which this process and the programs it starts read: all cleared but
// the ones given, for the object's life, then as they were.
class ProxyEnvironment {
 public:
  explicit ProxyEnvironment(const std::vector<std::pair<std::string, std::string>>& set = {});
  ~ProxyEnvironment();
  ProxyEnvironment(const ProxyEnvironment&) = delete;
  ProxyEnvironment& operator=(const ProxyEnvironment&) = delete;

 private:
  std::map<std::string, std::string> m_saved;  // the variables that were set, with their values
};

}  // namespace test
