/*
 * Runs the statistics page. The constructor builds four chart panels in a two-by-two grid, plus
 * two buttons that choose the source: the collection page's latest journal, or files the user
 * opens. Show replaces every view's chart with a new one from MakeChart. m_fromFiles and
 * m_drawnStamp decide in showEvent whether a showing redraws: opened files stay until the
 * latest-run button is pressed, and the latest journal is read again only when its stamp has
 * changed.
 */
#include "ui/charts/ChartsPage.h"

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <filesystem>
#include <string>

#include "ui/charts/ChartFiles.h"
#include "ui/collection/CollectionPage.h"
#include "ui/common/Desktop.h"
#include "ui/common/FileErrorText.h"
#include "ui/common/SaveFolders.h"

namespace ui {
namespace {

QString JournalErrorText(const QString& path, const std::string& error) {
  // Only an error containing "in use" is told apart. Every other error is reported as a file that
  // is not a readable journal.
  const QString why = error.find("in use") != std::string::npos
                          ? QStringLiteral("它正被一次采集使用，采集结束或停止后再看")
                          : QStringLiteral("它不是可以读取的采集记录");
  return QStringLiteral("无法读取采集记录 %1：%2。").arg(path, why);
}

// The journal at `path` as it is now: its name, and the time and size of its file and of its
// write-ahead log, where a run's latest pages are until they are checkpointed.
std::string JournalStamp(const std::filesystem::path& path) {
  std::string stamp = path.string();
  // Both the journal and its -wal file go into the stamp, so pages written only to the log still
  // change it.
  for (const std::filesystem::path& file : {path, std::filesystem::path(path.string() + "-wal")}) {
    std::error_code missing;
    const auto time = std::filesystem::last_write_time(file, missing);
    const auto size = std::filesystem::file_size(file, missing);
    // Each file adds "|time:size", or "|-" when it cannot be read, so a log that appears or
    // disappears also changes the stamp.
    stamp += missing ? std::string("|-")
                     : "|" + std::to_string(time.time_since_epoch().count()) + ":" +
                           std::to_string(size);
  }
  return stamp;
}

}  // namespace

ChartsPage::ChartsPage(Desktop& desktop, CollectionPage& source, QWidget* parent)
    : QWidget(parent), m_desktop(desktop), m_source(source) {
  auto* latest = new QPushButton(QStringLiteral("最近一次采集"));
  auto* open = new QPushButton(QStringLiteral("打开采集记录…"));
  latest->setObjectName(QStringLiteral("按钮最近一次采集"));
  open->setObjectName(QStringLiteral("按钮打开采集记录"));
  m_caption.setWordWrap(true);
  auto* top = new QHBoxLayout;
  top->addWidget(latest);
  top->addWidget(open);
  top->addWidget(&m_caption, 1);
  auto* grid = new QGridLayout;
  for (const ChartName& name : kChartNames) {
    const auto at = static_cast<int>(name.kind);
    // The kind's number picks the cell as at/2 and at%2: activity is top left, places top right,
    // participants bottom left, and coverage bottom right.
    grid->addWidget(MakePanel(name.kind), at / 2, at % 2);
  }
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(grid, 1);
  connect(latest, &QPushButton::clicked, this, [this] {
    // This button hands the page back to the latest run, so later showings follow it again.
    m_fromFiles = false;
    ShowLatestRun();
  });
  connect(open, &QPushButton::clicked, this, [this] {
    const QStringList paths = m_desktop.ChooseOpenFiles(
        this, QStringLiteral("打开采集记录"),
        {QStringLiteral("采集记录 (*.sqlite)"), QStringLiteral("全部文件 (*)")},
        m_source.journals()
            ? QString::fromStdString(m_source.journals()->Latest().parent_path().string())
            : QString());
    if (!paths.isEmpty()) ShowJournals(paths);
  });
  Show(statistics::RunStatistics());
}

QWidget* ChartsPage::MakePanel(ChartKind kind) {
  auto* panel = new QWidget;
  // The view takes the chart from the unique_ptr. Show later swaps that chart out and deletes it.
  auto* view = new QChartView(MakeChart(kind, statistics::RunStatistics()).release());
  view->setRenderHint(QPainter::Antialiasing);
  view->setMinimumSize(160, 120);
  // A chart is a picture to a screen reader: its view and the view's drawing area are named by
  // the chart's title.
  view->setAccessibleName(ChartTitle(kind));
  view->viewport()->setAccessibleName(ChartTitle(kind));
  // m_views is indexed by the kind's number, which is how view() reads it.
  m_views[static_cast<std::size_t>(kind)] = view;
  // The context menu saves the chart as either picture.
  auto* png = new QAction(QStringLiteral("保存为 PNG 图片…"), view);
  auto* svg = new QAction(QStringLiteral("保存为 SVG 图片…"), view);
  connect(png, &QAction::triggered, this, [this, kind] { SaveChart(kind, false); });
  connect(svg, &QAction::triggered, this, [this, kind] { SaveChart(kind, true); });
  view->addActions({png, svg});
  view->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* save = new QPushButton(QStringLiteral("保存图片…"));
  save->setAccessibleName(QStringLiteral("保存图片：") + ChartTitle(kind));
  save->setObjectName(QStringLiteral("按钮保存图片") +
                      QString::fromUtf8(kChartNames[static_cast<std::size_t>(kind)].fileName));
  // The button offers PNG first.
  connect(save, &QPushButton::clicked, this, [this, kind] { SaveChart(kind); });
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(save);
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view, 1);
  layout->addLayout(buttons);
  return panel;
}

