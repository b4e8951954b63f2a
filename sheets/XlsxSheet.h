#pragma once

#include <cstddef>
#include <string>

#include "sheets/Sheet.h"

namespace sheets {

// The rows a worksheet holds, the header's included.
inline constexpr std::size_t kWorksheetRows = 1'048'576;

// The bytes of `sheet` as an Excel workbook: the header in the first row, frozen so it stays in
// view, then the rows. Rows past what a worksheet holds (`worksheetRows`, the header's
// included) go on in a next worksheet (Sheet2, Sheet3, ...) under the same header. A number
// cell whose text reads as a number is a number; everything else is a text cell, so a 16-digit
// id keeps every digit. libxlsxwriter writes only to a named file, so the workbook is made in a
// private temporary file and read back. Fails for what Excel cannot hold (a cell over 32 767
// characters) and for a temporary file that cannot be made, with `bytes` left empty.
SheetWriteResult XlsxBytes(const Sheet& sheet, std::string& bytes,
                           std::size_t worksheetRows = kWorksheetRows);

}  // namespace sheets
