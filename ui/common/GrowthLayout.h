#pragma once

// Controls of a layout table that grow with their parent: each edge of a control follows its
// share of the room the parent gained beyond the parent's design size.

#include <QSize>
#include <span>

#include "ui/common/ControlSet.h"
#include "ui/common/ControlTable.h"

namespace ui {

// How far each edge of the control `name` moves with its parent's extra room: the left and
// right edges by their share of the extra width, the top and bottom edges by their share of the
// extra height. 0 keeps an edge where the design has it, 1 moves it with the parent's far edge.
struct EdgeShares {
  const char* name;
  double left;
  double right;
  double top;
  double bottom;
};

// Places the controls that `shares` names for the present size of their parents: `root` is the
// table's own widget, whose design size is `rootDesignSize`; every other parent has the size its
// row of `table` gives. A parent smaller than its design size counts as of that size, so nothing
// moves at the design size or below it. Controls `shares` does not name stay where they are.
void LayOutGrowth(const ControlSet& controls, std::span<const ControlEntry> table,
                  std::span<const EdgeShares> shares, const QWidget& root, QSize rootDesignSize);

}  // namespace ui
