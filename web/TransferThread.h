#pragma once

// The one thread that makes a session's requests. It drives every transfer under way on one
// libcurl multi handle, so a request costs no thread of its own and the connections stay open
// from one request to the next. It starts with the first request and is joined when it ends.

#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "web/CurlHandles.h"
#include "web/HttpTransfer.h"
#include "web/RequestJob.h"
#include "web/SessionShare.h"

namespace web {

class TransferThread {
 public:
  explicit TransferThread(SessionShare& share);
  // Ends every transfer still under way, unread, and joins the thread.
  ~TransferThread();
  TransferThread(const TransferThread&) = delete;
  TransferThread& operator=(const TransferThread&) = delete;

  // Makes `job`'s request; the job is completed (and its waiter woken) when it ends. A request
  // that cannot be made is completed before this returns.
  void Start(std::shared_ptr<RequestJob> job);
  // Transfers handed over and not yet ended, cancelled ones included.
  std::size_t Running();

 private:
  struct Transfer {
    std::shared_ptr<RequestJob> job;
    std::unique_ptr<HttpExchange> exchange;
  };

  void Loop();
  // Moves the transfers handed over meanwhile onto the multi handle; false once the thread is
  // to end.
  bool TakeNewTransfers(std::vector<Transfer>& running);
  void Remove(Transfer& transfer);
  // Completes the jobs whose transfers ended, and drops the cancelled ones.
  void EndFinishedTransfers(std::vector<Transfer>& running);

  SessionShare& m_share;
  MultiHandle m_multi;
  std::mutex m_mutex;
  std::vector<Transfer> m_handedOver;
  std::size_t m_running = 0;
  bool m_ending = false;
  std::thread m_thread;
};

}  // namespace web
