#pragma once

// Everything the requests of one program share: the cookie store and the open connections, and
// the workers of requests whose callers stopped waiting. Each program's main makes one and
// hands it down; tests make their own.

#include "web/AbandonedWorkers.h"
#include "web/SessionShare.h"

namespace web {

class Session {
 public:
  Session() = default;
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  SessionShare& share() { return m_share; }
  AbandonedWorkers& workers() { return m_workers; }

 private:
  // Members end in reverse: the workers, which use the share, are joined before it goes.
  SessionShare m_share;
  AbandonedWorkers m_workers;
};

}  // namespace web
