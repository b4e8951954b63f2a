#pragma once

// The collection page's controls as data.

#include <span>

#include "ui/ControlTable.h"

namespace ui {

// Every control of the collection page, its geometry relative to the page control; the choices
// of listing come from the table of listing kinds. Parents come before their children.
std::span<const ControlEntry> CollectionPageTable();

}  // namespace ui
