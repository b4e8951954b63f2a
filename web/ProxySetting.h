#pragma once

// Which proxy, if any, the requests of a session go through: none, the one the environment
// names (https_proxy, http_proxy, all_proxy and no_proxy, as curl reads them), or one given as
// an address (http://, https://, socks5://, socks5h://, with an optional user:password@).

#include <optional>
#include <string_view>

#include "text/Text.h"

namespace web {

struct ProxySetting {
  enum class Source { kDirect, kEnvironment, kAddress };
  Source source = Source::kDirect;
  text::Text address{};  // for kAddress: scheme://[user:password@]host:port
};

// The setting for a proxy option's value: "" goes direct, "host:port" is an HTTP proxy, an
// address with one of the four schemes is taken as it is; nullopt for another scheme or an
// address without a host.
std::optional<ProxySetting> ProxyFromOption(std::string_view value);

// The proxy address a request to `scheme`://`host` goes through under `setting`, empty for a
// direct connection. From the environment, as curl reads it: SCHEME_proxy in lower case, then
// in upper case (never HTTP_PROXY, which a CGI program's caller can set), then all_proxy and
// ALL_PROXY; no_proxy (or NO_PROXY) lists the hosts that go direct: "*", or names and
// addresses separated by commas, each matching itself and the names ending in "." and it.
text::Text ProxyFor(const ProxySetting& setting, text::TextView scheme, text::TextView host);

// Where a proxy address connects ("127.0.0.1:3128"), without scheme, user or password.
text::Text ProxyPlace(text::TextView address);
// Whether a proxy address carries a user name (and password).
bool ProxyHasLogin(text::TextView address);

}  // namespace web
