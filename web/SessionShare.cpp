#include "web/SessionShare.h"

#include <curl/curl.h>

#include <array>
#include <ctime>
#include <mutex>
#include <utility>

#include "web/CookieJar.h"
#include "web/CurlHandles.h"
#include "web/RequestHeaders.h"

namespace web {

namespace {

// libcurl (up to 8.x) walks its whole cookie store before each request and each cookie it takes
// while no cookie in the store has an expiry, to see which have expired. One cookie that lasts
// until the year 9999, of a domain that no request goes to (".invalid" is reserved for that),
// keeps it to a glance at the next expiry; the jar never holds or lists it.
constexpr char kExpiryAnchor[] = "tervane.invalid\tFALSE\t/\tFALSE\t253402300799\tanchor\t1";

}  // namespace

// The libcurl side of the share and the jar beside it.
struct SessionShare::State {
  State();
  ~State();
  State(const State&) = delete;
  State& operator=(const State&) = delete;

  // Stores `cookie` in the jar and hands the change on to libcurl's store; the caller holds
  // cookieMutex. `fromResponse`: libcurl has taken the cookie already, so one the jar leaves out
  // is taken out of libcurl's store too.
  JarChange::Kind StoreLocked(const Cookie& cookie, bool fromResponse);
  // Writes one cookie-list line ("ALL" to empty it) into libcurl's store.
  void SetCurlCookie(const char* line);
  // Deletes the cookie of `cookie`'s key from libcurl's store.
  void DeleteCurlCookie(const Cookie& cookie);
  // Gives the cookie of `copy`'s key in libcurl's store back the jar's value, or deletes it when
  // the jar holds none: libcurl took `copy` from a response on its own.
  void UndoCurlCopy(const Cookie& copy);

  static void Lock(CURL* handle, curl_lock_data data, curl_lock_access access, void* self);
  static void Unlock(CURL* handle, curl_lock_data data, void* self);

  CURLSH* share = nullptr;
  std::array<std::mutex, CURL_LOCK_DATA_LAST> locks;
  // Guards the jar and the handle through which cookies go into libcurl's store.
  std::mutex cookieMutex;
  CookieJar jar;
  EasyHandle cookieHandle;
  std::mutex listenerMutex;
  CookieListener listener;
};

SessionShare::State::State() {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  share = curl_share_init();
  curl_share_setopt(share, CURLSHOPT_LOCKFUNC, &State::Lock);
  curl_share_setopt(share, CURLSHOPT_UNLOCKFUNC, &State::Unlock);
  curl_share_setopt(share, CURLSHOPT_USERDATA, this);
  for (const curl_lock_data data : {CURL_LOCK_DATA_COOKIE, CURL_LOCK_DATA_DNS,
                                    CURL_LOCK_DATA_SSL_SESSION, CURL_LOCK_DATA_CONNECT}) {
    curl_share_setopt(share, CURLSHOPT_SHARE, data);
  }
  cookieHandle.reset(curl_easy_init());
  if (cookieHandle) curl_easy_setopt(cookieHandle.get(), CURLOPT_SHARE, share);
  SetCurlCookie(kExpiryAnchor);
}

SessionShare::State::~State() {
  // Closes the connections still cached; every request handle is gone by now, and the cookie
  // handle goes first.
  cookieHandle.reset();
  curl_share_cleanup(share);
  curl_global_cleanup();
}

void SessionShare::State::Lock(CURL*, curl_lock_data data, curl_lock_access, void* self) {
  static_cast<State*>(self)->locks.at(data).lock();
}

void SessionShare::State::Unlock(CURL*, curl_lock_data data, void* self) {
  static_cast<State*>(self)->locks.at(data).unlock();
}

void SessionShare::State::SetCurlCookie(const char* line) {
  if (cookieHandle) curl_easy_setopt(cookieHandle.get(), CURLOPT_COOKIELIST, line);
}

void SessionShare::State::DeleteCurlCookie(const Cookie& cookie) {
  Cookie deleting = cookie;
  deleting.expires = kDeletingExpiry;
  SetCurlCookie(ToNetscapeLine(deleting).c_str());
}

void SessionShare::State::UndoCurlCopy(const Cookie& copy) {
  if (const Cookie* kept = jar.Stored(copy)) {
    SetCurlCookie(ToNetscapeLine(*kept).c_str());
  } else {
    DeleteCurlCookie(copy);
  }
}

JarChange::Kind SessionShare::State::StoreLocked(const Cookie& cookie, bool fromResponse) {
  const JarChange change = jar.Store(cookie, std::time(nullptr));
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

SessionShare::SessionShare() : m_state(std::make_unique<State>()) {}

SessionShare::~SessionShare() = default;

void SessionShare::Attach(void* easy) {
  curl_easy_setopt(static_cast<CURL*>(easy), CURLOPT_SHARE, m_state->share);
}

void SessionShare::StoreCookie(const Cookie& cookie) {
  if (!IsStorableCookie(cookie)) return;
  const std::lock_guard lock(m_state->cookieMutex);
  m_state->StoreLocked(cookie, false);
}

bool SessionShare::RemoveCookie(const Cookie& cookie) {
  const std::lock_guard lock(m_state->cookieMutex);
  if (!m_state->jar.Remove(cookie)) return false;
  m_state->DeleteCurlCookie(cookie);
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
    const std::lock_guard lock(m_state->cookieMutex);
    const std::optional<Cookie> curlCopy =
        ParseSetCookie(host, setCookie, DefaultCookiePath(requestPath));
    if (curlCopy && curlCopy->path != cookie->path) m_state->UndoCurlCopy(*curlCopy);
    if (IsStorableCookie(*cookie) &&
        m_state->StoreLocked(*cookie, true) == JarChange::Kind::kRefused) {
      return true;
    }
  }
  CookieListener listener;
  {
    const std::lock_guard lock(m_state->listenerMutex);
    listener = m_state->listener;
  }
  if (listener) listener(*cookie);
  return true;
}

void SessionShare::KeepResponseCookies(const Result& result) {
  for (const ResponseHead& head : result.heads) {
    for (const text::Text& value : SetCookieValues(text::UpToNul(head.block))) {
      StoreResponseCookie(head.host, head.target, value);
    }
  }
}

std::vector<Cookie> SessionShare::Cookies() {
  const std::lock_guard lock(m_state->cookieMutex);
  return m_state->jar.Cookies(std::time(nullptr));
}

std::optional<text::Text> SessionShare::CookieValue(text::TextView host, text::TextView name) {
  const std::lock_guard lock(m_state->cookieMutex);
  return m_state->jar.ValueFor(host, name, std::time(nullptr));
}

void SessionShare::ClearCookies() {
  const std::lock_guard lock(m_state->cookieMutex);
  m_state->jar.Clear();
  m_state->SetCurlCookie("ALL");
  m_state->SetCurlCookie(kExpiryAnchor);
}

void SessionShare::SetCookieListener(CookieListener listener) {
  const std::lock_guard lock(m_state->listenerMutex);
  m_state->listener = std::move(listener);
}

}  // namespace web
