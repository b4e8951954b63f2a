#pragma once

#include <string>

#include "sheets/Sheet.h"

namespace sheets {

// The bytes of `sheet` as a CSV file: a UTF-8 byte-order mark (spreadsheets take the file for
// UTF-8 only with it), the header unless it is empty, then the rows; fields separated by commas,
// records ended by CR LF, and a field quoted (its quotes doubled) when it holds a comma, a quote,
// CR or LF, as RFC 4180 says.
std::string CsvBytes(const Sheet& sheet);

}  // namespace sheets
