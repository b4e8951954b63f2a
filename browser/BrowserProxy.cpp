/*
 * Turns a proxy setting into the QNetworkProxy the browser engine takes: ProxyFor picks the proxy
 * address for the "https" scheme and the service's host name, and that address is parsed as a URL.
 */
#include "browser/BrowserProxy.h"

#include <QString>
#include <QUrl>

#include "collector/service/ServiceAddresses.h"

namespace browser {
namespace {

constexpr int kDefaultProxyPort = 1080;

}  // namespace

QNetworkProxy BrowserProxy(const web::ProxySetting& setting, text::TextView serviceHost) {
  const text::Text address =
      web::ProxyFor(setting, "https", collector::ServiceHostName(serviceHost));
  if (address.empty()) return QNetworkProxy(QNetworkProxy::NoProxy);
  const QUrl url(QString::fromStdString(address));
  const QString scheme = url.scheme().toLower();
  const QNetworkProxy::ProxyType type = scheme.startsWith(QStringLiteral("socks5"))
                                            ? QNetworkProxy::Socks5Proxy
                                            : QNetworkProxy::HttpProxy;
  return QNetworkProxy(type, url.host(), static_cast<quint16>(url.port(kDefaultProxyPort)),
                       url.userName(QUrl::FullyDecoded), url.password(QUrl::FullyDecoded));
}

void UseBrowserProxy(const web::ProxySetting& setting, text::TextView serviceHost) {
  QNetworkProxy::setApplicationProxy(BrowserProxy(setting, serviceHost));
}

}  // namespace browser
