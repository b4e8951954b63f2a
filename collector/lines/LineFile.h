#pragma once

// Saving the collected lines as a file: GBK or UTF-8 text, GBK or UTF-8 CSV, or an Excel
// workbook.

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "text/Text.h"

namespace collector {

enum class LineFileKind {
  kText,      // the lines as they are: GBK, CR LF
  kCsv,       // the CSV header line (CsvHeaderLine), then the lines
  kTextUtf8,  // kText in UTF-8
  kCsvUtf8,   // kCsv in UTF-8, after a byte-order mark so spreadsheets read it as UTF-8
  kWorkbook,  // an Excel workbook of the lines' sheet (LineSheet)
};

// The kind of file a save to `fileName` writes: a workbook for a name ending in ".xlsx", CSV
// for one ending in ".csv" (in any letter case), else text; in UTF-8 with `utf8`, else GBK.
LineFileKind LineFileKindFor(std::string_view fileName, bool utf8);

// Writes `lines` (local text: the output, CR LF lines, in parts one after another) to `path` as
// `kind`; a CSV header and a workbook's columns follow `lineTemplate`. The file is replaced
// whole or left as it was; false with `error` saying why (in the C library's words where the
// system refused).
bool SaveLines(const std::filesystem::path& path, LineFileKind kind, text::TextView lineTemplate,
               std::span<const text::TextView> lines, std::string& error);

}  // namespace collector
