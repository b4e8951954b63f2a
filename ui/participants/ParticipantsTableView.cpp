#include "ui/participants/ParticipantsTableView.h"

#include <QDateTime>
#include <QHeaderView>
#include <QMenu>
#include <QTableWidget>
#include <QTimeZone>
#include <cstdint>
#include <optional>

#include "participants/Draw.h"
#include "participants/ParticipantSheet.h"
#include "ui/common/WidgetText.h"

namespace ui {
namespace {

constexpr int kTableIndexRole = Qt::UserRole;

// A user id: sorted as the number it is, so a 10-digit id comes before a 16-digit one.
class IdItem final : public QTableWidgetItem {
 public:
  explicit IdItem(const QString& id) : QTableWidgetItem(id) {}
  bool operator<(const QTableWidgetItem& other) const override {
    return participants::IdLess(text().toStdString(), other.text().toStdString());
  }
};

QTableWidgetItem* TextItem(text::TextView local) {
  return new QTableWidgetItem(QStringFromLocal(local));
}

// A time: shown as "2026-12-13 14:05" whatever form the service gave ("5分钟前", "今天 23:59",
// "12月13日 14:05"), or as the date alone when the line had no time of day; sorted by when it
// was, a time that cannot be placed as later than every one that can. Its order is seconds on a
// local calendar counted as if it were UTC (participants::TimeOrder).
class TimeItem final : public QTableWidgetItem {
 public:
  TimeItem(const QString& written, std::optional<std::int64_t> order)
      : QTableWidgetItem(Shown(written, order)), m_order(order) {}
  bool operator<(const QTableWidgetItem& other) const override {
    const auto* time = dynamic_cast<const TimeItem*>(&other);
    if (time == nullptr) return QTableWidgetItem::operator<(other);
    if (m_order && time->m_order) return *m_order < *time->m_order;
    if (m_order.has_value() != time->m_order.has_value()) return m_order.has_value();
    return text() < other.text();
  }

 private:
  static QString Shown(const QString& written, std::optional<std::int64_t> order) {
    if (!order) return written;
    const QDateTime when = QDateTime::fromSecsSinceEpoch(*order, QTimeZone::utc());
    const bool dateOnly = !written.contains(u':') && *order % 86400 == 0;
    return when.toString(dateOnly ? QStringLiteral("yyyy-MM-dd")
                                  : QStringLiteral("yyyy-MM-dd HH:mm"));
  }

  std::optional<std::int64_t> m_order;
};

// A count, sorted as a number.
QTableWidgetItem* NumberItem(std::size_t count) {
  auto* item = new QTableWidgetItem;
  item->setData(Qt::DisplayRole, static_cast<qulonglong>(count));
  item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return item;
}

// The table's menu (the menu key, Shift+F10 or the right button): one entry per column that
// sorts by it as a click on its header does, the keyboard's way to every header.
void ShowSortMenu(QTableWidget& view, const QPoint& at) {
  auto* menu = new QMenu(&view);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  QHeaderView* header = view.horizontalHeader();
  for (int column = 0; column < view.columnCount(); ++column) {
    const QString name = view.horizontalHeaderItem(column)->text();
    QAction* sort = menu->addAction(QStringLiteral("按“%1”排序").arg(name));
    QObject::connect(sort, &QAction::triggered, &view, [&view, header, column] {
      // The column sorted by already turns its order round.
      const bool again = header->sortIndicatorSection() == column;
      const Qt::SortOrder order = again && header->sortIndicatorOrder() == Qt::AscendingOrder
                                      ? Qt::DescendingOrder
                                      : Qt::AscendingOrder;
      view.sortByColumn(column, order);
    });
  }
  menu->popup(view.viewport()->mapToGlobal(at));
}

}  // namespace

void PrepareParticipantsView(QTableWidget& view) {
  view.setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(&view, &QWidget::customContextMenuRequested, &view,
                   [&view](const QPoint& at) { ShowSortMenu(view, at); });
  const QStringList header = QString::fromUtf8(participants::kParticipantHeader).split(u',');
  view.setColumnCount(static_cast<int>(header.size()));
  view.setHorizontalHeaderLabels(header);
  view.setEditTriggers(QAbstractItemView::NoEditTriggers);
  view.setSelectionBehavior(QAbstractItemView::SelectRows);
  // Unsorted until the user clicks a column's header: the rows stand in order of appearance.
  view.horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  view.setSortingEnabled(true);
  view.horizontalHeader()->setSortIndicatorShown(true);
  view.horizontalHeader()->setSectionsClickable(true);
  view.verticalHeader()->setVisible(false);
  // Tab leaves the table for the next control, as in the window's text boxes.
  view.setTabKeyNavigation(false);
}

void ShowParticipants(QTableWidget& view, const participants::ParticipantTable& table) {
  // Rows inserted while sorting is on would move under the hands filling them.
  const int sortColumn = view.horizontalHeader()->sortIndicatorSection();
  const Qt::SortOrder sortOrder = view.horizontalHeader()->sortIndicatorOrder();
  view.setSortingEnabled(false);
  view.clearContents();
  view.setRowCount(static_cast<int>(table.rows().size()));
  int row = 0;
  for (const participants::Participant& participant : table.rows()) {
    int column = 0;
    QTableWidgetItem* first = TextItem(participant.nickname);
    // The row's place in the table, which stays with the row whatever the sort.
    first->setData(kTableIndexRole, row);
    view.setItem(row, column++, first);
    view.setItem(row, column++, new IdItem(QStringFromLocal(participant.userId)));
    view.setItem(row, column++, TextItem(participant.profileAddress));
    for (const std::uint32_t count : participant.counts) {
      view.setItem(row, column++, NumberItem(count));
    }
    view.setItem(row, column++, NumberItem(participant.posts.size()));
    view.setItem(row, column++,
                 new TimeItem(QStringFromLocal(participant.firstTime), participant.firstTimeOrder));
    view.setItem(row, column++, TextItem(participant.region));
    ++row;
  }
  view.setSortingEnabled(true);
  if (sortColumn >= 0) view.sortByColumn(sortColumn, sortOrder);
  view.resizeColumnsToContents();
}

std::vector<std::size_t> ShownOrder(const QTableWidget& view) {
  std::vector<std::size_t> order;
  order.reserve(static_cast<std::size_t>(view.rowCount()));
  for (int row = 0; row < view.rowCount(); ++row) {
    if (const QTableWidgetItem* first = view.item(row, 0)) {
      order.push_back(first->data(kTableIndexRole).toULongLong());
    }
  }
  return order;
}

}  // namespace ui
