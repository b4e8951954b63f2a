/*
 * Holds the caller's and the transfer thread's request runners behind a pointer, so Session.h
 * stays free of libcurl, plus at most one job started ahead, guarded by its own mutex. A kept job
 * that is replaced, does not match the request asked for, or is dropped is released with cancel,
 * so its result is never read.
 */
#include "web/Session.h"

#include <mutex>
#include <utility>

#include "web/CallerTransfers.h"
#include "web/RequestJob.h"
#include "web/TransferThread.h"

namespace web {

struct Session::Transfers {
  explicit Transfers(SessionShare& share) : caller(share), thread(share) {}

  CallerTransfers caller;
  TransferThread thread;
  std::mutex aheadMutex;
  std::optional<AheadJob> ahead;  // guarded by aheadMutex
};

namespace {

// Releasing with cancel lets the transfer thread end the request early; the reset then drops this
// side's reference.
void Cancel(std::optional<Session::AheadJob>& ahead) {
  if (ahead) ahead->job->Release(true);
  ahead.reset();
}

}  // namespace

Session::Session() : m_transfers(std::make_unique<Transfers>(m_share)) {}

Session::~Session() {
  DropAhead();
}

CallerTransfers& Session::callerTransfers() {
  return m_transfers->caller;
}

TransferThread& Session::transfers() {
  return m_transfers->thread;
}

void Session::KeepAhead(AheadJob ahead) {
  const std::lock_guard lock(m_transfers->aheadMutex);
  Cancel(m_transfers->ahead);
  m_transfers->ahead = std::move(ahead);
}

std::optional<Session::AheadJob> Session::TakeAhead(const Request& request) {
  const std::lock_guard lock(m_transfers->aheadMutex);
  std::optional<AheadJob>& ahead = m_transfers->ahead;
  if (ahead && ahead->job->request() == request) return std::exchange(ahead, std::nullopt);
  Cancel(ahead);
  return std::nullopt;
}

void Session::DropAhead() {
  {
    const std::lock_guard lock(m_transfers->aheadMutex);
    Cancel(m_transfers->ahead);
  }
  // Called after the lock is let go, so the caller's own runner drops its work outside aheadMutex.
  m_transfers->caller.Drop();
}

}  // namespace web
