/*
 * Installs one handler for SIGINT, SIGTERM and SIGHUP that records the first signal in an atomic
 * and ends the process on the second. The guard puts the earlier handlers back when it goes, and
 * the pump reads the atomic after running events.
 */
#include "app/Interruption.h"

#include <unistd.h>

#include <atomic>
#include <iterator>

namespace app {
namespace {

std::atomic<int> g_firstSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "used from a signal handler");

template <std::size_t size>
void Say(const char (&message)[size]) {
  // size - 1 leaves out the literal's terminating zero.
  [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, message, size - 1);
}

// Only async-signal-safe calls here: an atomic exchange, write and _exit.
void OnSignal(int signal) {
  int none = 0;
  // The exchange succeeds only while nothing is recorded, so exactly one signal takes this branch,
  // even when two come close together.
  if (g_firstSignal.compare_exchange_strong(none, signal)) {
    switch (signal) {
      case SIGINT:
        Say("\ntervane-collect: stopping after the page under work (Ctrl-C again quits at once)\n");
        break;
      case SIGTERM:
        Say("\ntervane-collect: terminated, stopping after the page under work\n");
        break;
      default:
        Say("\ntervane-collect: hung up, stopping after the page under work\n");
        break;
    }
    return;
  }
  Say("tervane-collect: interrupted again, quitting\n");
  ::_exit(128 + signal);
}

}  // namespace

InterruptionGuard::InterruptionGuard() {
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  // Blocks all three signals while the handler runs, so one handler call cannot interrupt another.
  for (const int signal : kSignals) {
    sigaddset(&action.sa_mask, signal);
  }
  // SA_RESTART restarts system calls that the signal interrupted, instead of having them fail.
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < std::size(kSignals); ++i) {
    sigaction(kSignals[i], &action, &m_previous[i]);
  }
}

InterruptionGuard::~InterruptionGuard() {
  for (std::size_t i = 0; i < std::size(kSignals); ++i) {
    sigaction(kSignals[i], &m_previous[i], nullptr);
  }
}

int InterruptionGuard::Signal() {
  return g_firstSignal.load();
}

void InterruptiblePump::ProcessPendingEvents() {
  m_pump.ProcessPendingEvents();
  // m_told keeps the callback to one call, however often events are run after the signal.
  if (!m_told && InterruptionGuard::Interrupted()) {
    m_told = true;
    m_onInterrupt();
  }
}

}  // namespace app
