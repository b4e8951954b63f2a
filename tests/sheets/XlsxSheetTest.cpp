// A workbook read back: ids stay text, counts are numbers, the header stays in view.

#include "sheets/XlsxSheet.h"

#include <gtest/gtest.h>

#include <fstream>

#include "sheets/Sheet.h"
#include "support/TestText.h"
#include "support/XlsxParts.h"

namespace {

using sheets::Cell;

class XlsxSheetTest : public testing::Test {
 protected:
  // Writes `sheet` to a workbook and reads back its worksheet and shared strings.
  void Write(const sheets::Sheet& sheet) {
    const sheets::SheetWriteResult written =
        sheets::WriteSheet(m_path.string(), sheet, sheets::SheetFormat::kXlsx);
    ASSERT_TRUE(written.ok()) << written.detail;
    const std::optional<std::string> worksheet = test::XlsxPart(m_path, "xl/worksheets/sheet1.xml");
    ASSERT_TRUE(worksheet);
    m_worksheet = *worksheet;
    m_strings = test::XlsxPart(m_path, "xl/sharedStrings.xml").value_or("");
  }
  // The text of a shared-string cell; nothing for a cell of another type.
  std::optional<std::string> TextAt(const std::string& reference) const {
    const std::optional<test::XlsxCell> cell = test::CellAt(m_worksheet, reference);
    if (!cell || cell->type != "s") return std::nullopt;
    return test::SharedString(m_strings, std::stoi(cell->value));
  }
  // The value of a number cell; nothing for a cell of another type.
  std::optional<std::string> NumberAt(const std::string& reference) const {
    const std::optional<test::XlsxCell> cell = test::CellAt(m_worksheet, reference);
    if (!cell || !cell->type.empty()) return std::nullopt;
    return cell->value;
  }

  test::TempDir m_folder;
  std::filesystem::path m_path = m_folder.path() / "参与者.xlsx";
  std::string m_worksheet;
  std::string m_strings;
};

TEST_F(XlsxSheetTest, IdsAreTextCountsAreNumbersAndTheHeaderIsFrozen) {
  Write({{Cell{"昵称"}, Cell{"ID"}, Cell{"评论"}, Cell{"首次时间"}},
         {{Cell{"甲 😀"}, Cell{"1234567890123456789"}, Cell{"3", true}, Cell{"2024-05-01 10:00"}},
          {Cell{"<b>&\"乙\"</b>"}, Cell{"0042"}, Cell{"12", true}, Cell{""}}}});

  EXPECT_EQ(TextAt("A1"), "昵称");
  EXPECT_EQ(TextAt("D1"), "首次时间");
  EXPECT_EQ(TextAt("A2"), "甲 😀");
  // 19 digits and a leading zero: either would be mangled as a number.
  EXPECT_EQ(TextAt("B2"), "1234567890123456789");
  EXPECT_EQ(TextAt("B3"), "0042");
  EXPECT_EQ(NumberAt("C2"), "3");
  EXPECT_EQ(NumberAt("C3"), "12");
  EXPECT_EQ(TextAt("A3"), "<b>&\"乙\"</b>");
  EXPECT_EQ(TextAt("D2"), "2024-05-01 10:00");

  EXPECT_NE(m_worksheet.find(R"(<pane ySplit="1" topLeftCell="A2" activePane="bottomLeft" )"
                             R"(state="frozen"/>)"),
            std::string::npos)
      << m_worksheet;
}

TEST_F(XlsxSheetTest, ANumberCellThatReadsAsNoNumberStaysText) {
  Write({{Cell{"n"}},
         {{Cell{"12abc", true}}, {Cell{"inf", true}}, {Cell{"-1.5", true}}, {Cell{"", true}}}});
  EXPECT_EQ(TextAt("A2"), "12abc");
  EXPECT_EQ(TextAt("A3"), "inf");
  EXPECT_EQ(NumberAt("A4"), "-1.5");
  EXPECT_FALSE(test::CellAt(m_worksheet, "A5"));  // an empty cell is no cell at all
}

TEST_F(XlsxSheetTest, WithoutAHeaderNothingIsFrozen) {
  Write({{}, {{Cell{"a"}, Cell{"7", true}}}});
  EXPECT_EQ(TextAt("A1"), "a");
  EXPECT_EQ(NumberAt("B1"), "7");
  EXPECT_EQ(m_worksheet.find("<pane"), std::string::npos);
}

// Rows past what a worksheet holds go on in the next worksheet, under the same frozen header;
// here a worksheet holds 3 rows, the header's included.
TEST_F(XlsxSheetTest, RowsPastAWorksheetGoOnInTheNext) {
  const struct {
    std::size_t rows;
    std::size_t worksheets;
  } cases[] = {{0, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rows);
    sheets::Sheet sheet{{Cell{"ID"}, Cell{"n"}}, {}};
    for (std::size_t row = 0; row < c.rows; ++row) {
      sheet.rows.push_back({Cell{std::to_string(100 + row)}, Cell{std::to_string(row), true}});
    }
    std::string bytes;
    ASSERT_TRUE(sheets::XlsxBytes(sheet, bytes, 3).ok());
    std::ofstream(m_path, std::ios::binary) << bytes;
    m_strings = test::XlsxPart(m_path, "xl/sharedStrings.xml").value_or("");
    std::size_t row = 0;
    for (std::size_t number = 1; number <= c.worksheets; ++number) {
      const std::string part = "xl/worksheets/sheet" + std::to_string(number) + ".xml";
      m_worksheet = test::XlsxPart(m_path, part).value_or("");
      EXPECT_EQ(TextAt("A1"), "ID") << part;
      EXPECT_NE(m_worksheet.find(R"(state="frozen")"), std::string::npos) << part;
      for (const std::string at : {"2", "3"}) {
        EXPECT_EQ(TextAt("A" + at),
                  row < c.rows ? std::optional(std::to_string(100 + row)) : std::nullopt)
            << part << " A" << at;
        row += row < c.rows ? 1 : 0;
      }
    }
    EXPECT_EQ(row, c.rows);
    const std::string next = "xl/worksheets/sheet" + std::to_string(c.worksheets + 1) + ".xml";
    EXPECT_FALSE(test::XlsxPart(m_path, next));
  }
}

TEST_F(XlsxSheetTest, ACellLongerThanExcelTakesFailsAndLeavesTheOldFile) {
  Write({{Cell{"old"}}, {}});
  const std::string before = test::FileContent(m_path);
  const sheets::Sheet tooLong{{Cell{"x"}}, {{Cell{std::string(32768, 'a')}}}};
  const sheets::SheetWriteResult written =
      sheets::WriteSheet(m_path.string(), tooLong, sheets::SheetFormat::kXlsx);
  EXPECT_FALSE(written.ok());
  EXPECT_FALSE(written.detail.empty());
  EXPECT_EQ(test::FileContent(m_path), before);
}

}  // namespace
