// The whole window without a mouse, through Qt's accessibility interface, and on a screen
// smaller than its design: the toolbar's buttons, the keys that switch pages and work the
// browser page, the browser's document as a screen reader sees it, and scrolling pages.

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>
#include <functional>
#include <memory>

#include "browser/EngineSetup.h"
#include "settings/SettingsStore.h"
#include "support/NamedControl.h"
#include "support/TestBrowserProfile.h"
#include "support/TestText.h"
#include "ui/RecordingDesktop.h"
#include "ui/common/ClickableLabel.h"
#include "ui/common/ControlNames.h"
#include "ui/common/PageControl.h"
#include "ui/participants/ParticipantsPageNames.h"
#include "window/MainWindow.h"
#include "window/WindowControlTable.h"

namespace {

namespace names = ui::names;

constexpr int kPageTimeoutMs = 20000;

// Records the addresses the window asks the desktop to open.
class UrlRecorder : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> opened;
 public slots:
  void open(const QUrl& url) { opened.append(url); }
};

// Whether some node under `node` is a web document with children.
bool HasFilledDocument(QAccessibleInterface* node, int depth = 0) {
  if (node == nullptr || depth > 12) return false;
  if (node->role() == QAccessible::WebDocument && node->childCount() > 0) return true;
  for (int i = 0; i < node->childCount(); ++i) {
    if (HasFilledDocument(node->child(i), depth + 1)) return true;
  }
  return false;
}

}  // namespace

class WindowAccessTest : public QObject {
  Q_OBJECT

 public:
  static void initMain() { browser::PrepareBrowserEngine(); }

 private:
  template <typename Control = QWidget>
  Control* Get(const char* name) {
    return test::NamedControl<Control>(*m_window, name);
  }
  ui::PageControl* Pages() { return Get<ui::PageControl>(names::kPageControl); }
  QWebEngineView* View() { return Get<QWebEngineView>(names::kBrowser); }

  test::TempDir m_folder;
  test::TestBrowserProfile m_browser;
  std::unique_ptr<settings::SettingsStore> m_store;
  std::unique_ptr<test::RecordingDesktop> m_desktop;
  std::unique_ptr<ui::MainWindow> m_window;

 private slots:
  void initTestCase() { QAccessible::setActive(true); }
  void init() {
    m_store = std::make_unique<settings::SettingsStore>();
    m_store->SetFile(m_folder.path() / "tervane.ini");
    m_desktop = std::make_unique<test::RecordingDesktop>();
    m_window = std::make_unique<ui::MainWindow>(*m_store, *m_desktop, m_browser.profile(),
                                                m_browser.session(), QStringLiteral("127.0.0.1:9"));
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
  }
  void cleanup() {
    m_window.reset();
    m_desktop.reset();
  }

