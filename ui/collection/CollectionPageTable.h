#pragma once

// The collection page's controls as data.

#include <QSize>
#include <span>

#include "ui/common/ControlTable.h"
#include "ui/common/GrowthLayout.h"

namespace ui {

// The page's size at which its controls sit as the table places them: the page control's
// design size, which the page covers.
inline constexpr QSize kCollectionPageDesignSize{746, 480};

// Every control of the collection page, its geometry relative to the page control; the choices
// of listing come from the table of listing kinds. Parents come before their children.
std::span<const ControlEntry> CollectionPageTable();

// How the page's controls follow a page larger than its design size: the address box and the
// output box take the extra room, shared between the two groups as their design widths are;
// the controls beside and below them keep their places relative to them, so their order and
// alignment hold. Controls not named stay where the table puts them.
std::span<const EdgeShares> CollectionPageGrowth();

// The page's fields named by their visible labels, for screen readers.
std::span<const AccessibleName> CollectionPageFieldNames();

}  // namespace ui
