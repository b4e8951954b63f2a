#pragma once

// The browser engine's proxy for a proxy setting. Qt WebEngine takes the application's proxy
// (QNetworkProxy::setApplicationProxy) for each new request, HTTP and SOCKS5 proxies alike, by
// host and port alone: it never speaks TLS to a proxy, and asks for a proxy's password through
// the page (see BrowserPage).

#include <QNetworkProxy>

#include "text/Text.h"
#include "web/ProxySetting.h"

namespace browser {

// The proxy that the collection's requests to `serviceHost` (HOST[:PORT]) take under `setting`,
// for the environment the one it names for that host's secure pages: none (NoProxy) when they
// go direct. An http:// or https:// proxy is an HTTP proxy, a socks5:// or socks5h:// one a
// SOCKS5 proxy (which resolves names); a missing port is 1080, as curl has it.
QNetworkProxy BrowserProxy(const web::ProxySetting& setting, text::TextView serviceHost);

// Makes `setting` the proxy of the application, and so of the browser's next page load.
void UseBrowserProxy(const web::ProxySetting& setting, text::TextView serviceHost);

}  // namespace browser
