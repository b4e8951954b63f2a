#pragma once

// A request under a time limit, made on the session's transfer thread while the calling thread
// keeps its events running, and the page fetch of the collector on top of it.

#include <optional>

#include "platform/EventPump.h"
#include "text/Text.h"
#include "web/FetchTypes.h"
#include "web/Session.h"

namespace web {

// Makes `request` in `session` under its time limit: on the calling thread when `pump` has no
// events of its own, else on the session's transfer thread while `pump` runs the caller's events.
// At the limit the call returns at once (kTimedOut) and the transfer is cancelled. A request whose
// address is blank sends nothing and fails with kBadAddress.
Result Fetch(Session& session, platform::EventPump& pump, Request request);

// Puts "http://" in front of an address that begins with neither "http://" nor "https://"
// (exact case); false, leaving it alone, for a blank address, which is never requested.
bool CompleteAddress(text::Text& address);

// One page as a fetch brought it.
struct FetchedPage {
  Result result;
  // The page as local text: the body up to its first NUL byte, decoded from the encoding it
  // declares or shows; empty when no response came in time.
  text::Text text;
  std::string problem;  // FetchProblem of the result; empty for a whole 2xx answer
};

// The answer to `request`, with all that came of its fetch but the page text, which stays empty
// (for a caller that reads the body as it came); its address is completed first
// (CompleteAddress). A blank address is never requested: it fails with kBadAddress.
FetchedPage FetchAnswer(Session& session, platform::EventPump& pump, Request request);
// Starts `request` (its address completed as FetchAnswer does) for a FetchAnswer of the same
// request soon after: the server answers it while the caller reads the answer before it, and
// the connection carries one request at a time as before. It is made where the fetch would
// make it (the calling thread or the transfer thread), its time limit counted from now; a
// fetch of another request, or DropFetchAhead, cancels it.
void FetchAnswerAhead(Session& session, platform::EventPump& pump, Request request);
// Cancels whatever was started ahead and not fetched, for a caller that asks for no more.
void DropFetchAhead(Session& session);
// FetchAnswer with the page text.
FetchedPage FetchPageResult(Session& session, platform::EventPump& pump, Request request);

// What `result`, the answer to `request`, gives as a FetchedPage without the page text.
FetchedPage AnswerOfResult(Result result, const Request& request);
// The text member of a FetchedPage made of `result`.
text::Text PageTextOf(const Result& result);

}  // namespace web
