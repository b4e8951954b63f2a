/*
 * Builds and checks service addresses from one HOST[:PORT] value: the classic listing pages, the
 * current interface's origin and listing pages, and users' profile links. CurrentOrigin supplies
 * the scheme and host, and CurrentListingAddress extends them with a kind's query from
 * kListingKinds, filling in its placeholders.
 */
#include "collector/service/ServiceAddresses.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string>

#include "text/Conversions.h"
#include "text/TextOps.h"

namespace collector {

using text::Concat;
using text::Text;
using text::TextView;

bool IsValidServiceHost(std::string_view hostAndPort) {
  // The value is split at its first colon, so an IPv6 address in brackets fails the host check.
  const std::size_t colon = hostAndPort.find(':');
  const std::string_view host = hostAndPort.substr(0, colon);
  const auto hostCharacter = [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_';
  };
  if (host.empty() || !std::isalnum(static_cast<unsigned char>(host[0])) ||
      !std::all_of(host.begin(), host.end(), hostCharacter)) {
    return false;
  }
  if (colon == std::string_view::npos) return true;
  const std::string_view port = hostAndPort.substr(colon + 1);
  int number = 0;
  const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), number);
  // An empty port, a "+" or trailing text such as "80x" fails the parse; 0 and negative numbers
  // fail the range check.
  return error == std::errc() && end == port.data() + port.size() && number >= 1 && number <= 65535;
}

TextView ServiceHostName(TextView serviceHost) {
  // "[::1]:8080" gives "[::1]" and "weibo.com:80" gives "weibo.com"; a value without a colon is
  // returned whole.
  if (serviceHost.starts_with('[')) return serviceHost.substr(0, serviceHost.find(']') + 1);
  return serviceHost.substr(0, serviceHost.find(':'));
}

Text ProfileAddress(TextView serviceHost, TextView link) {
  const Text scheme = text::ToLower(link.substr(0, std::min<std::size_t>(link.size(), 8)));
  if (scheme.starts_with("http://") || scheme.starts_with("https://")) return Text(link);
  if (link.starts_with("//") && link.size() > 2 && link[2] != '/') return Concat("http:", link);
  return Concat("http://", serviceHost, "/",
                link.substr(std::min(link.find_first_not_of('/'), link.size())));
}

Text ListingAddress(TextView serviceHost, CollectType type, TextView postId) {
  const ListingKind& kind = KindOf(type);
  return Concat("http://", serviceHost, "/aj/", kind.path, "/big?_wv=5&", kind.idParameter, postId);
}

Text CurrentOrigin(TextView serviceHost, TextView postAddress) {
  const bool secure = text::ToLower(postAddress.substr(
                          0, std::min<std::size_t>(postAddress.size(), 8))) == "https://";
  return Concat(secure ? "https://" : "http://", serviceHost);
}

Text CurrentListingAddress(TextView origin, CollectType type, std::uint64_t id, text::Index page,
                           std::uint64_t cursor, TextView authorId) {
  const ListingKind& kind = KindOf(type);
  Text address = Concat(origin, kind.currentQuery);
  address = text::ReplaceText(address, "{id}", std::to_string(id));
  // An unknown author leaves "uid=" empty; the parameter is not dropped.
  address = text::ReplaceText(address, "{uid}", authorId);
  address = text::ReplaceText(address, "{page}", std::to_string(page));
  // A kind whose query holds {cursor} gets the cursor on every page, 0 on the first. Other cursor
  // kinds get "&max_id=" from page 2 on: page 2 of the comment listing with cursor 12345 ends in
  // "&fetch_level=0&max_id=12345".
  if (kind.currentQuery.find("{cursor}") != TextView::npos) {
    address = text::ReplaceText(address, "{cursor}", std::to_string(cursor));
  } else if (kind.paging == Paging::kCursor && page > 1) {
    address += "&max_id=";
    address += std::to_string(cursor);
  }
  return address;
}

Text ListingPageAddress(TextView listingAddress, text::Index page) {
  // Appends to the address of page 1, whose query already carries the kind's id parameter.
  return Concat(listingAddress, "&page=", text::ToText(page));
}

}  // namespace collector
