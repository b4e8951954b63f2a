// The collected lines saved as files: text and CSV in GBK or UTF-8, and a workbook whose columns
// are the default template's values, read back from lines a user may have edited.

#include <gtest/gtest.h>

#include "collector/lines/EntryLine.h"
#include "collector/lines/LineFields.h"
#include "collector/lines/LineFile.h"
#include "collector/lines/LineSheet.h"
#include "collector/lines/ResultLines.h"
#include "support/TestText.h"
#include "support/XlsxParts.h"

namespace {

namespace fs = std::filesystem;
using test::Gbk;

// One row of the table: a line, and the five values it should give in the order nickname, id,
// time, address, comment, or nullopt when the line must not read as the default template's line.
struct FieldsCase {
  const char* name;
  std::string line;
  std::optional<std::array<std::string, 5>> fields;
  // gtest prints a parameter through this hook, so a failing case shows its name and not the bytes
  // of its line, some of which are GBK.
  friend void PrintTo(const FieldsCase& c, std::ostream* os) { *os << c.name; }
};

class DefaultLineFieldsTest : public testing::TestWithParam<FieldsCase> {};

TEST_P(DefaultLineFieldsTest, ReadsTheValuesBack) {
  const FieldsCase& c = GetParam();
  // DefaultLineFields returns either no value or exactly five strings.
  const auto fields = collector::DefaultLineFields(c.line);
  // Reading and not reading must agree first; only when both hold values are the five compared.
  ASSERT_EQ(fields.has_value(), c.fields.has_value());
  if (!fields) return;
  // The index is streamed so a failure tells which of the five values differs.
  for (std::size_t i = 0; i < 5; ++i)
    EXPECT_EQ((*fields)[i], (*c.fields)[i]) << i;
}

// The address ends in the id of the first cases, and the reader uses that match to place the id
// among the commas.
const std::string kAddress = "https://weibo.com/u/1234567890123456";

// With the id "1234567890123456" found again at the end of the address, everything between the "@"
// and the comma before the id is the nickname, and everything after the address's comma is the
// comment, so "1,2,3,<address>,x" stays one comment. In "AddressOfAnotherId" the id 4 is only part
// of 42, so the line is cut at its first four commas. The last argument names each instance after
// its case.
INSTANTIATE_TEST_SUITE_P(
    Lines, DefaultLineFieldsTest,
    testing::Values(
        FieldsCase{"Plain",
                   "@张三,1234567890123456,2024-05-01,https://weibo.com/u/1234567890123456,好",
                   {{"张三", "1234567890123456", "2024-05-01", kAddress, "好"}}},
        FieldsCase{"CommasInTheComment",
                   "@a,1234567890123456,t," + kAddress + ",1,2,3," + kAddress + ",x",
                   {{"a", "1234567890123456", "t", kAddress, "1,2,3," + kAddress + ",x"}}},
        // The address names the id: the commas of the nickname are told from the values'.
        FieldsCase{"CommasInTheNickname",
                   "@a,9,b,1234567890123456,t," + kAddress + ",c",
                   {{"a,9,b", "1234567890123456", "t", kAddress, "c"}}},
        // A like: no time, no comment.
        FieldsCase{"EmptyValues", "@x,42,,https://h/42,", {{"x", "42", "", "https://h/42", ""}}},
        // An id inside a longer number of the address is no match; the first commas then cut.
        FieldsCase{"AddressOfAnotherId",
                   "@n,4,t,https://h/u/42,c",
                   {{"n", "4", "t", "https://h/u/42", "c"}}},
        FieldsCase{"GbkText",
                   Gbk("@张三,12,10分钟前,http://h/12,你好，世界"),
                   {{Gbk("张三"), "12", Gbk("10分钟前"), "http://h/12", Gbk("你好，世界")}}},
        FieldsCase{"NoAt", "张三,1,t,a,c", std::nullopt},
        FieldsCase{"TooFewCommas", "@张三,1,t,a", std::nullopt},
        FieldsCase{"Empty", "", std::nullopt}),
    [](const testing::TestParamInfo<FieldsCase>& info) { return std::string(info.param.name); });

// Under the default template, a line that reads splits into five cells, and any other line is kept
// whole in a single cell.
TEST(LineSheetTest, TheDefaultTemplateGivesAColumnPerValue) {
  const sheets::Sheet sheet =
      collector::LineSheet(collector::kDefaultLineTemplate,
                           Gbk("@张三,1234567890123456,5月1日,http://h/u/1234567890123456,好\r\n"
                               "用户自己写的一行\r\n"
                               "\r\n"
                               "@李四,2,,http://h/u/2,"));
  // The header cells are the placeholders' names without their "#" marks, and the cells come out
  // as UTF-8 although the lines were GBK.
  const std::vector<std::string> header = {"昵称", "ID", "时间", "地址", "评论"};
  ASSERT_EQ(sheet.header.size(), header.size());
  for (std::size_t i = 0; i < header.size(); ++i)
    EXPECT_EQ(sheet.header[i].text, header[i]);
  // The empty line still makes a row with one empty cell, so rows stay in step with lines; the
  // last line needs no "\r\n" and nothing follows it.
  const std::vector<std::vector<std::string>> rows = {
      {"张三", "1234567890123456", "5月1日", "http://h/u/1234567890123456", "好"},
      {"用户自己写的一行"},
      {""},
      {"李四", "2", "", "http://h/u/2", ""}};
  ASSERT_EQ(sheet.rows.size(), rows.size());
  for (std::size_t r = 0; r < rows.size(); ++r) {
    ASSERT_EQ(sheet.rows[r].size(), rows[r].size()) << r;
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      EXPECT_EQ(sheet.rows[r][c].text, rows[r][c]) << r << "," << c;
      // No cell is a number, so the 16-digit id 1234567890123456 keeps all its digits, past the 15
      // significant digits a spreadsheet number holds.
      EXPECT_FALSE(sheet.rows[r][c].number);
    }
  }
}

