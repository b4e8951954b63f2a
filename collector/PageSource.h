#pragma once

// Where a collection gets its pages: the web in the programs, canned answers in tests.

#include <optional>

#include "platform/EventPump.h"
#include "web/Cookie.h"
#include "web/Session.h"
#include "web/TimedRequest.h"

namespace collector {

class PageSource {
 public:
  virtual ~PageSource() = default;
  // The answer to `request`, with all that came of it but the page text, which stays empty: for
  // a caller that reads the body as it came. The caller's events keep running while it comes,
  // so a stop button pressed meanwhile is seen.
  virtual web::FetchedPage FetchAnswer(web::Request request) = 0;
  // The page `request` asks for: FetchAnswer with the body as local text.
  web::FetchedPage Fetch(web::Request request) {
    web::FetchedPage page = FetchAnswer(std::move(request));
    page.text = web::PageTextOf(page.result);
    return page;
  }
  // The value of the cookie `name` that a request to `host` (without a port) would carry.
  virtual std::optional<text::Text> CookieValue(text::TextView host, text::TextView name) = 0;
};

// Pages fetched in a web session, each under the time limit of the run (60 s when absent) unless
// its request gives one.
class SessionPageSource final : public PageSource {
 public:
  SessionPageSource(web::Session& session, platform::EventPump& pump,
                    std::optional<double> timeoutSeconds = std::nullopt)
      : m_session(session), m_pump(pump), m_timeoutSeconds(timeoutSeconds) {}

  web::FetchedPage FetchAnswer(web::Request request) override {
    if (!request.timeoutSeconds) request.timeoutSeconds = m_timeoutSeconds;
    return web::FetchAnswer(m_session, m_pump, std::move(request));
  }
  std::optional<text::Text> CookieValue(text::TextView host, text::TextView name) override {
    return m_session.share().CookieValue(host, name);
  }

 private:
  web::Session& m_session;
  platform::EventPump& m_pump;
  std::optional<double> m_timeoutSeconds;
};

}  // namespace collector
