#pragma once

// What every request of a session shares, as the platform's HTTP client did: one cookie store
// (which the login browser mirrors), the cache of open connections, the DNS cache and TLS
// sessions. libcurl keeps them in one CURLSH share guarded by our locks. The cookies are kept
// twice: in a CookieJar, which holds the store's limits and answers every question about the
// cookies, and in the share, which libcurl sends from and fills from the responses; every change
// goes to both, and a cookie a response set that the jar leaves out is taken out of the share
// again. So libcurl's store, which it walks for each request, stays within the jar's limits.

#include <curl/curl.h>

#include <array>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "text/Text.h"
#include "web/Cookie.h"
#include "web/CookieJar.h"
#include "web/CurlHandles.h"

namespace web {

class SessionShare {
 public:
  // Also sets up libcurl, which counts its users.
  SessionShare();
  // Every request handle attached to the share must be gone by then.
  ~SessionShare();
  SessionShare(const SessionShare&) = delete;
  SessionShare& operator=(const SessionShare&) = delete;

  // Makes a request handle use the shared store, connections and caches.
  void Attach(CURL* easy);

  // Stores a cookie as CookieJar::Store does; one with an expiry in the past deletes the stored
  // cookie of that domain, path and name. A cookie that is not storable is left out.
  void StoreCookie(const Cookie& cookie);
  // Deletes the stored cookie of the same domain, subdomain rule, path and name while it still
  // holds `cookie`'s value; false when there is none. A removal heard from a mirror thus never
  // takes away a newer value that replaced the removed one here first.
  bool RemoveCookie(const Cookie& cookie);
  // Stores the cookie that `host` sets with the Set-Cookie value `setCookie`; false when it is
  // no cookie that host may set.
  bool StoreSetCookie(text::TextView host, text::TextView setCookie);
  // StoreSetCookie for a cookie that the response to a request for `requestPath` on `host` set,
  // which the cookie listener then hears of. libcurl's own store has taken the cookie already:
  // one without a Path attribute under the request's path (DefaultCookiePath), a copy that is
  // taken out again, since the store keeps such a cookie for "/" alone. So a value set later
  // is never sent behind an older copy, and libcurl's store holds what the jar holds.
  bool StoreResponseCookie(text::TextView host, text::TextView requestPath,
                           text::TextView setCookie);
  // Every cookie stored and not expired, the least recently stored first.
  std::vector<Cookie> Cookies();
  // The value of the cookie `name` that a request to `host` (without a port) would carry, as
  // CookieJar::ValueFor finds it: at a cost that does not grow with the store.
  std::optional<text::Text> CookieValue(text::TextView host, text::TextView name);
  void ClearCookies();

  // Called with every cookie a response sets, on the thread of that request.
  using CookieListener = std::function<void(const Cookie&)>;
  void SetCookieListener(CookieListener listener);

 private:
  // Stores `cookie` in the jar and hands the change on to libcurl's store; the caller holds
  // m_cookieMutex. `fromResponse`: libcurl has taken the cookie already, so one the jar leaves
  // out is taken out of libcurl's store too.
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

  CURLSH* m_share = nullptr;
  std::array<std::mutex, CURL_LOCK_DATA_LAST> m_locks;
  // Guards the jar and the handle through which cookies go into libcurl's store.
  std::mutex m_cookieMutex;
  CookieJar m_jar;
  EasyHandle m_cookieHandle;
  std::mutex m_listenerMutex;
  CookieListener m_listener;
};

}  // namespace web
