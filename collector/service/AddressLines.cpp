/*
 * Checks address-list lines before any request. IsPostAddress takes off an optional http or https
 * scheme. It then splits the rest into a host, an optional port and a path. BadAddressLines
 * applies it to each non-empty line, numbered from 1. FirstAddress returns the first line that is
 * not blank once trimmed.
 */
#include "collector/service/AddressLines.h"

#include <algorithm>
#include <charconv>

#include "text/TextOps.h"
#include "web/UrlParts.h"

namespace collector {
namespace {

using text::TextView;

// The scheme of `address` ("http" in "http://..."), or empty when it begins with none: a "://"
// after a character that no scheme holds belongs to the path or the query.
TextView SchemeOf(TextView address) {
  const std::size_t end = address.find("://");
  // A leading "://" gives no scheme, so the whole line is read as host and path.
  if (end == TextView::npos || end == 0) return {};
  const TextView scheme = address.substr(0, end);
  const bool valid = std::all_of(scheme.begin(), scheme.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '-' || c == '.';
  });
  return valid ? scheme : TextView();
}

bool IsPort(TextView digits) {
  int port = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
  // Requiring the digits to end the text rejects "80x". The range check rejects "0" and "70000".
  return !digits.empty() && error == std::errc() && end == digits.data() + digits.size() &&
         port >= 1 && port <= 65535;
}

}  // namespace

bool IsPostAddress(TextView address) {
  if (const TextView scheme = SchemeOf(address); !scheme.empty()) {
    if (text::CompareText(scheme, "http", false) != 0 &&
        text::CompareText(scheme, "https", false) != 0) {
      return false;
    }
    // The 3 skips the "://" after the scheme.
    address.remove_prefix(scheme.size() + 3);
  }
  // The authority runs to the first "/", "?" or "#": "example.com:8080/a?b" gives
  // "example.com:8080".
  const std::size_t authorityEnd = std::min(address.find_first_of("/?#"), address.size());
  TextView host = address.substr(0, authorityEnd);
  if (const std::size_t colon = host.find(':'); colon != TextView::npos) {
    if (!IsPort(host.substr(colon + 1))) return false;
    host = host.substr(0, colon);
  }
  if (!web::IsUsableHost(host)) return false;
  TextView path = address.substr(authorityEnd);
  path = path.substr(0, std::min(path.find_first_of("?#"), path.size()));
  // The path needs a character other than "/". "host/" fails and "host/a" passes. The query is cut
  // off first, so "host/?x" fails too.
  return path.find_first_not_of('/') != TextView::npos;
}

text::Text FirstAddress(const std::vector<text::Text>& lines) {
  for (const text::Text& line : lines) {
    text::Text address = text::TrimBlanks(line);
    if (!address.empty()) return address;
  }
  return {};
}

std::vector<BadAddressLine> BadAddressLines(const std::vector<text::Text>& lines) {
  std::vector<BadAddressLine> bad;
  for (std::size_t line = 0; line < lines.size(); ++line) {
    // Numbers count every line, empty ones included, from 1.
    if (!lines[line].empty() && !IsPostAddress(lines[line])) bad.push_back({line + 1, lines[line]});
  }
  return bad;
}

}  // namespace collector
