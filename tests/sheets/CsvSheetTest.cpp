// The bytes of a CSV sheet: what a spreadsheet needs to open UTF-8 text with commas, quotes and
// line breaks in its fields, and to run no value as a formula.

#include "sheets/CsvSheet.h"

#include <gtest/gtest.h>

namespace {

using sheets::Cell;

struct FieldCase {
  const char* name;
  std::string field;
  std::string written;
  friend void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }
};

class CsvFieldTest : public testing::TestWithParam<FieldCase> {};

TEST_P(CsvFieldTest, QuotesOnlyWhatNeedsIt) {
  const FieldCase& c = GetParam();
  const sheets::Sheet sheet{{}, {{Cell{"a"}, Cell{c.field}, Cell{"z"}}}};
  EXPECT_EQ(sheets::CsvBytes(sheet),
            "\xEF\xBB\xBF"
            "a," +
                c.written + ",z\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Fields, CsvFieldTest,
    testing::Values(
        FieldCase{"Plain", "用户 1", "用户 1"}, FieldCase{"Empty", "", ""},
        FieldCase{"Comma", "a,b", "\"a,b\""},
        FieldCase{"Quote", "say \"hi\"", "\"say \"\"hi\"\"\""},
        FieldCase{"LoneQuote", "\"", "\"\"\"\""}, FieldCase{"LineFeed", "one\ntwo", "\"one\ntwo\""},
        FieldCase{"CarriageReturn", "one\rtwo", "\"one\rtwo\""},
        FieldCase{"SpacesAndSemicolonKept", " x; y ", " x; y "},
        FieldCase{"Emoji", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        FieldCase{"Nul", std::string("a\0b", 3), std::string("a\0b", 3)},
        // A value that would open as a formula goes after an apostrophe.
        FieldCase{"Equals", "=1+1", "'=1+1"}, FieldCase{"Plus", "+86", "'+86"},
        FieldCase{"Minus", "-1", "'-1"}, FieldCase{"At", "@SUM(A1)", "'@SUM(A1)"},
        FieldCase{"Tab", "\t=1", "'\t=1"}, FieldCase{"CarriageReturnFirst", "\r=1", "\"'\r=1\""},
        FieldCase{"EqualsAndComma", "=HYPERLINK(\"x\",1)", "\"'=HYPERLINK(\"\"x\"\",1)\""},
        FieldCase{"LaterSignsKept", "a=b-c", "a=b-c"}, FieldCase{"WideEqualsKept", "＝1", "＝1"}),
    [](const testing::TestParamInfo<FieldCase>& info) { return std::string(info.param.name); });

TEST(CsvSheetTest, HeaderThenRowsEachEndedByCrLfAfterOneByteOrderMark) {
  const sheets::Sheet sheet{{Cell{"昵称"}, Cell{"ID"}, Cell{"评论"}},
                            {{Cell{"甲"}, Cell{"1234567890123456"}, Cell{"3", true}},
                             {Cell{"乙,丙"}, Cell{"42"}, Cell{"0", true}},
                             {}}};
  EXPECT_EQ(sheets::CsvBytes(sheet),
            "\xEF\xBB\xBF"
            "昵称,ID,评论\r\n"
            "甲,1234567890123456,3\r\n"
            "\"乙,丙\",42,0\r\n"
            "\r\n");
}

// The header and number cells are the program's own: written as they are.
TEST(CsvSheetTest, TheHeaderAndNumbersAreNotGuarded) {
  const sheets::Sheet sheet{{Cell{"-x"}, Cell{"=y"}}, {{Cell{"-2", true}, Cell{"-2"}}}};
  EXPECT_EQ(sheets::CsvBytes(sheet), "\xEF\xBB\xBF-x,=y\r\n-2,'-2\r\n");
}

TEST(CsvSheetTest, AnEmptySheetIsTheByteOrderMarkAlone) {
  EXPECT_EQ(sheets::CsvBytes({}), "\xEF\xBB\xBF");
}

}  // namespace
