// The window's proxy row sets the browser engine's proxy (the application proxy) as soon as it
// changes, and the proxy of the collection's session with it.

#include <QComboBox>
#include <QLineEdit>
#include <QNetworkProxy>
#include <QtTest>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "browser/EngineSetup.h"
#include "settings/SettingsStore.h"
#include "support/ProxyProcess.h"
#include "support/TestBrowserProfile.h"
#include "support/TestText.h"
#include "ui/RecordingDesktop.h"
#include "ui/common/ControlNames.h"
#include "web/ProxySetting.h"
#include "window/MainWindow.h"

namespace {

namespace names = ui::names;

// Finds the descendant of `window` with this object name and type; gives nullptr when none
// matches, so a renamed control fails the test at its first use.
template <typename T>
T* Get(QWidget& window, const char* name) {
  return window.findChild<T*>(QString::fromUtf8(name));
}

}  // namespace

// Each test gets a new MainWindow from init, and cleanup destroys it, so one row's proxy choice is
// never the starting state of the next.
class WindowProxyTest : public QObject {
  Q_OBJECT

 public:
  // QTEST_MAIN calls initMain before it creates the application object, so the browser engine is
  // prepared first.
  static void initMain() { browser::PrepareBrowserEngine(); }

 private:
  test::TempDir m_folder;
  test::TestBrowserProfile m_browser;
  settings::SettingsStore m_store;
  test::RecordingDesktop m_desktop;
  // Declared last, so it is destroyed before the store, desktop and browser profile it was built
  // from.
  std::unique_ptr<ui::MainWindow> m_window;

 private slots:
  void init() {
    // Points the store at a file in this test's temporary folder.
    m_store.SetFile(m_folder.path() / "tervane.ini");
    m_window = std::make_unique<ui::MainWindow>(m_store, m_desktop, m_browser.profile(),
                                                m_browser.session(), QStringLiteral("127.0.0.1:9"));
  }
  void cleanup() { m_window.reset(); }

  // A new window goes through the environment's proxy, as a desktop program is expected to.
  void aNewWindowTakesTheEnvironmentsProxy() {
    QCOMPARE(Get<QComboBox>(*m_window, names::kProxyChoice)->currentText(),
             QStringLiteral("使用系统设置（环境变量）"));
    QVERIFY(!Get<QLineEdit>(*m_window, names::kProxyAddress)->isEnabled());
    // The collection's session follows the same default as the combo box.
    QVERIFY(m_browser.session().share().Proxy().source == web::ProxySetting::Source::kEnvironment);
  }

  // The proxy row gives the browser's proxy as soon as it changes, and the collection's: each
  // choice, the environment's proxy for the service's secure pages, an address set by hand.
  void proxyChoiceGoesToTheBrowserAndTheCollection_data() {
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("environmentProxy");
    // What QNetworkProxy::applicationProxy() must equal once the row is applied.
    QTest::addColumn<QNetworkProxy>("browserProxy");
    QTest::addColumn<QString>("sessionAddress");  // the collection's proxy set by hand
    // Going direct ignores an environment proxy that is set.
    QTest::newRow("不使用") << QStringLiteral("不使用") << QString()
                            << QStringLiteral("http://10.1.2.3:3128")
                            << QNetworkProxy(QNetworkProxy::NoProxy) << QString();
    // The user and password in the environment's URL become the browser proxy's credentials.
    QTest::newRow("environment") << QStringLiteral("使用系统设置（环境变量）") << QString()
                                 << QStringLiteral("http://u:p@10.1.2.3:3128")
                                 << QNetworkProxy(QNetworkProxy::HttpProxy,
                                                  QStringLiteral("10.1.2.3"), 3128,
                                                  QStringLiteral("u"), QStringLiteral("p"))
                                 << QString();
    // With the environment choice but no variable, the browser gets no proxy at all.
    QTest::newRow("environment without a proxy")
        << QStringLiteral("使用系统设置（环境变量）") << QString() << QString()
        << QNetworkProxy(QNetworkProxy::NoProxy) << QString();
    // The browser gets a SOCKS5 proxy, while the session keeps the address exactly as typed.
    QTest::newRow("socks5h by hand")
        << QStringLiteral("手动") << QStringLiteral("socks5h://me:pw@10.0.0.2:1081")
        << QStringLiteral("http://10.1.2.3:3128")
        << QNetworkProxy(QNetworkProxy::Socks5Proxy, QStringLiteral("10.0.0.2"), 1081,
                         QStringLiteral("me"), QStringLiteral("pw"))
        << QStringLiteral("socks5h://me:pw@10.0.0.2:1081");
    // Spaces around the address are dropped, and a bare host:port is taken as an HTTP proxy,
    // written out with its scheme for the session.
    QTest::newRow("host:port by hand")
        << QStringLiteral("手动") << QStringLiteral(" proxy.example:8080 ") << QString()
        << QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("proxy.example"), 8080)
        << QStringLiteral("http://proxy.example:8080");
  }
  void proxyChoiceGoesToTheBrowserAndTheCollection() {
    QFETCH(QString, choice);
    QFETCH(QString, address);
    QFETCH(QString, environmentProxy);
    QFETCH(QNetworkProxy, browserProxy);
    QFETCH(QString, sessionAddress);
    std::vector<std::pair<std::string, std::string>> variables;
    // Only https_proxy is set, because the environment rows expect that variable to decide the
    // proxy for the service's secure pages.
    if (!environmentProxy.isEmpty())
      variables.emplace_back("https_proxy", environmentProxy.toStdString());
    const test::ProxyEnvironment environment(variables);
    ui::MainWindow& w = *m_window;
    auto* box = Get<QLineEdit>(w, names::kProxyAddress);
    // A choice made before the address: the address is typed, then left.
    Get<QComboBox>(w, names::kProxyChoice)->setCurrentText(QStringLiteral("不使用"));
    Get<QComboBox>(w, names::kProxyChoice)->setCurrentText(choice);
    // The address box is enabled only for the choice whose session source is kAddress.
    QCOMPARE(box->isEnabled(), choice == QStringLiteral("手动"));
    box->setText(address);
    // Emitting editingFinished leaves the box without moving focus, which the test cannot do.
    emit box->editingFinished();
    QCOMPARE(QNetworkProxy::applicationProxy(), browserProxy);
    const web::ProxySetting& session = m_browser.session().share().Proxy();
    // An environment row must give neither kAddress nor kDirect.
    QCOMPARE(session.source == web::ProxySetting::Source::kAddress,
             choice == QStringLiteral("手动"));
    QCOMPARE(session.source == web::ProxySetting::Source::kDirect,
             choice == QStringLiteral("不使用"));
    QCOMPARE(QString::fromStdString(session.address), sessionAddress);
  }
};

QTEST_MAIN(WindowProxyTest)
#include "WindowProxyTest.moc"
