#pragma once

#include <QList>
#include <QWidget>

class QTabBar;

namespace ui {

// A page control whose pages cover it whole, tab row included, so that their controls sit at
// positions relative to the page control itself, as the design gives them. A page is shown only
// while it is the current one; the tab row stays above the pages.
class PageControl : public QWidget {
 public:
  explicit PageControl(QWidget* parent);

  // Makes `page` a child of the page control and returns its index.
  int AddPage(const QString& title, QWidget* page);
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

  QTabBar* m_tabs;
  QList<QWidget*> m_pages;
};

}  // namespace ui
