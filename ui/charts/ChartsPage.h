#pragma once

// The 统计 page: the four charts of a run, the window's latest (the one just made, or stopped)
// or of journals opened from files, each saved as PNG or SVG by its button or its context menu.

#include <QLabel>
#include <QStringList>
#include <QWidget>
#include <array>
#include <string>

#include "ui/charts/ChartFigures.h"

class QChartView;

namespace ui {

class CollectionPage;
class Desktop;

class ChartsPage final : public QWidget {
 public:
  // The window's runs and the folders of saved files are `source`'s.
  ChartsPage(Desktop& desktop, CollectionPage& source, QWidget* parent = nullptr);

  // Shows the charts of the runs of the journals at `paths`, each item counted once; a file
  // that is no journal that can be read is named in a message, and the charts stay as they were.
  bool ShowJournals(const QStringList& paths);
  // Shows the charts of the window's latest run; false when there is none, or it cannot be read
  // now (a run under way holds it), and the caption says so.
  bool ShowLatestRun();
  // Asks for a file and saves the chart of `kind` into it at its size on the page, as PNG or
  // SVG by the type chosen; `svgFirst` offers SVG first (the context menu's second entry).
  void SaveChart(ChartKind kind, bool svgFirst = false);

  QChartView& view(ChartKind kind) { return *m_views[static_cast<std::size_t>(kind)]; }
  QString caption() const { return m_caption.text(); }

 protected:
  // Each time the page is shown, the charts follow the latest run, unless journals opened from
  // files are shown; a journal that has not changed since it was drawn is not read again.
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* MakePanel(ChartKind kind);
  void Show(const statistics::RunStatistics& statistics);

  Desktop& m_desktop;
  CollectionPage& m_source;
  QLabel m_caption;
  std::array<QChartView*, kChartNames.size()> m_views{};
  bool m_fromFiles = false;  // the charts are of journals opened from files
  std::string m_drawnStamp;  // which latest run the charts show, and as it was then
};

}  // namespace ui
