/*
 * Turns a proxy option into a ProxySetting and, for each request, picks the proxy address under
 * that setting. A direct or explicit setting answers at once. An environment setting first checks
 * no_proxy against the host and then reads the scheme's variables, so one setting serves every
 * host and scheme of a session. Addresses are split only as text: the authority runs from after
 * "://" to the first '/', and the host:port follows the last '@'.
 */
#include "web/ProxySetting.h"

#include <array>
#include <cstdlib>
#include <string>

#include "text/TextOps.h"

namespace web {
namespace {

using text::Text;
using text::TextView;

constexpr std::array<TextView, 4> kProxySchemes = {"http://", "https://", "socks5://",
                                                   "socks5h://"};

// Only A to Z change; every other byte passes unchanged.
char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

Text Lowered(TextView words) {
  Text lowered(words);
  for (char& c : lowered)
    c = Lower(c);
  return lowered;
}

// The environment variable's value; empty when it is not set.
Text Variable(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  return value ? Text(value) : Text();
}

Text Uppered(TextView words) {
  Text uppered(words);
  for (char& c : uppered) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return uppered;
}

Text EnvironmentProxy(TextView scheme) {
  // For "HTTPS" this reads https_proxy, then HTTPS_PROXY; for http only the lower-case name is
  // read.
  const std::string name = Lowered(scheme) + "_proxy";
  if (Text value = Variable(name); !value.empty()) return value;
  if (name != "http_proxy") {
    if (Text value = Variable(Uppered(name)); !value.empty()) return value;
  }
  if (Text value = Variable("all_proxy"); !value.empty()) return value;
  return Variable("ALL_PROXY");
}

// Whether the no_proxy entry `entry` names `host` (both in lower case, without trailing dots).
bool EntryMatches(TextView entry, TextView host) {
  while (entry.starts_with('.'))
    entry.remove_prefix(1);
  if (entry.empty()) return false;
  if (host == entry) return true;
  return host.size() > entry.size() && host.ends_with(entry) &&
         host[host.size() - entry.size() - 1] == '.';
}

bool Bypassed(TextView host) {
  Text list = Variable("no_proxy");
  if (list.empty()) list = Variable("NO_PROXY");
  if (text::Trim(list) == "*") return true;
  Text name = Lowered(host);
  while (name.ends_with('.'))
    name.pop_back();
  std::size_t start = 0;
  // Entries split at commas, spaces and tabs. Two separators in a row give an empty entry, which
  // never matches. An empty list runs once with an empty entry and then ends.
  while (start <= list.size()) {
    std::size_t end = list.find_first_of(", \t", start);
    if (end == Text::npos) end = list.size();
    Text entry = Lowered(TextView(list).substr(start, end - start));
    while (entry.ends_with('.'))
      entry.pop_back();
    if (EntryMatches(entry, name)) return true;
    start = end + 1;
  }
  return false;
}

// The part of `address` between the scheme and the path: [user:password@]host:port.
TextView Authority(TextView address) {
  if (const std::size_t scheme = address.find("://"); scheme != TextView::npos) {
    address.remove_prefix(scheme + 3);
  }
  return address.substr(0, address.find('/'));
}

}  // namespace

std::optional<ProxySetting> ProxyFromOption(std::string_view value) {
  if (value.empty()) return ProxySetting{};
  const Text lowered = Lowered(value);
  Text address(value);
  if (lowered.find("://") == Text::npos) {
    address = "http://" + address;
  } else {
    bool known = false;
    for (const TextView scheme : kProxySchemes)
      known = known || lowered.starts_with(scheme);
    if (!known) return std::nullopt;
  }
  if (ProxyPlace(address).empty()) return std::nullopt;
  return ProxySetting{ProxySetting::Source::kAddress, address};
}

Text ProxyFor(const ProxySetting& setting, TextView scheme, TextView host) {
  switch (setting.source) {
    case ProxySetting::Source::kDirect:
      return {};
    case ProxySetting::Source::kAddress:
      return setting.address;
    case ProxySetting::Source::kEnvironment:
      break;
  }
  // The no_proxy check comes before any proxy variable is read, so a bypassed host goes direct
  // even when all_proxy is set.
  if (Bypassed(host)) return {};
  Text proxy = EnvironmentProxy(scheme);
  // curl reads an address without a scheme as one of an HTTP proxy.
  if (!proxy.empty() && proxy.find("://") == Text::npos) proxy = "http://" + proxy;
  return proxy;
}

Text ProxyPlace(TextView address) {
  TextView authority = Authority(address);
  // The last '@' ends the login, so an '@' inside a password stays out of the result: "u:p@ss@h:1"
  // gives "h:1".
  if (const std::size_t at = authority.rfind('@'); at != TextView::npos) {
    authority.remove_prefix(at + 1);
  }
  return Text(authority);
}

bool ProxyHasLogin(TextView address) {
  return Authority(address).find('@') != TextView::npos;
}

}  // namespace web
