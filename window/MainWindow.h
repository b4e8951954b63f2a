#pragma once

#include <QScrollArea>
#include <QSize>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <optional>

#include "browser/BrowserPage.h"
#include "browser/CookieBridge.h"
#include "browser/LoginWatch.h"
#include "collector/walk/SessionPageSource.h"
#include "settings/SettingsStore.h"
#include "ui/charts/ChartsPage.h"
#include "ui/collection/CollectionPage.h"
#include "ui/common/ControlSet.h"
#include "ui/common/QtEventPump.h"
#include "ui/participants/ParticipantsPage.h"
#include "window/LoginGate.h"

class QWebEngineProfile;

namespace ui {

class Desktop;

// The one window: the toolbar strip and the page control with the browser page, the
// collection page, the participants page and the 统计 page. It binds the strip's pictures and
// links, loads and saves the settings, and runs collections on its own thread, nested in its event
// loop.
class MainWindow : public QWidget {
 public:
  // The client area: the page control's design rectangle ends exactly at its bottom right, so
  // the layout rule gives the design geometry at this size.
  static constexpr QSize kClientSize{746, 576};

  // The browser page shows pages of `browserProfile`, and collections make their requests in
  // `session`, whose cookies the profile mirrors; both must outlive the window. Each page
  // fetch of a collection has `pageTimeLimitSeconds`, 60 s when absent.
  MainWindow(settings::SettingsStore& store, Desktop& desktop, QWebEngineProfile& browserProfile,
             web::Session& session, const QString& serviceHost = QStringLiteral("weibo.com"),
             std::optional<double> pageTimeLimitSeconds = std::nullopt);

  collector::CollectionRun& collection() { return m_collectionPage.run(); }
  // Records each run in a journal of its own in `folder` (see CollectionPage).
  void KeepJournalsIn(const std::filesystem::path& folder) {
    m_collectionPage.KeepJournalsIn(folder);
  }
  // The cookies file the session's store was loaded from: a login cookie in it that has expired
  // is named when a run starts.
  void NoteCookieFile(const browser::CookieBridge& cookies) {
    m_loginGate.NoteCookieFile(cookies.file(), cookies.fileText());
  }
  CollectionPage& collectionPage() { return m_collectionPage; }
  ParticipantsPage& participantsPage() { return m_participantsPage; }
  ChartsPage& chartsPage() { return m_chartsPage; }
  browser::BrowserPage& browserPage() { return m_browserPage; }

  // Shows the window centred on its screen, fitted to it with the frame a window manager gives
  // it.
  void ShowCentred();
  // On a screen whose `available` room is smaller than the design size, lets the window be made
  // as small as the room and makes it fit: its content then scrolls. On a larger screen the
  // design size is the smallest, as it always was.
  void FitToScreen(QSize available);

  // Stretches the page control over the content below its top; the pages follow it. The
  // content covers the window, and is never smaller than the design size.
  void ResizeLayout();
  // Once, when the window first becomes active: loads the settings and opens the service's home
  // page, twice, half a second apart.
  void FirstActivation();

  // Writes the stored controls; on failure says so and returns false.
  bool SaveSettings();
  void LoadSettings();
  // Saves, then says "保存完毕！" (or why it could not save).
  void SaveSettingsAndConfirm();
  // Shows the help text.
  void ShowHelp();
  // Opens `address` in the user's default web browser.
  static void OpenWebPage(const QString& address);

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // The service wants the user to act (log in, solve a captcha): its page opens in the browser.
  void ShowServicePage(const QString& address);
  void SetDesignContents();
  void BindEvents();
  // Fits the window to its screen's free room and centres it there, frame and all.
  void FitAndCentre();

  settings::SettingsStore& m_store;
  Desktop& m_desktop;
  QString m_serviceHost;
  QScrollArea m_scroll;
  QWidget* m_content;  // the scroll area's
  ControlSet m_controls;
  QtEventPump m_pump;
  collector::SessionPageSource m_pages;
  browser::BrowserPage m_browserPage;
  browser::LoginWatch m_login;  // the browser page's title follows it
  CollectionPage m_collectionPage;
  ParticipantsPage m_participantsPage;
  LoginGate m_loginGate;  // asked before each run of either page
  ChartsPage m_chartsPage;
  bool m_activated = false;
  bool m_fitWhenFramed = false;  // shown before a window manager framed it
  QTimer m_firstActivation;
};

}  // namespace ui
