/*
 * Waits in counted 10 ms sleeps, checks the stop flag before each sleep, and runs the pump's
 * pending events after each sleep.
 */
#include "platform/WaitResponsive.h"

#include <chrono>
#include <thread>

namespace platform {

void WaitResponsive(EventPump& pump, long long milliseconds, const bool* stop) {
  constexpr long long kStepMs = 10;
  for (long long elapsed = 0; elapsed < milliseconds; elapsed += kStepMs) {
    if (stop && *stop) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(kStepMs));
    pump.ProcessPendingEvents();
  }
}

}  // namespace platform
