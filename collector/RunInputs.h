#pragma once

// What a collection run is asked to do, with the defaults that the window shows at first, the
// settings file falls back to and tervane-collect starts from.

#include <optional>

#include "collector/EntryLine.h"
#include "collector/ListingKinds.h"
#include "text/Text.h"

namespace collector {

struct RunInputs {
  CollectType type = kListingKinds.front().type;
  // How the listing's items are read; the type's own shape when absent.
  std::optional<ItemShape> itemShape{};
  text::Text lineTemplate = text::Text(kDefaultLineTemplate);  // local text
  text::Index startPage = 1;                                   // below 1 counts as 1
  text::Index endPage = 0;                                     // 0 or less: to the last page
  // The bounds of the random wait after each page, in milliseconds, in either order; below 0
  // counts as 0.
  long long delay1Ms = 10;
  long long delay2Ms = 50;
  bool dateOnly = true;  // times keep only their date

  ItemShape ItemShapeToRead() const { return itemShape.value_or(KindOf(type).itemShape); }
};

}  // namespace collector
