/*
 * A page widget built from a two-entry control table plus a web view that shows pages of a given
 * profile. Every way of opening an address (the visit button, its right press, Return in the
 * address box, a page's new-window request) ends in NavigateBrowser, which only starts a load. The
 * last link-hover text is kept so a later new-window request can reuse it, and the address box is
 * set from the view's location after title changes and finished loads.
 */
#include "browser/BrowserPage.h"

#include <QAuthenticator>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QNetworkProxy>
#include <QUrl>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "ui/common/ControlNames.h"
#include "ui/common/PushButton.h"

namespace browser {
namespace {

// The address box starts at x 80, where the 80-wide button ends, on the same row (y 25, height
// 24); resizeEvent later widens it from there to the page's right edge.
constexpr ui::ControlEntry kControls[] = {
    {ui::names::kVisitButton,
     ui::ControlKind::kPushButton,
     nullptr,
     {0, 25, 80, 24},
     "访问 >>",
     ui::kTextPixels,
     false},
    {ui::names::kBrowserAddress,
     ui::ControlKind::kLineEdit,
     nullptr,
     {80, 25, 520, 24},
     nullptr,
     ui::kTextPixels,
     false},
};

}  // namespace

bool IsWebAddress(QStringView statusText) {
  constexpr char16_t kScheme[] = u"http";
  if (statusText.size() < 4) return false;
  for (qsizetype i = 0; i < 4; ++i) {
    char16_t c = statusText[i].unicode();
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    if (c != kScheme[i]) return false;
  }
  return true;
}

std::span<const ui::ControlEntry> BrowserPageTable() {
  return kControls;
}

BrowserPage::BrowserPage(QWebEngineProfile& profile, const QString& homeAddress)
    : m_controls(*this, kControls),
      m_visitButton(m_controls.Get<ui::PushButton>(ui::names::kVisitButton)),
      m_addressBox(m_controls.Get<QLineEdit>(ui::names::kBrowserAddress)),
      m_view(new QWebEngineView(this)) {
  m_view->setObjectName(QString::fromUtf8(ui::names::kBrowser));
  m_view->setGeometry(kBrowserGeometry);
  m_view->setFont(ui::DesignFont(ui::kTextPixels));
  // The page is made on `profile` with the view as its Qt parent, so it is deleted with the view.
  m_view->setPage(new QWebEnginePage(&profile, m_view));
  m_addressBox->setText(homeAddress);
  m_addressBox->setAccessibleName(QStringLiteral("网址"));
  // Runs last: it connects to m_view->page(), which only from here on is the profile's page set
  // above.
  BindEvents();
}

// The engine's link-hovered text is the browser's status text. Its title signal comes only when
// the title text differs, so a finished load counts as a title change too: the address box then
// follows from one page to the next even when both carry the same title.
void BrowserPage::BindEvents() {
  connect(m_visitButton, &ui::PushButton::clicked, this, [this] { VisitAddress(); });
  connect(m_visitButton, &ui::PushButton::rightPressed, this, [this] { VisitClipboardAddress(); });
  connect(m_addressBox, &QLineEdit::returnPressed, this, [this] { VisitAddress(); });
  QWebEnginePage* page = m_view->page();
  connect(page, &QWebEnginePage::linkHovered, this,
          [this](const QString& text) { OnStatusTextChanged(text); });
  connect(page, &QWebEnginePage::newWindowRequested, this,
          [this](QWebEngineNewWindowRequest& request) { OnNewWindowRequested(request); });
  connect(page, &QWebEnginePage::titleChanged, this, [this] { OnTitleChanged(); });
  connect(page, &QWebEnginePage::loadFinished, this, [this] { OnTitleChanged(); });
  // The engine takes the application proxy's host and port alone: a proxy that wants a
  // password is given the one its address carried.
  connect(page, &QWebEnginePage::proxyAuthenticationRequired, this,
          [](const QUrl&, QAuthenticator* login, const QString&) {
            // Read when the engine asks, so it gives the credentials of whichever application
            // proxy was set last.
            const QNetworkProxy proxy = QNetworkProxy::applicationProxy();
            login->setUser(proxy.user());
            login->setPassword(proxy.password());
          });
}

void BrowserPage::NavigateBrowser(const QString& address) {
  m_view->load(QUrl(address));
}

void BrowserPage::VisitAddress() {
  NavigateBrowser(m_addressBox->text());
}

void BrowserPage::VisitClipboardAddress() {
  NavigateBrowser(QGuiApplication::clipboard()->text());
}

void BrowserPage::OnStatusTextChanged(const QString& text) {
  m_lastStatusText = text;
}

void BrowserPage::OnNewWindowRequested(QWebEngineNewWindowRequest&) {
  // With no link hovered the status text is empty, which IsWebAddress rejects, so nothing loads
  // then.
  if (IsWebAddress(m_lastStatusText)) NavigateBrowser(m_lastStatusText);
}

void BrowserPage::OnTitleChanged() {
  const QString location = m_view->url().toString();
  if (location != m_addressBox->text()) m_addressBox->setText(location);
}

void BrowserPage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // For an 800 by 600 page, the box at x 80 becomes 720 wide and the view at y 49 becomes 800 by
  // 551.
  m_addressBox->resize(width() - m_addressBox->x(), m_addressBox->height());
  m_view->resize(width(), height() - m_view->y());
}

}  // namespace browser
