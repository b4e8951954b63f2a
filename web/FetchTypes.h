#pragma once

// One typed request and its typed result, in the manner of a download manager's pair: what a
// request asks for going out, and everything that came of it coming back.

#include <optional>
#include <string>
#include <vector>

#include "text/Text.h"

namespace web {

// The time limit of a request when the caller gives none.
inline constexpr long long kDefaultTimeLimitMs = 60000;

enum class Method { kGet, kPost };

// One header line: "name: value".
struct Header {
  text::Text name;
  text::Text value;
  friend bool operator==(const Header&, const Header&) = default;
};

struct Request {
  text::Text address{};  // http:// or https://
  Method method = Method::kGet;
  text::Text proxy{};                     // host:port of an HTTP proxy; empty: a direct connection
  std::vector<Header> headers{};          // sent in this order, before the defaults they lack
  std::optional<text::Text> userAgent{};  // the agent named; absent: the default one
  std::optional<text::Text> referer{};    // the Referer line; absent: the request's own address
  bool sendReferer = true;                // false: no Referer line at all
  text::ByteBuffer postData{};
  text::Text cookies{};  // a Cookie value to send; empty: the shared store's cookies
  bool followRedirects = true;
  std::optional<double> timeoutSeconds{};  // the time limit; 60 s when absent
  friend bool operator==(const Request&, const Request&) = default;
};

enum class Outcome {
  kDone,      // a response came (whatever its status; its body may be cut short, see failure)
  kTimedOut,  // the time limit passed first
  kFailed,    // no response came
};

// Why the transfer failed or ended early; kNone when it ended as the server meant it to.
enum class TransferFailure {
  kNone,
  kBadAddress,         // the address cannot be requested
  kNameNotResolved,    // the host name has no address
  kConnectionRefused,  // nobody accepted the connection
  kTls,                // the TLS handshake or the certificate failed
  kTooManyRedirects,   // a redirect loop, or a chain of more than 20
  kBodyOverLimit,      // the body passed the size limit and was cut there
  kCutShort,           // the connection ended before the response did
  kProxy,              // the proxy failed it; `proxyFailure` says how
  kOther,              // anything else; `failureDetail` says what
};

// What went wrong at the proxy a request went through (the result then holds no response);
// kNone when it carried the request, or when none was used.
enum class ProxyFailure {
  kNone,
  kNameNotResolved,  // the proxy's host name has no address
  kRefused,          // nobody accepted the connection to the proxy
  kWantsLogin,       // the proxy wants a user name and password, and none was given
  kLoginRejected,    // the proxy did not accept the user name and password given
  kFailed,           // the proxy could not open the connection onwards
};

// The raw header block of one response, with the host and the target of the address it answered.
struct ResponseHead {
  text::Text host;
  text::Text block;     // status line and header lines, each ending in CR LF, then CR LF
  text::Text target{};  // the path and query of the address that answered
};

struct Result {
  Outcome outcome = Outcome::kFailed;
  int httpStatus = 0;  // of the final response; 0 when none came
  TransferFailure failure = TransferFailure::kNone;
  std::string failureDetail{};  // libcurl's words for kOther
  text::Text proxyPlace{};      // host:port of the proxy it went through; empty: direct
  ProxyFailure proxyFailure = ProxyFailure::kNone;
  text::Text finalAddress{};          // where the final response came from, after redirects
  std::vector<ResponseHead> heads{};  // every response in order, the final one last
  text::ByteBuffer body{};            // the final response's body, as far as it came
};

// The raw header block of the final response; empty when no response came.
text::Text FinalHeadBlock(const Result& result);

// A result without a response, for `failure`.
Result FailedResult(TransferFailure failure, std::string detail = {});

// The result of a request whose time limit passed first.
Result TimedOutResult();

// The time limit of `request` in milliseconds.
long long TimeLimitMs(const Request& request);

// Why a result is no answer to read, in a few words for a message ("HTTP 404", "cannot reach
// weibo.cn: the name could not be resolved", "connection to 127.0.0.1:8080 refused", "request
// to weibo.cn timed out after 60 s"): a failure to connect names the host it could not reach,
// with its port when the address gives one other than the scheme's; a failure at a proxy names
// the proxy ("the proxy 127.0.0.1:3128 refused the connection"). Empty when a whole response
// with a 2xx status came.
std::string FetchProblem(const Result& result, const Request& request);

}  // namespace web
