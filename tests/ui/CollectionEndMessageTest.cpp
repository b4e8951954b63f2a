// The collection page's end message against the simulator: each post that failed, with its
// address, the page and the cause, each post that ended short of the service's count, what the
// other posts gave, and lines of the address box that are no post address, named before any
// request.

#include <QComboBox>
#include <QPlainTextEdit>
#include <QtTest>

#include "SimulatedPage.h"
#include "support/ServerFaults.h"

namespace {

namespace names = ui::names;
using test::SmallSim;

}  // namespace

class CollectionEndMessageTest : public QObject {
  Q_OBJECT

 private:
  using Setup = test::SimulatedPage;

 private slots:
  // Every fault of the server, as tervane-collect meets them too: the run goes on to the end
  // and loses nothing it had, and its end message names each post that failed.
  void faultsFromTheServerLoseNothingCollected_data() {
    QTest::addColumn<int>("fault");
    for (std::size_t i = 0; i < test::ServerFaults().size(); ++i) {
      QTest::newRow(test::ServerFaults()[i].name.c_str()) << static_cast<int>(i);
    }
  }
  void faultsFromTheServerLoseNothingCollected() {
    QFETCH(int, fault);
    const test::ServerFault& row = test::ServerFaults()[static_cast<std::size_t>(fault)];
    Setup setup(test::ServerFaultSimOptions(row), row.timeoutSeconds);
    QVERIFY(setup.sim.running());
    QTest::mouseClick(setup.StartButton(), Qt::LeftButton);

    QCOMPARE(setup.desktop.messages.size(), 1);
    QStringList message = setup.desktop.messages[0].split(u'\n');
    QVERIFY2(message.size() >= 2 && message[0] == QStringLiteral("采集完成！") &&
                 message[1].startsWith(QStringLiteral("共 2 条微博")),
             qPrintable(setup.desktop.messages[0]));
    // The posts that failed, each with its address, the page and the cause.
    const QStringList posts =
        ui::PlainLines(test::FileContent(setup.fixtures.path() / "addresses.txt")).split(u'\n');
    QStringList failures;
    for (const std::string& line : row.endLines) {
      failures.append(
          QString::fromStdString(line)
              .replace(QStringLiteral("POST1"), posts[0])
              .replace(QStringLiteral("POST2"), posts[1])
              .replace(QStringLiteral("HOST"), QString::fromStdString(setup.sim.serviceHost())));
    }
    QCOMPARE(message.mid(2), failures);
    const std::string problems = test::ServerFaultProblems(row, setup.Expected(), setup.Output());
    QVERIFY2(problems.empty(), problems.c_str());
    const std::string unfired = setup.sim.UnfiredFaults();
    QVERIFY2(unfired.empty(), unfired.c_str());
  }

