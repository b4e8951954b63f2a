#pragma once

// The collected lines as a table for a spreadsheet.

#include "sheets/Sheet.h"
#include "text/Text.h"

namespace collector {

// `lines` (local text, one line per CR LF) as a sheet in UTF-8. Under the default template each
// value is a column of its own, headed by its placeholder's name (昵称, ID, 时间, 地址, 评论), and
// a line that template cannot have made (the user typed it) fills the first column; under any other
// template one column holds the lines, headed as a CSV file is (CsvHeaderLine). Every cell is text:
// an id keeps its digits.
sheets::Sheet LineSheet(text::TextView lineTemplate, text::TextView lines);

}  // namespace collector
