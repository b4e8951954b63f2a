/*
 * Cookies are read and written in two forms, Set-Cookie header values and Netscape cookie-file
 * lines. ParseSetCookie splits the header at ";", takes the name and value from the first part,
 * and passes each attribute to ApplyAttribute, which checks Domain with DomainAllowed and turns
 * Max-Age or Expires into an absolute expiry. ToNetscapeLine writes a line and ParseNetscapeLine
 * reads one back. ReadCookieFile feeds each parsed line into a CookieJar, so replacements,
 * deletions and the jar's limits work out as they would in a store.
 */
#include "web/Cookie.h"

#include <curl/curl.h>

#include <algorithm>
#include <charconv>
#include <ctime>
#include <limits>
#include <string>
#include <vector>

#include "text/TextOps.h"
#include "web/CookieJar.h"

namespace web {

using text::Text;
using text::TextView;

namespace {

constexpr TextView kHttpOnlyPrefix = "#HttpOnly_";
// Only spaces and tabs are trimmed, so "  a b\t" gives "a b"; an all-blank text gives an empty
// view.
TextView TrimBlanks(TextView text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == TextView::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A tab, line break or other control character would break the cookie-list line.
bool HasControlCharacter(TextView text) {
  // Only bytes below 0x20 and DEL count, so the high bytes of UTF-8 text pass.
  return std::any_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
  });
}

bool IsIpAddress(TextView host) {
  return !host.empty() &&
         (host.front() == '[' || host.find_first_not_of("0123456789.") == TextView::npos);
}

// Whether `host` may set a cookie for `domain`: it is that domain or a name inside it. A bare
// top-level name is refused unless it is the host itself.
bool DomainAllowed(TextView host, TextView domain) {
  if (host == domain) return true;
  if (IsIpAddress(host) || domain.find('.') == TextView::npos) return false;
  // For host "m.example.com" and domain "example.com": 13 > 11, the suffix matches, and host[1] is
  // ".", so the host is allowed. For "badexample.com", host[2] is "d", so it is refused.
  return host.size() > domain.size() && host.ends_with(domain) &&
         host[host.size() - domain.size() - 1] == '.';
}

std::optional<std::int64_t> ReadInteger(TextView text) {
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // An out-of-range number is clamped by its sign rather than rejected, so a huge Max-Age still
  // means "far future".
  if (error == std::errc::result_out_of_range) {
    return text.starts_with('-') ? std::numeric_limits<std::int64_t>::min()
                                 : std::numeric_limits<std::int64_t>::max();
  }
  // Trailing characters reject the text ("10s" gives nullopt), and an empty text fails in
  // from_chars.
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

std::int64_t ExpiryAfter(std::int64_t seconds) {
  // Zero or a negative count deletes the cookie rather than making it a session cookie.
  if (seconds <= 0) return kDeletingExpiry;
  const std::int64_t now = std::time(nullptr);
  // The check avoids overflowing now + seconds and saturates at the largest expiry instead.
  return seconds > std::numeric_limits<std::int64_t>::max() - now
             ? std::numeric_limits<std::int64_t>::max()
             : now + seconds;
}

std::int64_t ExpiryAt(TextView date) {
  const time_t when = curl_getdate(Text(date).c_str(), nullptr);
  // An unreadable date leaves the cookie a session cookie (0). The max below turns a date at or
  // before 1970 into kDeletingExpiry, so it deletes instead.
  if (when == -1) return 0;
  return std::max<std::int64_t>(when, kDeletingExpiry);
}

// Applies one "name=value" or "name" attribute; false when it makes the cookie invalid.
bool ApplyAttribute(TextView host, TextView attribute, Cookie& cookie, bool& maxAgeSeen) {
  const std::size_t equals = attribute.find('=');
  // Attribute names are matched case-insensitively; a part without "=" is its own name with an
  // empty value.
  const Text name = text::ToLower(TrimBlanks(attribute.substr(0, equals)));
  const TextView value =
      equals == TextView::npos ? TextView() : TrimBlanks(attribute.substr(equals + 1));
  if (name == "domain") {
    TextView domain = value;
    // "Domain=.example.com" is treated like "example.com". An empty Domain is ignored, and the
    // cookie stays host-only.
    if (domain.starts_with('.')) domain.remove_prefix(1);
    if (domain.empty()) return true;
    const Text lowered = text::ToLower(domain);
    if (!DomainAllowed(host, lowered)) return false;
    cookie.domain = lowered;
    // For an IP host, DomainAllowed passes only the host itself, and the cookie stays bound to
    // that exact address.
    cookie.includeSubdomains = !IsIpAddress(host);
  } else if (name == "path") {
    // A Path that does not start with "/" is ignored, and the default path stays.
    if (value.starts_with('/')) cookie.path = Text(value);
  } else if (name == "max-age") {
    if (const auto seconds = ReadInteger(value)) {
      cookie.expires = ExpiryAfter(*seconds);
      // Once a readable Max-Age is seen, any Expires is ignored, whichever comes first in the
      // header.
      maxAgeSeen = true;
    }
  } else if (name == "expires") {
    if (!maxAgeSeen) cookie.expires = ExpiryAt(value);
  } else if (name == "secure") {
    cookie.secure = true;
  } else if (name == "httponly") {
    cookie.httpOnly = true;
  }
  // Unknown attributes, and unreadable Max-Age values, are ignored without invalidating the
  // cookie.
  return true;
}

// Always returns at least one part: "a;;b" gives "a", "" and "b", and an empty text gives one
// empty part, which is what lets ParseSetCookie read parts.front().
std::vector<TextView> SplitView(TextView text, char separator) {
  std::vector<TextView> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == TextView::npos ? TextView::npos : end - start));
    if (end == TextView::npos) return parts;
    start = end + 1;
  }
}

}  // namespace

