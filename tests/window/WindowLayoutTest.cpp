// The participants page laid out in the whole window at the design size, on a common laptop
// screen, on a large screen and on a 1024x600 netbook screen: no control lies over another, none
// is cut off by its group or hidden under the page tabs, fields are as tall as their text, and
// every column of the table can be scrolled to.

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTableWidget>
#include <QtTest>

#include "browser/EngineSetup.h"
#include "settings/SettingsStore.h"
#include "support/TestBrowserProfile.h"
#include "support/TestText.h"
#include "ui/RecordingDesktop.h"
#include "ui/common/ControlNames.h"
#include "ui/common/PageControl.h"
#include "ui/participants/ParticipantsPageNames.h"
#include "window/MainWindow.h"
#include "window/WindowControlTable.h"

namespace {

namespace names = ui::names;

QRect Within(const QWidget* control, const QWidget* ancestor) {
  return QRect(control->mapTo(ancestor, QPoint(0, 0)), control->size());
}

QString Named(const QWidget* control) {
  return control->objectName().isEmpty() ? QString::fromUtf8(control->metaObject()->className())
                                         : control->objectName();
}

// Whether the children of `widget` are controls laid out by the page, rather than parts of one
// control (a spin box's editor, a table's viewport and scroll bars).
bool HoldsControls(const QWidget* widget) {
  return qobject_cast<const QGroupBox*>(widget) != nullptr ||
         widget->metaObject() == &QWidget::staticMetaObject;
}

// The controls shown inside `container`, and inside the groups and plain panels among them.
void Controls(const QWidget* container, QList<const QWidget*>& found) {
  if (const auto* scroll = qobject_cast<const QScrollArea*>(container)) {
    if (scroll->widget() != nullptr) Controls(scroll->widget(), found);
    return;
  }
  for (const QObject* child : container->children()) {
    const auto* widget = qobject_cast<const QWidget*>(child);
    if (widget == nullptr || widget->isWindow() || !widget->isVisible()) continue;
    found.append(widget);
    if (HoldsControls(widget) || qobject_cast<const QScrollArea*>(widget) != nullptr) {
      Controls(widget, found);
    }
  }
}

}  // namespace

class WindowLayoutTest : public QObject {
  Q_OBJECT

 public:
  static void initMain() { browser::PrepareBrowserEngine(); }

 private:
  // The participants page at the window's present size, as described at the top.
  void CheckParticipantsPage(bool wholeInView) {
    auto* pages = m_window->findChild<ui::PageControl*>(QString::fromUtf8(names::kPageControl));
    const QWidget* page = &m_window->participantsPage();
    QList<const QWidget*> controls;
    Controls(page, controls);
    QVERIFY(controls.size() > 20);
    const int tabsBottom = pages->tabBar()->geometry().bottom();
    for (const QWidget* control : controls) {
      const QString name = Named(control);
      const QWidget* parent = control->parentWidget();
      // Siblings apart; each inside its parent, below the tabs and, when the whole page fits,
      // inside the window.
      for (const QWidget* other : controls) {
        if (other != control && other->parentWidget() == parent) {
          QVERIFY2(!control->geometry().intersects(other->geometry()),
                   qPrintable(name + QStringLiteral(" over ") + Named(other)));
        }
      }
      QVERIFY2(QRect(QPoint(0, 0), parent->size()).contains(control->geometry()), qPrintable(name));
      const QRect inPages = Within(control, pages);
      QVERIFY2(inPages.top() > tabsBottom, qPrintable(name));
      if (wholeInView) {
        QVERIFY2(m_window->rect().contains(Within(control, m_window.get())), qPrintable(name));
      }
      const bool field = qobject_cast<const QAbstractSpinBox*>(control) != nullptr ||
                         qobject_cast<const QLineEdit*>(control) != nullptr ||
                         qobject_cast<const QAbstractButton*>(control) != nullptr;
      if (field) {
        QVERIFY2(control->height() >= control->minimumSizeHint().height(), qPrintable(name));
        QVERIFY2(control->height() >= control->fontMetrics().height(), qPrintable(name));
      }
    }
    // The table's last column can be scrolled into view.
    auto* table = m_window->findChild<QTableWidget*>(QString::fromUtf8(names::kParticipantsTable));
    QCOMPARE(table->columnCount(), 9);
    QVERIFY(table->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff);
    QVERIFY(table->viewport()->height() > 3 * table->verticalHeader()->defaultSectionSize());
    table->horizontalScrollBar()->setValue(table->horizontalScrollBar()->maximum());
    QHeaderView* header = table->horizontalHeader();
    const int last = header->logicalIndexAt(table->viewport()->width() - 1);
    QVERIFY2(last == 8 || last == -1, qPrintable(QString::number(last)));
    QVERIFY(header->sectionViewportPosition(8) + header->sectionSize(8) <=
            table->viewport()->width());
    table->horizontalScrollBar()->setValue(0);
    qInfo() << "window" << m_window->size() << "participants page" << page->size();
  }

  test::TempDir m_folder;
  test::TestBrowserProfile m_browser;
  std::unique_ptr<settings::SettingsStore> m_store;
  test::RecordingDesktop m_desktop;
  std::unique_ptr<ui::MainWindow> m_window;

 private slots:
  void init() {
    m_store = std::make_unique<settings::SettingsStore>();
    m_store->SetFile(m_folder.path() / "tervane.ini");
    m_window = std::make_unique<ui::MainWindow>(*m_store, m_desktop, m_browser.profile(),
                                                m_browser.session(), QStringLiteral("127.0.0.1:9"));
  }
  void cleanup() { m_window.reset(); }

  // Window sizes: the design's, a maximised window on 1024x768 and on 1920x1080 screens, and
  // what a 1024x600 screen leaves below a title bar and a panel.
  void participantsPageAtEachSize_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("wholeInView");
    QTest::newRow("design") << QSize(1280, 1024) << ui::MainWindow::kClientSize << true;
    QTest::newRow("maximised on 1024x768") << QSize(1024, 740) << QSize(1024, 740) << true;
    QTest::newRow("maximised on 1920x1080") << QSize(1920, 1040) << QSize(1920, 1040) << true;
    QTest::newRow("1024x600") << QSize(1024, 540) << QSize(1024, 540) << false;
  }
  void participantsPageAtEachSize() {
    QFETCH(QSize, screen);
    QFETCH(QSize, size);
    QFETCH(bool, wholeInView);
    m_window->FitToScreen(screen);
    m_window->show();
    m_window->resize(size);
    QTRY_COMPARE(m_window->size(), size);
    m_window->findChild<ui::PageControl*>(QString::fromUtf8(names::kPageControl))
        ->SetCurrentPage(ui::kParticipantsPage);
    QCoreApplication::processEvents();
    CheckParticipantsPage(wholeInView);
  }
};

QTEST_MAIN(WindowLayoutTest)
#include "WindowLayoutTest.moc"
