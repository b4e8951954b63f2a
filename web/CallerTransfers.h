#pragma once

// Requests driven on the calling thread itself, for a caller that has no events of its own to
// run while it waits (the headless program). Nothing crosses to another thread and back, and
// one multi handle serves every request, so the connections stay open between them.

#include <mutex>
#include <optional>

#include "platform/EventPump.h"
#include "web/CurlHandles.h"
#include "web/FetchTypes.h"
#include "web/SessionShare.h"

namespace web {

class CallerTransfers {
 public:
  explicit CallerTransfers(SessionShare& share) : m_share(share) {}
  CallerTransfers(const CallerTransfers&) = delete;
  CallerTransfers& operator=(const CallerTransfers&) = delete;

  // Makes `request` on the calling thread until it ends or `deadline` passes (kTimedOut then).
  // nullopt when another thread is making one this way at the moment: that caller's request
  // goes to the transfer thread instead.
  std::optional<Result> Run(const Request& request, platform::SteadyTime deadline);

 private:
  SessionShare& m_share;
  std::mutex m_mutex;
  MultiHandle m_multi;  // made with the first request
};

}  // namespace web
