#include "window/MainWindow.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QKeySequence>
#include <QScreen>
#include <QShortcut>
#include <QTabBar>
#include <QUrl>
#include <QWebEngineProfile>
#include <utility>

#include "browser/BrowserProxy.h"
#include "platform/WaitResponsive.h"
#include "ui/common/ClickableLabel.h"
#include "ui/common/ControlNames.h"
#include "ui/common/Desktop.h"
#include "ui/common/FileErrorText.h"
#include "ui/common/HelpText.h"
#include "ui/common/PageControl.h"
#include "ui/common/WidgetText.h"
#include "window/WindowControlTable.h"

#ifndef TERVANE_VERSION
#error "TERVANE_VERSION must be defined by the build"
#endif

namespace ui {
namespace {

// The start page is opened a second time after this long.
constexpr long long kSecondStartPageDelayMs = 500;

}  // namespace

MainWindow::MainWindow(settings::SettingsStore& store, Desktop& desktop,
                       QWebEngineProfile& browserProfile, web::Session& session,
                       const QString& serviceHost, std::optional<double> pageTimeLimitSeconds)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                           Qt::WindowCloseButtonHint),
      m_store(store),
      m_desktop(desktop),
      m_serviceHost(serviceHost),
      m_scroll(this),
      m_content(new QWidget),
      m_controls(*m_content, WindowControlTable()),
      m_pages(session, m_pump, pageTimeLimitSeconds),
      m_browserPage(browserProfile, QStringLiteral("http://") + serviceHost),
      m_login(*browserProfile.cookieStore(), serviceHost),
      m_collectionPage(desktop, m_pump, m_pages, {.serviceHost = LocalFromQString(serviceHost)},
                       serviceHost),
      m_participantsPage(desktop, m_pump, m_pages, m_collectionPage,
                         {.serviceHost = LocalFromQString(serviceHost)}),
      m_loginGate(desktop, m_pages, session.share(), LocalFromQString(serviceHost),
                  [this](const QString& address) { ShowServicePage(address); }),
      m_chartsPage(desktop, m_collectionPage) {
  setWindowTitle(QStringLiteral("Tervane v" TERVANE_VERSION));
  auto* pages = m_controls.Get<PageControl>(names::kPageControl);
  pages->AddPage(QString::fromUtf8(kPageTitles[kBrowserPage]), &m_browserPage);
  pages->AddPage(QString::fromUtf8(kPageTitles[kCollectionPage]), &m_collectionPage);
  pages->AddPage(QString::fromUtf8(kPageTitles[kParticipantsPage]), &m_participantsPage,
                 PageArea::kBelowTabs);
  pages->AddPage(QString::fromUtf8(kPageTitles[kChartsPage]), &m_chartsPage, PageArea::kBelowTabs);
  // The service wants the user to act (log in, solve a captcha): its page opens in the browser.
  const auto showServicePage = [this](const QString& address) { ShowServicePage(address); };
  connect(&m_login, &browser::LoginWatch::changed, this, [pages](bool loggedIn) {
    pages->SetPageTitle(kBrowserPage, QString::fromUtf8(loggedIn ? kLoggedInBrowserPageTitle
                                                                 : kPageTitles[kBrowserPage]));
  });
  m_collectionPage.SetServicePageShower(showServicePage);
  m_collectionPage.SetRunGate([this] {
    return m_loginGate.BeforeRun(this, m_collectionPage.Inputs(), m_collectionPage.AddressList());
  });
  m_participantsPage.SetServicePageShower(showServicePage);
  // The collection requests and the browser page go through the proxy the collection page names.
  m_collectionPage.SetProxyApplier(
      [&session, host = LocalFromQString(serviceHost)](const web::ProxySetting& proxy) {
        session.share().SetProxy(proxy);
        browser::UseBrowserProxy(proxy, host);
      });
  m_firstActivation.setSingleShot(true);
  m_firstActivation.setInterval(0);
  connect(&m_firstActivation, &QTimer::timeout, this, [this] { FirstActivation(); });
  setAttribute(Qt::WA_QuitOnClose);
  // The design size is the smallest: the layout rule stretches the pages over anything larger.
  // A window manager offers to maximise only a window whose largest size is above its smallest.
  setMinimumSize(kClientSize);
  // Below the design size (a small screen, a large scale) the content keeps it and scrolls.
  m_content->setMinimumSize(kClientSize);
  m_scroll.setFrameShape(QFrame::NoFrame);
  m_scroll.setFocusPolicy(Qt::NoFocus);
  m_scroll.setWidgetResizable(true);
  m_scroll.setWidget(m_content);
  m_content->installEventFilter(this);
  resize(kClientSize);
  SetDesignContents();
  BindEvents();
}

void MainWindow::ShowServicePage(const QString& address) {
  m_controls.Get<PageControl>(names::kPageControl)->SetCurrentPage(kBrowserPage);
  m_browserPage.NavigateBrowser(address);
}

void MainWindow::SetDesignContents() {
  // The strip holds the toolbar's buttons: a screen reader tells it as the toolbar.
  m_controls.Get<QWidget>(names::kStripBackground)->setAccessibleName(QStringLiteral("工具栏"));
  m_controls.Get<QWidget>(names::kHomeLink)
      ->setProperty("address", QString::fromUtf8(kHomePageAddress));
  m_controls.Get<QWidget>(names::kContactLink)
      ->setProperty("address", QString::fromUtf8(kContactAddress));
  m_controls.Get<QWidget>(names::kMoreSoftwareLink)
      ->setProperty("address", QString::fromUtf8(kMoreSoftwareAddress));
}

