#pragma once

// Making one request on the calling thread: the typed request answered
// with its typed result, and the design's record form of it over a byte stream.

#include "text/ByteStream.h"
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

// The raw header block of the final response, and the cookies it set ("name=value;" each);
// empty when no response came.
text::Text FinalHeadBlock(const Result& result);
text::Text FinalResponseCookies(const Result& result);

// The same over a request record: reads the record from the start of `stream`, makes the
// request and writes the record back: the body in the body slot, the cookies the final
// response set ("name=value;" each) and its raw header block in theirs. An address that cannot
// be requested empties the body and follow-redirects slots; a failed connection gives an empty
// body. A record that cannot be read is left alone.
void ExecuteRequest(SessionShare& share, text::ByteStream& stream);

}  // namespace web
