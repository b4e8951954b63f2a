#include "collector/lines/LineFile.h"

#include <algorithm>
#include <vector>

#include "collector/lines/EntryLine.h"
#include "collector/lines/LineSheet.h"
#include "collector/lines/ResultLines.h"
#include "platform/FileReplacement.h"
#include "platform/LocalCode.h"
#include "sheets/CsvSheet.h"
#include "sheets/Sheet.h"
#include "text/TextOps.h"

namespace collector {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool EndsWithIgnoringCase(std::string_view fileName, std::string_view ending) {
  return text::ToLower(text::Right(fileName, static_cast<text::Index>(ending.size()))) == ending;
}

text::Text Joined(std::span<const text::TextView> parts) {
  text::Text all;
  for (const text::TextView part : parts) {
    all += part;
  }
  return all;
}

bool SaveWorkbook(const std::filesystem::path& path, text::TextView lineTemplate,
                  std::span<const text::TextView> lines, std::string& error) {
  sheets::SheetWriteResult written = sheets::WriteSheet(
      path.native(), LineSheet(lineTemplate, Joined(lines)), sheets::SheetFormat::kXlsx);
  if (!written.ok()) error = std::move(written.detail);
  return written.ok();
}

// For each cell of the template's text (cut at its commas), whether the template's own text
// opens it rather than a value.
std::vector<bool> CellsTheTemplateOpens(text::TextView lineTemplate) {
  std::vector<bool> opens;
  for (std::size_t start = 0; start <= lineTemplate.size();) {
    const std::size_t comma = std::min(lineTemplate.find(',', start), lineTemplate.size());
    const text::TextView cell = lineTemplate.substr(start, comma - start);
    opens.push_back(!cell.empty() && !StartsWithPlaceholder(cell));
    start = comma + 1;
  }
  return opens;
}

// `line` (local text) onto `out`, each cell that a value opens written after an apostrophe when
// it would open as a formula. A cell opens at the line's start and after each comma. The
// template's own text opens the first cell where the template begins with text, and any cell
// where the template's does if the line has as many commas as the template; in a line whose
// values brought commas of their own, which cell is which cannot be told, so every cell after
// the first counts as a value's.
void AppendGuardedLine(text::TextView line, const std::vector<bool>& templateOpens,
                       text::Text& out) {
  const bool sameCells = static_cast<std::size_t>(std::count(line.begin(), line.end(), ',')) + 1 ==
                         templateOpens.size();
  for (std::size_t cell = 0, start = 0; start <= line.size(); ++cell) {
    const std::size_t comma = std::min(line.find(',', start), line.size());
    const bool templateText = (cell == 0 || sameCells) && templateOpens[cell];
    if (!templateText && sheets::OpensFormula(line.substr(start))) out += sheets::kFormulaGuard;
    out.append(line, start, comma - start + (comma < line.size() ? 1 : 0));
    start = comma + 1;
  }
}

// The lines of a UTF-8 CSV file (local text, CR LF lines, in parts that may cut a line), values
// that would open a cell as a formula guarded.
text::Text GuardedLines(text::TextView lineTemplate, std::span<const text::TextView> lines) {
  const std::vector<bool> templateOpens = CellsTheTemplateOpens(lineTemplate);
  const text::Text all = Joined(lines);
  text::TextView rest = all;
  text::Text guarded;
  guarded.reserve(all.size() + all.size() / 64);
  while (!rest.empty()) {
    const std::size_t end = std::min(rest.find("\r\n"), rest.size());
    AppendGuardedLine(rest.substr(0, end), templateOpens, guarded);
    guarded.append(rest.substr(end, 2));
    rest.remove_prefix(std::min(end + 2, rest.size()));
  }
  return guarded;
}

}  // namespace

LineFileKind LineFileKindFor(std::string_view fileName, bool utf8) {
  if (EndsWithIgnoringCase(fileName, ".xlsx")) return LineFileKind::kWorkbook;
  if (IsCsvFileName(fileName)) return utf8 ? LineFileKind::kCsvUtf8 : LineFileKind::kCsv;
  return utf8 ? LineFileKind::kTextUtf8 : LineFileKind::kText;
}

bool SaveLines(const std::filesystem::path& path, LineFileKind kind, text::TextView lineTemplate,
               std::span<const text::TextView> lines, std::string& error) {
  if (kind == LineFileKind::kWorkbook) return SaveWorkbook(path, lineTemplate, lines, error);
  const bool csv = kind == LineFileKind::kCsv || kind == LineFileKind::kCsvUtf8;
  const text::Text header = csv ? CsvHeaderLine(lineTemplate) + "\r\n" : text::Text();
  if (kind == LineFileKind::kText || kind == LineFileKind::kCsv) {
    std::vector<std::string_view> parts{header};
    parts.insert(parts.end(), lines.begin(), lines.end());
    return platform::ReplaceFile(path, parts, error);
  }
  std::string utf8(kind == LineFileKind::kCsvUtf8 ? kByteOrderMark : "");
  platform::local_code::AppendUtf8(header, utf8);
  if (kind == LineFileKind::kCsvUtf8) {
    // A spreadsheet opens this file: a value from the service must not run as a formula.
    platform::local_code::AppendUtf8(GuardedLines(lineTemplate, lines), utf8);
  } else {
    for (const text::TextView part : lines) {
      platform::local_code::AppendUtf8(part, utf8);
    }
  }
  const std::string_view parts[] = {utf8};
  return platform::ReplaceFile(path, parts, error);
}

}  // namespace collector
