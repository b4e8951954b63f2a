#pragma once

// Everything the requests of one program share: the cookie store and the open connections, and
// what makes the requests (the caller's own thread or the session's transfer thread). Each
// program's main makes one and hands it down; tests make their own. What makes the requests
// stays behind a pointer, so that code which only hands a session on never sees libcurl.

#include <memory>

#include "web/SessionShare.h"

namespace web {

class CallerTransfers;
class TransferThread;

class Session {
 public:
  Session();
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  SessionShare& share() { return m_share; }
  CallerTransfers& callerTransfers();
  TransferThread& transfers();

 private:
  struct Transfers;

  // Members end in reverse: the transfers, which use the share, end before it goes.
  SessionShare m_share;
  std::unique_ptr<Transfers> m_transfers;
};

}  // namespace web
