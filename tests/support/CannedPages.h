#pragma once

// A page source of answers made in memory: the collector's logic tested without a server. Each
// fetch lets the pump's events run once, as a wait for a real answer does at least once.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "collector/walk/PageSource.h"
#include "platform/EventPump.h"
#include "web/RequestHeaders.h"

namespace test {

// The service host of canned addresses.
inline constexpr char kCannedHost[] = "canned.test";

class CannedPages final : public collector::PageSource {
 public:
  // Gives the result for a request target ("/post/1", "/aj/like/big?_wv=5&mid=1").
  using Responder = std::function<web::Result(const std::string& target)>;

  CannedPages(platform::EventPump& pump, Responder responder)
      : m_pump(pump), m_responder(std::move(responder)) {}

  // A blank address is never asked for, as with real fetches.
  web::FetchedPage FetchAnswer(web::Request request) override {
    if (!web::CompleteAddress(request.address)) {
      return web::AnswerOfResult(web::FailedResult(web::TransferFailure::kBadAddress), request);
    }
    const std::string target = TargetOf(request.address);
    targets.push_back(target);
    headers.push_back(web::CompleteRequestHeaders(request));
    m_pump.ProcessPendingEvents();
    return web::AnswerOfResult(m_responder(target), request);
  }

  // Canned answers need no head start: the request is only noted.
  void FetchAhead(web::Request request) override {
    if (web::CompleteAddress(request.address)) aheadTargets.push_back(TargetOf(request.address));
  }

  std::optional<text::Text> CookieValue(text::TextView host, text::TextView name) override {
    const auto cookie = cookies.find(std::string(host) + " " + std::string(name));
    if (cookie == cookies.end()) return std::nullopt;
    return cookie->second;
  }

  // The targets asked for, in order, and the header lines each request would send after Host
  // and User-Agent.
  std::vector<std::string> targets;
  std::vector<std::vector<web::Header>> headers;
  // The targets the walk said it would ask for next, in order.
  std::vector<std::string> aheadTargets;
  // Cookie values by "HOST NAME".
  std::map<std::string, std::string> cookies;

 private:
  static std::string TargetOf(const std::string& address) {
    const std::string prefix = std::string("http://") + kCannedHost;
    return address.starts_with(prefix) ? address.substr(prefix.size()) : address;
  }

  platform::EventPump& m_pump;
  Responder m_responder;
};

// A whole 200 answer with `body`.
inline web::Result Answer(std::string body, int status = 200) {
  web::Result result;
  result.outcome = web::Outcome::kDone;
  result.httpStatus = status;
  result.body.assign(body.begin(), body.end());
  return result;
}

// "http://canned.test" followed by `path`.
inline std::string CannedAddress(const std::string& path) {
  return std::string("http://") + kCannedHost + path;
}

}  // namespace test
