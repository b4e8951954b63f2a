#include <cctype>
#include <cerrno>
#include <string_view>

#include "platform/FileReplacement.h"
#include "sheets/CsvSheet.h"
#include "sheets/Sheet.h"
#include "sheets/XlsxSheet.h"

namespace sheets {
namespace {

bool EndsWithIgnoringCase(std::string_view text, std::string_view ending) {
  if (text.size() < ending.size()) return false;
  text.remove_prefix(text.size() - ending.size());
  for (std::size_t i = 0; i < ending.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != ending[i]) return false;
  }
  return true;
}

}  // namespace

std::optional<SheetFormat> SheetFormatFor(std::string_view path) {
  if (EndsWithIgnoringCase(path, ".csv")) return SheetFormat::kCsvUtf8;
  if (EndsWithIgnoringCase(path, ".xlsx")) return SheetFormat::kXlsx;
  return std::nullopt;
}

SheetWriteResult WriteSheet(const std::string& path, const Sheet& sheet, SheetFormat format) {
  std::string bytes;
  if (format == SheetFormat::kCsvUtf8) {
    bytes = CsvBytes(sheet);
  } else if (SheetWriteResult made = XlsxBytes(sheet, bytes); !made.ok()) {
    return made;
  }
  const std::string_view parts[] = {bytes};
  std::string error;
  errno = 0;
  if (platform::ReplaceFile(path, parts, error)) return {};
  // A file that is there but is no regular file (a folder, a device) is refused before the
  // system is asked, so errno says nothing then.
  return {errno != 0 ? errno : EINVAL, std::move(error)};
}

}  // namespace sheets
