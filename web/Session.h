#pragma once

// Everything the requests of one program share: the cookie store and the open connections, and
// what makes the requests (the caller's own thread or the session's transfer thread). Each
// program's main makes one and hands it down; tests make their own.

#include "web/CallerTransfers.h"
#include "web/SessionShare.h"
#include "web/TransferThread.h"

namespace web {

class Session {
 public:
  Session() : m_callerTransfers(m_share), m_transfers(m_share) {}
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  SessionShare& share() { return m_share; }
  CallerTransfers& callerTransfers() { return m_callerTransfers; }
  TransferThread& transfers() { return m_transfers; }

 private:
  // Members end in reverse: the transfers, which use the share, end before it goes.
  SessionShare m_share;
  CallerTransfers m_callerTransfers;
  TransferThread m_transfers;
};

}  // namespace web
