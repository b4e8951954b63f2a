// The collection page's proxy row: a run goes through the proxy it names (a real tinyproxy or
// microsocks on loopback, whose log shows the requests), a change applies from the next run, and
// an address that is no proxy's is refused before anything starts.

#include <QComboBox>
#include <QLineEdit>
#include <QtTest>
#include <string>
#include <vector>

#include "support/ProxyProcess.h"
#include "ui/SimulatedPage.h"
#include "web/ProxySetting.h"

namespace {

namespace names = ui::names;
using Kind = test::ProxyProcess::Kind;
using Source = web::ProxySetting::Source;

// A page on the simulator whose runs fetch through the proxy its row names.
struct ProxiedPage {
  ProxiedPage() : setup(test::SmallSim({"--pages", "2"})) {
    setup.window.SetProxyApplier([this](const web::ProxySetting& proxy) {
      applied.push_back(proxy);
      setup.standalone.session.share().SetProxy(proxy);
    });
  }
  void Choose(const QString& choice, const QString& address = {}) {
    setup.window.findChild<QComboBox*>(QString::fromUtf8(names::kProxyChoice))
        ->setCurrentText(choice);
    setup.Box(names::kProxyAddress)->setText(address);
  }
  // Runs to the end and gives what the run collected.
  std::string Run() {
    setup.desktop.messages.clear();
    QTest::mouseClick(setup.StartButton(), Qt::LeftButton);
    return setup.Output();
  }

  test::SimulatedPage setup;
  std::vector<web::ProxySetting> applied;
};

}  // namespace

class CollectionProxyTest : public QObject {
  Q_OBJECT

 private slots:
  void aRunGoesThroughTheChosenProxyAndTheNextOneDirect_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("scheme");
    QTest::newRow("tinyproxy, HTTP") << static_cast<int>(Kind::kHttp) << QStringLiteral("");
    QTest::newRow("microsocks, SOCKS5")
        << static_cast<int>(Kind::kSocks) << QStringLiteral("socks5h://");
  }
  void aRunGoesThroughTheChosenProxyAndTheNextOneDirect() {
    QFETCH(int, kind);
    QFETCH(QString, scheme);
    const test::ProxyEnvironment noVariables;
    ProxiedPage page;
    QVERIFY(page.setup.sim.running());
    test::ProxyProcess proxy(static_cast<Kind>(kind));
    QVERIFY(proxy.running());
    page.Choose(QStringLiteral("手动"), scheme + QString::fromStdString(proxy.Place()));
    QCOMPARE(page.Run(), page.setup.Expected());
    QVERIFY(page.setup.desktop.messages.value(0).startsWith(QStringLiteral("采集完成！")));
    const std::string log = proxy.StopAndLog();
    QVERIFY2(log.find(page.setup.sim.serviceHost()) != std::string::npos, log.c_str());

    // The proxy is gone: the next run, told to go direct, does not need it.
    page.Choose(QStringLiteral("不使用"));
    QCOMPARE(page.Run(), page.setup.Expected());
    QVERIFY(page.applied.back().source == Source::kDirect);
  }

  // Nothing starts, and the proxy in use stays, when 手动 names no proxy.
  void anAddressThatIsNoProxysIsRefusedBeforeTheRun_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("message");
    const QString hint = QStringLiteral(
        "\n请写 主机:端口，或以 http://、https://、socks5://、socks5h:// 开头的地址（可带 "
        "用户名:密码@）。");
    QTest::newRow("empty") << QStringLiteral("  ")
                           << QStringLiteral("代理选了“手动”，但没有填写代理地址。");
    QTest::newRow("another scheme") << QStringLiteral("ftp://10.0.0.1:21")
                                    << QStringLiteral("代理地址不对：ftp://10.0.0.1:21") + hint;
    QTest::newRow("no host") << QStringLiteral("socks5://")
                             << QStringLiteral("代理地址不对：socks5://") + hint;
  }
  void anAddressThatIsNoProxysIsRefusedBeforeTheRun() {
    QFETCH(QString, address);
    QFETCH(QString, message);
    ProxiedPage page;
    QCOMPARE(page.applied.size(), std::size_t{1});  // the environment's, from the start
    page.Choose(QStringLiteral("手动"), address);
    QCOMPARE(page.Run(), std::string());
    QCOMPARE(page.setup.desktop.messages, QStringList{message});
    QCOMPARE(page.applied.size(), std::size_t{1});
    QVERIFY(page.setup.standalone.session.share().Proxy().source == Source::kEnvironment);
    QCOMPARE(page.setup.StartButton()->text(), QStringLiteral("开始采集"));
  }
};

QTEST_MAIN(CollectionProxyTest)
#include "CollectionProxyTest.moc"
