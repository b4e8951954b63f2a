// The participants page against the simulator serving a crowd (the same people comment, repost
// and like across posts): one press collects the ticked listings of the collection page's posts,
// the table shows and sorts them, the draw picks the winners a hash computed here picks, the
// proof records it, and the table is exported as CSV UTF-8 or a workbook.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDate>
#include <QGroupBox>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>
#include <algorithm>

#include "RecordingDesktop.h"
#include "StandalonePage.h"
#include "support/CrowdTable.h"
#include "support/NamedControl.h"
#include "support/SimProcess.h"
#include "support/TestText.h"
#include "support/XlsxParts.h"
#include "ui/common/ControlNames.h"
#include "ui/common/WidgetText.h"
#include "ui/participants/ParticipantsPage.h"
#include "ui/participants/ParticipantsPageNames.h"
#include "ui/participants/ParticipantsTableView.h"

namespace {

using test::kCrowdTable;

namespace names = ui::names;

constexpr int kFirstTimeColumn = 7;  // 首次时间

// The rows of kCrowdTable below its header, each split at its commas.
QList<QStringList> CrowdRows() {
  QStringList lines = QString::fromUtf8(kCrowdTable).split(QStringLiteral("\r\n"));
  lines.removeFirst();
  lines.removeLast();
  QList<QStringList> rows;
  for (const QString& line : lines)
    rows.append(line.split(u','));
  return rows;
}

// A listed user of id `id`.
collector::ListedUser User(const char* id) {
  collector::ListedUser user;
  user.nickname = "n";
  user.userId = id;
  user.profileAddress = "a";
  return user;
}

// The crowd's rows as the window's table shows them: 首次时间 as a whole date.
QList<QStringList> ShownCrowdRows() {
  QList<QStringList> rows = CrowdRows();
  for (QStringList& row : rows) {
    row[kFirstTimeColumn] =
        QDate::fromString(row[kFirstTimeColumn], QStringLiteral("yyyy-M-d")).toString(Qt::ISODate);
  }
  return rows;
}

}  // namespace

class ParticipantsPageTest : public QObject {
  Q_OBJECT

 private:
  // A collection page and the participants page over it, on a simulator of 2 posts of 2 pages of
  // 4 users in each listing, drawn from a crowd of 6; the current interface, no delay.
  struct Setup {
    explicit Setup(const std::vector<std::string>& faults = {})
        : sim([&] {
            std::vector<std::string> options{
                "--seed",  "7", "--posts", "2", "--pages",    "2",
                "--users", "4", "--crowd", "6", "--fixtures", fixtures.path().string()};
            for (const std::string& fault : faults)
              options.insert(options.end(), {"--fault", fault});
            return options;
          }()),
          host(QString::fromStdString(sim.serviceHost())),
          standalone(desktop, host),
          page(desktop, standalone.pump, standalone.pages, standalone.page,
               {.serviceHost = sim.serviceHost()}) {
      const auto box = [&](const char* name) {
        return standalone.page.findChild<QLineEdit*>(QString::fromUtf8(name));
      };
      box(names::kDelay1)->setText(QStringLiteral("0"));
      box(names::kDelay2)->setText(QStringLiteral("0"));
      standalone.page.findChild<QComboBox*>(QString::fromUtf8(names::kInterfaceChoice))
          ->setCurrentText(QStringLiteral("新版"));
      QString addresses =
          QString::fromStdString(test::FileContent(fixtures.path() / "addresses.txt"));
      addresses.replace(QRegularExpression(QStringLiteral("127\\.0\\.0\\.1:\\d+")), host);
      standalone.page.findChild<QPlainTextEdit*>(QString::fromUtf8(names::kAddressList))
          ->setPlainText(addresses.trimmed());
      page.resize(746, 480);
      page.show();
    }
    template <typename Control = QWidget>
    Control* Get(const char* name) {
      return test::NamedControl<Control>(page, name);
    }
    void Press(const char* name) { QTest::mouseClick(Get<QPushButton>(name), Qt::LeftButton); }
    QTableWidget* Table() { return Get<QTableWidget>(names::kParticipantsTable); }
    // The table's rows as shown, cell by cell.
    QList<QStringList> Shown() {
      QList<QStringList> rows;
      for (int row = 0; row < Table()->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < Table()->columnCount(); ++column) {
          cells.append(Table()->item(row, column)->text());
        }
        rows.append(cells);
      }
      return rows;
    }
    QString WithoutPort(QString text) const { return text.replace(host, QStringLiteral("HOST")); }
    std::filesystem::path Path(const char* name) const { return fixtures.path() / name; }

