/*
 * Keeps cookies in two linked structures: a list in store order, least recently stored first, and
 * a map from lower-case domain to iterators into that list. Store, Remove and Stored find an entry
 * by domain and key through Find, and every removal goes through Erase so that both structures
 * stay in step. m_nextExpiry is a lower bound on the earliest expiry kept, which lets DropExpired
 * skip its sweep of the whole list until that moment has come.
 */
#include "web/CookieJar.h"

#include <algorithm>
#include <limits>

#include "text/TextOps.h"

namespace web {

using text::Text;
using text::TextView;

namespace {

constexpr std::int64_t kNoExpiry = std::numeric_limits<std::int64_t>::max();

// An expiry of 0 counts as none: such a cookie never expires here, however late `now` is.
bool HasExpired(const Cookie& cookie, std::int64_t now) {
  return cookie.expires != 0 && cookie.expires <= now;
}

// A cookie's key within its domain, as CookieJar::Store describes it.
Text KeyOf(const Cookie& cookie) {
  // Path "/Docs/", name "SID" with the subdomain rule gives "T/docs\tsid"; an empty path, "/" or
  // one like "docs" all come out as an empty path, e.g. "F\tsid".
  TextView path = cookie.path.starts_with('/') ? TextView(cookie.path) : TextView("/");
  if (path.ends_with('/')) path.remove_suffix(1);
  return text::Concat(cookie.includeSubdomains ? "T" : "F", text::ToLower(path), "\t",
                      text::ToLower(cookie.name));
}

}  // namespace

// A const method handing out mutable iterators: the map holds them by value. The scan is linear,
// but over one domain's entries only, which Store holds to kMaxCookiesPerDomain.
std::optional<CookieJar::Entries::iterator> CookieJar::Find(const Text& domain,
                                                            const Text& key) const {
  const auto found = m_domains.find(domain);
  if (found == m_domains.end()) return std::nullopt;
  for (const Entries::iterator& entry : found->second) {
    if (entry->key == key) return entry;
  }
  return std::nullopt;
}

void CookieJar::Erase(Entries::iterator entry) {
  // The entry's domain is the lower-case key it was indexed under, so the lookup finds it for
  // every stored entry.
  const auto domain = m_domains.find(entry->cookie.domain);
  std::erase(domain->second, entry);
  // An emptied domain is dropped so that lookups and Store's per-domain count never meet an empty
  // vector.
  if (domain->second.empty()) m_domains.erase(domain);
  // The list node goes last, after its iterator has been compared away from the domain's vector.
  m_entries.erase(entry);
}

void CookieJar::DropExpired(std::int64_t now) {
  // Before m_nextExpiry no kept cookie can have expired, so nothing is walked.
  if (now < m_nextExpiry) return;
  m_nextExpiry = kNoExpiry;
  for (auto entry = m_entries.begin(); entry != m_entries.end();) {
    // Taken before Erase, which invalidates `entry`.
    const auto next = std::next(entry);
    if (HasExpired(entry->cookie, now)) {
      Erase(entry);
    } else if (entry->cookie.expires != 0) {
      // The bound is rebuilt from the cookies that stay, so the next sweep waits for the earliest
      // of them.
      m_nextExpiry = std::min(m_nextExpiry, entry->cookie.expires);
    }
    entry = next;
  }
}

JarChange CookieJar::Store(const Cookie& cookie, std::int64_t now) {
  Cookie kept = cookie;
  // Lower case makes the domain index, and so the key, blind to case.
  kept.domain = text::ToLower(cookie.domain);
  const Text key = KeyOf(kept);
  if (const std::optional<Entries::iterator> stored = Find(kept.domain, key)) {
    const Entries::iterator entry = *stored;
    if (HasExpired(kept, now)) {
      Erase(entry);
      return {JarChange::Kind::kDeleted};
    }
    entry->cookie = std::move(kept);
    // Splicing keeps the node, so the iterator in the domain's vector stays valid; moving it to
    // the end marks it most recently stored for eviction.
    m_entries.splice(m_entries.end(), m_entries, entry);
    // The bound is only lowered; a bound left too early just costs one sweep that finds nothing.
    if (entry->cookie.expires != 0) m_nextExpiry = std::min(m_nextExpiry, entry->cookie.expires);
    return {JarChange::Kind::kReplaced};
  }
  if (HasExpired(kept, now)) return {JarChange::Kind::kUnchanged};

  const auto domainSize = [&] {
    const auto found = m_domains.find(kept.domain);
    return found == m_domains.end() ? std::size_t{0} : found->second.size();
  };
  // The sweep runs only when a limit would otherwise bite, so expired cookies make room before
  // anything is refused or evicted.
  if (domainSize() >= kMaxCookiesPerDomain || m_entries.size() >= kMaxCookies) DropExpired(now);
  if (domainSize() >= kMaxCookiesPerDomain) return {JarChange::Kind::kRefused};
  JarChange change{JarChange::Kind::kAdded};
  if (m_entries.size() >= kMaxCookies) {
    // The front is the least recently stored cookie, of any domain.
    change.evicted = m_entries.front().cookie;
    Erase(m_entries.begin());
  }
  if (kept.expires != 0) m_nextExpiry = std::min(m_nextExpiry, kept.expires);
  // Copied before `kept` is moved into the list.
  const Text domain = kept.domain;
  m_entries.push_back({key, std::move(kept)});
  m_domains[domain].push_back(std::prev(m_entries.end()));
  return change;
}

bool CookieJar::Remove(const Cookie& cookie) {
  const std::optional<Entries::iterator> stored = Find(text::ToLower(cookie.domain), KeyOf(cookie));
  if (!stored || (*stored)->cookie.value != cookie.value) return false;
  Erase(*stored);
  return true;
}

const Cookie* CookieJar::Stored(const Cookie& cookie) const {
  const std::optional<Entries::iterator> stored = Find(text::ToLower(cookie.domain), KeyOf(cookie));
  return stored ? &(*stored)->cookie : nullptr;
}

std::optional<Text> CookieJar::ValueFor(TextView host, TextView name, std::int64_t now) const {
  const Text lowerHost = text::ToLower(host);
  // The host itself, then each domain it lies in, nearest first.
  for (TextView domain = lowerHost; !domain.empty();) {
    if (const auto found = m_domains.find(Text(domain)); found != m_domains.end()) {
      for (const Entries::iterator& entry : found->second) {
        const Cookie& cookie = entry->cookie;
        // The name is compared with its case, unlike the key.
        if (cookie.name == name && !HasExpired(cookie, now) &&
            CookieMatchesHost(cookie, lowerHost)) {
          return cookie.value;
        }
      }
    }
    const std::size_t dot = domain.find('.');
    // No dot left means the last label was just tried.
    if (dot == TextView::npos) break;
    domain.remove_prefix(dot + 1);
  }
  return std::nullopt;
}

std::vector<Cookie> CookieJar::Cookies(std::int64_t now) const {
  std::vector<Cookie> cookies;
  cookies.reserve(m_entries.size());
  // List order, so the least recently stored comes first.
  for (const Entry& entry : m_entries) {
    if (!HasExpired(entry.cookie, now)) cookies.push_back(entry.cookie);
  }
  return cookies;
}

void CookieJar::Clear() {
  m_domains.clear();
  m_entries.clear();
  m_nextExpiry = kNoExpiry;
}

}  // namespace web