  // Each toolbar button is one control that takes the focus, a button named by its caption to
  // a screen reader, that Enter, Space and the screen reader's press all trigger; F1 opens the
  // help.
  void toolbarButtonsWorkFromTheKeyboard() {
    UrlRecorder recorder;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "open");
    struct Row {
      const char* picture;
      const char* caption;
      const char* name;
      std::function<qsizetype()> count;  // what the button does, counted
    };
    const Row rows[] = {
        {names::kHelpPicture, names::kHelpLink, "操作帮助",
         [this] { return m_desktop->longMessages.size(); }},
        {names::kSavePicture, names::kSaveLink, "保存配置",
         [this] { return m_desktop->messages.size(); }},
        {names::kHomePicture, names::kHomeLink, "软件主页", [&] { return recorder.opened.size(); }},
        {names::kContactPicture, names::kContactLink, "联系我们",
         [&] { return recorder.opened.size(); }},
        {names::kMoreSoftwarePicture, names::kMoreSoftwareLink, "更多软件",
         [&] { return recorder.opened.size(); }},
    };
    for (const Row& row : rows) {
      auto* caption = Get<ui::ClickableLabel>(row.caption);
      QVERIFY(caption->focusPolicy() & Qt::TabFocus);
      QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(caption);
      QCOMPARE(accessible->role(), QAccessible::Button);
      QCOMPARE(accessible->text(QAccessible::Name), QString::fromUtf8(row.name));
      QVERIFY(accessible->actionInterface() != nullptr);
      QVERIFY(accessible->actionInterface()->actionNames().contains(
          QAccessibleActionInterface::pressAction()));
      const qsizetype before = row.count();
      caption->setFocus(Qt::TabFocusReason);
      QTest::keyClick(caption, Qt::Key_Return);
      QCOMPARE(row.count(), before + 1);
      QTest::keyClick(caption, Qt::Key_Space);
      QCOMPARE(row.count(), before + 2);
      accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
      QCOMPARE(row.count(), before + 3);
      // The picture above is the same button to the mouse; to a screen reader it is a graphic
      // of the same name, which takes no focus.
      auto* picture = Get<ui::ClickableLabel>(row.picture);
      QCOMPARE(picture->focusPolicy(), Qt::NoFocus);
      QAccessibleInterface* graphic = QAccessible::queryAccessibleInterface(picture);
      QCOMPARE(graphic->role(), QAccessible::Graphic);
      QCOMPARE(graphic->text(QAccessible::Name), QString::fromUtf8(row.name));
    }
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    // Tab goes from one button to the next.
    Get(names::kHelpLink)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Get(names::kSaveLink));

    m_desktop->longMessages.clear();
    Get(names::kBrowserAddress)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    QCOMPARE(m_desktop->longMessages.size(), 1);
    QVERIFY(m_desktop->longMessages[0].startsWith(QStringLiteral("微博地址就是")));
  }

  // Ctrl+Tab, Ctrl+PageDown and Ctrl+PageUp switch pages from wherever the focus is.
  void keysSwitchPages() {
    Get(names::kBrowserAddress)->setFocus(Qt::TabFocusReason);
    QCOMPARE(Pages()->currentPage(), ui::kBrowserPage);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(Pages()->currentPage(), ui::kCollectionPage);
    Get(names::kOutput)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp, Qt::ControlModifier);
    QCOMPARE(Pages()->currentPage(), ui::kBrowserPage);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown, Qt::ControlModifier);
    QCOMPARE(Pages()->currentPage(), ui::kCollectionPage);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(Pages()->currentPage(), ui::kParticipantsPage);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(Pages()->currentPage(), ui::kChartsPage);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(Pages()->currentPage(), ui::kBrowserPage);  // round to the first again
  }

  // Ctrl+Tab and Ctrl+Shift+Tab switch pages with the focus on a control of a page, and the
  // focus goes on to a control of the page shown, never back to the toolbar.
  void focusFollowsThePageSwitched() {
    const auto inPage = [this](int page) {
      QWidget* focused = QApplication::focusWidget();
      const QWidget* pages[] = {&m_window->browserPage(), &m_window->collectionPage(),
                                &m_window->participantsPage()};
      return focused != nullptr && pages[page]->isAncestorOf(focused);
    };
    Get(names::kBrowserAddress)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(Pages()->currentPage(), ui::kCollectionPage);
    QVERIFY(inPage(ui::kCollectionPage));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(Pages()->currentPage(), ui::kParticipantsPage);
    QVERIFY(inPage(ui::kParticipantsPage));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab,
                    Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(Pages()->currentPage(), ui::kCollectionPage);
    QVERIFY(inPage(ui::kCollectionPage));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab,
                    Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(Pages()->currentPage(), ui::kBrowserPage);
    QVERIFY(inPage(ui::kBrowserPage));
  }

  // Shift+Tab into the listing choices lands on the one chosen, as Tab does.
  void backTabLandsOnTheChosenListing() {
    Pages()->SetCurrentPage(ui::kCollectionPage);
    auto* like = Get<QRadioButton>(names::kLikeRadio);
    like->setChecked(true);
    Get(names::kRepliesBox)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), like);
    Get(names::kDateOnlyBox)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), like);
  }

  // Screen readers name each control by what it is: the page tabs without the rows of "=", the
  // participants page's listing boxes by what they are for, its table by what it holds; the
  // window's frames that hold nothing to tell are left out.
  void controlsAreNamedByWhatTheyAre() {
    QAccessibleInterface* tabs = QAccessible::queryAccessibleInterface(Pages()->tabBar());
    QStringList tabNames;
    for (int i = 0; i < tabs->childCount(); ++i) {
      if (tabs->child(i)->role() == QAccessible::PageTab) {
        tabNames.append(tabs->child(i)->text(QAccessible::Name));
      }
    }
    QCOMPARE(tabNames, (QStringList{QStringLiteral("登录（未登录）"), QStringLiteral("采集面板"),
                                    QStringLiteral("参与者"), QStringLiteral("统计")}));
    QStringList boxNames;
    for (const char* name : names::kParticipantsKindBoxes) {
      boxNames.append(QAccessible::queryAccessibleInterface(Get(name))->text(QAccessible::Name));
    }
    for (const char* name : names::kDrawRequiredBoxes) {
      boxNames.append(QAccessible::queryAccessibleInterface(Get(name))->text(QAccessible::Name));
    }
    QCOMPARE(boxNames,
             (QStringList{QStringLiteral("采集评论"), QStringLiteral("采集转发"),
                          QStringLiteral("采集点赞"), QStringLiteral("必须参与评论"),
                          QStringLiteral("必须参与转发"), QStringLiteral("必须参与点赞")}));
    QCOMPARE(QAccessible::queryAccessibleInterface(Get(names::kParticipantsTable))
                 ->text(QAccessible::Name),
             QStringLiteral("参与者表格"));
    // The pages are named as their tabs, the toolbar's strip as the toolbar; no frame is left
    // without a name and without anything in it.
    QCOMPARE(
        QAccessible::queryAccessibleInterface(&m_window->collectionPage())->text(QAccessible::Name),
        QStringLiteral("采集面板"));
    QCOMPARE(QAccessible::queryAccessibleInterface(Get(names::kStripBackground))
                 ->text(QAccessible::Name),
             QStringLiteral("工具栏"));
    QStringList empty;
    EmptyFrames(QAccessible::queryAccessibleInterface(m_window.get()), empty);
    QVERIFY2(empty.isEmpty(), qPrintable(empty.join(u' ')));
  }
  // The panels under `node` (the browser's document left out) that hold nothing and have no
  // name, by their object names.
  static void EmptyFrames(QAccessibleInterface* node, QStringList& found) {
    if (node == nullptr || qobject_cast<QWebEngineView*>(node->object()) != nullptr) return;
    // A panel of the window's own: a plain widget, not a part of one of Qt's controls.
    const QObject* object = node->object();
    const bool panel = object != nullptr && object->metaObject() == &QWidget::staticMetaObject &&
                       !object->objectName().startsWith(QStringLiteral("qt_"));
    if (panel && node->childCount() == 0 && node->text(QAccessible::Name).isEmpty()) {
      found.append(object->objectName());
    }
    for (int i = 0; i < node->childCount(); ++i) {
      EmptyFrames(node->child(i), found);
    }
  }

  // The table's menu sorts by each of its columns, the keyboard's way to the headers: the menu
  // key on the table, then an entry; the same entry again turns the order round.
  void tableSortsFromTheKeyboard() {
    Pages()->SetCurrentPage(ui::kParticipantsPage);
    auto* table = Get<QTableWidget>(names::kParticipantsTable);
    table->setFocus(Qt::TabFocusReason);
    const auto choose = [&](int entry) {
      QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(4, 4),
                                table->viewport()->mapToGlobal(QPoint(4, 4)));
      QApplication::sendEvent(table->viewport(), &menuKey);
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      QVERIFY(menu != nullptr);
      QCOMPARE(menu->actions().size(), table->columnCount());
      menu->actions().at(entry)->trigger();
      menu->close();
    };
    choose(7);
    QHeaderView* header = table->horizontalHeader();
    QCOMPARE(header->sortIndicatorSection(), 7);
    QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
    choose(7);
    QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
    choose(1);
    QCOMPARE(header->sortIndicatorSection(), 1);
    QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
  }

  // Enter in the address box visits it; the keyboard's context menu request on the visit
  // button visits the clipboard's address, as its right button does.
  void browserPageFromTheKeyboard() {
    // The first activation opens the home page twice, half a second apart: a visit made before
    // that would be cut short.
    QTest::qWait(1000);
    QStringList visited;
    connect(View(), &QWebEngineView::urlChanged, this,
            [&](const QUrl& url) { visited.append(url.toString()); });
    auto* address = Get<QLineEdit>(names::kBrowserAddress);
    const QString first = QStringLiteral("http://127.0.0.1:9/first");
    address->setText(first);
    address->setFocus(Qt::TabFocusReason);
    QTest::keyClick(address, Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(visited.contains(first), kPageTimeoutMs);

    const QString second = QStringLiteral("http://127.0.0.1:9/second");
    QGuiApplication::clipboard()->setText(second);
    auto* visit = Get<QPushButton>(names::kVisitButton);
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(4, 4),
                              visit->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(visit, &menuKey);
    QTRY_VERIFY_WITH_TIMEOUT(visited.contains(second), kPageTimeoutMs);
    disconnect(View(), &QWebEngineView::urlChanged, this, nullptr);
  }

  // The engine gives screen readers the page's document and what is in it.
  void browserDocumentHasChildren() {
    // A screen reader arriving: the offscreen platform has no accessibility bus to tell.
    QAccessible::setActive(true);
    QSignalSpy loaded(View()->page(), &QWebEnginePage::loadFinished);
    View()->setHtml(QStringLiteral(
        "<h1>登录</h1><label>用户名 <input id=\"user\"></label><button>登录</button>"));
    QVERIFY(loaded.wait(kPageTimeoutMs));
    QTRY_VERIFY_WITH_TIMEOUT(HasFilledDocument(QAccessible::queryAccessibleInterface(View())),
                             kPageTimeoutMs);
  }

  // On a screen smaller than the design size the window can be made smaller and its content
  // scrolls to every control; on a larger screen nothing changes.
  void smallScreenScrolls() {
    const QSize design = ui::MainWindow::kClientSize;
    m_window->FitToScreen(QSize(640, 400));
    QVERIFY(m_window->minimumWidth() <= 640 && m_window->minimumHeight() <= 400);
    m_window->resize(640, 400);
    QTRY_COMPARE(m_window->size(), QSize(640, 400));
    auto* scroll = m_window->findChild<QScrollArea*>();
    QVERIFY(scroll != nullptr);
    QVERIFY(scroll->verticalScrollBar()->isVisible());
    QVERIFY(scroll->horizontalScrollBar()->isVisible());
    Pages()->SetCurrentPage(ui::kCollectionPage);
    auto* start = Get(names::kStartButton);
    Get(names::kProxyChoice)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);  // Tab brings it into view
    QCOMPARE(QApplication::focusWidget(), start);
    QTRY_VERIFY(scroll->viewport()->rect().contains(
        QRect(start->mapTo(scroll->viewport(), QPoint(0, 0)), start->size())));
    // The page keeps its design layout inside the scrolled content.
    QCOMPARE(Get(names::kPageControl)->size(), QSize(746, 480));

    m_window->FitToScreen(QSize(1920, 1080));
    QCOMPARE(m_window->minimumSize(), design);
    m_window->resize(design);
    QTRY_COMPARE(m_window->size(), design);
    QTRY_VERIFY(!scroll->verticalScrollBar()->isVisible());
    QTRY_VERIFY(!scroll->horizontalScrollBar()->isVisible());
    QCOMPARE(Get(names::kPageControl)->geometry(), QRect(0, 96, 746, 480));
  }
};

QTEST_MAIN(WindowAccessTest)
#include "WindowAccessTest.moc"
