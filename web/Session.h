#pragma once

// Everything the requests of one program share: the cookie store and the open connections, and
// the thread that makes the requests. Each program's main makes one and hands it down; tests
// make their own.

#include "web/SessionShare.h"
#include "web/TransferThread.h"

namespace web {

class Session {
 public:
  Session() : m_transfers(m_share) {}
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  SessionShare& share() { return m_share; }
  TransferThread& transfers() { return m_transfers; }

 private:
  // Members end in reverse: the transfer thread, which uses the share, ends before it goes.
  SessionShare m_share;
  TransferThread m_transfers;
};

}  // namespace web
