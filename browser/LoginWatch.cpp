/*
 * Tracks the login state through the browser's cookie store. The constructor hooks the store's add
 * and remove signals to Take. Take keeps a set of domain-plus-path keys, one for each live login
 * cookie that reaches the service host, as IsLoginCookie judges. The user counts as logged in
 * while the set is non-empty, and changed fires only when that answer flips.
 */
#include "browser/LoginWatch.h"

#include <QDateTime>
#include <QNetworkCookie>
#include <QUrl>
#include <QWebEngineCookieStore>
#include <utility>

namespace browser {

bool IsLoginCookie(const QNetworkCookie& cookie, const QString& serviceHost) {
  if (cookie.name() != kLoginCookieName || cookie.value().isEmpty()) return false;
  const QString host = QUrl(QStringLiteral("http://") + serviceHost).host();
  QString domain = cookie.domain();
  if (domain.startsWith(QLatin1Char('.'))) domain.remove(0, 1);
  if (domain.isEmpty() || host.isEmpty()) return false;
  // The dot before the domain keeps "xweibo.com" from matching the domain "weibo.com", while
  // "m.weibo.com" matches it.
  return host.compare(domain, Qt::CaseInsensitive) == 0 ||
         host.endsWith(QLatin1Char('.') + domain, Qt::CaseInsensitive);
}

LoginWatch::LoginWatch(QWebEngineCookieStore& store, QString serviceHost)
    : m_serviceHost(std::move(serviceHost)) {
  connect(&store, &QWebEngineCookieStore::cookieAdded, this,
          [this](const QNetworkCookie& cookie) { Take(cookie, true); });
  connect(&store, &QWebEngineCookieStore::cookieRemoved, this,
          [this](const QNetworkCookie& cookie) { Take(cookie, false); });
}

void LoginWatch::Take(const QNetworkCookie& cookie, bool added) {
  if (cookie.name() != kLoginCookieName) return;
  const bool before = loggedIn();
  const QString key = cookie.domain() + cookie.path();
  // A logout may set the cookie empty or already expired in place of removing it.
  const bool expired =
      !cookie.isSessionCookie() && cookie.expirationDate() <= QDateTime::currentDateTimeUtc();
  if (added && !expired && IsLoginCookie(cookie, m_serviceHost)) {
    m_logins.insert(key);
  } else {
    // A removal, an expired cookie or one for another host all drop the same key, so a logout in
    // any of these forms ends the login.
    m_logins.remove(key);
  }
  if (loggedIn() != before) emit changed(loggedIn());
}

}  // namespace browser
