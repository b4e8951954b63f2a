// The window's controls, layout, settings binding, help and links.

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QNetworkProxy>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTimer>
#include <QUrl>
#include <QtTest>
#include <fstream>
#include <sstream>

#include "browser/EngineSetup.h"
#include "settings/SettingsStore.h"
#include "support/NamedControl.h"
#include "support/SimProcess.h"
#include "support/TestBrowserProfile.h"
#include "support/TestText.h"
#include "ui/RecordingDesktop.h"
#include "ui/collection/CollectionPageTable.h"
#include "ui/common/ClickableLabel.h"
#include "ui/common/ControlNames.h"
#include "ui/common/NumberBox.h"
#include "ui/common/PageControl.h"
#include "ui/common/QtTranslations.h"
#include "ui/common/WidgetText.h"
#include "ui/participants/ParticipantsPageNames.h"
#include "web/ProxySetting.h"
#include "window/MainWindow.h"
#include "window/WindowControlTable.h"

namespace {

namespace names = ui::names;

// Records the addresses the window asks the desktop to open.
class UrlRecorder : public QObject {
  Q_OBJECT
 public:
  // Every address passed to open, in order; the tests clear it between checks.
  QList<QUrl> opened;
 public slots:
  // A slot, so that QDesktopServices::setUrlHandler can call it by name for each address of the
  // scheme it is registered for.
  void open(const QUrl& url) { opened.append(url); }
};

}  // namespace

// Before each test, init builds a fresh settings store whose file has been deleted, a recording
// desktop and a window; cleanup destroys the window before the desktop it was built with.
class MainWindowTest : public QObject {
  Q_OBJECT

 private:
  template <typename Control>
  Control* Get(ui::MainWindow& window, const char* name) {
    return test::NamedControl<Control>(window, name);
  }

  // A control's rectangle in the collection page's coordinates, as it is and as the table
  // designs it.
  QRect InPage(ui::MainWindow& window, const char* name) {
    // mapTo needs the collection page to be an ancestor of the control, which holds for every name
    // used with it below.
    QWidget* control = Get<QWidget>(window, name);
    return QRect(control->mapTo(&window.collectionPage(), QPoint(0, 0)), control->size());
  }
  static QRect DesignInPage(const char* name) {
    QRect rect;
    // Walks up the table's parent chain: the first entry gives the control's own rectangle, and
    // each parent's top-left shifts it, until an entry has no parent. For example, a control at
    // (10,20) inside a group at (5,30) gives (15,50). Every name on the chain must be in
    // CollectionPageTable, because the entry found is used without a check.
    for (const char* at = name; at != nullptr;) {
      const auto table = ui::CollectionPageTable();
      const auto entry = std::find_if(table.begin(), table.end(), [&](const ui::ControlEntry& e) {
        return qstrcmp(e.name, at) == 0;
      });
      rect = rect.isNull() ? entry->geometry : rect.translated(entry->geometry.topLeft());
      at = entry->parent;
    }
    return rect;
  }

