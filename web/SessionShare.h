#pragma once

// What every request of a session shares, as the platform's HTTP client did: one cookie store
// (which the login browser mirrors), the cache of open connections, the DNS cache and TLS
// sessions. libcurl keeps them in one CURLSH share guarded by our locks. The cookies are kept
// twice: in a CookieJar, which holds the store's limits and answers every question about the
// cookies, and in the share, which libcurl sends from and fills from the responses; every change
// goes to both, and a cookie a response set that the jar leaves out is taken out of the share
// again. So libcurl's store, which it walks for each request, stays within the jar's limits.

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "text/Text.h"
#include "web/Cookie.h"
#include "web/FetchTypes.h"
#include "web/ProxySetting.h"

namespace web {

class SessionShare {
 public:
  // Also sets up libcurl, which counts its users.
  SessionShare();
  // Every request handle attached to the share must be gone by then.
  ~SessionShare();
  SessionShare(const SessionShare&) = delete;
  SessionShare& operator=(const SessionShare&) = delete;

  // Makes a libcurl request handle (a CURL*) use the shared store, connections and caches. The
  // handle is untyped here so that this header, which the login browser's cookie bridge
  // includes, does not bring in libcurl.
  void Attach(void* easy);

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
  // Stores every cookie the responses of `result` set (StoreResponseCookie), each for the host
  // that set it.
  void KeepResponseCookies(const Result& result);
  // Every cookie stored and not expired, the least recently stored first.
  std::vector<Cookie> Cookies();
  // The value of the cookie `name` that a request to `host` (without a port) would carry, as
  // CookieJar::ValueFor finds it: at a cost that does not grow with the store.
  std::optional<text::Text> CookieValue(text::TextView host, text::TextView name);
  void ClearCookies();

  // The proxy of the requests made from then on: set it while no request is under way (each
  // request reads it as it is made). Direct until set.
  void SetProxy(ProxySetting proxy) { m_proxy = std::move(proxy); }
  const ProxySetting& Proxy() const { return m_proxy; }

  // Called with every cookie a response sets, on the thread of that request.
  using CookieListener = std::function<void(const Cookie&)>;
  void SetCookieListener(CookieListener listener);

 private:
  // The libcurl share, its locks, the cookie jar and the handle that writes into libcurl's store.
  struct State;

  std::unique_ptr<State> m_state;
  ProxySetting m_proxy;
};

}  // namespace web
