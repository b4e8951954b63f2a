#include "ui/common/GrowthLayout.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace ui {
namespace {

// The share of `extra` pixels an edge moves by, in whole pixels. Edges with the same share move
// alike, so controls that met or lined up at the design size still do.
int Moved(double share, int extra) {
  return static_cast<int>(std::floor(share * extra));
}

}  // namespace

void LayOutGrowth(const ControlSet& controls, std::span<const ControlEntry> table,
                  std::span<const EdgeShares> shares, const QWidget& root, QSize rootDesignSize) {
  QHash<QString, QSize> designSizes;
  for (const ControlEntry& entry : table) {
    designSizes.insert(QString::fromUtf8(entry.name), entry.geometry.size());
  }
  // Parents come before their children in the table, so a child sees its parent's new size.
  for (const ControlEntry& entry : table) {
    const auto found = std::find_if(shares.begin(), shares.end(), [&](const EdgeShares& edges) {
      return qstrcmp(edges.name, entry.name) == 0;
    });
    if (found == shares.end()) continue;
    const QWidget* parent = entry.parent ? controls.Find(entry.parent) : &root;
    const QSize design =
        entry.parent ? designSizes.value(QString::fromUtf8(entry.parent)) : rootDesignSize;
    const int extraWidth = std::max(parent->width() - design.width(), 0);
    const int extraHeight = std::max(parent->height() - design.height(), 0);
    const QRect& at = entry.geometry;
    const int left = at.left() + Moved(found->left, extraWidth);
    const int top = at.top() + Moved(found->top, extraHeight);
    const int right = at.left() + at.width() + Moved(found->right, extraWidth);
    const int bottom = at.top() + at.height() + Moved(found->bottom, extraHeight);
    controls.Find(entry.name)->setGeometry(left, top, right - left, bottom - top);
  }
}

}  // namespace ui
