#include "web/CallerTransfers.h"

#include "web/HttpRequestFor.h"
#include "web/HttpTransfer.h"

namespace web {

std::optional<Result> CallerTransfers::Run(const Request& request, platform::SteadyTime deadline) {
  const std::unique_lock lock(m_mutex, std::try_to_lock);
  if (!lock.owns_lock()) return std::nullopt;
  HttpExchange exchange(m_share, HttpRequestFor(request));
  if (exchange.Refusal()) return *exchange.Refusal();
  if (!m_multi) m_multi.reset(curl_multi_init());
  if (!m_multi) return FailedResult(TransferFailure::kOther, "out of memory");
  const std::optional<CURLcode> code = DriveExchange(m_multi.get(), exchange, deadline);
  Result result = exchange.Finish(code.value_or(CURLE_OPERATION_TIMEDOUT));
  // What a response set before the deadline is kept, as the server meant.
  m_share.KeepResponseCookies(result);
  if (!code) return TimedOutResult();
  return result;
}

}  // namespace web
