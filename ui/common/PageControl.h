#pragma once

#include <QList>
#include <QWidget>

class QTabBar;

namespace ui {

// Where a page lies: over the whole page control, tab row included, so that its controls sit at
// positions relative to the page control itself, as a design table gives them; or below the tab
// row, for a page that lays itself out.
enum class PageArea { kWhole, kBelowTabs };

// A page control; a page is shown only while it is the current one, and the tab row stays above
// the pages.
class PageControl : public QWidget {
 public:
  explicit PageControl(QWidget* parent);

  // Makes `page` a child of the page control, lying on `area`, and returns its index.
  int AddPage(const QString& title, QWidget* page, PageArea area = PageArea::kWhole);
  int currentPage() const;
  void SetCurrentPage(int page);
  QString pageTitle(int page) const;
  void SetPageTitle(int page, const QString& title);
  int pageCount() const;
  QTabBar* tabBar() const { return m_tabs; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void ShowPage(int page);
  // Gives the focus to the first control of `page` that Tab would stop at.
  static void FocusFirstControl(QWidget& page);
  // Gives the tab row its height and each page its area.
  void PlacePages();

  QTabBar* m_tabs;
  QList<QWidget*> m_pages;
  QList<PageArea> m_areas;
};

}  // namespace ui
