#pragma once

#include <string>

#include "sheets/Sheet.h"

namespace sheets {

// The bytes of `sheet` as an Excel workbook of one worksheet: the header in the first row,
// frozen so it stays in view, then the rows. A number cell whose text reads as a number is a
// number; everything else is a text cell, so a 16-digit id keeps every digit. libxlsxwriter
// writes only to a named file, so the workbook is made in a private temporary file and read back.
// Fails for what Excel cannot hold (a cell over 32 767 characters, too many rows) and for a
// temporary file that cannot be made, with `bytes` left empty.
SheetWriteResult XlsxBytes(const Sheet& sheet, std::string& bytes);

}  // namespace sheets
