/*
 * Turns a caller's address or options into a Request, runs it through Fetch and shapes the Result
 * for each kind of caller. Fetch first tries the caller's own thread when the pump has no events
 * of its own. If that gives no result, it hands a shared RequestJob to the transfer thread and
 * pumps events until the job ends or the limit passes, then releases the job. The page functions
 * build on FetchAnswer, which completes the address, and add the decoded text.
 */
#include "web/TimedRequest.h"

#include <chrono>
#include <memory>

#include "text/Conversions.h"
#include "text/TextOps.h"
#include "web/CallerTransfers.h"
#include "web/ExecuteRequest.h"
#include "web/LocalConversions.h"
#include "web/PageDecoding.h"
#include "web/RequestJob.h"
#include "web/TransferThread.h"

namespace web {

using text::ByteBuffer;
using text::Text;
using text::TextView;

namespace {

Request RequestFor(const Text& address, const RequestOptions& options) {
  Request request;
  request.address = address;
  // Only 1 means POST; 0 and every other value give GET.
  request.method = options.method == 1 ? Method::kPost : Method::kGet;
  request.proxy = options.proxy;
  request.extraHeaders = options.extraHeaders;
  request.postData = options.postData;
  request.cookies = options.cookies;
  request.followRedirects = options.followRedirects;
  request.timeoutSeconds = options.timeoutSeconds;
  return request;
}

// The result turned into what TimedRequest gives its caller.
ByteBuffer CallersResults(Result& result, const RequestOptions& options) {
  // The output pointers are written only when given, and before the body is moved out.
  if (options.responseHeaders) *options.responseHeaders = FinalHeadBlock(result);
  if (options.responseCookies) *options.responseCookies = FinalResponseCookies(result);
  switch (options.decodeAs) {
    case 1:
      return text::ToBytes(Utf8ToLocal(text::ToText(result.body)));
    case 2:
      return text::ToBytes(ToSimplifiedChinese(Big5ToLocal(text::ToText(result.body))));
    default:
      return std::move(result.body);
  }
}

}  // namespace

Result Fetch(Session& session, platform::EventPump& pump, Request request) {
  // A blank or whitespace-only address fails before either thread is used.
  if (text::Trim(request.address).empty()) return FailedResult(TransferFailure::kBadAddress);
  const std::chrono::milliseconds limit(TimeLimitMs(request));
  if (!pump.HasEventsOfItsOwn()) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // When Run gives nullopt, the request goes on to the transfer thread below.
    if (std::optional<Result> result = session.callerTransfers().Run(request, deadline)) {
      return std::move(*result);
    }
  }
  // Shared, because the transfer thread holds its own reference, so the job can outlive this call
  // after it is released.
  auto job = std::make_shared<RequestJob>(std::move(request), pump);
  session.transfers().Start(job);

  // Wakes for every event and for the request's end, and leaves at the limit: a request that
  // ends as the limit is reached counts as timed out. One that ended in time does not, even
  // when the caller only looks after the limit because a handler ran long in the meantime (a
  // modal dialog opened during the wait): the page has arrived and is not thrown away.
  const auto start = std::chrono::steady_clock::now();
  bool timedOut = false;
  while (true) {
    // No wait once the job has finished, so a job done before the first pass is not held until the
    // limit.
    if (!job->Finished()) pump.WaitForEvents(start + limit);
    // Example: with a 10 s limit, a job that ended at 9 s, and a handler that returns at 12 s, the
    // elapsed time is past the limit but EndedBefore is true, so timedOut stays false and the body
    // is kept.
    timedOut =
        std::chrono::steady_clock::now() - start >= limit && !job->EndedBefore(start + limit);
    // Events run on the last pass too, so those that woke the wait are not left pending.
    pump.ProcessPendingEvents();
    if (timedOut || job->Finished()) break;
  }
  // Released on both paths, so the job no longer points at this pump once the call returns.
  job->Release(timedOut);
  if (timedOut) return TimedOutResult();
  return job->TakeResult();
}

bool CompleteAddress(Text& address) {
  if (text::Trim(address).empty()) return false;
  if (!address.starts_with("http://") && !address.starts_with("https://")) {
    address.insert(0, "http://");
  }
  return true;
}

ByteBuffer TimedRequest(Session& session, platform::EventPump& pump, Text& address,
                        const RequestOptions& options) {
  if (!CompleteAddress(address)) return {};
  Result result = Fetch(session, pump, RequestFor(address, options));
  if (result.outcome == Outcome::kTimedOut) return text::ToBytes(kTimeoutMessage);
  return CallersResults(result, options);
}

FetchedPage AnswerOfResult(Result result, const Request& request) {
  FetchedPage fetched;
  fetched.problem = FetchProblem(result, request);
  fetched.result = std::move(result);
  return fetched;
}

Text PageTextOf(const Result& result) {
  if (result.outcome == Outcome::kTimedOut) return Text(kTimeoutMessage);
  // The body's bytes are viewed as chars in place, without a copy.
  const TextView body(reinterpret_cast<const char*>(result.body.data()), result.body.size());
  return DecodePageText(text::UpToNul(body));
}

FetchedPage FetchAnswer(Session& session, platform::EventPump& pump, Request request) {
  if (!CompleteAddress(request.address)) {
    return AnswerOfResult(FailedResult(TransferFailure::kBadAddress), request);
  }
  Result result = Fetch(session, pump, request);
  return AnswerOfResult(std::move(result), request);
}

FetchedPage FetchPageResult(Session& session, platform::EventPump& pump, Request request) {
  FetchedPage fetched = FetchAnswer(session, pump, std::move(request));
  fetched.text = PageTextOf(fetched.result);
  return fetched;
}

FetchedPage FetchPageResult(Session& session, platform::EventPump& pump, Text& address,
                            std::optional<double> timeoutSeconds) {
  // The return value is ignored: a blank address goes on, and FetchAnswer's own CompleteAddress
  // then fails it with kBadAddress.
  CompleteAddress(address);
  return FetchPageResult(session, pump,
                         Request{.address = address, .timeoutSeconds = timeoutSeconds});
}

Text FetchPage(Session& session, platform::EventPump& pump, Text& address,
               std::optional<double> timeoutSeconds) {
  return FetchPageResult(session, pump, address, timeoutSeconds).text;
}

}  // namespace web
