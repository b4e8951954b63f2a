/*
 * Keeps three cookie holders in step: the browser engine's store, the session share's store that
 * the collector uses, and the cookies file. Construction loads the file into both stores; browser
 * additions and removals are copied into the share, while cookies from the collector's responses
 * are batched in a mutex-guarded inbox and handed to the window's thread by a queued
 * TakeResponseCookies call. Each change restarts a 200 ms single-shot timer, so a burst causes one
 * save, and the destructor saves once more.
 */
#include "browser/CookieBridge.h"

#include <QDebug>
#include <QNetworkCookie>
#include <QWebEngineCookieStore>
#include <ctime>
#include <mutex>
#include <string_view>
#include <system_error>
#include <vector>

#include "browser/BrowserCookies.h"
#include "platform/FileReading.h"
#include "platform/FileReplacement.h"

namespace browser {

// Cookies set by responses to the collector's requests, which arrive on the session's transfer
// thread, on their way to the window's thread. The share's listener holds the inbox, so it
// stays valid for a transfer that outlives the bridge; the bridge is reached only while it lives.
struct ResponseCookieInbox {
  std::mutex mutex;
  std::vector<web::Cookie> cookies;
  // Null once the bridge is destroyed; the listener checks it under the mutex before queueing
  // anything.
  CookieBridge* bridge = nullptr;
};

namespace {

constexpr int kSaveDelayMs = 200;

bool HasExpired(const web::Cookie& cookie, std::int64_t now) {
  // Zero marks a session cookie, which never expires here; a cookie whose expiry equals now counts
  // as expired.
  return cookie.expires != 0 && cookie.expires <= now;
}

}  // namespace

CookieBridge::CookieBridge(QWebEngineCookieStore& browserStore, web::SessionShare& share,
                           std::filesystem::path cookiesFile)
    : m_browserStore(browserStore),
      m_share(share),
      m_cookiesFile(std::move(cookiesFile)),
      m_inbox(std::make_shared<ResponseCookieInbox>()) {
  m_saveSoon.setSingleShot(true);
  m_saveSoon.setInterval(kSaveDelayMs);
  connect(&m_saveSoon, &QTimer::timeout, this, [this] { SaveCookies(); });
  connect(&m_browserStore, &QWebEngineCookieStore::cookieAdded, this,
          &CookieBridge::OnBrowserCookieAdded);
  connect(&m_browserStore, &QWebEngineCookieStore::cookieRemoved, this,
          &CookieBridge::OnBrowserCookieRemoved);
  // Runs before the listener is installed, so the listener sees none of the cookies loaded here.
  LoadCookies();

  m_inbox->bridge = this;
  m_share.SetCookieListener([inbox = m_inbox](const web::Cookie& cookie) {
    const std::lock_guard lock(inbox->mutex);
    if (!inbox->bridge) return;
    inbox->cookies.push_back(cookie);
    // Only the cookie that fills an empty inbox queues a call: three cookies arriving before the
    // window's thread runs are all taken by one TakeResponseCookies. Calling by name needs that
    // method known to Qt's meta-object system.
    if (inbox->cookies.size() == 1) {
      QMetaObject::invokeMethod(inbox->bridge, "TakeResponseCookies", Qt::QueuedConnection);
    }
  });
}

CookieBridge::~CookieBridge() {
  // The listener goes first and the bridge pointer is cleared under the lock, so a listener call
  // already running on the transfer thread either finishes before or finds no bridge.
  m_share.SetCookieListener(nullptr);
  {
    const std::lock_guard lock(m_inbox->mutex);
    m_inbox->bridge = nullptr;
  }
  SaveCookies();
}

void CookieBridge::LoadCookies() {
  std::error_code missing;
  if (!std::filesystem::exists(m_cookiesFile, missing)) return;
  std::string error;
  const std::optional<std::string> content = platform::ReadFileContent(m_cookiesFile, error);
  if (!content) {
    qWarning("tervane: cannot read the cookies file %s: %s; it is left as it is",
             m_cookiesFile.c_str(), error.c_str());
    // SaveCookies then never writes, so an unreadable file is not replaced by this run's cookies
    // alone.
    m_keepFile = true;
    return;
  }
  const web::CookieFile file = web::ReadCookieFile(*content, std::time(nullptr));
  if (file.badLines > 0) {
    qWarning(
        "tervane: in the cookies file %s, %zu line(s) are not cookies and are left out "
        "(the first is line %zu)",
        m_cookiesFile.c_str(), file.badLines, file.firstBadLine);
  }
  for (const web::Cookie& cookie : file.cookies) {
    m_share.StoreCookie(cookie);
    SetInBrowser(cookie);
  }
  m_savedText = *content;
}

bool CookieBridge::SaveCookies() {
  m_saveSoon.stop();
  std::vector<web::Cookie> lasting = m_share.Cookies();
  // Session cookies are left out of the file.
  std::erase_if(lasting, [](const web::Cookie& cookie) { return cookie.expires == 0; });
  const std::string text = web::CookieFileText(lasting);
  if (m_keepFile) return false;
  // An unchanged text is not rewritten, yet counts as saved.
  if (text == m_savedText) return true;
  std::error_code folderError;
  std::filesystem::create_directories(m_cookiesFile.parent_path(), folderError);
  std::string error;
  const std::string_view parts[] = {text};
  if (!platform::ReplaceFile(m_cookiesFile, parts, error, 0600)) {
    qWarning("tervane: cannot save the cookies file %s: %s", m_cookiesFile.c_str(), error.c_str());
    return false;
  }
  m_savedText = text;
  return true;
}

void CookieBridge::OnBrowserCookieAdded(const QNetworkCookie& cookie) {
  if (const std::optional<web::Cookie> converted = CookieFromBrowser(cookie)) {
    m_share.StoreCookie(*converted);
    m_saveSoon.start();
  }
}

void CookieBridge::OnBrowserCookieRemoved(const QNetworkCookie& cookie) {
  const std::optional<web::Cookie> converted = CookieFromBrowser(cookie);
  if (converted && m_share.RemoveCookie(*converted)) m_saveSoon.start();
}

void CookieBridge::TakeResponseCookies() {
  std::vector<web::Cookie> cookies;
  {
    const std::lock_guard lock(m_inbox->mutex);
    // Swapped out under the lock and handled outside it, so the transfer thread is not held while
    // the browser store is called; the emptied inbox makes the next cookie queue a new call.
    cookies.swap(m_inbox->cookies);
  }
  for (const web::Cookie& cookie : cookies) {
    SetInBrowser(cookie);
  }
  if (!cookies.empty()) m_saveSoon.start();
}

void CookieBridge::SetInBrowser(const web::Cookie& cookie) {
  const BrowserCookie converted = ToBrowserCookie(cookie);
  if (HasExpired(cookie, std::time(nullptr))) {
    m_browserStore.deleteCookie(converted.cookie, converted.origin);
  } else {
    m_browserStore.setCookie(converted.cookie, converted.origin);
  }
}

}  // namespace browser
