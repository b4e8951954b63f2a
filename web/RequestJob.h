#pragma once

// One request handed to the session's transfer thread: the request, its result, its
// cancellation, and the signal to the waiting caller's event pump when it ends.

#include <mutex>

#include "platform/EventPump.h"
#include "web/FetchTypes.h"
#include "web/RequestCancellation.h"

namespace web {

class RequestJob {
 public:
  RequestJob(Request request, platform::EventPump& waiter);

  const Request& request() const { return m_request; }
  RequestCancellation& cancellation() { return m_cancellation; }

  // On the transfer thread: keeps the result, marks the job finished and wakes the waiter.
  void Complete(Result result);
  bool Finished();
  // Whether the request ended before `deadline`, however late the caller noticed it.
  bool EndedBefore(platform::SteadyTime deadline);
  // The caller stops waiting: the job no longer wakes its pump. With `cancel` the request
  // also ends as soon as it can and its result is left unread.
  void Release(bool cancel);

  // Taken only once Finished() is true; the transfer thread no longer touches it then.
  Result TakeResult() { return std::move(m_result); }

 private:
  const Request m_request;
  Result m_result;
  RequestCancellation m_cancellation;
  std::mutex m_mutex;
  bool m_finished = false;
  platform::SteadyTime m_finishedAt;
  platform::EventPump* m_waiter;
};

}  // namespace web
