#include "web/HttpRequestFor.h"

#include <utility>

#include "text/TextOps.h"
#include "web/HttpTransfer.h"
#include "web/RequestHeaders.h"
#include "web/UrlParts.h"

namespace web {

using text::Text;

HttpRequest HttpRequestFor(const Request& request) {
  RequestUrl url = ParseRequestUrl(request.address);
  const bool secure = url.secure;
  HttpRequest transfer;
  transfer.scheme = secure ? "https" : "http";
  transfer.host = std::move(url.host);
  transfer.port = url.port;
  transfer.objectPath = std::move(url.objectPath);
  transfer.method = request.method;
  transfer.userAgent = request.userAgent.value_or(Text(kDefaultUserAgent));
  transfer.body = request.postData;
  transfer.headers = CompleteRequestHeaders(request);
  // The proxy is one for http only, as the platform client was told ("http=host:port").
  if (!secure && !request.proxy.empty()) transfer.proxy = "http://" + request.proxy;
  // A TLS request always follows redirects and always uses the store, explicit cookies or not.
  transfer.followRedirects = secure || request.followRedirects;
  transfer.useCookieStore = secure || text::Trim(request.cookies).empty();
  return transfer;
}

}  // namespace web
