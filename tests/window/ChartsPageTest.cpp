// The 统计 page in the window: the charts of the run just made, saved as PNG or SVG in the folder
// last used, and of journals opened from files.

#include <QChart>
#include <QChartView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include "browser/EngineSetup.h"
#include "settings/SettingsStore.h"
#include "support/NamedControl.h"
#include "support/SimProcess.h"
#include "support/TestBrowserProfile.h"
#include "support/TestText.h"
#include "ui/RecordingDesktop.h"
#include "ui/charts/ChartsPage.h"
#include "ui/common/ControlNames.h"
#include "ui/common/PageControl.h"
#include "ui/common/WidgetText.h"
#include "window/MainWindow.h"
#include "window/WindowControlTable.h"

namespace names = ui::names;

// Each slot gets a fresh settings store and recording desktop from init, while the temporary
// folder and the browser profile last for the whole class, so the folder holds both the settings
// file and any charts a slot saves.
class ChartsPageTest : public QObject {
  Q_OBJECT

 private:
  // Finds a control of the window by its object name through test::NamedControl, so that every
  // lookup below is written the same way.
  template <typename Control>
  Control* Get(ui::MainWindow& window, const char* name) {
    return test::NamedControl<Control>(window, name);
  }

  // Holds the settings file and the folder that charts are saved into.
  test::TempDir m_folder;
  test::TestBrowserProfile m_browser;
  std::unique_ptr<settings::SettingsStore> m_store;
  // The store and the desktop are rebuilt before each slot, so that messages and dialog records
  // from one slot do not carry over into the next.
  std::unique_ptr<test::RecordingDesktop> m_desktop;

 public:
  // QTEST_MAIN calls initMain before it creates the application object, so the browser engine is
  // prepared before any Qt object exists.
  static void initMain() { browser::PrepareBrowserEngine(); }

 private slots:
  void init() {
    m_store = std::make_unique<settings::SettingsStore>();
    m_store->SetFile(m_folder.path() / "tervane.ini");
    m_desktop = std::make_unique<test::RecordingDesktop>();
  }

  // Shown, the page draws the run just made; a chart is saved as the file type chosen, and the
  // next dialog opens where it went; journals opened from files are drawn, and a file that is no
  // journal is named.
  void showsTheLatestRunAndSavesItsCharts() {
    const test::TempDir fixtures;
    // The simulator writes its fixtures into the temporary folder, including addresses.txt, which
    // fills the address list below.
    const test::SimProcess sim({"--fixtures", fixtures.path().string(), "--seed", "9", "--posts",
                                "2", "--users", "3", "--pages", "2"});
    QVERIFY(sim.running());
    ui::MainWindow window(*m_store, *m_desktop, m_browser.profile(), m_browser.session(),
                          QString::fromStdString(sim.serviceHost()));
    // Journals of runs go to fixtures/runs, where a .sqlite file is looked for further down.
    window.KeepJournalsIn(fixtures.path() / "runs");
    for (const char* delay : {names::kDelay1, names::kDelay2}) {
      Get<QLineEdit>(window, delay)->setText(QStringLiteral("0"));
    }
    Get<QPlainTextEdit>(window, names::kAddressList)
        ->setPlainText(ui::PlainLines(test::FileContent(fixtures.path() / "addresses.txt")));
    auto* pages = Get<ui::PageControl>(window, names::kPageControl);
    pages->SetCurrentPage(ui::kCollectionPage);
    window.show();
    QTest::mouseClick(Get<QPushButton>(window, names::kStartButton), Qt::LeftButton);
    QTRY_VERIFY(!window.collection().running());
    // Only the end message of the run is dropped here, so the later isEmpty check sees only what
    // saving the charts produced.
    m_desktop->messages.clear();  // the run's end

    ui::ChartsPage& page = window.chartsPage();
    pages->SetCurrentPage(ui::kChartsPage);
    QTRY_VERIFY(page.isVisible());
    QVERIFY2(page.caption().startsWith(QStringLiteral("最近一次采集：")),
             qPrintable(page.caption()));
    QCOMPARE(page.view(ui::ChartKind::kCoverage).chart()->title(), QStringLiteral("采集覆盖"));
    QVERIFY(!page.view(ui::ChartKind::kParticipants).chart()->series().isEmpty());

    const std::filesystem::path saved = m_folder.path() / "图表";
    std::filesystem::create_directories(saved);
    // The recording desktop answers the next save dialog with this file and filter 1, the second
    // filter; the check on the file's XML start confirms that it is SVG output.
    m_desktop->nextSaveFile = QString::fromStdString((saved / "覆盖.svg").string());
    m_desktop->nextSaveFilter = 1;
    Get<QPushButton>(window, "按钮保存图片coverage")->click();
    const std::string svg = test::FileContent(saved / "覆盖.svg");
    QVERIFY(svg.starts_with("<?xml"));
    QVERIFY(svg.find("采集覆盖") != std::string::npos);
    m_desktop->nextSaveFile.clear();
    // The next dialog, for another chart, must open in the folder the SVG went to.
    page.SaveChart(ui::ChartKind::kActivity);
    QCOMPARE(m_desktop->lastDialog.folder, QString::fromStdString(saved.string()));
    QVERIFY(m_desktop->messages.isEmpty());
    // The context menu's second entry offers SVG first.
    QChartView& places = page.view(ui::ChartKind::kPlaces);
    QCOMPARE(places.contextMenuPolicy(), Qt::ActionsContextMenu);
    // The second action of the context menu offers SVG as the dialog's first filter.
    places.actions().at(1)->trigger();
    QCOMPARE(m_desktop->lastDialog.filters.constFirst(), QStringLiteral("SVG 图片 (*.svg)"));
    // The charts follow the window's size.
    const QSize before = places.size();
    // The window grows by 400 x 300, and QTRY waits for the layout to pass the new size on to the
    // chart.
    window.resize(window.size() + QSize(400, 300));
    QTRY_VERIFY(places.width() > before.width() && places.height() > before.height());

    QString journal;
    // Keeps the last .sqlite entry seen; directory order is unspecified, so with several journals
    // any one of them may be picked.
    for (const auto& entry : std::filesystem::directory_iterator(fixtures.path() / "runs")) {
      if (entry.path().extension() == ".sqlite") journal = QString::fromStdString(entry.path());
    }
    const QString notJournal = QString::fromStdString((fixtures.path() / "addresses.txt").string());
    // A journal and a file that is not a journal, opened together, give exactly one message, and
    // that message names the bad file.
    m_desktop->nextOpenFiles = {journal, notJournal};
    Get<QPushButton>(window, "按钮打开采集记录")->click();
    QCOMPARE(m_desktop->messages.size(), 1);
    QVERIFY2(m_desktop->messages.constFirst().startsWith(QStringLiteral("无法读取采集记录 ") +
                                                         notJournal),
             qPrintable(m_desktop->messages.constFirst()));
    // Two copies of the same journal open without a message, and the caption switches to the
    // journal view.
    m_desktop->nextOpenFiles = {journal, journal};
    Get<QPushButton>(window, "按钮打开采集记录")->click();
    QVERIFY2(page.caption().startsWith(QStringLiteral("采集记录：")), qPrintable(page.caption()));
  }
};

QTEST_MAIN(ChartsPageTest)
#include "ChartsPageTest.moc"
