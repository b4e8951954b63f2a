#pragma once

// The page source of the programs: pages fetched in a web session.

#include <optional>

#include "collector/walk/PageSource.h"
#include "platform/EventPump.h"
#include "web/Session.h"

namespace collector {

// Pages fetched in a web session, each under the time limit of the run (60 s when absent) unless
// its request gives one.
class SessionPageSource final : public PageSource {
 public:
  SessionPageSource(web::Session& session, platform::EventPump& pump,
                    std::optional<double> timeoutSeconds = std::nullopt)
      : m_session(session), m_pump(pump), m_timeoutSeconds(timeoutSeconds) {}
  // A page asked for ahead and never fetched is cancelled.
  ~SessionPageSource() override;
  SessionPageSource(const SessionPageSource&) = delete;
  SessionPageSource& operator=(const SessionPageSource&) = delete;

  web::FetchedPage FetchAnswer(web::Request request) override;
  void FetchAhead(web::Request request) override;
  std::optional<text::Text> CookieValue(text::TextView host, text::TextView name) override;

 private:
  web::Session& m_session;
  platform::EventPump& m_pump;
  std::optional<double> m_timeoutSeconds;
};

}  // namespace collector
