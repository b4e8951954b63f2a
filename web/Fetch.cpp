#include "web/Fetch.h"

#include <chrono>
#include <memory>

#include "text/TextOps.h"
#include "web/CallerTransfers.h"
#include "web/PageDecoding.h"
#include "web/RequestJob.h"
#include "web/TransferThread.h"

namespace web {

using text::Text;
using text::TextView;

Result Fetch(Session& session, platform::EventPump& pump, Request request) {
  if (text::Trim(request.address).empty()) return FailedResult(TransferFailure::kBadAddress);
  const std::chrono::milliseconds limit(TimeLimitMs(request));
  if (!pump.HasEventsOfItsOwn()) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    if (std::optional<Result> result = session.callerTransfers().Run(request, deadline)) {
      return std::move(*result);
    }
  }
  // A request started ahead is waited for from where it is, its time limit counted from its
  // start.
  std::optional<Session::AheadJob> ahead = session.TakeAhead(request);
  std::shared_ptr<RequestJob> job = ahead ? std::move(ahead->job) : nullptr;
  const auto start = ahead ? ahead->start : std::chrono::steady_clock::now();
  if (!job) {
    job = std::make_shared<RequestJob>(std::move(request), pump);
    session.transfers().Start(job);
  }

  // Wakes for every event and for the request's end, and leaves at the limit: a request that
  // ends as the limit is reached counts as timed out. One that ended in time does not, even
  // when the caller only looks after the limit because a handler ran long in the meantime (a
  // modal dialog opened during the wait): the page has arrived and is not thrown away.
  bool timedOut = false;
  while (true) {
    if (!job->Finished()) pump.WaitForEvents(start + limit);
    timedOut =
        std::chrono::steady_clock::now() - start >= limit && !job->EndedBefore(start + limit);
    pump.ProcessPendingEvents();
    if (timedOut || job->Finished()) break;
  }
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

FetchedPage AnswerOfResult(Result result, const Request& request) {
  FetchedPage fetched;
  fetched.problem = FetchProblem(result, request);
  fetched.result = std::move(result);
  return fetched;
}

Text PageTextOf(const Result& result) {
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

void FetchAnswerAhead(Session& session, platform::EventPump& pump, Request request) {
  if (!CompleteAddress(request.address)) return;
  const auto start = std::chrono::steady_clock::now();
  if (!pump.HasEventsOfItsOwn()) {
    const std::chrono::milliseconds limit(TimeLimitMs(request));
    session.callerTransfers().Start(request, start + limit);
    return;
  }
  auto job = std::make_shared<RequestJob>(std::move(request), pump);
  session.transfers().Start(job);
  session.KeepAhead({std::move(job), start});
}

void DropFetchAhead(Session& session) {
  session.DropAhead();
}

FetchedPage FetchPageResult(Session& session, platform::EventPump& pump, Request request) {
  FetchedPage fetched = FetchAnswer(session, pump, std::move(request));
  fetched.text = PageTextOf(fetched.result);
  return fetched;
}

}  // namespace web
