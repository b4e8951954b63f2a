#pragma once

// The typed request turned into the HTTP exchange that makes it.

#include "web/FetchTypes.h"
#include "web/HttpTransfer.h"

namespace web {

// The HTTP exchange that makes `request`: its headers completed, the proxy for http only, and
// a TLS request always following redirects and using the store. The caller's explicit cookies
// are sent as a Cookie line and keep the share's store out of a plain http request; otherwise
// the store supplies and keeps cookies.
HttpRequest HttpRequestFor(const Request& request);

}  // namespace web
