/*
 * Hands each fetch to the web session together with the event pump, and fills in the source's own
 * time limit when a request sets none. A time limit the request gives itself is left as it is. The
 * destructor drops any fetch that was asked for ahead.
 */
#include "collector/walk/SessionPageSource.h"

#include <utility>

namespace collector {

SessionPageSource::~SessionPageSource() {
  web::DropFetchAhead(m_session);
}

web::FetchedPage SessionPageSource::FetchAnswer(web::Request request) {
  if (!request.timeoutSeconds) request.timeoutSeconds = m_timeoutSeconds;
  return web::FetchAnswer(m_session, m_pump, std::move(request));
}

void SessionPageSource::FetchAhead(web::Request request) {
  if (!request.timeoutSeconds) request.timeoutSeconds = m_timeoutSeconds;
  web::FetchAnswerAhead(m_session, m_pump, std::move(request));
}

std::optional<text::Text> SessionPageSource::CookieValue(text::TextView host, text::TextView name) {
  return m_session.share().CookieValue(host, name);
}

}  // namespace collector