std::optional<Cookie> ParseSetCookie(TextView host, TextView setCookie, TextView defaultPath) {
  if (HasControlCharacter(setCookie) || host.empty()) return std::nullopt;
  const std::vector<TextView> parts = SplitView(setCookie, ';');
  const std::size_t equals = parts.front().find('=');
  if (equals == TextView::npos) return std::nullopt;
  Cookie cookie;
  cookie.path = Text(defaultPath);
  cookie.name = Text(TrimBlanks(parts.front().substr(0, equals)));
  cookie.value = Text(TrimBlanks(parts.front().substr(equals + 1)));
  if (cookie.name.empty()) return std::nullopt;
  // The lowered host also serves as the host for the attribute checks, so Domain matching ignores
  // case on both sides.
  cookie.domain = text::ToLower(host);
  bool maxAgeSeen = false;
  for (std::size_t i = 1; i < parts.size(); ++i) {
    if (!ApplyAttribute(cookie.domain, parts[i], cookie, maxAgeSeen)) return std::nullopt;
  }
  return cookie;
}

// "/a/b/c?x=/y" gives "/a/b", since the query is cut first; "/a", "a/b" and "" all give "/".
Text DefaultCookiePath(TextView requestPath) {
  const TextView path = requestPath.substr(0, requestPath.find('?'));
  const std::size_t lastSlash = path.rfind('/');
  if (!path.starts_with('/') || lastSlash == 0) return "/";
  return Text(path.substr(0, lastSlash));
}

bool CookieMatchesHost(const Cookie& cookie, TextView host) {
  // A host-only cookie matches its exact host alone; a domain cookie also matches any name inside
  // that domain.
  return cookie.domain == host || (cookie.includeSubdomains && DomainAllowed(host, cookie.domain));
}

bool IsStorableCookie(const Cookie& cookie) {
  return !cookie.domain.empty() && !cookie.name.empty() && !HasControlCharacter(cookie.domain) &&
         !HasControlCharacter(cookie.path) && !HasControlCharacter(cookie.name) &&
         !HasControlCharacter(cookie.value);
}

Text ToNetscapeLine(const Cookie& cookie) {
  const auto flag = [](bool on) { return on ? "TRUE" : "FALSE"; };
  // The "#HttpOnly_" prefix and the leading dot are the ones ParseNetscapeLine strips again when
  // it reads the line.
  return text::Concat(cookie.httpOnly ? kHttpOnlyPrefix : "", cookie.includeSubdomains ? "." : "",
                      cookie.domain, "\t", flag(cookie.includeSubdomains), "\t", cookie.path, "\t",
                      flag(cookie.secure), "\t", std::to_string(cookie.expires), "\t", cookie.name,
                      "\t", cookie.value);
}

std::optional<Cookie> ParseNetscapeLine(TextView line) {
  Cookie cookie;
  if (line.starts_with(kHttpOnlyPrefix)) {
    cookie.httpOnly = true;
    line.remove_prefix(kHttpOnlyPrefix.size());
  }
  const std::vector<TextView> fields = SplitView(line, '\t');
  // The domain and the name must be non-empty, but the value may be empty.
  if (fields.size() != 7 || fields[0].empty() || fields[5].empty()) return std::nullopt;
  for (const TextView field : fields) {
    if (HasControlCharacter(field)) return std::nullopt;
  }
  TextView domain = fields[0];
  if (domain.starts_with('.')) domain.remove_prefix(1);
  cookie.domain = text::ToLower(domain);
  // Any flag text other than "TRUE" reads as false.
  cookie.includeSubdomains = fields[1] == "TRUE";
  cookie.path = Text(fields[2]);
  cookie.secure = fields[3] == "TRUE";
  const auto expires = ReadInteger(fields[4]);
  if (!expires) return std::nullopt;
  cookie.expires = *expires;
  cookie.name = Text(fields[5]);
  cookie.value = Text(fields[6]);
  return cookie;
}

CookieFile ReadCookieFile(TextView content, std::int64_t now) {
  CookieFile file;
  CookieJar jar;
  TextView rest = content;
  // lineNumber counts every line, skipped ones included, so firstBadLine points at the line as it
  // stands in the file.
  for (std::size_t lineNumber = 1; !rest.empty(); ++lineNumber) {
    const std::size_t end = rest.find('\n');
    TextView line = rest.substr(0, end);
    // A last line without "\n" is consumed whole, which ends the loop.
    rest.remove_prefix(end == TextView::npos ? rest.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (TrimBlanks(line).empty()) continue;
    if (line.starts_with('#') && !line.starts_with(kHttpOnlyPrefix)) continue;
    const std::optional<Cookie> cookie = ParseNetscapeLine(line);
    if (!cookie) {
      // The post-increment test records the line number only for the first bad line.
      if (file.badLines++ == 0) file.firstBadLine = lineNumber;
      continue;
    }
    const JarChange change = jar.Store(*cookie, now);
    // A refused cookie, or one that pushed another out, is counted as left out.
    if (change.kind == JarChange::Kind::kRefused || change.evicted) ++file.leftOut;
  }
  file.cookies = jar.Cookies(now);
  return file;
}

Text CookieFileText(std::span<const Cookie> cookies) {
  // ReadCookieFile skips this header line as a comment.
  Text file = "# Netscape HTTP Cookie File\n";
  for (const Cookie& cookie : cookies) {
    file.append(ToNetscapeLine(cookie)).push_back('\n');
  }
  return file;
}

}  // namespace web
