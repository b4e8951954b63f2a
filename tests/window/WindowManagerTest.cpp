// The window under a real window manager (openbox on Xvfb, started by
// run-under-window-manager): it opens on the screen, frame and all, at its design size where the
// screen has the room, and the manager maximises and restores it, with the layout rule applied at
// each size. Run on a large screen, on a 1024x600 one and on a 1280x800 one at 200 % scale.

#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

#include "browser/EngineSetup.h"
#include "settings/SettingsStore.h"
#include "support/TestBrowserProfile.h"
#include "support/TestText.h"
#include "ui/RecordingDesktop.h"
#include "ui/common/ControlNames.h"
#include "ui/common/PageControl.h"
#include "window/MainWindow.h"
#include "window/WindowControlTable.h"

class WindowManagerTest : public QObject {
  Q_OBJECT

 public:
  static void initMain() { browser::PrepareBrowserEngine(); }

 private slots:
  void init() {
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    m_store.SetFile(m_folder.path() / "tervane.ini");
    // A service host that refuses at once: the browser page's first load needs no network.
    m_window = std::make_unique<ui::MainWindow>(m_store, m_desktop, m_browser.profile(),
                                                m_browser.session(), QStringLiteral("127.0.0.1:1"));
  }
  void cleanup() { m_window.reset(); }

  // Shown, the window and its frame lie on the screen's free room, whatever the screen and the
  // scale; what does not fit scrolls.
  void opensOnTheScreen() {
    ui::MainWindow& window = *m_window;
    window.ShowCentred();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect room = window.screen()->availableGeometry();
    QTRY_VERIFY2(room.contains(window.frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4 on %5x%6")
                                .arg(window.frameGeometry().x())
                                .arg(window.frameGeometry().y())
                                .arg(window.frameGeometry().width())
                                .arg(window.frameGeometry().height())
                                .arg(room.width())
                                .arg(room.height())));
    QVERIFY(window.frameGeometry().height() > window.height());  // the frame was counted
    auto* scroll = window.findChild<QScrollArea*>();
    const bool fits = room.height() >= window.frameGeometry().height() - window.height() +
                                           ui::MainWindow::kClientSize.height();
    QTRY_COMPARE(scroll->verticalScrollBar()->isVisible(), !fits);
  }

  void maximiseAndRestore() {
    ui::MainWindow& window = *m_window;
    if (window.screen()->availableGeometry().height() <
        ui::MainWindow::kClientSize.height() + 100) {
      QSKIP("the screen has no room for the design size");
    }
    const auto find = [&](const char* name) {
      return window.findChild<QWidget*>(QString::fromUtf8(name));
    };
    const auto checkRule = [&] {
      auto* pages = window.findChild<ui::PageControl*>(QString::fromUtf8(ui::names::kPageControl));
      QCOMPARE(pages->geometry(), QRect(0, 96, window.width(), window.height() - 96));
      QCOMPARE(find(ui::names::kBrowser)->geometry(),
               QRect(0, 49, pages->width(), pages->height() - 49));
      // The collection page fills the page control too: its output group keeps the design's
      // margins to the right and bottom edges (746 - 728, 480 - 464).
      pages->SetCurrentPage(ui::kCollectionPage);
      const QRect output = find(ui::names::kOutputGroup)->geometry();
      QCOMPARE(pages->width() - (output.x() + output.width()), 18);
      QCOMPARE(pages->height() - (output.y() + output.height()), 16);
      pages->SetCurrentPage(ui::kBrowserPage);
    };

    window.ShowCentred();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.size(), ui::MainWindow::kClientSize);
    checkRule();

    // The request a title bar's button or `wmctrl -b add,maximized_vert,maximized_horz` makes.
    window.showMaximized();
    QTRY_VERIFY(window.isMaximized());
    const QRect screen = window.screen()->availableGeometry();
    QTRY_VERIFY(window.width() > ui::MainWindow::kClientSize.width() + 200);
    QTRY_VERIFY(window.height() > ui::MainWindow::kClientSize.height() + 200);
    QVERIFY(window.width() <= screen.width());
    checkRule();

    window.showNormal();
    QTRY_VERIFY(!window.isMaximized());
    QTRY_COMPARE(window.size(), ui::MainWindow::kClientSize);
    checkRule();
  }

 private:
  test::TempDir m_folder;
  test::TestBrowserProfile m_browser;
  settings::SettingsStore m_store;
  test::RecordingDesktop m_desktop;
  std::unique_ptr<ui::MainWindow> m_window;
};

QTEST_MAIN(WindowManagerTest)
#include "WindowManagerTest.moc"
