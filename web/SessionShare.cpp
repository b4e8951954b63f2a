#include "web/SessionShare.h"

#include <ctime>
#include <utility>

namespace web {

namespace {

// libcurl (up to 8.x) walks its whole cookie store before each request and each cookie it takes
// while no cookie in the store has an expiry, to see which have expired. One cookie that lasts
// until the year 9999, of a domain that no request goes to (".invalid" is reserved for that),
// keeps it to a glance at the next expiry; the jar never holds or lists it.
constexpr char kExpiryAnchor[] = "tervane.invalid\tFALSE\t/\tFALSE\t253402300799\tanchor\t1";

}  // namespace

SessionShare::SessionShare() {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  m_share = curl_share_init();
  curl_share_setopt(m_share, CURLSHOPT_LOCKFUNC, &SessionShare::Lock);
  curl_share_setopt(m_share, CURLSHOPT_UNLOCKFUNC, &SessionShare::Unlock);
  curl_share_setopt(m_share, CURLSHOPT_USERDATA, this);
  for (const curl_lock_data data : {CURL_LOCK_DATA_COOKIE, CURL_LOCK_DATA_DNS,
                                    CURL_LOCK_DATA_SSL_SESSION, CURL_LOCK_DATA_CONNECT}) {
    curl_share_setopt(m_share, CURLSHOPT_SHARE, data);
  }
  m_cookieHandle.reset(curl_easy_init());
  if (m_cookieHandle) Attach(m_cookieHandle.get());
  SetCurlCookie(kExpiryAnchor);
}

SessionShare::~SessionShare() {
  // Closes the connections still cached; every request handle is gone by now, and the cookie
  // handle goes first.
  m_cookieHandle.reset();
  curl_share_cleanup(m_share);
  curl_global_cleanup();
}

void SessionShare::Lock(CURL*, curl_lock_data data, curl_lock_access, void* self) {
  static_cast<SessionShare*>(self)->m_locks.at(data).lock();
}

void SessionShare::Unlock(CURL*, curl_lock_data data, void* self) {
  static_cast<SessionShare*>(self)->m_locks.at(data).unlock();
}

void SessionShare::Attach(CURL* easy) {
  curl_easy_setopt(easy, CURLOPT_SHARE, m_share);
}

void SessionShare::SetCurlCookie(const char* line) {
  if (m_cookieHandle) curl_easy_setopt(m_cookieHandle.get(), CURLOPT_COOKIELIST, line);
}

void SessionShare::DeleteCurlCookie(const Cookie& cookie) {
  Cookie deleting = cookie;
  deleting.expires = kDeletingExpiry;
  SetCurlCookie(ToNetscapeLine(deleting).c_str());
}

void SessionShare::UndoCurlCopy(const Cookie& copy) {
  if (const Cookie* kept = m_jar.Stored(copy)) {
    SetCurlCookie(ToNetscapeLine(*kept).c_str());
  } else {
    DeleteCurlCookie(copy);
  }
}

JarChange::Kind SessionShare::StoreLocked(const Cookie& cookie, bool fromResponse) {
  const JarChange change = m_jar.Store(cookie, std::time(nullptr));
  if (change.evicted) DeleteCurlCookie(*change.evicted);
  switch (change.kind) {
    case JarChange::Kind::kAdded:
    case JarChange::Kind::kReplaced:
    case JarChange::Kind::kDeleted:
      SetCurlCookie(ToNetscapeLine(cookie).c_str());
      break;
    case JarChange::Kind::kRefused:
      if (fromResponse) DeleteCurlCookie(cookie);
      break;
    case JarChange::Kind::kUnchanged:
      break;
  }
  return change.kind;
}

void SessionShare::StoreCookie(const Cookie& cookie) {
  if (!IsStorableCookie(cookie)) return;
  const std::lock_guard lock(m_cookieMutex);
  StoreLocked(cookie, false);
}

bool SessionShare::RemoveCookie(const Cookie& cookie) {
  const std::lock_guard lock(m_cookieMutex);
  if (!m_jar.Remove(cookie)) return false;
  DeleteCurlCookie(cookie);
  return true;
}

bool SessionShare::StoreSetCookie(text::TextView host, text::TextView setCookie) {
  const std::optional<Cookie> cookie = ParseSetCookie(host, setCookie);
  if (cookie) StoreCookie(*cookie);
  return cookie.has_value();
}

bool SessionShare::StoreResponseCookie(text::TextView host, text::TextView requestPath,
                                       text::TextView setCookie) {
  const std::optional<Cookie> cookie = ParseSetCookie(host, setCookie);
  if (!cookie) return false;
  {
    const std::lock_guard lock(m_cookieMutex);
    const std::optional<Cookie> curlCopy =
        ParseSetCookie(host, setCookie, DefaultCookiePath(requestPath));
    if (curlCopy && curlCopy->path != cookie->path) UndoCurlCopy(*curlCopy);
    if (IsStorableCookie(*cookie) && StoreLocked(*cookie, true) == JarChange::Kind::kRefused) {
      return true;
    }
  }
  CookieListener listener;
  {
    const std::lock_guard lock(m_listenerMutex);
    listener = m_listener;
  }
  if (listener) listener(*cookie);
  return true;
}

std::vector<Cookie> SessionShare::Cookies() {
  const std::lock_guard lock(m_cookieMutex);
  return m_jar.Cookies(std::time(nullptr));
}

std::optional<text::Text> SessionShare::CookieValue(text::TextView host, text::TextView name) {
  const std::lock_guard lock(m_cookieMutex);
  return m_jar.ValueFor(host, name, std::time(nullptr));
}

void SessionShare::ClearCookies() {
  const std::lock_guard lock(m_cookieMutex);
  m_jar.Clear();
  SetCurlCookie("ALL");
  SetCurlCookie(kExpiryAnchor);
}

void SessionShare::SetCookieListener(CookieListener listener) {
  const std::lock_guard lock(m_listenerMutex);
  m_listener = std::move(listener);
}

}  // namespace web