    test::TempDir fixtures;
    test::SimProcess sim;
    QString host;
    test::RecordingDesktop desktop;
    test::StandalonePage standalone;
    ui::ParticipantsPage page;
  };

  // The winners a draw of `winners` with `seed` gives among `eligible` (rows of kCrowdTable),
  // worked out here with Qt's own SHA-256: "rank,昵称,ID,地址" lines.
  static QString ExpectedWinners(QList<QStringList> eligible, const QString& seed, int winners,
                                 const QString& host) {
    const auto hash = [&](const QStringList& row) {
      return QCryptographicHash::hash((seed + u':' + row[1]).toUtf8(), QCryptographicHash::Sha256)
          .toHex();
    };
    std::sort(eligible.begin(), eligible.end(),
              [&](const QStringList& a, const QStringList& b) { return hash(a) < hash(b); });
    QStringList lines;
    for (int rank = 1; rank <= std::min<qsizetype>(winners, eligible.size()); ++rank) {
      const QStringList& row = eligible[rank - 1];
      lines.append(QStringLiteral("%1,%2,%3,%4")
                       .arg(rank)
                       .arg(row[0], row[1], QString(row[2]).replace(QStringLiteral("HOST"), host)));
    }
    return lines.join(u'\n');
  }

 private slots:
  // One press reads the three listings of both posts; the table holds one row per person in
  // order of appearance, and the CSV export is that table byte for byte.
  void collectShowsTheTableAndExportsIt() {
    // Each listing page takes long enough for the watch below to see the run under way.
    Setup setup({"delay=60@listing"});
    QVERIFY(setup.sim.running());
    // While the run is under way, the draw, the export, the listings' boxes, the collection
    // page's own start button and the inputs the run reads there cannot be used; the captions
    // tell the progress.
    QStringList usableDuringRun;
    QStringList captionsSeen;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      if (!setup.page.run().running()) return;
      for (const auto* control :
           {setup.Get(names::kDrawGroup), setup.Get(names::kParticipantsExportButton),
            setup.Get(names::kParticipantsKindBoxes[0]),
            setup.Get(names::kParticipantsKindBoxes[2]),
            setup.standalone.page.findChild<QWidget*>(QString::fromUtf8(names::kStartButton)),
            setup.standalone.page.findChild<QWidget*>(QString::fromUtf8(names::kInterfaceChoice)),
            setup.standalone.page.findChild<QWidget*>(QString::fromUtf8(names::kEndPage))}) {
        if (control->isEnabled()) usableDuringRun.append(control->objectName());
      }
      captionsSeen.append(setup.Get<QGroupBox>(names::kParticipantsCollectGroup)->title());
    });
    watch.start(5);
    setup.Press(names::kParticipantsStartButton);  // returns when the run has ended
    watch.stop();
    QVERIFY(!captionsSeen.isEmpty());
    QCOMPARE(usableDuringRun, QStringList());
    QVERIFY2(captionsSeen.contains(QStringLiteral("采集参与者 - 总 2 条微博，当前第 2 条")),
             qPrintable(captionsSeen.join(u'|')));
    QVERIFY(setup.standalone.page.findChild<QWidget*>(QString::fromUtf8(names::kStartButton))
                ->isEnabled());
    QCOMPARE(setup.desktop.messages.size(), 1);
    QVERIFY2(setup.desktop.messages[0].startsWith(QStringLiteral("采集完成！")),
             qPrintable(setup.desktop.messages[0]));
    const std::string unfired = setup.sim.UnfiredFaults();
    QVERIFY2(unfired.empty(), unfired.c_str());
    QCOMPARE(setup.Get<QPushButton>(names::kParticipantsStartButton)->text(),
             QStringLiteral("开始采集"));
    QCOMPARE(setup.Get<QGroupBox>(names::kParticipantsCollectGroup)->title(),
             QStringLiteral("采集参与者"));

    QList<QStringList> shown = setup.Shown();
    for (QStringList& row : shown)
      row[2] = setup.WithoutPort(row[2]);
    QCOMPARE(shown, ShownCrowdRows());
    QCOMPARE(setup.Get<QLabel>(names::kParticipantsCount)->text(), QStringLiteral("共 6 行"));
    QCOMPARE(setup.Table()->horizontalHeaderItem(8)->text(), QStringLiteral("IP属地"));

    setup.desktop.messages.clear();
    setup.desktop.nextSaveFile = QString::fromStdString(setup.Path("参与者").string() + ".csv");
    setup.desktop.nextSaveFilter = 0;
    setup.Press(names::kParticipantsExportButton);
    QCOMPARE(setup.desktop.lastDialog.filters,
             (QStringList{QStringLiteral("CSV UTF-8 (Excel) (*.csv)"),
                          QStringLiteral("Excel 工作簿 (*.xlsx)")}));
    QCOMPARE(setup.desktop.messages,
             QStringList{QStringLiteral("已保存：") + setup.desktop.nextSaveFile});
    QCOMPARE(setup.WithoutPort(QString::fromStdString(
                 test::FileContent(setup.desktop.nextSaveFile.toStdString()))),
             QString::fromUtf8(kCrowdTable));
  }

  // With journals kept, a participant run is journalled as the collection page's runs are: when
  // it was stopped, the same press offers to go on with it, and the table then holds the whole
  // run. The end messages count posts, not listings: 2 posts of 3 listings are 2 posts.
  void aStoppedRunGoesOnFromItsJournal() {
    Setup setup({"delay=60@listing"});
    QVERIFY(setup.sim.running());
    const test::TempDir journals;
    setup.standalone.page.KeepJournalsIn(journals.path());
    QTimer stop;
    stop.setSingleShot(true);
    QObject::connect(&stop, &QTimer::timeout,
                     [&] { setup.Press(names::kParticipantsStartButton); });
    stop.start(200);
    setup.Press(names::kParticipantsStartButton);  // stopped, nested inside the run
    QList<QStringList> stopped = setup.Shown();
    for (QStringList& row : stopped)
      row[2] = setup.WithoutPort(row[2]);
    QVERIFY(stopped != ShownCrowdRows());
    QCOMPARE(setup.desktop.messages.size(), 1);
    QVERIFY2(setup.desktop.messages[0].contains(QStringLiteral("（共 2 条）")),
             qPrintable(setup.desktop.messages[0]));

    setup.desktop.nextContinue = ui::ContinueAnswer::kContinue;
    setup.Press(names::kParticipantsStartButton);
    QCOMPARE(setup.desktop.questions.size(), 1);
    QVERIFY2(setup.desktop.questions[0].startsWith(
                 QStringLiteral("是否继续上次未完成的采集？\n开始于 ")) &&
                 setup.desktop.questions[0].contains(QStringLiteral("，共 2 条微博，")),
             qPrintable(setup.desktop.questions[0]));
    QList<QStringList> shown = setup.Shown();
    for (QStringList& row : shown)
      row[2] = setup.WithoutPort(row[2]);
    QCOMPARE(shown, ShownCrowdRows());
    QCOMPARE(setup.desktop.messages.size(), 2);
    QVERIFY2(setup.desktop.messages[1].startsWith(QStringLiteral("采集完成！")) &&
                 setup.desktop.messages[1].contains(QStringLiteral("共 2 条微博")),
             qPrintable(setup.desktop.messages[1]));
  }

  // The workbook holds the ids as text and the counts as numbers; a name with another extension
  // is written as its filter says.
  void exportAsWorkbook() {
    Setup setup;
    setup.Press(names::kParticipantsStartButton);
    setup.desktop.nextSaveFile = QString::fromStdString(setup.Path("table.dat").string());
    setup.desktop.nextSaveFilter = 1;
    setup.Press(names::kParticipantsExportButton);
    const std::filesystem::path path = setup.Path("table.dat");
    const std::string sheet = test::XlsxPart(path, "xl/worksheets/sheet1.xml").value_or("");
    const std::string strings = test::XlsxPart(path, "xl/sharedStrings.xml").value_or("");
    const std::optional<test::XlsxCell> id = test::CellAt(sheet, "B2");
    QVERIFY(id && id->type == "s");
    QCOMPARE(test::SharedString(strings, std::stoi(id->value)),
             std::optional<std::string>("1228555178"));
    const std::optional<test::XlsxCell> reposts = test::CellAt(sheet, "E4");
    QVERIFY(reposts && reposts->type.empty());
    QCOMPARE(reposts->value, std::string("6"));

    // A file that cannot be written is said in Chinese; its dialog opened where the last export
    // went.
    setup.desktop.messages.clear();
    setup.desktop.nextSaveFile = QString::fromStdString(setup.Path("missing/x.xlsx").string());
    setup.Press(names::kParticipantsExportButton);
    QCOMPARE(setup.desktop.lastDialog.folder,
             QString::fromStdString(setup.fixtures.path().string()));
    QCOMPARE(
        setup.desktop.messages,
        QStringList{
            QStringLiteral("未能保存：%1\n文件或文件夹不存在").arg(setup.desktop.nextSaveFile)});
  }

  // A click on a column's header sorts by it: counts as numbers, ids as numbers; a second click
  // turns the order round. The export follows the order shown.
  void headerClicksSortTheTable() {
    Setup setup;
    setup.Press(names::kParticipantsStartButton);
    QHeaderView* header = setup.Table()->horizontalHeader();
    const auto clickColumn = [&](int column) {
      QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                        QPoint(header->sectionViewportPosition(column) + 4, header->height() / 2));
    };
    const auto column = [&](int column) {
      QStringList cells;
      for (const QStringList& row : setup.Shown())
        cells.append(row[column]);
      return cells;
    };
    clickColumn(3);  // 评论
    QCOMPARE(column(3), (QStringList{"1", "1", "2", "2", "3", "5"}));
    clickColumn(3);
    QCOMPARE(column(3), (QStringList{"5", "3", "2", "2", "1", "1"}));
    clickColumn(4);  // 转发: 6 sorts above 3 as a number, not below it as text
    QCOMPARE(column(4).first(), QStringLiteral("0"));
    QCOMPARE(column(4).last(), QStringLiteral("6"));
    clickColumn(1);
    QStringList ids = column(1);
    QStringList sorted = ids;
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
      return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    QCOMPARE(ids, sorted);

    clickColumn(3);  // 评论
    const QStringList shownIds = column(1);
    setup.desktop.nextSaveFile = QString::fromStdString(setup.Path("sorted.csv").string());
    setup.Press(names::kParticipantsExportButton);
    QStringList lines = QString::fromStdString(test::FileContent(setup.Path("sorted.csv")))
                            .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(lines.takeFirst().section(u',', 1, 1), QStringLiteral("ID"));
    QStringList exportedIds;
    for (const QString& line : lines)
      exportedIds.append(line.section(u',', 1, 1));
    QCOMPARE(exportedIds, shownIds);
    QStringList appearanceIds;  // the table's own order, which the export no longer has
    for (const QStringList& row : CrowdRows())
      appearanceIds.append(row[1]);
    QVERIFY(shownIds != appearanceIds);
  }

  // With 接口 on 自动 the comments are read where their answers carry the commenters' regions:
  // IP属地 is filled as with the current interface.
  void regionsWithTheAutomaticInterface() {
    Setup setup;
    setup.standalone.page.findChild<QComboBox*>(QString::fromUtf8(names::kInterfaceChoice))
        ->setCurrentText(QStringLiteral("自动"));
    setup.Press(names::kParticipantsStartButton);
    QStringList regions;
    for (const QStringList& row : setup.Shown())
      regions.append(row[8]);
    QCOMPARE(regions, QStringList(6, QStringLiteral("上海")));
  }

  void firstTimeIsShownInOneForm_data() {
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("shown");
    QTest::newRow("full") << "2026-12-13 14:05"
                          << "2026-12-13 14:05";
    QTest::newRow("short numbers, seconds") << "2026-3-9 8:05:30"
                                            << "2026-03-09 08:05";
    QTest::newRow("minutes ago") << "5分钟前"
                                 << "2026-12-13 14:55";
    QTest::newRow("today") << "今天 23:59"
                           << "2026-12-13 23:59";
    QTest::newRow("month and day") << "12月1日 14:05"
                                   << "2026-12-01 14:05";
    QTest::newRow("date alone") << "2021-9-7"
                                << "2021-09-07";
    QTest::newRow("not a time: as written") << "刚刚"
                                            << "刚刚";
  }
  // Whatever form the service gave, dated by when the table was made (here 15:00 that day).
  void firstTimeIsShownInOneForm() {
    QFETCH(QString, written);
    QFETCH(QString, shown);
    participants::ParticipantTable table(text::DateTime{2026, 12, 13, 15, 0, 0});
    table.Add(table.PostNumber("p"), collector::CollectType::Comment, User("1"),
              ui::LocalFromQString(written));
    QTableWidget view;
    ui::PrepareParticipantsView(view);
    ui::ShowParticipants(view, table);
    QCOMPARE(view.item(0, kFirstTimeColumn)->text(), shown);
  }

  // 首次时间 sorts by the time, to the second, not by the text shown; a text that is no time
  // counts as later than every time.
  void firstTimeSortsByTime() {
    participants::ParticipantTable table(text::DateTime{2026, 12, 13, 15, 0, 0});
    const std::pair<const char*, const char*> users[] = {
        {"1", "2026-12-13 14:05:30"}, {"2", "刚刚"},         {"3", "5分钟前"},
        {"4", "2026-12-13 14:05:10"}, {"5", "12月1日 9:00"}, {"6", "2025-12-31 23:59"}};
    for (const auto& [id, time] : users)
      table.Add(table.PostNumber("p"), collector::CollectType::Comment, User(id),
                ui::LocalFromQString(QString::fromUtf8(time)));
    QTableWidget view;
    ui::PrepareParticipantsView(view);
    ui::ShowParticipants(view, table);
    const auto ids = [&] {
      QStringList column;
      for (int row = 0; row < view.rowCount(); ++row)
        column.append(view.item(row, 1)->text());
      return column;
    };
    view.sortByColumn(kFirstTimeColumn, Qt::AscendingOrder);
    QCOMPARE(ids(), (QStringList{"6", "5", "4", "1", "3", "2"}));
    view.sortByColumn(kFirstTimeColumn, Qt::DescendingOrder);
    QCOMPARE(ids(), (QStringList{"2", "3", "1", "4", "5", "6"}));
  }

  // The draw's winners are those the rule gives, computed here; the requirements, the minimum
  // posts and the exclusions narrow who is eligible; the proof records the draw.
  void drawPicksTheSmallestHashesAndSavesItsProof() {
    Setup setup;
    setup.Press(names::kParticipantsStartButton);
    const QString seed = QStringLiteral("第 1 期, \"抽奖\":\t🎁");
    const QList<QStringList> crowd = CrowdRows();
    setup.Get<QSpinBox>(names::kDrawWinners)->setValue(2);
    setup.Get<QLineEdit>(names::kDrawSeed)->setText(seed);
    setup.Get<QSpinBox>(names::kDrawMinPosts)->setValue(2);
    // Reposted at least once: everyone but Ａｎｎ老王; 猫v2 is excluded.
    setup.Get<QCheckBox>(names::kDrawRequiredBoxes[1])->setChecked(true);
    setup.Get<QPlainTextEdit>(names::kDrawExcluded)
        ->setPlainText(QStringLiteral(" 002046879681 \n\n"));
    setup.desktop.messages.clear();
    setup.Press(names::kDrawButton);
    QList<QStringList> eligible;
    for (const QStringList& row : crowd) {
      if (row[4] != QStringLiteral("0") && row[1] != QStringLiteral("2046879681"))
        eligible.append(row);
    }
    QCOMPARE(eligible.size(), 4);
    QCOMPARE(setup.Get<QPlainTextEdit>(names::kDrawWinnerList)->toPlainText(),
             ExpectedWinners(eligible, seed, 2, setup.host));
    QVERIFY(setup.desktop.messages.isEmpty());

    QVERIFY(setup.Get<QPushButton>(names::kDrawProofButton)->isEnabled());
    setup.desktop.nextSaveFile = QString::fromStdString(setup.Path("proof.json").string());
    setup.Press(names::kDrawProofButton);
    QCOMPARE(setup.desktop.messages,
             QStringList{QStringLiteral("已保存：") + setup.desktop.nextSaveFile});
    const QJsonObject proof =
        QJsonDocument::fromJson(
            QByteArray::fromStdString(test::FileContent(setup.Path("proof.json"))))
            .object();
    QCOMPARE(proof.value(QStringLiteral("seed")).toString(), seed);
    QCOMPARE(proof.value(QStringLiteral("eligible")).toInt(), 4);
    QCOMPARE(proof.value(QStringLiteral("posts")).toArray().size(), 2);
    const QJsonArray winners = proof.value(QStringLiteral("winners")).toArray();
    QCOMPARE(winners.size(), 2);
    const QStringList shown =
        setup.Get<QPlainTextEdit>(names::kDrawWinnerList)->toPlainText().split(u'\n');
    QCOMPARE(winners[0].toObject().value(QStringLiteral("id")).toString(), shown[0].split(u',')[2]);
  }

  // Fewer eligible than asked for: all of them win, and the page says so.
  void fewerEligibleThanAskedForAllWin() {
    Setup setup;
    setup.Press(names::kParticipantsStartButton);
    setup.Get<QSpinBox>(names::kDrawWinners)->setValue(10);
    setup.Get<QLineEdit>(names::kDrawSeed)->setText(QStringLiteral("s"));
    setup.desktop.messages.clear();
    setup.Press(names::kDrawButton);
    QCOMPARE(setup.desktop.messages,
             QStringList{QStringLiteral("只有 6 人符合条件，少于要抽的 10 人：他们全部中奖。")});
    QCOMPARE(setup.Get<QPlainTextEdit>(names::kDrawWinnerList)->toPlainText(),
             ExpectedWinners(CrowdRows(), QStringLiteral("s"), 10, setup.host));

    // An exclusion line that holds no user id is named, and nothing is drawn.
    setup.Get<QPlainTextEdit>(names::kDrawExcluded)->setPlainText(QStringLiteral("0012\n1 2"));
    setup.desktop.messages.clear();
    setup.Press(names::kDrawButton);
    QCOMPARE(setup.desktop.messages, QStringList{QStringLiteral("排除的ID第 2 行不是用户 ID。")});
  }

  // Nothing ticked, or nothing collected yet: the page says what is missing and does nothing.
  void missingChoicesAreSaid() {
    Setup setup;
    setup.Press(names::kDrawButton);
    QCOMPARE(setup.desktop.messages, QStringList{QStringLiteral("还没有参与者：请先采集。")});
    QVERIFY(!setup.Get<QPushButton>(names::kDrawProofButton)->isEnabled());
    for (const char* name : names::kParticipantsKindBoxes) {
      setup.Get<QCheckBox>(name)->setChecked(false);
    }
    setup.desktop.messages.clear();
    setup.Press(names::kParticipantsStartButton);
    QCOMPARE(setup.desktop.messages, QStringList{QStringLiteral("请至少勾选一种采集类型。")});
    QCOMPARE(setup.Table()->rowCount(), 0);
  }

  // Only the likes ticked: the table counts likes alone, and a like has no time.
  void oneListingAlone() {
    Setup setup;
    for (const char* name : {names::kParticipantsKindBoxes[0], names::kParticipantsKindBoxes[1]}) {
      setup.Get<QCheckBox>(name)->setChecked(false);
    }
    setup.Press(names::kParticipantsStartButton);
    QVERIFY(setup.Table()->rowCount() > 0);
    for (const QStringList& row : setup.Shown()) {
      QCOMPARE(row[3], QStringLiteral("0"));
      QCOMPARE(row[4], QStringLiteral("0"));
      QVERIFY(row[5] != QStringLiteral("0"));
      QCOMPARE(row[7], QString());
    }
  }

  // Tab visits every control once, the collection's first, then the table's, then the draw's,
  // and comes round; Space ticks a box.
  void tabVisitsEveryControlInTurn() {
    Setup setup;
    QApplication::setActiveWindow(&setup.page);
    QVERIFY(QTest::qWaitForWindowActive(&setup.page));
    auto* first = setup.Get<QCheckBox>(names::kParticipantsKindBoxes[0]);
    first->setFocus(Qt::TabFocusReason);
    QTest::keyClick(first, Qt::Key_Space);
    QVERIFY(!first->isChecked());
    QStringList visited{first->objectName()};
    for (int step = 0; step < 20; ++step) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      if (QApplication::focusWidget() == first) break;
      visited.append(QApplication::focusWidget()->objectName());
    }
    QStringList expected;
    for (const char* name :
         {names::kParticipantsKindBoxes[0], names::kParticipantsKindBoxes[1],
          names::kParticipantsKindBoxes[2], names::kParticipantsStartButton,
          names::kParticipantsTable, names::kParticipantsExportButton, names::kDrawWinners,
          names::kDrawSeed, names::kDrawRequiredBoxes[0], names::kDrawRequiredBoxes[1],
          names::kDrawRequiredBoxes[2], names::kDrawMinPosts, names::kDrawExcluded,
          names::kDrawButton, names::kDrawWinnerList}) {
      expected.append(QString::fromUtf8(name));
    }
    QCOMPARE(visited, expected);  // the proof button waits for a draw
  }

  // A screen reader names each field by its label; Tab leaves the text boxes and the table.
  void fieldsAreNamedByTheirLabels() {
    Setup setup;
    const std::pair<const char*, const char*> fields[] = {
        {names::kDrawWinners, "中奖人数"},        {names::kDrawSeed, "种子"},
        {names::kDrawMinPosts, "最少参与微博数"}, {names::kDrawExcluded, "排除的ID"},
        {names::kDrawWinnerList, "中奖者"},       {names::kParticipantsTable, "参与者表格"}};
    for (const auto& [name, label] : fields) {
      QCOMPARE(setup.Get(name)->accessibleName(), QString::fromUtf8(label));
    }
    QVERIFY(setup.Get<QPlainTextEdit>(names::kDrawExcluded)->tabChangesFocus());
    QVERIFY(!setup.Table()->tabKeyNavigation());
    for (const char* name : names::kParticipantsKindBoxes) {
      QVERIFY(setup.Get<QCheckBox>(name)->focusPolicy() & Qt::TabFocus);
    }
  }
};

QTEST_MAIN(ParticipantsPageTest)
#include "ParticipantsPageTest.moc"
