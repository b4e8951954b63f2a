#pragma once

// Making one request on the calling thread: the typed request answered with its typed result.

#include "web/FetchTypes.h"
#include "web/HttpTransfer.h"
#include "web/SessionShare.h"

namespace web {

// The HTTP exchange that makes `request`: its headers completed, the proxy for http only, and
// a TLS request always following redirects and using the store.
HttpRequest HttpRequestFor(const Request& request);

// Stores every cookie the responses of `result` set, each for the host that set it.
void KeepResponseCookies(SessionShare& share, const Result& result);

// Makes `request` over `share` and gives all that came of it (the time limit is the caller's
// business). The caller's explicit cookies are sent as a Cookie line and keep the share's store
// out of a plain http request; otherwise the store supplies and keeps cookies. Every cookie a
// response sets is also stored for the host that set it.
Result Execute(SessionShare& share, const Request& request);

// The raw header block of the final response; empty when no response came.
text::Text FinalHeadBlock(const Result& result);

}  // namespace web
