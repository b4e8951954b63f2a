/*
 * Runs the simulator as a child process, learns its port from the first line it prints, and asks
 * it over HTTP which of its faults have fired.
 */
#include "support/SimProcess.h"

#include <httplib.h>

#include "support/TestText.h"

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace test {

SimProcess::SimProcess(const std::vector<std::string>& arguments)
    : m_process(TERVANE_SIM_PATH, arguments, "", false) {
  constexpr std::string_view kPrefix = "listening on 127.0.0.1:";
  if (!m_process.WaitForOutput("\n") || !m_process.output().starts_with(kPrefix)) return;
  m_port = static_cast<int>(std::strtol(m_process.output().c_str() + kPrefix.size(), nullptr, 10));
}

SimProcess::~SimProcess() {
  m_process.Signal(SIGTERM);
  m_process.Finish();
}

std::vector<std::string> SimProcess::PostsOf(const std::filesystem::path& fixtures) const {
  std::vector<std::string> posts = SplitLines(FileContent(fixtures / "addresses.txt"), "\r\n");
  for (std::string& post : posts) {
    const std::size_t host = post.find("127.0.0.1:");
    post.replace(host, post.find('/', host) - host, serviceHost());
  }
  return posts;
}

std::string SimProcess::UnfiredFaults() const {
  httplib::Client client("127.0.0.1", m_port);
  const auto counts = client.Get("/__faults");
  // A failed request returns a non-empty text, so WaitUntilFaultsFired keeps polling and ends
  // false.
  if (!counts || counts->status != 200) return "no list of faults from " + serviceHost() + "\n";
  std::string unfired;
  for (const std::string& line : SplitLines(counts->body, "\n")) {
    // A line "reset@2 0" names a fault fired zero times; the count and its space are cut, leaving
    // "reset@2".
    if (line.ends_with(" 0")) unfired += line.substr(0, line.size() - 2) + "\n";
  }
  return unfired;
}

bool SimProcess::WaitUntilFaultsFired() const {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!UnfiredFaults().empty()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

}  // namespace test