void ChartsPage::Show(const statistics::RunStatistics& statistics) {
  for (const ChartName& name : kChartNames) {
    QChartView& shown = view(name.kind);
    QChart* old = shown.chart();
    shown.setChart(MakeChart(name.kind, statistics).release());
    // The old chart is deleted only after the new one is set, because setChart releases the chart
    // it replaces without deleting it.
    delete old;
  }
}

bool ChartsPage::ShowJournals(const QStringList& paths) {
  statistics::RunStatistics statistics;
  for (const QString& path : paths) {
    std::string error;
    // All paths are read into one RunStatistics. The first unreadable path ends the loop with a
    // message, and the charts are left as they were.
    if (!statistics.Read(path.toStdString(), error)) {
      m_desktop.ShowMessage(this, JournalErrorText(path, error));
      return false;
    }
  }
  Show(statistics);
  // This is set only after every read succeeded, so a failed open leaves showEvent still following
  // the latest run.
  m_fromFiles = true;
  QStringList names;
  for (const QString& path : paths) {
    names.append(QFileInfo(path).fileName());
  }
  m_caption.setText(QStringLiteral("采集记录：%1").arg(names.join(QStringLiteral("、"))));
  return true;
}

bool ChartsPage::ShowLatestRun() {
  const std::filesystem::path latest =
      m_source.journals() ? m_source.journals()->Latest() : std::filesystem::path();
  if (latest.empty()) {
    Show(statistics::RunStatistics());
    m_caption.setText(QStringLiteral("还没有采集记录：采集之后，这里显示最近一次采集的统计。"));
    return false;
  }
  const QString path = QString::fromStdString(latest.string());
  statistics::RunStatistics statistics;
  std::string error;
  if (!statistics.Read(latest.string(), error)) {
    // The failure goes into the caption rather than a message box, since this also runs on
    // showings. m_drawnStamp is left unchanged, so the next showing tries again.
    m_caption.setText(JournalErrorText(path, error));
    return false;
  }
  Show(statistics);
  m_caption.setText(QStringLiteral("最近一次采集：%1").arg(QFileInfo(path).fileName()));
  // The stamp is taken after the read and compared in showEvent to decide whether to redraw.
  m_drawnStamp = JournalStamp(latest);
  return true;
}

void ChartsPage::SaveChart(ChartKind kind, bool svgFirst) {
  QStringList filters{QStringLiteral("PNG 图片 (*.png)"), QStringLiteral("SVG 图片 (*.svg)")};
  if (svgFirst) filters.swapItemsAt(0, 1);
  const SaveChoice choice = m_source.saveFolders().Choose(
      m_desktop, this, SaveKind::kCharts,
      {ChartTitle(kind) + QStringLiteral(" 另存为"), filters, QStringLiteral("png")});
  if (choice.file.isEmpty()) return;
  // The extension decides first. A name ending in neither goes by the chosen filter, looked up in
  // the possibly swapped list: with svgFirst, filter 1 is PNG.
  const bool svg = choice.file.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive) ||
                   (!choice.file.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive) &&
                    filters.value(choice.filter).startsWith(QStringLiteral("SVG")));
  QChart& chart = *view(kind).chart();
  QString error;
  // The chart is saved at the size it has on the page now.
  if (!WriteChart(chart, chart.size().toSize(), svg ? ChartFormat::kSvg : ChartFormat::kPng,
                  choice.file, error)) {
    m_desktop.ShowMessage(
        this,
        QStringLiteral("无法保存图片 %1：%2").arg(choice.file, FileErrorText(error.toStdString())));
  }
}

void ChartsPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (m_fromFiles) return;
  const std::filesystem::path latest =
      m_source.journals() ? m_source.journals()->Latest() : std::filesystem::path();
  if (latest.empty() || JournalStamp(latest) != m_drawnStamp) ShowLatestRun();
}

}  // namespace ui
