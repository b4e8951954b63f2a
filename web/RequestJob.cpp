/*
 * Holds one request and its result. Complete marks the job finished under the mutex and wakes the
 * attached pump; Release detaches that pump.
 */
#include "web/RequestJob.h"

#include <utility>

namespace web {

RequestJob::RequestJob(Request request, platform::EventPump& waiter)
    : m_request(std::move(request)), m_waiter(&waiter) {}

void RequestJob::Complete(Result result) {
  m_result = std::move(result);
  const std::lock_guard lock(m_mutex);
  m_finished = true;
  m_finishedAt = std::chrono::steady_clock::now();
  if (m_waiter) m_waiter->Wake();
}

bool RequestJob::Finished() {
  const std::lock_guard lock(m_mutex);
  return m_finished;
}

bool RequestJob::EndedBefore(platform::SteadyTime deadline) {
  const std::lock_guard lock(m_mutex);
  return m_finished && m_finishedAt < deadline;
}

void RequestJob::Release(bool cancel) {
  {
    const std::lock_guard lock(m_mutex);
    // Detaching under the mutex means a later Complete finds no waiter and wakes nothing.
    m_waiter = nullptr;
  }
  if (cancel) m_cancellation.Cancel();
}

}  // namespace web
