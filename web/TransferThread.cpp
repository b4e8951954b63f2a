/*
 * Runs requests handed over by callers on one worker thread through a libcurl multi handle. Start
 * queues each job with its HttpExchange under the mutex and wakes the multi. The thread, started
 * on first use, takes queued transfers, performs them, ends those libcurl reports done or whose
 * job was cancelled, then polls. The destructor sets m_ending and wakes the loop so it leaves.
 */
#include "web/TransferThread.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "platform/WorkerSignals.h"
#include "web/HttpRequestFor.h"

namespace web {

TransferThread::TransferThread(SessionShare& share) : m_share(share), m_multi(curl_multi_init()) {}

TransferThread::~TransferThread() {
  {
    const std::lock_guard lock(m_mutex);
    // Set under the lock, where TakeNewTransfers reads it on the loop's next pass.
    m_ending = true;
  }
  if (m_thread.joinable()) {
    // Wakes the poll, so the join need not wait up to kIdleWaitMs for the loop to notice m_ending.
    curl_multi_wakeup(m_multi.get());
    m_thread.join();
  }
}

void TransferThread::Start(std::shared_ptr<RequestJob> job) {
  auto exchange = std::make_unique<HttpExchange>(m_share, HttpRequestFor(job->request()));
  // A request refused while it is built completes at once and never reaches the thread.
  if (exchange->Refusal()) {
    job->Complete(*exchange->Refusal());
    return;
  }
  if (!m_multi) {
    job->Complete(FailedResult(TransferFailure::kOther, "out of memory"));
    return;
  }
  std::unique_lock lock(m_mutex);
  if (!m_thread.joinable()) {
    try {
      // Started lazily under the mutex, so two first Starts still make only one thread.
      m_thread = std::thread([this] {
        platform::KeepProgramSignalsOffThisThread();
        Loop();
      });
    } catch (const std::system_error& error) {
      // Unlocked before Complete, as on the other early paths, which complete outside the mutex.
      lock.unlock();
      job->Complete(FailedResult(TransferFailure::kOther, error.what()));
      return;
    }
  }
  m_handedOver.push_back({std::move(job), std::move(exchange)});
  // Counted here, before the thread takes it up, so Running includes transfers still queued.
  ++m_running;
  lock.unlock();
  // Wakes the poll after unlocking, so the thread takes the new transfer up without waiting out
  // kIdleWaitMs.
  curl_multi_wakeup(m_multi.get());
}

std::size_t TransferThread::Running() {
  const std::lock_guard lock(m_mutex);
  return m_running;
}

void TransferThread::Loop() {
  std::vector<Transfer> running;
  while (TakeNewTransfers(running)) {
    int stillRunning = 0;
    curl_multi_perform(m_multi.get(), &stillRunning);
    EndFinishedTransfers(running);
    curl_multi_poll(m_multi.get(), nullptr, 0, kIdleWaitMs, nullptr);
  }
  // Transfers still under way when the loop ends are detached and removed from the multi handle
  // without completing their jobs.
  for (Transfer& transfer : running) {
    Remove(transfer);
  }
}

bool TransferThread::TakeNewTransfers(std::vector<Transfer>& running) {
  std::vector<Transfer> handedOver;
  {
    const std::lock_guard lock(m_mutex);
    if (m_ending) return false;
    handedOver.swap(m_handedOver);
  }
  for (Transfer& transfer : handedOver) {
    curl_multi_add_handle(m_multi.get(), transfer.exchange->Handle());
    transfer.job->cancellation().Attach(m_multi.get());
    running.push_back(std::move(transfer));
  }
  return true;
}

void TransferThread::Remove(Transfer& transfer) {
  transfer.job->cancellation().Detach();
  curl_multi_remove_handle(m_multi.get(), transfer.exchange->Handle());
}

void TransferThread::EndFinishedTransfers(std::vector<Transfer>& running) {
  // A transfer ends with its code when libcurl says it is done, or cut short when its caller
  // cancelled it. The cookies its responses set are kept either way, as the server meant.
  const auto end = [&](Transfer& transfer, CURLcode code) {
    Remove(transfer);
    Result result = transfer.exchange->Finish(code);
    m_share.KeepResponseCookies(result);
    transfer.job->Complete(std::move(result));
    transfer.exchange.reset();
  };
  int left = 0;
  while (const CURLMsg* message = curl_multi_info_read(m_multi.get(), &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    const CURL* handle = message->easy_handle;
    const CURLcode code = message->data.result;
    const auto done = std::find_if(running.begin(), running.end(), [&](const Transfer& transfer) {
      // Matching on a live exchange skips transfers already ended in this pass, whose exchange is
      // reset.
      return transfer.exchange && transfer.exchange->Handle() == handle;
    });
    if (done != running.end()) end(*done, code);
  }
  for (Transfer& transfer : running) {
    // Checked after libcurl's done messages, so a transfer finished in this pass ends with its own
    // code, not as aborted.
    if (transfer.exchange && transfer.job->cancellation().IsCancelled()) {
      end(transfer, CURLE_ABORTED_BY_CALLBACK);
    }
  }
  // Ended transfers are those with a reset exchange; their count comes off m_running under the
  // lock.
  const auto ended = std::remove_if(running.begin(), running.end(),
                                    [](const Transfer& transfer) { return !transfer.exchange; });
  const auto count = static_cast<std::size_t>(running.end() - ended);
  running.erase(ended, running.end());
  const std::lock_guard lock(m_mutex);
  m_running -= count;
}

}  // namespace web
