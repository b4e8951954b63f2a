/*
 * Writes a Sheet as CSV bytes. CsvBytes starts with the mark, then the header without formula
 * guards, then each row through AppendRecord. AppendRecord guards each non-number cell through
 * AppendField, which quotes a field only when it needs quoting.
 */
#include "sheets/CsvSheet.h"

#include <string_view>

namespace sheets {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

void AppendField(std::string& out, std::string_view field, bool guarded) {
  const bool guard = guarded && OpensFormula(field);
  // Without a comma, quote, CR or LF the field is written bare. Otherwise the guard goes inside
  // the quotes, so =1,2 becomes "'=1,2".
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
    if (guard) out += kFormulaGuard;
    out += field;
    return;
  }
  out += '"';
  if (guard) out += kFormulaGuard;
  for (const char c : field) {
    // Each quote is doubled, so a"b is written as "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

// A record; `guarded`: its text cells are values from outside, guarded against formulas.
void AppendRecord(std::string& out, const Row& row, bool guarded) {
  bool first = true;
  for (const Cell& cell : row) {
    if (!first) out += ',';
    first = false;
    AppendField(out, cell.text, guarded && !cell.number);
  }
  out += "\r\n";
}

}  // namespace

bool OpensFormula(std::string_view text) {
  return !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos;
}

std::string CsvBytes(const Sheet& sheet) {
  std::string out(kByteOrderMark);
  if (!sheet.header.empty()) AppendRecord(out, sheet.header, false);
  for (const Row& row : sheet.rows) {
    AppendRecord(out, row, true);
  }
  return out;
}

}  // namespace sheets
