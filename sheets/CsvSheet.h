#pragma once

#include <string>
#include <string_view>

#include "sheets/Sheet.h"

namespace sheets {

// The bytes of `sheet` as a CSV file: a UTF-8 byte-order mark (spreadsheets take the file for
// UTF-8 only with it), the header unless it is empty, then the rows; fields separated by commas,
// records ended by CR LF, and a field quoted (its quotes doubled) when it holds a comma, a quote,
// CR or LF, as RFC 4180 says. The rows' text cells hold values from outside: one that would
// open as a formula (OpensFormula) is written after an apostrophe (kFormulaGuard), so a
// spreadsheet shows it as text and runs nothing; number cells and the header are written as
// they are.
std::string CsvBytes(const Sheet& sheet);

// Whether a spreadsheet would take a cell that begins with `text` for a formula: it begins with
// "=", "+", "-", "@", a tab or CR (OWASP's list for CSV injection).
bool OpensFormula(std::string_view text);

// What goes before such a cell's text: a spreadsheet shows the cell as the text after it.
inline constexpr char kFormulaGuard = '\'';

}  // namespace sheets
