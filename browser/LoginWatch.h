#pragma once

// Whether the user is logged in on the service, as the browser's cookie store tells: the
// service's login sets its session cookie ("SUB") for the service's domain, and a logout or an
// expiry takes it away. The simulator's login sets the same cookie.

#include <QObject>
#include <QSet>
#include <QString>

class QNetworkCookie;
class QWebEngineCookieStore;

namespace browser {

// The name of the service's login cookie.
inline constexpr char kLoginCookieName[] = "SUB";

// Whether `cookie` is a login cookie that reaches `serviceHost` ("weibo.com", "127.0.0.1:8080"):
// its name is the login cookie's, its value is not empty and its domain is the host's or one
// above it.
bool IsLoginCookie(const QNetworkCookie& cookie, const QString& serviceHost);

class LoginWatch final : public QObject {
  Q_OBJECT

 public:
  // Follows every cookie `store` adds and removes from now on; `store` must outlive the watch.
  LoginWatch(QWebEngineCookieStore& store, QString serviceHost);

  bool loggedIn() const { return !m_logins.isEmpty(); }

 signals:
  // The login state changed.
  void changed(bool loggedIn);

 private:
  void Take(const QNetworkCookie& cookie, bool added);

  QString m_serviceHost;
  QSet<QString> m_logins;  // the domain and path of each login cookie held
};

}  // namespace browser
