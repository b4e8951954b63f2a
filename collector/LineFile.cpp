/*
 * Picks a file kind from a file name and a UTF-8 flag, then writes collected lines in that kind.
 * Names ending ".xlsx" become a workbook built by LineSheet, other CSV names get a header row made
 * from the line template, and anything else is plain text. Local-text kinds are written as header
 * plus lines unchanged. UTF-8 kinds convert everything into one buffer first. Every path reports
 * failure through `error` and returns false.
 */
#include "collector/LineFile.h"

#include <vector>

#include "collector/LineSheet.h"
#include "collector/ResultLines.h"
#include "platform/FileReplacement.h"
#include "platform/LocalCode.h"
#include "sheets/Sheet.h"
#include "text/TextOps.h"

namespace collector {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Only the file name's tail is lowered, so `ending` must already be lower case: "Out.XLSX" gives
// its last 5 bytes ".XLSX", lowered to ".xlsx", a match.
bool EndsWithIgnoringCase(std::string_view fileName, std::string_view ending) {
  return text::ToLower(text::Right(fileName, static_cast<text::Index>(ending.size()))) == ending;
}

// The lines are joined into one text and laid out by LineSheet under the template. On failure
// `error` takes the writer's detail.
bool SaveWorkbook(const std::filesystem::path& path, text::TextView lineTemplate,
                  std::span<const text::TextView> lines, std::string& error) {
  text::Text all;
  for (const text::TextView part : lines) {
    all += part;
  }
  sheets::SheetWriteResult written =
      sheets::WriteSheet(path.native(), LineSheet(lineTemplate, all), sheets::SheetFormat::kXlsx);
  if (!written.ok()) error = std::move(written.detail);
  return written.ok();
}

}  // namespace

LineFileKind LineFileKindFor(std::string_view fileName, bool utf8) {
  // The workbook test comes first, so the utf8 flag never applies to ".xlsx" names.
  if (EndsWithIgnoringCase(fileName, ".xlsx")) return LineFileKind::kWorkbook;
  if (IsCsvFileName(fileName)) return utf8 ? LineFileKind::kCsvUtf8 : LineFileKind::kCsv;
  return utf8 ? LineFileKind::kTextUtf8 : LineFileKind::kText;
}

bool SaveLines(const std::filesystem::path& path, LineFileKind kind, text::TextView lineTemplate,
               std::span<const text::TextView> lines, std::string& error) {
  if (kind == LineFileKind::kWorkbook) return SaveWorkbook(path, lineTemplate, lines, error);
  const bool csv = kind == LineFileKind::kCsv || kind == LineFileKind::kCsvUtf8;
  // A CSV header ends in "\r\n" like every line; text kinds get an empty header.
  const text::Text header = csv ? CsvHeaderLine(lineTemplate) + "\r\n" : text::Text();
  if (kind == LineFileKind::kText || kind == LineFileKind::kCsv) {
    // The header leads the parts even when empty, and the lines follow as they are, without
    // conversion.
    std::vector<std::string_view> parts{header};
    parts.insert(parts.end(), lines.begin(), lines.end());
    return platform::ReplaceFile(path, parts, error);
  }
  // Only the CSV UTF-8 kind starts with kByteOrderMark; header and lines are then appended
  // converted, in order.
  std::string utf8(kind == LineFileKind::kCsvUtf8 ? kByteOrderMark : "");
  platform::local_code::AppendUtf8(header, utf8);
  for (const text::TextView part : lines) {
    platform::local_code::AppendUtf8(part, utf8);
  }
  const std::string_view parts[] = {utf8};
  return platform::ReplaceFile(path, parts, error);
}

}  // namespace collector
