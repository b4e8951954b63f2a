#pragma once

// One stored cookie, and the two text forms it travels in: the value of a Set-Cookie header
// and the tab-separated line of a Netscape cookies file (libcurl's cookie-list form).

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "text/Text.h"

namespace web {

struct Cookie {
  text::Text domain;               // lower case, without a leading dot
  bool includeSubdomains = false;  // set by a Domain attribute; else the host alone
  text::Text path = "/";
  bool secure = false;
  bool httpOnly = false;
  std::int64_t expires = 0;  // seconds since 1970; 0 for a cookie that ends with the session
  text::Text name;
  text::Text value;

  bool operator==(const Cookie&) const = default;
};

// The expiry a deleting cookie gets: long past, but not 0, which means "session".
inline constexpr std::int64_t kDeletingExpiry = 1;

// A cookie that `host` sets with the header value `setCookie` ("name=value; attributes"), as a
// browser stores it: without a Path attribute it applies to `defaultPath`, without a Domain
// attribute to `host` alone. Max-Age 0 or below, or an Expires in the past, makes a cookie that
// deletes the stored one. nullopt for a value that is no cookie `host` may set: no "=" or an
// empty name, a control character, or a Domain that `host` is not in.
std::optional<Cookie> ParseSetCookie(text::TextView host, text::TextView setCookie,
                                     text::TextView defaultPath = "/");

// The path that a cookie without a Path attribute gets from the response to `requestPath` (a
// path, with or without a query) that set it, in a browser's store and in libcurl's: the
// path up to its last "/", or "/" when that leaves nothing.
text::Text DefaultCookiePath(text::TextView requestPath);

// Whether a request to `host` (lower case, without a port) carries `cookie`, its path and
// security aside: the cookie is the host's own, or one for a domain the host lies in.
bool CookieMatchesHost(const Cookie& cookie, text::TextView host);

// Whether the cookie can be stored and written as a cookie-list line: it has a domain and a
// name, and no field holds a control character.
bool IsStorableCookie(const Cookie& cookie);

// "[#HttpOnly_]domain TAB TRUE|FALSE TAB path TAB TRUE|FALSE TAB expires TAB name TAB value",
// a domain with subdomains written with a leading dot.
text::Text ToNetscapeLine(const Cookie& cookie);
// nullopt for a line without the seven fields, without a domain or a name, with an expiry that
// is no whole number, or with a control character in a field.
std::optional<Cookie> ParseNetscapeLine(text::TextView line);

// The largest cookies file read: the most cookies a store keeps (CookieJar), each of the 4 KiB
// that browsers allow a cookie, fit with room to spare. A larger file is no cookies file.
inline constexpr std::size_t kMaxCookieFileBytes = std::size_t{16} << 20;

// The cookies of a Netscape cookies file, as browsers' export tools and curl write it: one
// cookie line per line (LF or CR LF), with blank lines and "#" comments skipped ("#HttpOnly_"
// lines are cookies). The cookies are those a store (CookieJar) that took the lines one after
// another would keep at `now`: a later line replaces an earlier one of the same key, expired
// lines delete, and the store's limits hold. Takes time linear in the content's size.
struct CookieFile {
  std::vector<Cookie> cookies;
  std::size_t badLines = 0;      // lines that are none of these
  std::size_t firstBadLine = 0;  // counted from 1; 0 when there is none
  std::size_t leftOut = 0;       // cookies that the store's limits kept out
};
CookieFile ReadCookieFile(text::TextView content, std::int64_t now);
// A Netscape cookies file of `cookies` that ReadCookieFile reads back: a comment line, then one
// line each, LF-terminated.
text::Text CookieFileText(std::span<const Cookie> cookies);

}  // namespace web