// A template that is not the default one gives a single column.
TEST(LineSheetTest, AnotherTemplateGivesOneColumnOfLines) {
  // Placeholders in any letter case make the default template still.
  EXPECT_EQ(collector::LineSheet(Gbk("@#昵称#,#id#,#时间#,#地址#,#评论#"), "").header.size(), 5u);
  // The header drops the "#" marks and also the "@", so "#ID#,@#昵称#" heads its column "ID,昵称".
  const sheets::Sheet sheet =
      collector::LineSheet(Gbk("#ID#,@#昵称#"), Gbk("1,@张三\r\n2,@李四\r\n"));
  ASSERT_EQ(sheet.header.size(), 1u);
  EXPECT_EQ(sheet.header[0].text, "ID,昵称");
  ASSERT_EQ(sheet.rows.size(), 2u);
  // The line is one cell, kept with its comma and its "@".
  EXPECT_EQ(sheet.rows[1].size(), 1u);
  EXPECT_EQ(sheet.rows[1][0].text, "2,@李四");
}

// The kind follows the last extension in any letter case; the UTF-8 flag picks between the two
// text kinds and the two CSV kinds but leaves a workbook a workbook, and "a.xlsx.bak" or a name
// without an extension is text.
TEST(LineFileTest, TheNameAndTheEncodingChooseTheKind) {
  using collector::LineFileKind;
  const struct {
    const char* name;
    bool utf8;
    LineFileKind kind;
  } cases[] = {
      {"a.txt", false, LineFileKind::kText},     {"a.txt", true, LineFileKind::kTextUtf8},
      {"a", false, LineFileKind::kText},         {"a.CSV", false, LineFileKind::kCsv},
      {"a.csv", true, LineFileKind::kCsvUtf8},   {"a.xlsx", false, LineFileKind::kWorkbook},
      {"a.XLSX", true, LineFileKind::kWorkbook}, {"a.xlsx.bak", false, LineFileKind::kText},
  };
  // Streaming the name and the flag tells which row failed.
  for (const auto& c : cases) {
    EXPECT_EQ(collector::LineFileKindFor(c.name, c.utf8), c.kind) << c.name << c.utf8;
  }
}

