/*
 * Decides whether a collection run may start and what to warn of first. ExpiryMessage looks
 * through the session store's cookies for the service host's login cookie, and falls back to the
 * expiry NoteCookieFile read from the cookies file; that fallback only applies once NoteCookieFile
 * has been called. BeforeRun shows the message, then asks the page source who is logged in at the
 * origin of the first address. When nobody is, it opens a login page and refuses the run.
 */
#include "window/LoginGate.h"

#include <ctime>
#include <string>

#include "collector/service/AddressLines.h"
#include "collector/service/LoginState.h"
#include "collector/service/ServiceAddresses.h"
#include "collector/walk/CurrentRequest.h"
#include "text/TextOps.h"
#include "ui/common/Desktop.h"
#include "ui/common/WidgetText.h"
#include "web/Cookie.h"

namespace ui {
LoginGate::LoginGate(Desktop& desktop, collector::PageSource& pages, web::SessionShare& share,
                     text::Text serviceHost, std::function<void(const QString&)> showServicePage)
    : m_desktop(desktop),
      m_pages(pages),
      m_share(share),
      m_serviceHost(std::move(serviceHost)),
      m_showServicePage(std::move(showServicePage)) {}

void LoginGate::NoteCookieFile(const std::filesystem::path& file, std::string_view content) {
  m_cookieFileName = QString::fromStdString(file.filename().string());
  m_fileLoginExpiry =
      collector::LoginCookieExpiry(content, collector::ServiceHostName(m_serviceHost));
}

QString LoginGate::ExpiryMessage() const {
  const std::int64_t now = std::time(nullptr);
  const text::TextView host = collector::ServiceHostName(m_serviceHost);
  for (const web::Cookie& cookie : m_share.Cookies()) {
    // The first matching login cookie in the store decides; the noted file expiry is read only
    // when the store holds none.
    if (cookie.name != collector::kLoginCookie || !web::CookieMatchesHost(cookie, host)) continue;
    // The store's login: a session cookie, or one that lasts, soon to end or not.
    if (cookie.expires == 0 || !collector::LoginExpiresSoon(cookie.expires, now)) return {};
    return QStringLiteral("登录将于 %1 过期：请在“登录”页重新登录。")
        .arg(QString::fromStdString(collector::ExpiryText(cookie.expires)));
  }
  // A noted expiry equal to now already counts as expired; only a later one says nothing.
  if (!m_fileLoginExpiry || *m_fileLoginExpiry > now) return {};
  return QStringLiteral("%1 中的登录已于 %2 过期：请在“登录”页重新登录。")
      .arg(m_cookieFileName, QString::fromStdString(collector::ExpiryText(*m_fileLoginExpiry)));
}

bool LoginGate::BeforeRun(QWidget* parent, const collector::RunInputs& inputs,
                          const text::Text& addressList) {
  if (const QString expiry = ExpiryMessage(); !expiry.isEmpty()) {
    m_desktop.ShowMessage(parent, expiry);
  }
  // The classic interface skips the login check, though any expiry warning above was still shown.
  if (inputs.interface == collector::ServiceInterface::kClassic) return true;
  // The origin comes from the first address of the CRLF-separated list.
  const text::Text first = collector::FirstAddress(text::Split(addressList, "\r\n"));
  const collector::LoginState state =
      collector::CheckLogin(m_pages, collector::CurrentOrigin(m_serviceHost, first));
  // Any state but kNobody lets the run start.
  if (state.kind != collector::LoginState::Kind::kNobody) return true;
  m_desktop.ShowMessage(parent, QStringLiteral("微博未登录：请在“登录”页登录后，再点“开始采集”。"));
  // Without the service's own login address, its home page, where the user logs in.
  m_showServicePage(QStringFromLocal(state.loginAddress.empty()
                                         ? collector::CurrentOrigin(m_serviceHost, first) + "/"
                                         : state.loginAddress));
  return false;
}

}  // namespace ui
