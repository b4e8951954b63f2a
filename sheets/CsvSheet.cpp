#include "sheets/CsvSheet.h"

#include <string_view>

namespace sheets {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

void AppendField(std::string& out, std::string_view field) {
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
    out += field;
    return;
  }
  out += '"';
  for (const char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

void AppendRecord(std::string& out, const Row& row) {
  bool first = true;
  for (const Cell& cell : row) {
    if (!first) out += ',';
    first = false;
    AppendField(out, cell.text);
  }
  out += "\r\n";
}

}  // namespace

std::string CsvBytes(const Sheet& sheet) {
  std::string out(kByteOrderMark);
  if (!sheet.header.empty()) AppendRecord(out, sheet.header);
  for (const Row& row : sheet.rows) {
    AppendRecord(out, row);
  }
  return out;
}

}  // namespace sheets
