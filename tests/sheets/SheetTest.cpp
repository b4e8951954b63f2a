// Choosing a sheet's format by its file's name, and writing it where it cannot be written.

#include "sheets/Sheet.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>

#include "support/TestText.h"

namespace {

namespace fs = std::filesystem;
using sheets::SheetFormat;

// Each case pairs a path with the format its ending should pick. Case is ignored, and the ending
// must close the last path component, so a trailing slash, a further suffix or an extra letter
// give no format. A name that is only ".xlsx" still counts, and ".xls" is not taken for ".xlsx".
TEST(SheetTest, TheNamesEndingChoosesTheFormat) {
  const struct {
    const char* path;
    std::optional<SheetFormat> format;
  } cases[] = {
      {"a.csv", SheetFormat::kCsvUtf8},
      {"/x/参与者.CSV", SheetFormat::kCsvUtf8},
      {"a.xlsx", SheetFormat::kXlsx},
      {"a.XlSx", SheetFormat::kXlsx},
      {".xlsx", SheetFormat::kXlsx},
      {"a.xls", std::nullopt},
      {"a.txt", std::nullopt},
      {"a.csv.txt", std::nullopt},
      {"csv", std::nullopt},
      {"", std::nullopt},
      {"a.xlsx/", std::nullopt},
      {"a.xlsxx", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(sheets::SheetFormatFor(c.path), c.format) << c.path;
}

// A CSV written to disk holds exactly the sheet's CSV bytes: the byte order mark, then each row
// ended by CRLF.
TEST(SheetTest, ACsvFileHoldsTheBytesOfTheSheet) {
  const test::TempDir folder;
  const fs::path path = folder.path() / "a.csv";
  const sheets::Sheet sheet{{{"ID"}}, {{{"1"}}}};
  ASSERT_TRUE(sheets::WriteSheet(path.string(), sheet, SheetFormat::kCsvUtf8).ok());
  EXPECT_EQ(test::FileContent(path), "\xEF\xBB\xBFID\r\n1\r\n");
}

// Every unwritable path is tried in both formats, and each try must fail with the given errno
// value and a readable detail. The check after the loop then requires that no try left a partial
// file behind.
TEST(SheetTest, UnwritablePathsFailWithTheReasonAndLeaveNoFile) {
  const test::TempDir folder;
  const fs::path plainFile = folder.path() / "plain";
  // A regular file, so a path beneath it fails with ENOTDIR rather than ENOENT.
  std::ofstream(plainFile) << "x";
  const struct {
    const char* name;
    fs::path path;
    int error;
    std::string detail;
  } cases[] = {
      {"MissingFolder", folder.path() / "missing" / "a", ENOENT, "No such file or directory"},
      {"UnderAFile", plainFile / "a", ENOTDIR, "Not a directory"},
      {"AFolder", folder.path(), EINVAL,
       folder.path().string() + " is a folder, not a regular file"},
      {"ADevice", "/dev/full", EINVAL, "/dev/full is a character device, not a regular file"},
      {"NoName", "", EINVAL, "no file name"},
  };
  const sheets::Sheet sheet{{{"ID"}}, {{{"1"}}}};
  for (const auto& c : cases) {
    for (const SheetFormat format : {SheetFormat::kCsvUtf8, SheetFormat::kXlsx}) {
      SCOPED_TRACE(std::string(c.name) + (format == SheetFormat::kXlsx ? " xlsx" : " csv"));
      const sheets::SheetWriteResult written = sheets::WriteSheet(c.path.string(), sheet, format);
      EXPECT_FALSE(written.ok());
      EXPECT_EQ(written.error, c.error);
      EXPECT_EQ(written.detail, c.detail);
    }
  }
  // Nothing was left behind: the folder holds the plain file alone.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

}  // namespace
