#pragma once

// A chart written as a picture: PNG through QImage, SVG through QSvgGenerator (its texts kept as
// text), each file replaced whole or not at all.

#include <QSize>
#include <QString>

class QChart;

namespace ui {

enum class ChartFormat { kPng, kSvg };

// Writes `chart` drawn at `size` pixels to `path` in `format`. A chart shown in a view is drawn
// at `size` and given its own size back. False when the file could not be written, with `error`
// saying why (QFileDevice's words).
bool WriteChart(QChart& chart, QSize size, ChartFormat format, const QString& path, QString& error);

}  // namespace ui
