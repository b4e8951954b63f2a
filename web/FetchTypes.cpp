/*
 * Turns a Result and its Request into the few words of a message, and builds the plain results
 * other code returns. FetchProblem tries its causes in a fixed order (time limit, proxy, libcurl's
 * own words, an unreached host, the failure's generic words, a status outside 2xx) and gives the
 * first that has words. PlaceOf names the host, and the port when it is not the scheme's, in every
 * message that names a place.
 */
#include "web/FetchTypes.h"

#include <cstdio>

#include "text/Conversions.h"
#include "web/UrlParts.h"

namespace web {
namespace {

std::string Seconds(long long milliseconds) {
  char text[32];
  // 60000 ms reads "60 s"; 1500 ms takes the %g branch and reads "1.5 s".
  if (milliseconds % 1000 == 0) {
    std::snprintf(text, sizeof text, "%lld s", milliseconds / 1000);
  } else {
    std::snprintf(text, sizeof text, "%g s", static_cast<double>(milliseconds) / 1000);
  }
  return text;
}

const char* FailureWords(TransferFailure failure) {
  switch (failure) {
    case TransferFailure::kNone:
      return "";
    case TransferFailure::kBadAddress:
      return "not an address that can be requested";
    case TransferFailure::kNameNotResolved:
      return "name not resolved";
    case TransferFailure::kConnectionRefused:
      return "connection refused";
    case TransferFailure::kTls:
      return "TLS failure";
    case TransferFailure::kTooManyRedirects:
      return "redirect loop";
    case TransferFailure::kBodyOverLimit:
      return "answer over the size limit, cut there";
    case TransferFailure::kCutShort:
      return "connection closed before the answer ended";
    case TransferFailure::kProxy:
      return "the proxy failed";
    case TransferFailure::kOther:
      return "transfer failed";
  }
  // Reached only by a value outside the listed enumerators.
  return "transfer failed";
}

// Where a request to `address` connects: its host, with its port when that is not the scheme's
// own ("127.0.0.1:8080", "weibo.cn"). Bytes outside printable ASCII show as %XX, so the place
// reads the same in any message.
std::string PlaceOf(text::TextView address) {
  const RequestUrl url = ParseRequestUrl(address);
  std::string place;
  for (const char c : url.host) {
    const auto byte = static_cast<unsigned char>(c);
    // A space (0x20) and every byte from 0x7F up are escaped; `escaped` holds '%', two hex digits
    // and the NUL.
    if (byte > 0x20 && byte < 0x7F) {
      place += c;
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
      place += escaped;
    }
  }
  // An empty host gets no port either, so the callers can test for an empty place.
  if (!place.empty() && url.port != (url.secure ? 443 : 80)) {
    place += ':' + std::to_string(url.port);
  }
  return place;
}

// The words for a connection that failed on its way to `place`, or empty for other failures.
std::string UnreachedWords(TransferFailure failure, const std::string& place) {
  // An empty place makes FetchProblem fall through to FailureWords' generic text.
  if (place.empty()) return {};
  switch (failure) {
    case TransferFailure::kNameNotResolved:
      return "cannot reach " + place + ": the name could not be resolved";
    case TransferFailure::kConnectionRefused:
      return "connection to " + place + " refused";
    case TransferFailure::kTls:
      return "secure connection (TLS) to " + place + " failed";
    default:
      return {};
  }
}

// Where the connection of `request` went when it failed: the address that was last asked for
// (after redirects).
std::string ConnectedPlace(const Result& result, const Request& request) {
  return PlaceOf(result.finalAddress.empty() ? request.address : result.finalAddress);
}

// The words for what went wrong at the proxy, or empty when nothing did.
std::string ProxyWords(const Result& result) {
  const std::string proxy = "the proxy " + PlaceOf("http://" + result.proxyPlace);
  switch (result.proxyFailure) {
    case ProxyFailure::kNone:
      return {};
    case ProxyFailure::kNameNotResolved:
      return "cannot reach " + proxy + ": the name could not be resolved";
    case ProxyFailure::kRefused:
      return proxy + " refused the connection";
    case ProxyFailure::kWantsLogin:
      return "the proxy wants a user name and password";
    case ProxyFailure::kLoginRejected:
      return "the proxy did not accept the user name and password";
    case ProxyFailure::kFailed:
      return proxy + " could not open the connection";
  }
  return {};
}

}  // namespace

text::Text FinalHeadBlock(const Result& result) {
  // The final response is the last head; a result with no heads gives an empty block.
  return result.heads.empty() ? text::Text() : result.heads.back().block;
}

Result FailedResult(TransferFailure failure, std::string detail) {
  Result result;
  // The outcome stays the default kFailed.
  result.failure = failure;
  result.failureDetail = std::move(detail);
  return result;
}

Result TimedOutResult() {
  Result result;
  // The failure stays kNone; FetchProblem looks at the outcome before anything else.
  result.outcome = Outcome::kTimedOut;
  return result;
}

long long TimeLimitMs(const Request& request) {
  // An absent limit is 60000 ms; a given one of 2.5 s becomes 2500 ms through text::ToInteger.
  if (!request.timeoutSeconds) return kDefaultTimeLimitMs;
  return text::ToInteger(*request.timeoutSeconds * 1000);
}

std::string FetchProblem(const Result& result, const Request& request) {
  if (result.outcome == Outcome::kTimedOut) {
    // The place is of the address asked for, not the one after redirects.
    const std::string place = PlaceOf(request.address);
    return (place.empty() ? "" : "request to " + place + " ") + "timed out after " +
           Seconds(TimeLimitMs(request));
  }
  // A proxy failure comes first, as it leaves the result without any response of the service.
  if (std::string words = ProxyWords(result); !words.empty()) return words;
  if (result.failure == TransferFailure::kOther && !result.failureDetail.empty()) {
    return result.failureDetail;
  }
  // Only name resolution, a refused connection and TLS name the place; other failures give empty
  // words here.
  if (std::string words = UnreachedWords(result.failure, ConnectedPlace(result, request));
      !words.empty()) {
    return words;
  }
  if (result.failure != TransferFailure::kNone) return FailureWords(result.failure);
  // A failed outcome with no failure set still gives the generic "transfer failed".
  if (result.outcome == Outcome::kFailed) return FailureWords(TransferFailure::kOther);
  // Reached only when nothing failed, so a whole response with a non-2xx status reads like "HTTP
  // 404".
  if (result.httpStatus < 200 || result.httpStatus > 299) {
    return "HTTP " + std::to_string(result.httpStatus);
  }
  return {};
}

}  // namespace web
