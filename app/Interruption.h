#pragma once

// Ctrl-C, SIGTERM and SIGHUP for tervane-collect: the first one stops the run the way the
// window's stop button does, a second one quits at once.

#include <csignal>
#include <functional>

#include "platform/HeadlessEventPump.h"

namespace app {

// While it lives, SIGINT, SIGTERM and SIGHUP are caught: the first only records which signal
// came, a second ends the process there and then with 128 + its number.
class InterruptionGuard {
 public:
  InterruptionGuard();
  ~InterruptionGuard();
  InterruptionGuard(const InterruptionGuard&) = delete;
  InterruptionGuard& operator=(const InterruptionGuard&) = delete;

  static bool Interrupted() { return Signal() != 0; }
  // The first signal caught, 0 while none came.
  static int Signal();

 private:
  static constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
  struct sigaction m_previous[std::size(kSignals)]{};
};

// The headless pump, which also turns a caught signal into one call of `onInterrupt` on the
// collecting thread, at the next point where a window would run its events.
class InterruptiblePump final : public platform::EventPump {
 public:
  explicit InterruptiblePump(std::function<void()> onInterrupt)
      : m_onInterrupt(std::move(onInterrupt)) {}

  void ProcessPendingEvents() override;
  void WaitForEvents(platform::SteadyTime deadline) override { m_pump.WaitForEvents(deadline); }
  void Wake() override { m_pump.Wake(); }
  // A signal is looked at when events are run; a request does not need to run them meanwhile,
  // since a stop ends the run after the page under work anyway.
  bool HasEventsOfItsOwn() const override { return false; }

 private:
  platform::HeadlessEventPump m_pump;
  std::function<void()> m_onInterrupt;
  bool m_told = false;
};

}  // namespace app
