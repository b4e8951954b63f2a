#include "sheets/XlsxSheet.h"

#include <fcntl.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <span>
#include <utility>

#include "platform/FileHandle.h"
#include "platform/FileReading.h"

namespace sheets {
namespace {

// A file of our own in the system's temporary folder, removed when this goes away.
class TemporaryFile {
 public:
  TemporaryFile() {
    std::error_code ignored;
    std::string pattern = (std::filesystem::temp_directory_path(ignored) / "tervane-sheet-XXXXXX");
    m_file = platform::FileHandle(::mkostemp(pattern.data(), O_CLOEXEC));
    if (m_file.valid()) m_name = std::move(pattern);
  }
  ~TemporaryFile() {
    if (!m_name.empty()) ::unlink(m_name.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  bool valid() const { return m_file.valid(); }
  const std::string& name() const { return m_name; }
  int descriptor() const { return m_file.get(); }

 private:
  platform::FileHandle m_file;
  std::string m_name;
};

// Owns a workbook until Close() writes it out; one never closed is written and freed anyway, as
// libxlsxwriter frees a workbook only by closing it.
class Workbook {
 public:
  explicit Workbook(const std::string& path) : m_workbook(workbook_new(path.c_str())) {}
  ~Workbook() {
    if (m_workbook) workbook_close(m_workbook);
  }
  Workbook(const Workbook&) = delete;
  Workbook& operator=(const Workbook&) = delete;

  lxw_workbook* get() const { return m_workbook; }
  lxw_error Close() { return workbook_close(std::exchange(m_workbook, nullptr)); }

 private:
  lxw_workbook* m_workbook;
};

std::optional<double> NumberIn(const std::string& text) {
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, failure] = std::from_chars(text.data(), end, value);
  // from_chars reads "inf" and "nan" too, which a workbook cannot hold as numbers.
  if (failure != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

lxw_error WriteRow(lxw_worksheet* worksheet, lxw_row_t rowIndex, const Row& row) {
  lxw_col_t column = 0;
  for (const Cell& cell : row) {
    const std::optional<double> number = cell.number ? NumberIn(cell.text) : std::nullopt;
    const lxw_error written =
        number ? worksheet_write_number(worksheet, rowIndex, column, *number, nullptr)
               : worksheet_write_string(worksheet, rowIndex, column, cell.text.c_str(), nullptr);
    if (written != LXW_NO_ERROR) return written;
    ++column;
  }
  return LXW_NO_ERROR;
}

// One worksheet: `header` (frozen) unless it is empty, then `rows`.
lxw_error WriteCells(lxw_worksheet* worksheet, const Row& header, std::span<const Row> rows) {
  lxw_row_t rowIndex = 0;
  if (!header.empty()) {
    if (const lxw_error written = WriteRow(worksheet, rowIndex++, header)) return written;
    worksheet_freeze_panes(worksheet, 1, 0);
  }
  for (const Row& row : rows) {
    if (const lxw_error written = WriteRow(worksheet, rowIndex++, row)) return written;
  }
  return LXW_NO_ERROR;
}

SheetWriteResult SystemFailure() {
  const int error = errno != 0 ? errno : EIO;
  return {error, std::strerror(error)};
}

SheetWriteResult LibraryFailure(lxw_error error) {
  // Files the library could not make or read are the system's refusal; the rest are limits of
  // the format (a cell too long, too many rows).
  if (error == LXW_ERROR_CREATING_XLSX_FILE || error == LXW_ERROR_CREATING_TMPFILE ||
      error == LXW_ERROR_READING_TMPFILE || error == LXW_ERROR_MEMORY_MALLOC_FAILED) {
    if (errno != 0) return SystemFailure();
  }
  return {error == LXW_ERROR_MEMORY_MALLOC_FAILED ? ENOMEM : EINVAL, lxw_strerror(error)};
}

}  // namespace

SheetWriteResult XlsxBytes(const Sheet& sheet, std::string& bytes, std::size_t worksheetRows) {
  bytes.clear();
  errno = 0;
  const TemporaryFile file;
  if (!file.valid()) return SystemFailure();
  Workbook workbook(file.name());
  if (!workbook.get()) return SystemFailure();
  const std::size_t rowsPerWorksheet =
      std::max<std::size_t>(worksheetRows - (sheet.header.empty() ? 0 : 1), 1);
  const std::span<const Row> rows = sheet.rows;
  std::size_t next = 0;
  do {
    // Named Sheet1, Sheet2, ... in turn.
    lxw_worksheet* worksheet = workbook_add_worksheet(workbook.get(), nullptr);
    if (!worksheet) return SystemFailure();
    const std::size_t count = std::min(rowsPerWorksheet, rows.size() - next);
    if (const lxw_error written = WriteCells(worksheet, sheet.header, rows.subspan(next, count))) {
      return LibraryFailure(written);
    }
    next += count;
  } while (next < rows.size());
  errno = 0;
  if (const lxw_error closed = workbook.Close()) return LibraryFailure(closed);

  std::string error;
  std::optional<std::string> content = platform::ReadAll(file.descriptor(), error);
  if (!content) return {errno != 0 ? errno : EIO, std::move(error)};
  bytes = std::move(*content);
  return {};
}

}  // namespace sheets
