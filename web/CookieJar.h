#pragma once

// The cookies of one store, kept within the limits browsers keep to, so that neither a cookies
// file nor a server that sets cookie after cookie can make the store, and with it the work of
// each request, grow without end. A lookup by host costs the same however many cookies there are.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <list>
#include <optional>
#include <unordered_map>
#include <vector>

#include "text/Text.h"
#include "web/Cookie.h"

namespace web {

// Browsers keep 180 cookies a domain and about 3 000 in all (RFC 6265 asks for at least 50 and
// 3 000); the service sets about ten.
inline constexpr std::size_t kMaxCookiesPerDomain = 180;
inline constexpr std::size_t kMaxCookies = 3000;

// What storing one cookie did.
struct JarChange {
  enum class Kind {
    kAdded,      // a cookie of a new key
    kReplaced,   // took the place of the cookie of its key
    kDeleted,    // an expired cookie took the cookie of its key away
    kUnchanged,  // an expired cookie with nothing to take away
    kRefused,    // a new cookie for a domain that holds its limit already, left out
  };
  Kind kind = Kind::kUnchanged;
  // The least recently stored cookie, taken out to make room when the jar was full.
  std::optional<Cookie> evicted{};
};

class CookieJar {
 public:
  // Keeps `cookie`, or, when it has expired by `now`, deletes the cookie of its key. A cookie's
  // key is what libcurl's store tells cookies apart by: the domain, the subdomain rule, the
  // path without a trailing "/" (one not starting with "/" counts as "/"), and the name, all
  // but the rule without regard to case.
  //
  // A domain that holds kMaxCookiesPerDomain cookies takes no new one: a server that sets new
  // cookies without end does not push out the login it set first. A jar that holds kMaxCookies
  // makes room by taking out its least recently stored cookie, so that a large cookies file
  // never keeps the service from setting its own. Expired cookies go first either way.
  JarChange Store(const Cookie& cookie, std::int64_t now);
  // Deletes the cookie of `cookie`'s key while it holds `cookie`'s value; false when there is
  // none.
  bool Remove(const Cookie& cookie);
  // The cookie kept under `cookie`'s key, expired or not; null when there is none.
  const Cookie* Stored(const Cookie& cookie) const;
  // The value of the cookie `name` that a request to `host` (without a port) would carry: the
  // host's own, else one of the nearest domain the host lies in (the first stored when one
  // domain holds several of that name). Expired cookies count as gone.
  std::optional<text::Text> ValueFor(text::TextView host, text::TextView name,
                                     std::int64_t now) const;
  // Every cookie not expired by `now`, the least recently stored first.
  std::vector<Cookie> Cookies(std::int64_t now) const;
  std::size_t size() const { return m_entries.size(); }
  void Clear();

 private:
  struct Entry {
    text::Text key;
    Cookie cookie;
  };
  using Entries = std::list<Entry>;

  // The entry of `key` among the entries of `domain` (lower case).
  std::optional<Entries::iterator> Find(const text::Text& domain, const text::Text& key) const;
  void Erase(Entries::iterator entry);
  // Takes out every cookie expired by `now`, unless none can have expired since the last time.
  void DropExpired(std::int64_t now);

  Entries m_entries;  // the least recently stored first
  std::unordered_map<text::Text, std::vector<Entries::iterator>> m_domains;
  // No cookie kept expires before this.
  std::int64_t m_nextExpiry = std::numeric_limits<std::int64_t>::max();
};

}  // namespace web
