#pragma once

// One HTTP/1.1 exchange over libcurl, with exactly the request line and headers given and
// nothing that libcurl would add on its own but Host and User-Agent.

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "platform/EventPump.h"
#include "text/Text.h"
#include "web/CurlHandles.h"
#include "web/FetchTypes.h"
#include "web/SessionShare.h"

namespace web {

// A response body ends here: the transfer stops and keeps what it read so far.
inline constexpr std::size_t kMaxResponseBody = std::size_t{64} << 20;
// A header block larger than this ends the transfer; no server sends one.
inline constexpr std::size_t kMaxHeaderBlock = std::size_t{1} << 20;
// The longest a transfer's driver sleeps without a reason to wake; libcurl's own timers wake it
// sooner.
inline constexpr int kIdleWaitMs = 1000;

struct HttpRequest {
  text::Text scheme;  // "http" or "https"
  text::Text host;
  int port = 80;
  text::Text objectPath;  // path and query, sent as they stand
  Method method = Method::kGet;
  text::Text userAgent;         // no User-Agent line when empty (or when a header gives one)
  std::vector<Header> headers;  // sent in this order, after Host and User-Agent
  text::ByteBuffer body;        // the POST body
  text::Text proxy;             // a proxy address (scheme://host:port); empty: the session's proxy
  bool followRedirects = true;
  bool useCookieStore = true;  // send the stored cookies and keep what responses set
};

struct ExchangeState;

// One request made ready on a libcurl easy handle, for whoever drives the handle: the caller's
// own multi handle (CallerTransfers) or the session's transfer thread. Not copied or moved: the
// handle's callbacks write into it. Failures to connect or to read end the response where they
// happen: no head, or a partial body, and the result says why. An address that cannot be turned
// into a request at all is refused (kBadAddress) and sends nothing. The result's outcome is kDone
// once a response head came. The request uses the share's cookies (when it asks to),
// connections and caches.
class HttpExchange {
 public:
  // Sets the handle up over `share`'s cookies, connections and caches; `request` is copied.
  HttpExchange(SessionShare& share, const HttpRequest& request);
  ~HttpExchange();
  HttpExchange(const HttpExchange&) = delete;
  HttpExchange& operator=(const HttpExchange&) = delete;

  // The result of a request that cannot be made at all (kBadAddress, or no handle to be had),
  // which sends nothing; nullopt when the handle is ready to be driven.
  const std::optional<Result>& Refusal() const { return m_refusal; }
  CURL* Handle() const { return m_easy.get(); }
  // All that came of the exchange, once the handle's transfer ended with `code`.
  Result Finish(CURLcode code);

 private:
  std::optional<Result> m_refusal;
  std::unique_ptr<ExchangeState> m_state;
  EasyHandle m_easy;
  HeaderList m_headers;
};

// Puts `exchange` on `multi`, which holds no other transfer. False when `multi` refuses it.
bool AddExchange(CURLM* multi, HttpExchange& exchange);
// Does at once what the transfers on `multi` can do without waiting: on an open connection, an
// exchange just added sends its whole request.
void SendWhatCanBeSent(CURLM* multi);

// Drives `exchange`, added to `multi`, until it ends or `deadline` passes; gives the code it
// ended with, or nullopt when the deadline came first. The handle is off `multi` again when
// this returns.
std::optional<CURLcode> DriveExchange(CURLM* multi, HttpExchange& exchange,
                                      std::optional<platform::SteadyTime> deadline);

}  // namespace web
