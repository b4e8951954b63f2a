/*
 * Renders a chart into a PNG or SVG file. WriteChart opens a QSaveFile and paints a white
 * background, then draws the chart through Draw. It commits the file only when both painting and
 * saving succeeded, so a failure leaves any earlier file at that path as it was.
 */
#include "ui/charts/ChartFiles.h"

#include <QChart>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <memory>

namespace ui {
namespace {

// Draws `chart` at `size` with `painter`, in a scene of its own when it has none.
void Draw(QChart& chart, QSize size, QPainter& painter) {
  std::unique_ptr<QGraphicsScene> ownScene;
  // Rendering goes through a scene, so a chart without one is put in a temporary scene. It is
  // removed again before that scene is destroyed, because a scene deletes the items it still
  // holds.
  if (chart.scene() == nullptr) {
    ownScene = std::make_unique<QGraphicsScene>();
    ownScene->addItem(&chart);
  }
  const QSizeF shown = chart.size();
  const QPointF at = chart.pos();
  // The chart is moved to the origin and resized, so the rendered rectangle is exactly the chart.
  // A chart in a view gets its size and position back afterwards.
  chart.setPos(0, 0);
  chart.resize(size);
  painter.setRenderHint(QPainter::Antialiasing);
  chart.scene()->render(&painter, QRectF(QPointF(0, 0), size), QRectF(QPointF(0, 0), size));
  if (ownScene) {
    ownScene->removeItem(&chart);
  } else {
    chart.resize(shown);
    chart.setPos(at);
  }
}

}  // namespace

bool WriteChart(QChart& chart, QSize size, ChartFormat format, const QString& path,
                QString& error) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    error = file.errorString();
    return false;
  }
  bool written = true;
  if (format == ChartFormat::kPng) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    Draw(chart, size, painter);
    // Painting has to end before the image is saved.
    painter.end();
    written = image.save(&file, "PNG");
  } else {
    QSvgGenerator svg;
    svg.setOutputDevice(&file);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(chart.title());
    QPainter painter(&svg);
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    // This painter ends when the block closes, before commit, which finishes the SVG output.
    Draw(chart, size, painter);
  }
  if (!written || !file.commit()) {
    error = file.errorString();
    return false;
  }
  return true;
}

}  // namespace ui
