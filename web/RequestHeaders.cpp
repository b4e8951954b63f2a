/*
 * Builds the header lines a request sends and reads header values back out of a raw response
 * block. The marker helpers work over the text library's Find, which counts positions from 1 and
 * gives kNotFound when nothing matches.
 */
#include "web/RequestHeaders.h"

#include <string>

#include "text/TextOps.h"

namespace web {

using text::Find;
using text::Index;
using text::Text;
using text::TextView;

namespace {

constexpr TextView kQuoteStandIn = "#\xD2\xFD\xBA\xC5";  // #引号

constexpr TextView kAcceptValue =
    "image/gif, image/bmp, image/x-xbitmap, image/jpeg, image/pjpeg, "
    "application/x-shockwave-flash, application/vnd.ms-excel, application/vnd.ms-powerpoint, "
    "application/msword, */*";

// Whether any of `headers`, written as a line, holds `word` in any letter case.
bool AnyHolds(const std::vector<Header>& headers, TextView word) {
  // Name and value are joined into one line before the search, so a word inside a value also
  // counts.
  for (const Header& header : headers) {
    if (Find(text::Concat(header.name, ": ", header.value), word, 1, true) != text::kNotFound) {
      return true;
    }
  }
  return false;
}

}  // namespace

Text ValueBetween(TextView text, TextView left, TextView right, Index start, bool caseSensitive) {
  const Text leftMarker = text::ReplaceText(left, kQuoteStandIn, "\"");
  const Text rightMarker = text::ReplaceText(right, kQuoteStandIn, "\"");
  // Find's positions count from 1, so one is taken off before a position becomes an offset. The
  // last Find argument asks for a case-blind match, hence the negation.
  const Index leftAt = Find(text, leftMarker, start, !caseSensitive);
  if (leftAt == text::kNotFound) return {};
  const TextView rest = text.substr(static_cast<std::size_t>(leftAt - 1) + leftMarker.size());
  const Index rightAt = Find(rest, rightMarker, start, !caseSensitive);
  if (rightAt == text::kNotFound) return {};
  return Text(rest.substr(0, static_cast<std::size_t>(rightAt - 1)));
}

Text TextBefore(TextView text, TextView marker) {
  const Index at = Find(text, marker);
  if (at == text::kNotFound) return {};
  return Text(text.substr(0, static_cast<std::size_t>(at - 1)));
}

std::vector<Header> CompleteRequestHeaders(const Request& request) {
  std::vector<Header> all = request.headers;
  // Each check sees the defaults already added as well as the caller's headers. A caller's
  // Accept-Language line alone keeps the default Accept out, since that line holds the word.
  const auto addLacking = [&](TextView name, Text value) {
    if (!AnyHolds(all, name)) all.push_back({Text(name), std::move(value)});
  };
  addLacking("Accept", Text(kAcceptValue));
  if (request.sendReferer) addLacking("Referer", request.referer.value_or(request.address));
  addLacking("Accept-Language", "zh-cn");
  if (request.method == Method::kPost && !request.postData.empty()) {
    addLacking("Content-Type", "application/x-www-form-urlencoded");
    addLacking("Content-Length", std::to_string(request.postData.size()));
  }
  // Cookie is appended without the lacking check, even when the caller already gave a Cookie
  // header.
  if (!request.cookies.empty()) all.push_back({"Cookie", request.cookies});
  return all;
}

std::vector<Text> HeaderValues(TextView headerBlock, TextView name) {
  const Text prefix = text::Concat(name, ":");
  std::vector<Text> values;
  // "set-cookie: a=1\r" yields "a=1". The colon in the prefix keeps Set-Cookie2 lines out. Only
  // spaces are skipped, not tabs.
  for (Text line : text::Split(headerBlock, "\n")) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Only a line that is the named header counts; the words inside another header's value
    // must not pass for it.
    if (text::CompareText(text::Left(line, text::Length(prefix)), prefix, false) != 0) continue;
    const std::size_t valueAt = line.find_first_not_of(' ', prefix.size());
    values.push_back(valueAt == Text::npos ? Text() : line.substr(valueAt));
  }
  return values;
}

std::vector<Text> SetCookieValues(TextView headerBlock) {
  return HeaderValues(headerBlock, "Set-Cookie");
}

}  // namespace web
