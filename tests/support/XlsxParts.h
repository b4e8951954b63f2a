#pragma once

// Reading a written workbook back: its parts are XML files in a zip archive.

#include <filesystem>
#include <optional>
#include <string>

namespace test {

// The part `member` (say "xl/worksheets/sheet1.xml") of the workbook at `path`, as unzip
// extracts it; nothing when the archive or the part cannot be read.
std::optional<std::string> XlsxPart(const std::filesystem::path& path, const std::string& member);

// A cell of a worksheet's XML, as its `<c r="B2" ...>...</c>` element; empty when there is none.
struct XlsxCell {
  std::string type;   // the t attribute: "s" for a shared string, empty for a number
  std::string value;  // the text of <v>
};
std::optional<XlsxCell> CellAt(const std::string& worksheetXml, const std::string& reference);

// The text of the shared string at `index` in a workbook's sharedStrings.xml, its entities read.
std::optional<std::string> SharedString(const std::string& sharedStringsXml, int index);

}  // namespace test
