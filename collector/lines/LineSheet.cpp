/*
 * Builds a spreadsheet sheet from the collected output lines: the local text is converted to
 * UTF-8, split at CR LF, and each line becomes one row. When the template equals the default one,
 * the header holds the five placeholder names and FieldRow splits each line into its values;
 * otherwise one column holds every line under the CSV header.
 */
#include "collector/lines/LineSheet.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "collector/lines/EntryLine.h"
#include "collector/lines/LineFields.h"
#include "collector/lines/ResultLines.h"
#include "platform/LocalCode.h"
#include "text/TextOps.h"

namespace collector {
namespace {

constexpr std::string_view kLineBreak = "\r\n";

std::string Utf8(text::TextView local) {
  std::string utf8;
  platform::local_code::AppendUtf8(local, utf8);
  return utf8;
}

sheets::Row FieldRow(std::string_view line) {
  const std::optional<std::array<std::string_view, 5>> fields = DefaultLineFields(line);
  // A line that DefaultLineFields cannot read goes whole into the first cell.
  if (!fields) return {{std::string(line)}};
  sheets::Row row;
  for (const std::string_view field : *fields) {
    row.push_back({std::string(field)});
  }
  return row;
}

}  // namespace

sheets::Sheet LineSheet(text::TextView lineTemplate, text::TextView lines) {
  const bool byField = text::CompareText(lineTemplate, kDefaultLineTemplate, false) == 0;
  sheets::Sheet sheet;
  if (byField) {
    for (const text::TextView placeholder :
         {kNicknamePlaceholder, kUserIdPlaceholder, kTimePlaceholder, kAddressPlaceholder,
          kCommentPlaceholder}) {
      // Drops the surrounding "#" characters, so "#ID#" heads its column as "ID".
      sheet.header.push_back({Utf8(placeholder.substr(1, placeholder.size() - 2))});
    }
  } else {
    sheet.header.push_back({Utf8(CsvHeaderLine(lineTemplate))});
  }
  // The text is converted before it is split, so the CR LF looked for below is searched in UTF-8.
  const std::string utf8 = Utf8(lines);
  const std::string_view all = utf8;
  // Because the loop stops once start reaches the end, a final CR LF adds no empty row:
  // "a\r\nb\r\n" gives two rows.
  for (std::size_t start = 0; start < all.size();) {
    std::size_t end = all.find(kLineBreak, start);
    if (end == std::string_view::npos) end = all.size();
    const std::string_view line = all.substr(start, end - start);
    sheet.rows.push_back(byField ? FieldRow(line) : sheets::Row{{std::string(line)}});
    start = end + kLineBreak.size();
  }
  return sheet;
}

}  // namespace collector