// SaveLines writes the parts as one run of lines: GBK kinds keep the bytes, UTF-8 kinds convert
// them, and the two CSV kinds first write the header that the template "@#昵称#,#ID#" gives,
// "昵称,ID".
TEST(LineFileTest, EachKindWritesItsBytes) {
  const test::TempDir folder;
  const std::string lineTemplate = Gbk("@#昵称#,#ID#");
  const std::string first = Gbk("@张三,1\r\n");
  const std::string second = Gbk("@李四€,2\r\n");
  const std::string_view parts[] = {first, second};
  const struct {
    collector::LineFileKind kind;
    std::string bytes;
  } cases[] = {
      {collector::LineFileKind::kText, first + second},
      {collector::LineFileKind::kCsv, Gbk("昵称,ID\r\n") + first + second},
      {collector::LineFileKind::kTextUtf8, "@张三,1\r\n@李四€,2\r\n"},
      {collector::LineFileKind::kCsvUtf8, "\xEF\xBB\xBF昵称,ID\r\n@张三,1\r\n@李四€,2\r\n"},
  };
  for (const auto& c : cases) {
    // Every case writes to the same path, and each expects the whole file to be its own bytes, so
    // a save must replace what the previous case left there.
    const fs::path path = folder.path() / "lines";
    std::string error;
    ASSERT_TRUE(collector::SaveLines(path, c.kind, lineTemplate, parts, error)) << error;
    // The enum class does not stream, so the kind is printed as its number.
    EXPECT_EQ(test::FileContent(path), c.bytes) << static_cast<int>(c.kind);
  }
}

