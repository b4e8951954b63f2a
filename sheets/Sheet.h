#pragma once

// A table of text and numbers, and writing it as a file a spreadsheet opens: CSV in UTF-8 or an
// Excel workbook.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sheets {

struct Cell {
  std::string text;     // UTF-8
  bool number = false;  // a numeric cell in xlsx (the text is its decimal form)
};
using Row = std::vector<Cell>;
struct Sheet {
  Row header;
  std::vector<Row> rows;
};

enum class SheetFormat { kCsvUtf8, kXlsx };

// The format a file's name asks for: ".csv" or ".xlsx" (letter case ignored); nothing otherwise.
std::optional<SheetFormat> SheetFormatFor(std::string_view path);

struct SheetWriteResult {
  int error = 0;       // errno-like: 0 when the file was written
  std::string detail;  // why not, in the C library's words where the system said no
  bool ok() const { return error == 0; }
};

// CSV: UTF-8 with BOM, comma-separated, RFC 4180 quoting where needed, CR LF. XLSX
// (libxlsxwriter): text cells for text (ids stay text, never numbers), numbers for number cells,
// the header row frozen, rows past a worksheet's 1 048 575 on the next worksheet under the same
// header. The file is replaced whole or left as it was.
SheetWriteResult WriteSheet(const std::string& path, const Sheet& sheet, SheetFormat format);

}  // namespace sheets
