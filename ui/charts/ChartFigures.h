#pragma once

// The four charts of one or more runs, drawn with Qt Charts from the statistics of their
// journals: activity over time, IP regions, the most active participants and each list's
// coverage. Titles, axes and legends are Chinese.

#include <QString>
#include <array>
#include <memory>

#include "statistics/RunStatistics.h"

class QChart;

namespace ui {

enum class ChartKind { kActivity, kPlaces, kParticipants, kCoverage };

struct ChartName {
  ChartKind kind;
  const char* fileName;  // the name of its files, without the extension
  const char* title;     // UTF-8
};

inline constexpr std::array<ChartName, 4> kChartNames{{
    {ChartKind::kActivity, "activity", "参与时间分布"},
    {ChartKind::kPlaces, "places", "IP属地分布"},
    {ChartKind::kParticipants, "participants", "最活跃的参与者"},
    {ChartKind::kCoverage, "coverage", "采集覆盖"},
}};

inline QString ChartTitle(ChartKind kind) {
  return QString::fromUtf8(kChartNames[static_cast<std::size_t>(kind)].title);
}

// The chart of `kind` over `statistics`, with its title, axes and legend.
std::unique_ptr<QChart> MakeChart(ChartKind kind, const statistics::RunStatistics& statistics);

}  // namespace ui