// In a UTF-8 CSV file, a cell that a value opens with "=", "+", "-" or "@" is written after an
// apostrophe, so no spreadsheet runs it; the template's own text is left alone, and the text
// and GBK CSV files keep their bytes.
TEST(LineFileTest, AUtf8CsvGuardsValuesThatOpenAsFormulas) {
  const test::TempDir folder;
  // A cell is guarded only where a value opens it: in "@a,1,t,u,ok,-2" the comment "ok,-2" puts
  // "-2" at the start of a cell, whereas "@=x" opens with the template's "@" and "a-b=c" opens
  // with a plain letter. Under "-#ID#,@#昵称#" the line "-1,@a,=b" holds one comma too many, so "@a"
  // and "=b" are both guarded; in "-1,@a,-b,c" the "c" still opens with no formula sign.
  const struct {
    std::string lineTemplate;
    std::vector<std::pair<std::string, std::string>> lines;  // as collected, as guarded
  } cases[] = {
      {"@#昵称#,#ID#,#时间#,#地址#,#评论#",
       {{"@=x,1,5月1日,http://h/u/1,=1+1", "@=x,1,5月1日,http://h/u/1,'=1+1"},
        {"@a,1,t,u,+1", "@a,1,t,u,'+1"},
        {"@a,1,t,u,@b", "@a,1,t,u,'@b"},
        {"@a,1,t,u,ok,-2", "@a,1,t,u,ok,'-2"},    // a comma of the comment's
        {"@n,b,=c,1,t,u,x", "@n,b,'=c,1,t,u,x"},  // of the nickname's
        {"@a,1,t,u,a-b=c", "@a,1,t,u,a-b=c"}}},
      {"#评论#", {{"-x", "'-x"}, {"=a,=b", "'=a,'=b"}, {"", ""}}},
      {"-#ID#,@#昵称#",
       // A value's comma leaves the cells after the first unknown: each is guarded.
       {{"-1,@=z", "-1,@=z"}, {"-1,@a,=b", "-1,'@a,'=b"}, {"-1,@a,-b,c", "-1,'@a,'-b,c"}}},
      {"#id#", {{"-5", "'-5"}, {"@5", "'@5"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lineTemplate);
    std::string collected, guarded;
    for (const auto& [line, written] : c.lines) {
      // The collected lines are GBK, while the guarded lines are what the UTF-8 file must hold.
      collected += Gbk(line) + "\r\n";
      guarded += written + "\r\n";
    }
    // In two parts, cut inside a line.
    const std::string_view parts[] = {std::string_view(collected).substr(0, 3),
                                      std::string_view(collected).substr(3)};
    // The header comes from the same function that SaveLines uses, turned into UTF-8 for the
    // comparison.
    const std::string header = test::Utf8(collector::CsvHeaderLine(Gbk(c.lineTemplate)));
    const fs::path path = folder.path() / "lines";
    std::string error;
    ASSERT_TRUE(collector::SaveLines(path, collector::LineFileKind::kCsvUtf8, Gbk(c.lineTemplate),
                                     parts, error));
    // Expected: byte-order mark, header, then the guarded lines.
    EXPECT_EQ(test::FileContent(path), "\xEF\xBB\xBF" + header + "\r\n" + guarded);
    // The GBK CSV adds a header in front and plain text does not, so only the tail is compared,
    // and in both that tail is the collected bytes unchanged.
    for (const auto kind : {collector::LineFileKind::kText, collector::LineFileKind::kCsv}) {
      ASSERT_TRUE(collector::SaveLines(path, kind, Gbk(c.lineTemplate), parts, error));
      EXPECT_TRUE(test::FileContent(path).ends_with(collected));
    }
  }
}

// Row 1 holds the header, so the first line lands in row 2, with its id in column B.
TEST(LineFileTest, AWorkbookHoldsTheIdsAsText) {
  const test::TempDir folder;
  const fs::path path = folder.path() / "lines.xlsx";
  const std::string lines = Gbk("@张三,1234567890123456,5月1日,http://h/u/1234567890123456,好\r\n");
  // In two parts, cut inside the id.
  const std::string_view parts[] = {std::string_view(lines).substr(0, 10),
                                    std::string_view(lines).substr(10)};
  std::string error;
  ASSERT_TRUE(collector::SaveLines(path, collector::LineFileKind::kWorkbook,
                                   collector::kDefaultLineTemplate, parts, error))
      << error;
  // A missing part reads as empty, so the cell lookup below fails instead of throwing.
  const std::string worksheet = test::XlsxPart(path, "xl/worksheets/sheet1.xml").value_or("");
  const std::string strings = test::XlsxPart(path, "xl/sharedStrings.xml").value_or("");
  const std::optional<test::XlsxCell> id = test::CellAt(worksheet, "B2");
  ASSERT_TRUE(id);
  // Type "s" is the xlsx shared-string type: the cell's value is an index into sharedStrings.xml,
  // so the id is text and not a number.
  EXPECT_EQ(id->type, "s");
  EXPECT_EQ(test::SharedString(strings, std::stoi(id->value)), "1234567890123456");
  const std::optional<test::XlsxCell> nickname = test::CellAt(worksheet, "A2");
  ASSERT_TRUE(nickname);
  EXPECT_EQ(test::SharedString(strings, std::stoi(nickname->value)), "张三");

  // A file that cannot be written is said in the system's words.
  EXPECT_FALSE(collector::SaveLines(folder.path() / "no" / "x.xlsx",
                                    collector::LineFileKind::kWorkbook,
                                    collector::kDefaultLineTemplate, parts, error));
  // The missing "no" folder makes the save fail, and the error carries the system's message for a
  // missing directory.
  EXPECT_EQ(error, "No such file or directory");
}

}  // namespace
