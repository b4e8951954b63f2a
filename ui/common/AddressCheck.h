#pragma once

// The window's word on the lines of its address box that are no post address, said before a run
// begins.

#include <QString>

#include "text/Text.h"

namespace ui {

// For the lines of `addressList` (local text, CR LF lines, as the address box holds them) that
// are neither blank nor a post address, one line each, "第 2 行不是微博地址：hello", the first ten
// and how many more; empty when there is no such line.
QString BadAddressMessage(text::TextView addressList);

}  // namespace ui
