/*
 * Builds each of the four statistics charts as a QChart from a run's statistics. MakeChart picks
 * the builder by kind. Each builder gets a titled chart from NewChart, adds a count axis and a
 * category or time axis, fills its series, and joins them with Attach, which also sets the count
 * range. Series, sets and axes are created with new and handed to the chart, which the returned
 * unique_ptr owns. The name tables are indexed by the numbers of collector::CollectType and
 * statistics::CoverageEnd, so their order must match those enums.
 */
#include "ui/charts/ChartFigures.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QHorizontalStackedBarSeries>
#include <QLineSeries>
#include <QSet>
#include <QStackedBarSeries>
#include <QValueAxis>

#include "ui/common/WidgetText.h"

namespace ui {
namespace {

// The listings' names, in collector::CollectType order.
constexpr std::array<const char*, 4> kKindNames{"评论", "转发", "点赞", "回复"};

// Why a list ended, in statistics::CoverageEnd order, and its colour.
struct EndLook {
  const char* name;
  QRgb colour;
};
// CoverageChart pairs each entry with the bar set of the same index, so this order fixes both the
// legend names and the colours of the collected parts.
constexpr std::array<EndLook, statistics::kCoverageEndCount> kEndLooks{{
    {"列表结束", 0x2E8B57},
    {"结束页", 0x4682B4},
    {"微博上限", 0xE69F00},
    {"被拦截", 0x8E44AD},
    {"失败", 0xC0392B},
    {"未完成", 0x7F8C8D},
}};

// Past this many bins the points would hide the lines.
constexpr std::size_t kMostPoints = 100;

QString Utf8(const char* text) {
  return QString::fromUtf8(text);
}

QString KindName(collector::CollectType type) {
  // There is no bounds check here, so `type` must be one of the four listings in kKindNames.
  return Utf8(kKindNames[static_cast<std::size_t>(type)]);
}

std::unique_ptr<QChart> NewChart(ChartKind kind) {
  auto chart = std::make_unique<QChart>();
  chart->setTitle(ChartTitle(kind));
  QFont font = chart->titleFont();
  font.setPointSizeF(font.pointSizeF() * 1.4);
  font.setBold(true);
  chart->setTitleFont(font);
  chart->legend()->setAlignment(Qt::AlignBottom);
  // With no animation, a chart is complete as soon as it is shown or drawn into a file.
  chart->setAnimationOptions(QChart::NoAnimation);
  return chart;
}

QValueAxis* CountAxis(QChart& chart, Qt::Alignment alignment, const char* title) {
  auto* axis = new QValueAxis;
  axis->setTitleText(Utf8(title));
  // Qt Charts cuts a left axis's title to "..." when its labels are narrower than the title's
  // CJK line is high (one-digit counts): an ideographic space after each number makes room. The
  // format reaches printf as Latin-1 bytes and its result is read as UTF-8, so the space is
  // given as its UTF-8 bytes.
  axis->setLabelFormat(QString::fromLatin1("%d\xE3\x80\x80"));
  chart.addAxis(axis, alignment);
  return axis;
}

QBarCategoryAxis* CategoryAxis(QChart& chart, Qt::Alignment alignment, const char* title,
                               const QStringList& categories) {
  auto* axis = new QBarCategoryAxis;
  axis->setTitleText(Utf8(title));
  axis->append(categories);
  chart.addAxis(axis, alignment);
  return axis;
}

// Puts `series` on the chart over both axes, the count axis reaching a whole number.
void Attach(QChart& chart, QAbstractSeries* series, QAbstractAxis* categories, QValueAxis* counts,
            double highest) {
  chart.addSeries(series);
  series->attachAxis(categories);
  series->attachAxis(counts);
  // The range starts at 0 and reaches at least 1, so an empty chart still gets an axis; with a
  // highest of 37, the range 0–37 is then rounded by applyNiceNumbers.
  counts->setRange(0, std::max(1.0, highest));
  counts->applyNiceNumbers();
}

qint64 MillisecondsOf(const text::DateTime& time) {
  // Seconds are dropped. The result is milliseconds since the epoch, the unit QDateTimeAxis reads
  // from a series' x values.
  return QDateTime(QDate(time.year, time.month, time.day), QTime(time.hour, time.minute))
      .toMSecsSinceEpoch();
}

std::unique_ptr<QChart> ActivityChart(const statistics::Activity& activity) {
  std::unique_ptr<QChart> chart = NewChart(ChartKind::kActivity);
  QValueAxis* counts = CountAxis(*chart, Qt::AlignLeft, "条数");
  auto* time = new QDateTimeAxis;
  time->setTitleText(Utf8(activity.byDay ? "日期（每天）" : "时间（每小时）"));
  time->setFormat(activity.byDay ? "yyyy-MM-dd" : "MM-dd HH:mm");
  chart->addAxis(time, Qt::AlignBottom);
  double highest = 0;
  for (std::size_t kind = 0; kind < collector::kPostListingCount; ++kind) {
    const bool any =
        std::any_of(activity.bins.begin(), activity.bins.end(),
                    [&](const statistics::ActivityBin& bin) { return bin.items[kind]; });
    // A listing with no item in any bin gets no series at all, so it has neither a line nor a
    // legend entry.
    if (!any) continue;  // likes have no time
    auto* series = new QLineSeries;
    series->setName(KindName(static_cast<collector::CollectType>(kind)));
    // With more than 100 bins, only the line is drawn.
    series->setPointsVisible(activity.bins.size() <= kMostPoints);
    for (const statistics::ActivityBin& bin : activity.bins) {
      series->append(static_cast<qreal>(MillisecondsOf(bin.start)), bin.items[kind]);
      highest = std::max<double>(highest, bin.items[kind]);
    }
    // Runs once per series with the highest value seen so far, so the last call leaves the range
    // covering every series on the chart.
    Attach(*chart, series, time, counts, highest);
  }
  if (!activity.bins.empty()) {
    // One bin's length: 24·3600·1000 = 86 400 000 ms by day, or 3 600 000 ms by hour.
    const qint64 step = (activity.byDay ? 24 : 1) * 3600 * qint64{1000};
    const qint64 first = MillisecondsOf(activity.bins.front().start);
    const qint64 last = MillisecondsOf(activity.bins.back().start);
    // With a single bin, last equals first, so the axis spans first to first+step instead of a
    // zero-width range.
    time->setRange(QDateTime::fromMSecsSinceEpoch(first),
                   QDateTime::fromMSecsSinceEpoch(std::max(last, first + step)));
  }
  time->setTickCount(5);
  return chart;
}

std::unique_ptr<QChart> PlacesChart(const statistics::Places& places) {
  std::unique_ptr<QChart> chart = NewChart(ChartKind::kPlaces);
  QStringList names;
  auto* set = new QBarSet(KindName(collector::CollectType::Comment));
  double highest = 0;
  const auto add = [&](const QString& name, std::uint32_t items) {
    names.append(name);
    set->append(items);
    highest = std::max<double>(highest, items);
  };
  for (const statistics::PlaceCount& place : places.top) {
    add(QStringFromLocal(place.place), place.items);
  }
  // Counts outside the top list appear as 其他, and items with no region appear as 未知. Each of these
  // bars is added only when it is nonzero.
  if (places.others > 0) add(Utf8("其他"), places.others);
  if (places.unknown > 0) add(Utf8("未知"), places.unknown);
  QBarCategoryAxis* axis = CategoryAxis(*chart, Qt::AlignBottom, "IP属地", names);
  // More than 8 bars tilt their labels by 45 degrees so they do not overlap.
  if (names.size() > 8) axis->setLabelsAngle(-45);
  auto* series = new QBarSeries;
  series->append(set);
  Attach(*chart, series, axis, CountAxis(*chart, Qt::AlignLeft, "评论数"), highest);
  return chart;
}

std::unique_ptr<QChart> ParticipantsChart(const std::vector<statistics::ActiveUser>& users) {
  std::unique_ptr<QChart> chart = NewChart(ChartKind::kParticipants);
  auto* series = new QHorizontalStackedBarSeries;
  std::array<QBarSet*, collector::kPostListingCount> sets{};
  for (std::size_t kind = 0; kind < sets.size(); ++kind) {
    sets[kind] = new QBarSet(KindName(static_cast<collector::CollectType>(kind)));
    series->append(sets[kind]);
  }
  // The most active at the top: a horizontal chart's first category is at the bottom.
  QStringList names;
  QSet<QString> taken;
  double highest = 0;
  for (auto user = users.rbegin(); user != users.rend(); ++user) {
    QString name = QStringFromLocal(user->nickname);
    // An empty or already used nickname gets the user id appended in brackets, so each bar has its
    // own label; for example, a second user named A becomes A（id）.
    if (name.isEmpty() || taken.contains(name)) {
      name += QStringLiteral("（%1）").arg(QStringFromLocal(user->userId));
    }
    taken.insert(name);
    names.append(name);
    for (std::size_t kind = 0; kind < sets.size(); ++kind) {
      sets[kind]->append(user->items[kind]);
    }
    // The stacked bar's length is the user's total over all listings, so that total sets the axis.
    highest = std::max<double>(highest, user->Total());
  }
  QBarCategoryAxis* axis = CategoryAxis(*chart, Qt::AlignLeft, "用户", names);
  Attach(*chart, series, axis, CountAxis(*chart, Qt::AlignBottom, "条数"), highest);
  return chart;
}

std::unique_ptr<QChart> CoverageChart(const std::vector<statistics::CoverageBar>& bars) {
  std::unique_ptr<QChart> chart = NewChart(ChartKind::kCoverage);
  std::array<QBarSet*, statistics::kCoverageEndCount> collected{};
  for (std::size_t end = 0; end < collected.size(); ++end) {
    collected[end] = new QBarSet(Utf8("已采集：") + Utf8(kEndLooks[end].name));
    collected[end]->setColor(QColor(kEndLooks[end].colour));
  }
  auto* missing = new QBarSet(Utf8("未采集（微博计数）"));
  missing->setColor(QColor(0xD5, 0xD8, 0xDC));
  QStringList names;
  double highest = 0;
  for (const statistics::CoverageBar& bar : bars) {
    // Posts are numbered from 1 in the label, so bar.post 0 reads 微博1.
    names.append(Utf8("微博%1 %2").arg(bar.post + 1).arg(KindName(bar.type)));
    for (std::size_t end = 0; end < collected.size(); ++end) {
      // A bar's collected count goes only into the set of its own end and zeros go elsewhere, so
      // each stacked bar has a single coloured part plus its grey part.
      collected[end]->append(static_cast<std::size_t>(bar.end) == end ? bar.collected : 0);
    }
    const long long count = bar.count.value_or(0);
    // An unknown count is taken as 0. The grey part is how far the count exceeds what was
    // collected, never below zero: a count of 120 with 80 collected gives 40, and 50 with 80 gives
    // 0.
    missing->append(static_cast<qreal>(std::max<long long>(0, count - bar.collected)));
    // Both numbers are taken into account, so a bar that collected more than its count still fits
    // on the axis.
    highest = std::max<double>(highest, std::max<double>(count, bar.collected));
  }
  auto* series = new QStackedBarSeries;
  for (QBarSet* set : collected) {
    // Sets that are zero at every bar are deleted instead of added, so the legend lists only ends
    // that occurred. The missing set is always added.
    if (set->sum() > 0) {
      series->append(set);
    } else {
      delete set;
    }
  }
  series->append(missing);
  QBarCategoryAxis* axis = CategoryAxis(*chart, Qt::AlignBottom, "微博与列表", names);
  // More than 6 bars tilt their labels by 45 degrees.
  if (names.size() > 6) axis->setLabelsAngle(-45);
  Attach(*chart, series, axis, CountAxis(*chart, Qt::AlignLeft, "条数"), highest);
  return chart;
}

}  // namespace

std::unique_ptr<QChart> MakeChart(ChartKind kind, const statistics::RunStatistics& statistics) {
  switch (kind) {
    case ChartKind::kActivity:
      return ActivityChart(statistics.ActivityOf());
    case ChartKind::kPlaces:
      return PlacesChart(statistics.PlacesOf());
    case ChartKind::kParticipants:
      return ParticipantsChart(statistics.MostActive());
    case ChartKind::kCoverage:
      // The coverage case breaks out to the shared return below, so any value that is not one of
      // the first three kinds also gets the coverage chart.
      break;
  }
  return CoverageChart(statistics.Coverage());
}

}  // namespace ui