  // The collection page at the window's present size: the two groups fill the page as at the
  // design size, sharing the extra width; the address box and the output box take the extra
  // room; every other control keeps its distance to the edge of the box, group or page it lines
  // up with, so order and alignment hold; controls above the boxes do not move.
  void CheckCollectionPage(ui::MainWindow& w) {
    const QSize page = w.collectionPage().size();
    QCOMPARE(page, Get<QWidget>(w, names::kPageControl)->size());
    // The room beyond the 746 x 480 design page, clamped at 0 so a smaller page counts no extra.
    // At 1001 x 777 the page is 1001 x 681, which gives 255 by 201.
    const int extraWidth = std::max(page.width() - 746, 0);
    const int extraHeight = std::max(page.height() - 480, 0);
    enum Edge { kLeft, kRight, kTop, kBottom };
    // Right and bottom are left+width and top+height, one past QRect::right and QRect::bottom, so
    // a rectangle at x 10 with width 100 has right edge 110.
    const auto edge = [](const QRect& r, Edge e) {
      switch (e) {
        case kLeft:
          return r.left();
        case kRight:
          return r.left() + r.width();
        case kTop:
          return r.top();
        case kBottom:
          return r.top() + r.height();
      }
      return 0;
    };
    const QRect pageRect(QPoint(0, 0), page);
    const QRect designPage(0, 0, 746, 480);
    struct Lined {
      const char* control;
      Edge its;
      const char* to;  // nullptr: the page
      Edge other;
    };
    namespace n = names;
    // Each entry says that the gap from the control's edge `its` to edge `other` of `to`, or of
    // the page, must be the same as in the design. For example, the output group's left edge keeps
    // its design distance from the collect group's right edge.
    const Lined lined[] = {
        {n::kCollectGroup, kBottom, nullptr, kBottom},
        {n::kOutputGroup, kRight, nullptr, kRight},
        {n::kOutputGroup, kBottom, nullptr, kBottom},
        {n::kOutputGroup, kLeft, n::kCollectGroup, kRight},
        {n::kAddressList, kRight, n::kCollectGroup, kRight},
        {n::kPasteButton, kRight, n::kAddressList, kRight},
        {n::kPageRangeLabel, kTop, n::kAddressList, kBottom},
        {n::kStartPage, kTop, n::kPageRangeLabel, kTop},
        {n::kEndPage, kTop, n::kPageRangeLabel, kTop},
        {n::kPageDash, kTop, n::kPageRangeLabel, kTop},
        {n::kDelayLabel, kTop, n::kPageRangeLabel, kTop},
        {n::kDelay1, kTop, n::kDelayLabel, kTop},
        {n::kDelay2, kTop, n::kDelayLabel, kTop},
        {n::kDelayDash, kTop, n::kDelayLabel, kTop},
        {n::kStartButton, kTop, n::kDelayLabel, kTop},
        {n::kStartButton, kLeft, n::kAddressList, kLeft},
        {n::kStartButton, kRight, n::kAddressList, kRight},
        {n::kStartButton, kBottom, n::kCollectGroup, kBottom},
        {n::kTemplateLabel, kLeft, n::kOutputGroup, kLeft},
        {n::kTemplateLabel, kTop, n::kOutputGroup, kTop},
        {n::kOutput, kRight, n::kOutputGroup, kRight},
        {n::kLineTemplate, kRight, n::kOutput, kRight},
        {n::kDedupeButton, kTop, n::kOutput, kBottom},
        {n::kDedupeButton, kLeft, n::kOutput, kLeft},
        {n::kCopyButton, kTop, n::kOutput, kBottom},
        {n::kSaveAsButton, kTop, n::kOutput, kBottom},
        {n::kInterfaceChoice, kTop, n::kOutput, kBottom},
        {n::kCopyButton, kRight, n::kOutput, kRight},
        {n::kSaveAsButton, kRight, n::kOutput, kRight},
        {n::kInterfaceChoice, kRight, n::kOutput, kRight},
        {n::kOutputGroup, kBottom, n::kDedupeButton, kBottom},
    };
    for (const Lined& l : lined) {
      const QRect other = l.to ? InPage(w, l.to) : pageRect;
      const QRect designOther = l.to ? DesignInPage(l.to) : designPage;
      // The control name is the failure text, so a failing entry says which control moved.
      QVERIFY2(edge(InPage(w, l.control), l.its) - edge(other, l.other) ==
                   edge(DesignInPage(l.control), l.its) - edge(designOther, l.other),
               l.control);
    }
    // The sizes: the boxes grow by all the extra room, the groups share it.
    const auto grown = [&](const char* name) {
      return InPage(w, name).size() - DesignInPage(name).size();
    };
    // The two groups' extra widths add up to all the extra width, and the output group takes at
    // least half. With 255 extra, a split of 127 and 128 passes.
    QCOMPARE(grown(n::kCollectGroup).width() + grown(n::kOutputGroup).width(), extraWidth);
    QVERIFY(grown(n::kOutputGroup).width() >= grown(n::kCollectGroup).width());
    // The address list grows exactly like its group in both directions, and the output box like
    // its own group.
    QCOMPARE(grown(n::kAddressList), grown(n::kCollectGroup));
    QCOMPARE(grown(n::kOutput), grown(n::kOutputGroup));
    // Only the address list's height is checked against the extra height; the output group's
    // bottom is held by the lined table instead.
    QCOMPARE(grown(n::kAddressList).height(), extraHeight);
    // Above the address box, nothing moves.
    for (const char* still : {n::kTypeLabel, n::kCommentRadio, n::kRepostRadio, n::kLikeRadio,
                              n::kAddressLabel, n::kDateOnlyBox}) {
      QCOMPARE(InPage(w, still), DesignInPage(still));
    }
  }

  test::TempDir m_folder;
  test::TestBrowserProfile m_browser;
  std::unique_ptr<settings::SettingsStore> m_store;
  std::unique_ptr<test::RecordingDesktop> m_desktop;
  // Rebuilt for each test by init and destroyed by cleanup.
  std::unique_ptr<ui::MainWindow> m_window;

 public:
  // Runs before the application object is created, as QTEST_MAIN requires for this.
  static void initMain() { browser::PrepareBrowserEngine(); }

