#pragma once

#include "platform/EventPump.h"

namespace platform {

// Waits `milliseconds` on the thread that owns the user interface, in steps of 10 ms with the
// pending events run after each step. The steps are counted rather than timed, so the wait is a
// whole number of steps (15 ms makes two) and events that take a while lengthen it; 0 or less
// does not wait at all. With `stop`, the wait ends after the step in which `*stop` became true
// (an event run inside the wait may set it), so a stop request never waits out a long delay.
void WaitResponsive(EventPump& pump, long long milliseconds, const bool* stop = nullptr);

}  // namespace platform
