/*
 * Requests are run on the caller's thread over one lazily made multi handle, with at most one
 * exchange started ahead in m_started. Start adds an exchange and sends what it can; Run either
 * finishes that exchange, when the request is equal, or drops it and makes a fresh one. Every
 * entry point takes the mutex with try_to_lock, so a second thread never waits here.
 */
#include "web/CallerTransfers.h"

#include <utility>

#include "web/HttpRequestFor.h"
#include "web/HttpTransfer.h"

namespace web {

// A request begun by Start: the exchange is on the multi handle, and its own deadline, not Run's,
// governs it.
struct CallerTransfers::Started {
  Request request;
  std::unique_ptr<HttpExchange> exchange;
  platform::SteadyTime deadline;
};

CallerTransfers::CallerTransfers(SessionShare& share) : m_share(share) {}

CallerTransfers::~CallerTransfers() {
  DropStarted();
}

void CallerTransfers::Drop() {
  const std::unique_lock lock(m_mutex, std::try_to_lock);
  if (lock.owns_lock()) DropStarted();
}

CURLM* CallerTransfers::Multi() {
  // The handle is made on first use, and the attempt is repeated on each later call until
  // curl_multi_init succeeds.
  if (!m_multi) m_multi.reset(curl_multi_init());
  return m_multi.get();
}

void CallerTransfers::DropStarted() {
  if (!m_started) return;
  // The easy handle comes off the multi before reset destroys the exchange that owns it, so the
  // multi never keeps a freed handle.
  curl_multi_remove_handle(m_multi.get(), m_started->exchange->Handle());
  m_started.reset();
}

std::optional<Result> CallerTransfers::Run(const Request& request, platform::SteadyTime deadline) {
  const std::unique_lock lock(m_mutex, std::try_to_lock);
  if (!lock.owns_lock()) return std::nullopt;
  if (m_started && m_started->request == request) {
    // Moving the exchange out empties m_started before Finish runs, so a later Start or Drop never
    // touches this exchange.
    const std::unique_ptr<Started> started = std::move(m_started);
    return Finish(*started->exchange, started->deadline);
  }
  // A started request that differs from this one is dropped and is not reused.
  DropStarted();
  HttpExchange exchange(m_share, HttpRequestFor(request));
  // A request the exchange refuses is answered with its refusal, without touching the multi
  // handle.
  if (exchange.Refusal()) return *exchange.Refusal();
  CURLM* multi = Multi();
  if (!multi || !AddExchange(multi, exchange)) {
    return FailedResult(TransferFailure::kOther, "out of memory");
  }
  return Finish(exchange, deadline);
}

void CallerTransfers::Start(const Request& request, platform::SteadyTime deadline) {
  const std::unique_lock lock(m_mutex, std::try_to_lock);
  if (!lock.owns_lock()) return;
  DropStarted();
  auto exchange = std::make_unique<HttpExchange>(m_share, HttpRequestFor(request));
  CURLM* multi = Multi();
  // A request that cannot be made is left to Run, which says why.
  if (exchange->Refusal() || !multi || !AddExchange(multi, *exchange)) return;
  SendWhatCanBeSent(multi);
  m_started = std::make_unique<Started>(Started{request, std::move(exchange), deadline});
}

Result CallerTransfers::Finish(HttpExchange& exchange, platform::SteadyTime deadline) {
  // nullopt from DriveExchange means the deadline passed; value_or then ends the exchange as timed
  // out.
  const std::optional<CURLcode> code = DriveExchange(m_multi.get(), exchange, deadline);
  Result result = exchange.Finish(code.value_or(CURLE_OPERATION_TIMEDOUT));
  // What a response set before the deadline is kept, as the server meant.
  m_share.KeepResponseCookies(result);
  if (!code) return TimedOutResult();
  return result;
}

}  // namespace web
