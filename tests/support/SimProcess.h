#pragma once

// Runs the tervane-sim program for a test, the way end-to-end tests and scripts use it.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/ChildProcess.h"

namespace test {

class SimProcess {
 public:
  // Starts tervane-sim with `arguments` and waits for its "listening on" line.
  explicit SimProcess(const std::vector<std::string>& arguments);
  // Stops the program (SIGTERM) and reaps it.
  ~SimProcess();
  SimProcess(const SimProcess&) = delete;
  SimProcess& operator=(const SimProcess&) = delete;

  bool running() const { return m_port > 0; }
  int port() const { return m_port; }
  // "127.0.0.1:PORT".
  std::string serviceHost() const { return "127.0.0.1:" + std::to_string(m_port); }
  // The post addresses a simulator wrote into `fixtures` (--fixtures), moved to this one's
  // host: the same seed gives the same posts on any port.
  std::vector<std::string> PostsOf(const std::filesystem::path& fixtures) const;
  // The faults it was given that have not fired yet, one a line, from its list of faults and
  // how often each fired (/__faults); empty when every one has.
  std::string UnfiredFaults() const;
  // Waits until every fault it was given has fired, for at most ten seconds; false when one
  // has not by then.
  bool WaitUntilFaultsFired() const;

 private:
  ChildProcess m_process;
  int m_port = 0;
};

}  // namespace test