 private slots:
  void init() {
    m_store = std::make_unique<settings::SettingsStore>();
    m_store->SetFile(m_folder.path() / "tervane.ini");
    // Removing the file means the window's first activation finds no settings left by an earlier
    // test.
    std::filesystem::remove(m_store->file());
    m_desktop = std::make_unique<test::RecordingDesktop>();
    // There is no simulator behind this host; the default addresses and the help lines below are
    // built from it.
    m_window =
        std::make_unique<ui::MainWindow>(*m_store, *m_desktop, m_browser.profile(),
                                         m_browser.session(), QStringLiteral("127.0.0.1:8080"));
  }
  void cleanup() {
    // The window goes first because it was built with a reference to the desktop.
    m_window.reset();
    m_desktop.reset();
  }

  // One row per control of the three tables, named after the control. The browser view is not in a
  // table, so it gets its own row with its geometry constant and a 15-pixel font.
  void everyControlOfTheTable_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("fontPixels");
    for (const auto table :
         {ui::WindowControlTable(), browser::BrowserPageTable(), ui::CollectionPageTable()}) {
      for (const ui::ControlEntry& entry : table) {
        QTest::newRow(entry.name) << QString::fromUtf8(entry.name) << entry.geometry
                                  << QString::fromUtf8(entry.caption ? entry.caption : "")
                                  << entry.fontPixels;
      }
    }
    QTest::newRow(names::kBrowser)
        << QString::fromUtf8(names::kBrowser) << browser::kBrowserGeometry << QString() << 15;
  }
  // Before the window is shown, every control has its design place, font and caption.
  void everyControlOfTheTable() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    QFETCH(int, fontPixels);
    // findChild searches all descendants by object name, so controls nested in pages and groups
    // are found.
    auto* control = m_window->findChild<QWidget*>(name);
    QVERIFY(control != nullptr);
    QCOMPARE(control->geometry(), geometry);
    // Checks the family the control asks for, not the font it resolves to.
    QCOMPARE(control->font().family(), QStringLiteral("宋体"));
    QCOMPARE(control->font().pixelSize(), fontPixels);
    QString shown;
    // The caption is read from whichever kind the control is; a control of none of these kinds
    // leaves shown empty, which is fine when the table has no caption for it.
    if (auto* button = qobject_cast<QAbstractButton*>(control)) shown = button->text();
    if (auto* label = qobject_cast<QLabel*>(control)) shown = label->text();
    if (auto* box = qobject_cast<QLineEdit*>(control)) shown = box->text();
    if (auto* group = qobject_cast<QGroupBox*>(control)) shown = group->title();
    if (!caption.isEmpty()) QCOMPARE(shown, caption);  // the others are checked below
  }

  void windowAndDefaults() {
    ui::MainWindow& w = *m_window;
    QCOMPARE(w.windowTitle(), QStringLiteral("Tervane v1.21"));
    QCOMPARE(w.size(), QSize(746, 576));
    QVERIFY(w.windowFlags() & Qt::WindowMaximizeButtonHint);
    QVERIFY(w.windowFlags() & Qt::WindowMinimizeButtonHint);
    // The minimum is the design size, and the maximum is left unbounded so that maximising can
    // grow the window.
    QCOMPARE(w.minimumSize(), QSize(746, 576));  // a window manager may enlarge it
    QCOMPARE(w.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    // The tab captions take the design font like every other control.
    auto* tabs = Get<ui::PageControl>(w, names::kPageControl)->findChild<QTabBar*>();
    // QFontInfo compares the families actually resolved, so the tab bar must end up with the same
    // face as an ordinary control.
    QCOMPARE(QFontInfo(tabs->font()).family(),
             QFontInfo(Get<QWidget>(w, names::kStartButton)->font()).family());
    QCOMPARE(tabs->font().pixelSize(), 15);

    auto* pages = Get<ui::PageControl>(w, names::kPageControl);
    QCOMPARE(pages->pageCount(), 4);
    QCOMPARE(pages->pageTitle(0), QStringLiteral("登录（未登录）"));
    QCOMPARE(pages->pageTitle(1), QStringLiteral("========采集面板======="));
    QCOMPARE(pages->pageTitle(2), QStringLiteral("参与者"));
    QCOMPARE(pages->pageTitle(3), QStringLiteral("统计"));
    // The browser page is the one shown first.
    QCOMPARE(pages->currentPage(), ui::kBrowserPage);
    QCOMPARE(Get<QLineEdit>(w, names::kBrowserAddress)->text(),
             QStringLiteral("http://127.0.0.1:8080"));
    // The default addresses are built from the host passed to the window.
    QCOMPARE(Get<QPlainTextEdit>(w, names::kAddressList)->toPlainText(),
             QStringLiteral("http://127.0.0.1:8080/2803301701/Kx3vB7pQm\n"
                            "http://127.0.0.1:8080/2803301701/L2aZ9yTnR"));
    QVERIFY(Get<QRadioButton>(w, names::kCommentRadio)->isChecked());
    QVERIFY(!Get<QRadioButton>(w, names::kRepostRadio)->isChecked());
    QVERIFY(!Get<QRadioButton>(w, names::kLikeRadio)->isChecked());
    QVERIFY(Get<QCheckBox>(w, names::kDateOnlyBox)->isChecked());
    QCOMPARE(Get<QPlainTextEdit>(w, names::kOutput)->toPlainText(), QString());
    for (const char* name : {names::kStartPage, names::kEndPage, names::kDelay1, names::kDelay2}) {
      QCOMPARE(Get<QLineEdit>(w, name)->alignment(), Qt::AlignCenter);
    }
    // Pictures are drawn, 64 x 64 and the 145 x 64 logo.
    QCOMPARE(Get<QLabel>(w, names::kSavePicture)->pixmap().size(), QSize(64, 64));
    QCOMPARE(Get<QLabel>(w, names::kLogoPicture)->pixmap().size(), QSize(145, 64));
  }

  void pageControlShowsOnePageAtATime() {
    ui::MainWindow& w = *m_window;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(Get<QWidget>(w, names::kVisitButton)->isVisible());
    QVERIFY(!Get<QWidget>(w, names::kCollectGroup)->isVisible());
    Get<ui::PageControl>(w, names::kPageControl)->SetCurrentPage(ui::kCollectionPage);
    QVERIFY(!Get<QWidget>(w, names::kBrowser)->isVisible());
    QVERIFY(Get<QWidget>(w, names::kStartButton)->isVisible());
  }

  void numberBoxesStepWithinTheirRangeAndTakeAnyText() {
    auto* end = Get<ui::NumberBox>(*m_window, names::kEndPage);
    QCOMPARE(end->text(), QStringLiteral("尾页"));
    end->StepBy(1);
    // Stepping up leaves 尾页 unchanged.
    QCOMPARE(end->text(), QStringLiteral("尾页"));  // the last page is past every number
    end->setText(QStringLiteral("0"));
    end->StepBy(1);
    QCOMPARE(end->text(), QStringLiteral("1"));
    end->setText(QStringLiteral("9999"));
    end->StepBy(5);
    // A step of 5 from 9999 gives 10000, so no cap below that value applies.
    QCOMPARE(end->text(), QStringLiteral("10000"));
    end->setText(QStringLiteral("3x"));
    // The number at the front of "3x" is stepped down, giving 2.
    QTest::keyClick(end, Qt::Key_Down);
    QCOMPARE(end->text(), QStringLiteral("2"));
    end->setText(QStringLiteral("0"));
    QTest::keyClick(end, Qt::Key_Down);
    // Stepping down from 0 stays at 0.
    QCOMPARE(end->text(), QStringLiteral("0"));
    end->setText(QStringLiteral("尾页"));  // still any text
    QCOMPARE(end->text(), QStringLiteral("尾页"));
  }

  void radioButtonsFormOneGroup() {
    ui::MainWindow& w = *m_window;
    w.show();
    Get<ui::PageControl>(w, names::kPageControl)->SetCurrentPage(ui::kCollectionPage);
    auto* comment = Get<QRadioButton>(w, names::kCommentRadio);
    auto* like = Get<QRadioButton>(w, names::kLikeRadio);
    QTest::mouseClick(like, Qt::LeftButton);
    QVERIFY(like->isChecked());
    QVERIFY(!comment->isChecked());
    QTest::mouseClick(like, Qt::LeftButton);  // a second click keeps it selected
    QVERIFY(like->isChecked());
  }

  void resizeLayoutAtMaximiseAndRestore() {
    ui::MainWindow& w = *m_window;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* pages = Get<QWidget>(w, names::kPageControl);
    auto* address = Get<QWidget>(w, names::kBrowserAddress);
    auto* browser = Get<QWidget>(w, names::kBrowser);
    const auto checkRule = [&] {
      // The page control fills the window below the 96-pixel strip, the address box runs from x 80
      // to the page's right edge, and the browser fills the page below y 49.
      QCOMPARE(pages->geometry(), QRect(0, 96, w.width(), w.height() - 96));
      QCOMPARE(address->geometry(), QRect(80, 25, pages->width() - 80, 24));
      QCOMPARE(browser->geometry(), QRect(0, 49, pages->width(), pages->height() - 49));
    };
    checkRule();
    // At the normal window size the page control is 576 - 96 = 480 high.
    QCOMPARE(pages->size(), QSize(746, 480));  // the design size of the page control

    w.showMaximized();
    QTRY_VERIFY(w.isMaximized());
    // Waits for the real size change, because the window manager maximises the window
    // asynchronously.
    QTRY_VERIFY(w.width() > 746 || w.height() > 576);
    checkRule();
    // A hidden page is laid out when it shows.
    Get<ui::PageControl>(w, names::kPageControl)->SetCurrentPage(ui::kCollectionPage);
    CheckCollectionPage(w);
    Get<ui::PageControl>(w, names::kPageControl)->SetCurrentPage(ui::kBrowserPage);
    // The browser page's button and the strip stay.
    QCOMPARE(Get<QWidget>(w, names::kVisitButton)->geometry(), QRect(0, 25, 80, 24));
    // The strip keeps its fixed 3000 x 88 size whatever the window's width.
    QCOMPARE(Get<QWidget>(w, names::kStripBackground)->geometry(), QRect(0, 0, 3000, 88));

    w.showNormal();
    // Restoring brings the window back to exactly the design size.
    QTRY_COMPARE(w.size(), QSize(746, 576));
    checkRule();
    Get<ui::PageControl>(w, names::kPageControl)->SetCurrentPage(ui::kCollectionPage);
    CheckCollectionPage(w);
    // At the design size every control of the collection page is where the table puts it.
    for (const ui::ControlEntry& entry : ui::CollectionPageTable()) {
      // At the design size the layout puts each control exactly where the table does.
      QCOMPARE(Get<QWidget>(w, entry.name)->geometry(), entry.geometry);
    }
  }

  // A screen much larger than the design: the page's two boxes take the room.
  void collectionPageGrowsWithTheWindow_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("wide and high") << QSize(1920, 1040);
    QTest::newRow("wide only") << QSize(1366, 576);
    QTest::newRow("high only") << QSize(746, 1000);
    // At 1001 x 777 the extra width of 255 is odd, so the two groups cannot share it equally.
    QTest::newRow("odd pixels") << QSize(1001, 777);
  }
  void collectionPageGrowsWithTheWindow() {
    QFETCH(QSize, size);
    ui::MainWindow& w = *m_window;
    // The page is made current before the window is shown, so it is laid out both when first shown
    // and again on the resize.
    Get<ui::PageControl>(w, names::kPageControl)->SetCurrentPage(ui::kCollectionPage);
    w.show();
    w.resize(size);
    // QTRY because the window manager applies the resize later.
    QTRY_COMPARE(w.size(), size);
    CheckCollectionPage(w);
  }

  // First activation loads the settings; every close saves them, also without a change.
  void settingsLoadOnFirstActivationAndSaveOnClose() {
    {
      // Binary mode keeps the CRLF pairs as written. The addresses are stored as one value joined
      // by ┊*┊, comments and reposts are both on, 延时1 is empty, and 延时2 is absent.
      std::ofstream file(m_store->file(), std::ios::binary);
      file << test::Gbk(
          "[基本配置]\r\n转发区=真\r\n评论区=真\r\n微博地址=a┊*┊b┊*┊c\r\n延时1=\r\n接口=新版\r\n"
          "代理=手动\r\n代理地址=socks5h://10.0.0.2:1081\r\n");
    }
    ui::MainWindow& w = *m_window;
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // QTRY because the settings load on the first activation, after show returns.
    QTRY_COMPARE(Get<QPlainTextEdit>(w, names::kAddressList)->toPlainText(),
                 QStringLiteral("a\nb\nc"));
    QVERIFY(Get<QRadioButton>(w, names::kCommentRadio)->isChecked());
    // Both radio buttons are checked after the load, even though they belong to one group.
    QVERIFY(Get<QRadioButton>(w, names::kRepostRadio)->isChecked());  // two, as stored
    QCOMPARE(Get<QLineEdit>(w, names::kDelay1)->text(), QString());
    // 延时2 was absent from the file and shows 50.
    QCOMPARE(Get<QLineEdit>(w, names::kDelay2)->text(), QStringLiteral("50"));
    QCOMPARE(Get<QComboBox>(w, names::kInterfaceChoice)->currentText(), QStringLiteral("新版"));
    QVERIFY(w.collectionPage().Inputs().interface == collector::ServiceInterface::kCurrent);
    // The stored proxy is the browser's and the collection's at once.
    QCOMPARE(Get<QComboBox>(w, names::kProxyChoice)->currentText(), QStringLiteral("手动"));
    // A manual socks5h proxy becomes Qt's application proxy as SOCKS5 with host and port, and the
    // session is given the same string.
    QCOMPARE(QNetworkProxy::applicationProxy(),
             QNetworkProxy(QNetworkProxy::Socks5Proxy, QStringLiteral("10.0.0.2"), 1081));
    QCOMPARE(m_browser.session().share().Proxy().address, "socks5h://10.0.0.2:1081");

    Get<QLineEdit>(w, names::kEndPage)->setText(QStringLiteral("7"));
    QVERIFY(w.close());
    // The saved file keeps the loaded keys, in their order, and appends the keys that were
    // missing; 结束页号 carries the edited 7.
    QCOMPARE(test::Utf8(test::FileContent(m_store->file())),
             std::string("[基本配置]\r\n转发区=真\r\n评论区=真\r\n微博地址=a┊*┊b┊*┊c\r\n延时1=\r\n"
                         "接口=新版\r\n代理=手动\r\n代理地址=socks5h://10.0.0.2:1081\r\n"
                         "赞区=假\r\n含回复=假\r\n"
                         "采集格式=@#昵称#,#ID#,#时间#,#地址#,#评论#\r\n"
                         "延时2=50\r\n开始页号=1\r\n结束页号=7\r\n保存文件夹=\r\n"));
    // Saving on close shows no message.
    QVERIFY(m_desktop->messages.isEmpty());
  }

  // Each kind of file is saved where the last one of its kind went, also in a later session:
  // the folders are kept with the settings. A folder that is gone is not offered.
  void saveDialogsOpenWhereTheirKindWasLastSaved() {
    const std::filesystem::path lines = m_folder.path() / "行";
    const std::filesystem::path tables = m_folder.path() / "表格";
    std::filesystem::create_directories(lines);
    std::filesystem::create_directories(tables);
    const QString tablesName = QString::fromStdString(tables.string());
    {
      std::ofstream file(m_store->file(), std::ios::binary);
      // The folders are one value in the order line output, then tables; the first one, /gone,
      // does not exist.
      file << test::Gbk("[基本配置]\r\n保存文件夹=/gone┊*┊" + tables.string() + "\r\n");
    }
    ui::MainWindow& w = *m_window;
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Clicks a button whose page is hidden and returns the folder in which the recording desktop's
    // last dialog was opened.
    const auto press = [&](const char* name) {
      Get<QPushButton>(w, name)->click();  // on a page not shown
      return m_desktop->lastDialog.folder;
    };
    // QTRY because the folders load with the settings on activation.
    QTRY_COMPARE(press(names::kParticipantsExportButton), tablesName);
    // A folder that no longer exists is offered as an empty folder.
    QCOMPARE(press(names::kSaveAsButton), QString());  // /gone
    m_desktop->nextSaveFile = QString::fromStdString((lines / "结果.txt").string());
    // This dialog still opens with no folder; the file chosen in it sets the folder for the next
    // one.
    QCOMPARE(press(names::kSaveAsButton), QString());
    m_desktop->nextSaveFile.clear();
    QCOMPARE(press(names::kSaveAsButton), QString::fromStdString(lines.string()));
    // Saving lines did not change the tables folder.
    QCOMPARE(press(names::kParticipantsExportButton), tablesName);  // its own kind's folder
    QVERIFY(w.close());
    const std::string saved = test::Utf8(test::FileContent(m_store->file()));
    // After the close, the folder value holds the lines folder, then the tables folder.
    const std::string folders =
        "\r\n保存文件夹=" + lines.string() + "┊*┊" + tables.string() + "\r\n";
    QVERIFY2(saved.find(folders) != std::string::npos, saved.c_str());
  }

  void saveLinkAndPictureConfirmOrSayWhy() {
    ui::MainWindow& w = *m_window;
    w.show();
    // The save runs on the press, and its result is confirmed with a message.
    QTest::mousePress(Get<ui::ClickableLabel>(w, names::kSaveLink), Qt::LeftButton);
    QCOMPARE(m_desktop->messages, QStringList{QStringLiteral("保存完毕！")});
    QVERIFY(std::filesystem::exists(m_store->file()));

    // A regular file where the settings folder should be.
    std::ofstream(m_folder.path() / "plain") << "x";
    m_store->SetFile(m_folder.path() / "plain" / "tervane.ini");
    QTest::mouseClick(Get<ui::ClickableLabel>(w, names::kSavePicture), Qt::LeftButton);
    QCOMPARE(m_desktop->messages.size(), 2);
    QCOMPARE(
        m_desktop->messages[1],
        QStringLiteral("未能保存配置：%1\n保存前未能读取它：路径中有一项不是文件夹")
            .arg(QString::fromStdString((m_folder.path() / "plain" / "tervane.ini").string())));
  }

  // The design's 32 lines, then a part on the interfaces and the login the current one needs,
  // one on the proxy, one on replies, and one on the 参与者 page: its table, its export, the draw
  // and 继续.
  void helpShowsItsLinesWhenTheLinkIsPressed() {
    ui::MainWindow& w = *m_window;
    w.show();
    // The help is shown on the press, before any release, as a long message kept apart from
    // ordinary messages.
    QTest::mousePress(Get<ui::ClickableLabel>(w, names::kHelpLink), Qt::LeftButton);
    QCOMPARE(m_desktop->longMessages.size(), 1);  // on the press, before any release
    QCOMPARE(m_desktop->messages, QStringList());
    const QStringList lines = m_desktop->longMessages[0].split(QLatin1Char('\n'));
    // 61 lines, numbered 0 to 60 below.
    QCOMPARE(lines.size(), 61);
    QCOMPARE(lines[0], QStringLiteral("微博地址就是该微博打开后的页面地址，在该页面可以查看到详细的"
                                      "【评论、转发、赞】信息。"));
    // The address lines are built from the window's host.
    QCOMPARE(lines[3], QStringLiteral("http://127.0.0.1:8080/2803301701/Kx3vB7pQm"));
    QCOMPARE(lines[4], QStringLiteral("http://127.0.0.1:8080/2803301701/L2aZ9yTnR"));
    // Lines of 32 = separate the parts, at 7, 33 and 46.
    QCOMPARE(lines[7], QString(32, QLatin1Char('=')));
    QCOMPARE(lines[10], QStringLiteral("“赞”区的用户，没有重复的"));
    QCOMPARE(lines[18], QStringLiteral("结束页号为 0 或“尾页”时，将采集到最后一页。"));
    QCOMPARE(lines[31], QStringLiteral("(只有转发和评论有时间参数，赞没有)"));
    QCOMPARE(lines[33], QString(32, QLatin1Char('=')));
    QVERIFY(lines[35].startsWith(QStringLiteral("接口：“自动”")));
    QCOMPARE(lines[36], QStringLiteral("新版接口要先登录：请先在“登录”页登录微博，再开始采集。"
                                       "页签上写着是否已登录。"));
    QCOMPARE(lines[37], QStringLiteral("采集中微博要求登录或输入验证码时，会转到“登录”页；登录或"
                                       "验证后再点“开始采集”，选“继续”接着采集余下的部分。"));
    QCOMPARE(lines[38], QStringLiteral("经典接口什么也没采到时，也可能是需要登录。"));
    QVERIFY(lines[40].startsWith(QStringLiteral("代理：“不使用”直接连接")));
    QVERIFY(lines[41].startsWith(QStringLiteral("采集和“登录”页的浏览器走同一个代理")));
    QVERIFY(lines[43].startsWith(QStringLiteral("勾选“含回复”时")));
    QCOMPARE(lines[44], QStringLiteral("采集格式里输入“#回复给#”来引用回复所回复的用户名（评论本身"
                                       "的行为空）。"));
    QCOMPARE(lines[46], QString(32, QLatin1Char('=')));
    QVERIFY(lines[48].startsWith(QStringLiteral("“参与者”页：勾选要采集的区")));
    QVERIFY(lines[49].contains(QStringLiteral("微博数（该用户参与了几条微博）")));
    QVERIFY(lines[51].endsWith(QStringLiteral("行的顺序就是表格当前显示的顺序。")));
    QVERIFY(lines[53].contains(QStringLiteral("计算“种子:ID”的 UTF-8 文字的 SHA-256")));
    QVERIFY(lines[55].startsWith(QStringLiteral("“保存证明”")));
    QVERIFY(lines[57].contains(QStringLiteral("“继续”接着采集余下的部分")));
    QVERIFY(lines[59].startsWith(QStringLiteral("“统计”页用四张图表")));
    QVERIFY(lines[60].contains(QStringLiteral("存为 PNG 或 SVG 图片")));
    // These line numbers must be empty; the failure text gives the number.
    for (const int empty :
         {1, 5, 6, 8, 9, 13, 15, 17, 20, 21, 23, 30, 32, 34, 39, 42, 45, 47, 52, 56, 58}) {
      QVERIFY2(lines[empty].isEmpty(), qPrintable(QString::number(empty)));
    }
    // The help picture opens the same long message.
    QTest::mouseClick(Get<ui::ClickableLabel>(w, names::kHelpPicture), Qt::LeftButton);
    QCOMPARE(m_desktop->longMessages.size(), 2);
  }

  void picturesAndCaptionsOpenTheSamePages() {
    UrlRecorder recorder;
    // Addresses with the https scheme go to the recorder instead of the desktop, until the handler
    // is unset at the end of the test.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "open");
    ui::MainWindow& w = *m_window;
    w.show();
    const std::pair<const char*, const char*> pairs[] = {
        {names::kHomePicture, names::kHomeLink},
        {names::kContactPicture, names::kContactLink},
        {names::kMoreSoftwarePicture, names::kMoreSoftwareLink}};
    for (const auto& [picture, link] : pairs) {
      recorder.opened.clear();
      QTest::mouseClick(Get<ui::ClickableLabel>(w, picture), Qt::LeftButton);
      QTest::mouseClick(Get<ui::ClickableLabel>(w, link), Qt::LeftButton);
      // A picture and its caption each open one address, and the two are equal.
      QCOMPARE(recorder.opened.size(), 2);
      QCOMPARE(recorder.opened[0], recorder.opened[1]);
    }
    recorder.opened.clear();
    QTest::mouseClick(Get<ui::ClickableLabel>(w, names::kLogoPicture), Qt::LeftButton);
    QCOMPARE(recorder.opened.size(), 1);
    // The logo opens a single https address.
    QCOMPARE(recorder.opened[0].scheme(), QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
  }

  // Closing the window during a run saves the settings and stops the run after its page,
  // without a completion message for a window that is gone.
  void closingTheWindowStopsTheRun() {
    const test::TempDir fixtures;
    // The listing delay of 150 and six pages keep the run going long enough for the window to
    // close while it is still running.
    const test::SimProcess sim({"--fixtures", fixtures.path().string(), "--seed", "9", "--posts",
                                "2", "--users", "3", "--pages", "6", "--fault",
                                "delay=150@listing"});
    QVERIFY(sim.running());
    ui::MainWindow window(*m_store, *m_desktop, m_browser.profile(), m_browser.session(),
                          QString::fromStdString(sim.serviceHost()));
    for (const char* delay : {names::kDelay1, names::kDelay2}) {
      Get<QLineEdit>(window, delay)->setText(QStringLiteral("0"));
    }
    auto* output = Get<QPlainTextEdit>(window, names::kOutput);
    Get<QPlainTextEdit>(window, names::kAddressList)
        ->setPlainText(ui::PlainLines(test::FileContent(fixtures.path() / "addresses.txt")));
    Get<ui::PageControl>(window, names::kPageControl)->SetCurrentPage(ui::kCollectionPage);
    window.show();
    // The timer has to fire while the start click is still being handled, which requires the run
    // to process events; it closes the window once output has appeared.
    QTimer closeWhenLinesArrive;
    QObject::connect(&closeWhenLinesArrive, &QTimer::timeout, [&] {
      // The visibility check keeps close from being called a second time.
      if (!output->toPlainText().isEmpty() && window.isVisible()) window.close();
    });
    closeWhenLinesArrive.start(5);
    QTest::mouseClick(Get<QPushButton>(window, names::kStartButton), Qt::LeftButton);
    closeWhenLinesArrive.stop();

    QVERIFY(!window.isVisible());
    QVERIFY(!window.collection().running());
    QVERIFY(m_desktop->messages.isEmpty());
    const std::size_t expected =
        test::FileContent(fixtures.path() / "expected-comment-date.txt").size();
    // The output is shorter than half the full expected file, so the run stopped early.
    QVERIFY(ui::LocalLines(output->toPlainText()).size() < expected / 2);
    QVERIFY(std::filesystem::exists(m_store->file()));
    // Every injected delay was actually reached.
    const std::string unfired = sim.UnfiredFaults();
    QVERIFY2(unfired.empty(), unfired.c_str());
  }

  // The real message box: modal, titled "信息：", its button in Chinese like the window, closed
  // here by that button.
  void realMessageBoxIsObservedAndClosed() {
    // Loading the Qt translations makes the standard OK button read 确定.
    const ui::QtTranslations translations;
    ui::QtDesktop desktop;
    QString seenTitle;
    QString seenText;
    QString seenButton;
    // ShowMessage does not return until the box closes, so this callback runs inside the box's own
    // event loop; it reads the box and then clicks OK.
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      seenTitle = box->windowTitle();
      seenText = box->text();
      seenButton = box->button(QMessageBox::Ok)->text();
      box->button(QMessageBox::Ok)->click();
    });
    desktop.ShowMessage(nullptr, QStringLiteral("保存完毕！"));
    QCOMPARE(seenTitle, QStringLiteral("信息："));
    QCOMPARE(seenText, QStringLiteral("保存完毕！"));
    QCOMPARE(seenButton, QStringLiteral("确定"));
  }
};

// QTEST_MAIN calls initMain first, then creates the application and runs the slots.
QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
