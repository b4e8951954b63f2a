#include "ui/common/PageControl.h"

#include <QApplication>
#include <QEvent>
#include <QKeySequence>
#include <QPainter>
#include <QRadioButton>
#include <QShortcut>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <utility>

namespace ui {
namespace {

// A tab's title as a screen reader says it: without the rows of "=" that set it off on screen.
QString SpokenTitle(QString title) {
  title.remove(u'=');
  return title.trimmed();
}

}  // namespace

PageControl::PageControl(QWidget* parent) : QWidget(parent), m_tabs(new QTabBar(this)) {
  m_tabs->setDrawBase(false);
  m_tabs->setExpanding(false);
  // The design places the pages' first controls 25 pixels below the page control's top, so the
  // tab row must stay lower than that.
  m_tabs->setStyleSheet(
      QStringLiteral("QTabBar::tab { height: 20px; padding: 1px 10px; margin-right: 2px;"
                     " border: 1px solid #a0a0a0; border-bottom: none; background: #e8e8e8; }"
                     "QTabBar::tab:selected { background: #fbfbfb; }"));
  connect(m_tabs, &QTabBar::currentChanged, this, [this](int page) { ShowPage(page); });
  // The keys that switch pages in any tabbed window, wherever the focus is in this one.
  const std::pair<QKeySequence, int> switches[] = {
      {QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
      {QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1},
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1},
      {QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1}};
  for (const auto& [keys, step] : switches) {
    auto* shortcut = new QShortcut(keys, this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, [this, step = step] {
      const int count = pageCount();
      if (count > 0) SetCurrentPage((currentPage() + step + count) % count);
    });
  }
}

int PageControl::AddPage(const QString& title, QWidget* page, PageArea area) {
  page->setParent(this);
  m_pages.append(page);
  m_areas.append(area);
  const int index = m_tabs->addTab(title);
  m_tabs->setAccessibleTabName(index, SpokenTitle(title));
  page->setAccessibleName(SpokenTitle(title));  // a screen reader names the page as its tab
  page->setVisible(index == m_tabs->currentIndex());
  m_tabs->raise();
  PlacePages();
  return index;
}

int PageControl::currentPage() const {
  return m_tabs->currentIndex();
}

void PageControl::SetCurrentPage(int page) {
  m_tabs->setCurrentIndex(page);
}

QString PageControl::pageTitle(int page) const {
  return m_tabs->tabText(page);
}

void PageControl::SetPageTitle(int page, const QString& title) {
  m_tabs->setTabText(page, title);
  m_tabs->setAccessibleTabName(page, SpokenTitle(title));
  m_pages[page]->setAccessibleName(SpokenTitle(title));
}

int PageControl::pageCount() const {
  return m_tabs->count();
}

void PageControl::ShowPage(int page) {
  // The focus on a page that is hidden would move on to the next control of the window, the
  // toolbar's: it goes to the page shown instead.
  const QWidget* focused = QApplication::focusWidget();
  const bool onAPage = focused != nullptr && isAncestorOf(focused) && focused != m_tabs;
  for (int i = 0; i < m_pages.size(); ++i) {
    m_pages[i]->setVisible(i == page);
  }
  if (onAPage && page >= 0 && page < m_pages.size()) FocusFirstControl(*m_pages[page]);
}

void PageControl::FocusFirstControl(QWidget& page) {
  for (QWidget* control = page.nextInFocusChain(); control != &page;
       control = control->nextInFocusChain()) {
    const auto* radio = qobject_cast<const QRadioButton*>(control);
    // Of a group of choices, Tab stops at the one chosen.
    const bool unchosen = radio != nullptr && radio->autoExclusive() && !radio->isChecked();
    if (page.isAncestorOf(control) && (control->focusPolicy() & Qt::TabFocus) &&
        control->isVisibleTo(&page) && control->isEnabled() && !unchosen) {
      control->setFocus(Qt::TabFocusReason);
      return;
    }
  }
}

void PageControl::PlacePages() {
  const int tabsHeight = m_tabs->sizeHint().height();
  m_tabs->setGeometry(0, 0, width(), tabsHeight);
  for (int i = 0; i < m_pages.size(); ++i) {
    m_pages[i]->setGeometry(m_areas[i] == PageArea::kWhole ? rect()
                                                           : rect().adjusted(0, tabsHeight, 0, 0));
  }
}

void PageControl::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  PlacePages();
}

// A style sheet gives the tab bar a font of its own, so the page control's font (the design
// font of every control) is handed on to the tab captions by hand; the tab row's height follows.
void PageControl::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    m_tabs->setFont(font());
    PlacePages();
  }
}

void PageControl::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QStyleOptionTabWidgetFrame frame;
  frame.initFrom(this);
  frame.rect = rect().adjusted(0, m_tabs->sizeHint().height() - 1, 0, 0);
  frame.shape = QTabBar::RoundedNorth;
  frame.tabBarSize = m_tabs->sizeHint();
  style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &painter, this);
}

}  // namespace ui