  // The end message names the posts that gave nothing, and says that the classic listings may
  // need a login when they gave no page count: here the simulator answers them only to a
  // logged-in session.
  void endMessageNamesTheFailedPostsAndALoginThatMayBeNeeded() {
    Setup setup(SmallSim({"--pages", "2", "--require-login"}));
    QVERIFY(setup.sim.running());
    const QString host = QString::fromStdString(setup.sim.serviceHost());
    const QString missing = QStringLiteral("http://%1/1234567890/Nothere12").arg(host);
    const QString post = ui::PlainLines(test::FileContent(setup.fixtures.path() / "addresses.txt"))
                             .section(QLatin1Char('\n'), 0, 0);
    setup.window.findChild<QPlainTextEdit*>(QString::fromUtf8(names::kAddressList))
        ->setPlainText(missing + QStringLiteral("\n\nnonexistent.invalid/1/2\n") + post);
    setup.window.findChild<QComboBox*>(QString::fromUtf8(names::kInterfaceChoice))
        ->setCurrentText(QStringLiteral("经典"));
    QTest::mouseClick(setup.StartButton(), Qt::LeftButton);

    QCOMPARE(setup.desktop.messages.size(), 1);
    const QStringList lines = setup.desktop.messages[0].split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 8);
    QCOMPARE(
        lines.mid(0, 6),
        (QStringList{QStringLiteral("采集完成！"), QStringLiteral("共 4 条微博，采集到 0 行。"),
                     QStringLiteral("有 4 条微博出错："),
                     QStringLiteral("第 1 条微博（%1）：微博页面里找不到微博 ID（服务器返回 404）")
                         .arg(missing),
                     QStringLiteral("第 2 条（空行）：没有地址"),
                     QStringLiteral("第 3 条微博（nonexistent.invalid/1/2）：微博页面未能获取"
                                    "（无法连接 nonexistent.invalid：域名无法解析）")}));
    QVERIFY2(lines[6].startsWith(QStringLiteral("第 4 条微博（%1）：列表里没有页数").arg(post)),
             qPrintable(lines[6]));
    QCOMPARE(lines[7], QStringLiteral(
                           "列表里没有页数时，可能需要登录：请在“登录”页登录后，再点“开始采集”。"));
  }

  // Lines of the address box that are no post address are named before any request, and no run
  // starts: the output box stays empty and the simulator's post page is never asked for.
  void addressLinesThatAreNoPostAddressStartNothing_data() {
    QTest::addColumn<QString>("lines");  // after the simulator's first post
    QTest::addColumn<QString>("message");
    QTest::newRow("a word") << QStringLiteral("hello")
                            << QStringLiteral("第 2 行不是微博地址：hello");
    QTest::newRow("a host alone, a blank line, another scheme")
        << QStringLiteral("  weibo.com\n\nftp://weibo.com/1/2")
        << QStringLiteral(
               "第 2 行不是微博地址：weibo.com\n第 4 行不是微博地址：ftp://weibo.com/1/2");
    QStringList many;
    QStringList told;
    for (int line = 2; line <= 13; ++line) {
      many.append(QStringLiteral("词%1").arg(line));
      if (line <= 11) told.append(QStringLiteral("第 %1 行不是微博地址：词%1").arg(line));
    }
    told.append(QStringLiteral("……另有 2 行不是微博地址。"));
    QTest::newRow("the first ten and how many more")
        << many.join(QLatin1Char('\n')) << told.join(QLatin1Char('\n'));
  }
  void addressLinesThatAreNoPostAddressStartNothing() {
    QFETCH(QString, lines);
    QFETCH(QString, message);
    Setup setup(SmallSim({"--pages", "2", "--fault", "status=500@post"}));
    QVERIFY(setup.sim.running());
    auto* addresses =
        setup.window.findChild<QPlainTextEdit*>(QString::fromUtf8(names::kAddressList));
    addresses->setPlainText(addresses->toPlainText().section(QLatin1Char('\n'), 0, 0) +
                            QLatin1Char('\n') + lines);
    QTest::mouseClick(setup.StartButton(), Qt::LeftButton);
    QCOMPARE(setup.desktop.messages, QStringList{message});
    QCOMPARE(setup.Output(), text::Text());
    QCOMPARE(setup.sim.UnfiredFaults(), std::string("status=500@post\n"));
  }

  // Lists the service stopped serving before its own count (two pages of four, an item of the
  // second without a user): each post named with its address and how much of the count was
  // collected.
  void endMessageNamesThePostsThatEndedShort() {
    Setup setup(SmallSim({"--pages", "4", "--fault", "cap=2"}));
    QVERIFY(setup.sim.running());
    setup.window.findChild<QComboBox*>(QString::fromUtf8(names::kInterfaceChoice))
        ->setCurrentText(QStringLiteral("新版"));
    QTest::mouseClick(setup.StartButton(), Qt::LeftButton);

    QCOMPARE(setup.desktop.messages.size(), 1);
    const QStringList posts =
        ui::PlainLines(test::FileContent(setup.fixtures.path() / "addresses.txt")).split(u'\n');
    const QStringList lines = setup.desktop.messages[0].split(u'\n');
    QCOMPARE(lines, (QStringList{QStringLiteral("采集完成！"),
                                 QStringLiteral("共 2 条微博，采集到 10 行。"),
                                 QStringLiteral("2 条微博没有采全（已采 / 微博自己的计数）："),
                                 QStringLiteral("第 1 条微博（%1）：5 / 12").arg(posts[0]),
                                 QStringLiteral("第 2 条微博（%1）：5 / 12").arg(posts[1])}));
  }
};

QTEST_MAIN(CollectionEndMessageTest)
#include "CollectionEndMessageTest.moc"
