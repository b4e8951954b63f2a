#pragma once

// Everything the requests of one program share: the cookie store and the open connections, and
// what makes the requests (the caller's own thread or the session's transfer thread). Each
// program's main makes one and hands it down; tests make their own. What makes the requests
// stays behind a pointer, so that code which only hands a session on never sees libcurl.

#include <memory>
#include <optional>

#include "platform/EventPump.h"
#include "web/FetchTypes.h"
#include "web/SessionShare.h"

namespace web {

class CallerTransfers;
class RequestJob;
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

  // A request started on the transfer thread ahead of the fetch that will ask for it, and when
  // it started.
  struct AheadJob {
    std::shared_ptr<RequestJob> job;
    platform::SteadyTime start;
  };
  // Keeps `ahead` for the next fetch; one kept before and not taken up is cancelled.
  void KeepAhead(AheadJob ahead);
  // The job kept for a request equal to `request`; nullopt when there is none, and a job kept
  // for another request is cancelled.
  std::optional<AheadJob> TakeAhead(const Request& request);
  // Cancels whatever was started ahead and not taken up, on either thread.
  void DropAhead();

 private:
  struct Transfers;

  // Members end in reverse: the transfers, which use the share, end before it goes.
  SessionShare m_share;
  std::unique_ptr<Transfers> m_transfers;
};

}  // namespace web
