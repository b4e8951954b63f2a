#pragma once

// Requests driven on the calling thread itself, for a caller that has no events of its own to
// run while it waits (the headless program). Nothing crosses to another thread and back, and
// one multi handle serves every request, so the connections stay open between them.

#include <memory>
#include <mutex>
#include <optional>

#include "platform/EventPump.h"
#include "web/CurlHandles.h"
#include "web/FetchTypes.h"
#include "web/SessionShare.h"

namespace web {

class HttpExchange;

class CallerTransfers {
 public:
  explicit CallerTransfers(SessionShare& share);
  ~CallerTransfers();
  CallerTransfers(const CallerTransfers&) = delete;
  CallerTransfers& operator=(const CallerTransfers&) = delete;

  // Makes `request` on the calling thread until it ends or `deadline` passes (kTimedOut then).
  // A request equal to the one started last goes on from where that one is, under its
  // deadline. nullopt when another thread is making one this way at the moment: that caller's
  // request goes to the transfer thread instead.
  std::optional<Result> Run(const Request& request, platform::SteadyTime deadline);

  // Starts `request` and sends what can be sent without waiting (on an open connection, the
  // whole request), so that the server answers it while the caller is busy with the answer
  // before it; Run takes it up. A request started earlier and not taken up is dropped, and so
  // is this one when the next Run asks for another. Nothing is started while another thread
  // makes a request this way.
  void Start(const Request& request, platform::SteadyTime deadline);
  // Drops a started request that no Run took up; nothing while another thread makes one.
  void Drop();

 private:
  struct Started;

  // The multi handle, made with the first request; null when it cannot be had.
  CURLM* Multi();
  // Drives `exchange`, on the multi handle, to its end and gives its result.
  Result Finish(HttpExchange& exchange, platform::SteadyTime deadline);
  void DropStarted();

  SessionShare& m_share;
  std::mutex m_mutex;
  MultiHandle m_multi;
  std::unique_ptr<Started> m_started;  // on m_multi while it is held
};

}  // namespace web
