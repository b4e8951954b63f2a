// The window under a real window manager (openbox on Xvfb, started by
// run-under-window-manager): it opens at its design size, and the manager maximises and restores
// it, with the layout rule applied at each size.

#include <QScreen>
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
  void maximiseAndRestore() {
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    settings::SettingsStore store;
    store.SetFile(m_folder.path() / "tervane.ini");
    test::RecordingDesktop desktop;
    // A service host that refuses at once: the browser page's first load needs no network.
    ui::MainWindow window(store, desktop, m_browser.profile(), m_browser.session(),
                          QStringLiteral("127.0.0.1:1"));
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
};

QTEST_MAIN(WindowManagerTest)
#include "WindowManagerTest.moc"