void MainWindow::BindEvents() {
  const auto label = [this](const char* name) { return m_controls.Get<ClickableLabel>(name); };
  // A picture and the caption under it are one button; a screen reader names both by the
  // caption, and only the caption takes the focus.
  const std::pair<const char*, const char*> captioned[] = {
      {names::kHelpPicture, names::kHelpLink},
      {names::kSavePicture, names::kSaveLink},
      {names::kHomePicture, names::kHomeLink},
      {names::kContactPicture, names::kContactLink},
      {names::kMoreSoftwarePicture, names::kMoreSoftwareLink}};
  for (const auto& [picture, caption] : captioned) {
    label(picture)->setAccessibleName(label(caption)->text());
  }
  label(names::kLogoPicture)->setAccessibleName(QStringLiteral("Tervane"));  // its drawn text
  auto* help = new QShortcut(QKeySequence::HelpContents, this);
  help->setContext(Qt::WindowShortcut);
  connect(help, &QShortcut::activated, this, [this] { ShowHelp(); });
  connect(label(names::kSaveLink), &ClickableLabel::leftPressed, this,
          [this] { SaveSettingsAndConfirm(); });
  connect(label(names::kSavePicture), &ClickableLabel::clicked, this,
          [this] { SaveSettingsAndConfirm(); });
  connect(label(names::kHelpLink), &ClickableLabel::leftPressed, this, [this] { ShowHelp(); });
  connect(label(names::kHelpPicture), &ClickableLabel::clicked, this, [this] { ShowHelp(); });

  // A link caption with an address opens it itself; the picture above it reads the caption's
  // address at the click, so both always open the same page.
  const std::pair<const char*, const char*> linked[] = {
      {names::kHomePicture, names::kHomeLink},
      {names::kContactPicture, names::kContactLink},
      {names::kMoreSoftwarePicture, names::kMoreSoftwareLink}};
  for (const auto& [picture, link] : linked) {
    ClickableLabel* caption = label(link);
    const auto open = [caption] { OpenWebPage(caption->property("address").toString()); };
    connect(caption, &ClickableLabel::clicked, this, open);
    connect(label(picture), &ClickableLabel::clicked, this, open);
  }
  connect(label(names::kLogoPicture), &ClickableLabel::clicked, this,
          [] { OpenWebPage(QString::fromUtf8(kLogoAddress)); });
}

void MainWindow::FitToScreen(QSize available) {
  // The title bar and the borders take their part of the room.
  const QSize frame = frameGeometry().size() - size();
  const QSize room = (available - frame).expandedTo(QSize(1, 1));
  setMinimumSize(kClientSize.boundedTo(room));
  if (width() > room.width() || height() > room.height()) resize(size().boundedTo(room));
}

void MainWindow::ShowCentred() {
  FitAndCentre();
  show();
  // A window manager frames the window after it shows: only then is the frame's room known.
  m_fitWhenFramed = frameGeometry() == geometry();
}

void MainWindow::FitAndCentre() {
  const QScreen* screen = this->screen();
  if (screen == nullptr) return;
  FitToScreen(screen->availableGeometry().size());
  QRect frame = frameGeometry();
  frame.moveCenter(screen->availableGeometry().center());
  move(frame.topLeft());
}

void MainWindow::ResizeLayout() {
  QWidget* pages = m_controls.Find(names::kPageControl);
  pages->setGeometry(0, pages->y(), m_content->width(), m_content->height() - pages->y());
}

void MainWindow::FirstActivation() {
  LoadSettings();
  const QString home = QStringLiteral("http://") + m_serviceHost;
  m_browserPage.NavigateBrowser(home);
  platform::WaitResponsive(m_pump, kSecondStartPageDelayMs);
  m_browserPage.NavigateBrowser(home);
}

bool MainWindow::SaveSettings() {
  if (m_collectionPage.SaveSettings(m_store)) return true;
  m_desktop.ShowMessage(this, QStringLiteral("未能保存配置：%1\n%2")
                                  .arg(QString::fromStdString(m_store.file().string()),
                                       FileErrorText(m_store.lastError())));
  return false;
}

void MainWindow::LoadSettings() {
  m_collectionPage.LoadSettings(m_store);
}

void MainWindow::SaveSettingsAndConfirm() {
  if (SaveSettings()) m_desktop.ShowMessage(this, QStringLiteral("保存完毕！"));
}

void MainWindow::ShowHelp() {
  m_desktop.ShowLongMessage(this, HelpText(m_serviceHost));
}

void MainWindow::OpenWebPage(const QString& address) {
  QDesktopServices::openUrl(QUrl(address));
}

bool MainWindow::event(QEvent* event) {
  const bool placed = event->type() == QEvent::Move || event->type() == QEvent::Resize;
  if (placed && m_fitWhenFramed && frameGeometry() != geometry()) {
    m_fitWhenFramed = false;
    FitAndCentre();
  }
  if (event->type() == QEvent::WindowActivate && !m_activated) {
    m_activated = true;
    m_firstActivation.start();  // after the activation has been handled and the window painted
  }
  return QWidget::event(event);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_content && event->type() == QEvent::Resize) ResizeLayout();
  return QWidget::eventFilter(watched, event);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  m_scroll.setGeometry(rect());
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // A run under way ends after its page; the window is gone, so its end is not announced.
  m_collectionPage.run().RequestStop();
  m_participantsPage.run().RequestStop();
  SaveSettings();
  event->accept();
}

}  // namespace ui
