/*
 * Checks that TagStripper removes every tag from text and leaves everything outside tags as it
 * was, including GBK and GB18030 bytes. A parameterised suite runs table cases on how a tag opens
 * and closes, and a separate test feeds megabyte inputs.
 */
#include "collector/service/TagStripper.h"

#include <gtest/gtest.h>

#include "support/TestText.h"

namespace {

struct StripCase {
  const char* name;
  std::string markup;
  std::string expected;
  // Lets gtest name a failing case by its label instead of printing its markup.
  friend void PrintTo(const StripCase& c, std::ostream* os) { *os << c.name; }
};

class TagStripperTest : public testing::TestWithParam<StripCase> {};

TEST_P(TagStripperTest, RemovesEveryTag) {
  const collector::TagStripper stripper;
  EXPECT_EQ(stripper.Strip(GetParam().markup), GetParam().expected);
}

// A tag needs at least one character after `<` and ends at the first `>` after that, so `a<>>b`
// drops `<>>` and `a<b<c>d` drops `<b<c>`. Text with no such `>` stays whole.
INSTANTIATE_TEST_SUITE_P(
    Markup, TagStripperTest,
    testing::Values(
        StripCase{"no tags", "plain text", "plain text"},
        StripCase{"tags with attributes", "a<IMG SRC=\"x\" title=\"[y]\">b<a href=\"/n\">@c</a>",
                  "ab@c"},
        StripCase{"line breaks inside a tag", "a<img\r\nsrc=x\n>b", "ab"},
        StripCase{"<> needs a character between", "a<>b", "a<>b"},
        StripCase{"the first > after one character closes", "a<>>b", "ab"},
        StripCase{"nearest closing bracket", "<a>x>y", "x>y"},
        StripCase{"unclosed tag stays", "a<b", "a<b"},
        StripCase{"a later < inside a tag", "a<b<c>d", "ad"},
        StripCase{"< right before the end", "a<", "a<"},
        StripCase{"GBK text between tags", test::Gbk("<b>评论</b>：好"), test::Gbk("评论：好")},
        // 😀 as GB18030 keeps its four bytes.
        StripCase{"GB18030 four-byte characters", "<i>\x94\x39\xFC\x36</i>", "\x94\x39\xFC\x36"}));

TEST(TagStripperTest, HandlesCommentsOfMegabytes) {
  const collector::TagStripper stripper;
  std::string manyTags;
  std::string expected;
  // 200,000 copies of a 37-byte tag-and-word piece make about 7.4 MB of input, and only the
  // five-byte words remain.
  for (int i = 0; i < 200000; ++i) {
    manyTags += "<img src=\"face.gif\" title=\"[x]\">word ";
    expected += "word ";
  }
  EXPECT_EQ(stripper.Strip(manyTags), expected);

  // One tag that never closes, then megabytes of opening brackets: nothing matches.
  const std::string unclosed = "<" + std::string(8 << 20, '<');
  // 8,388,609 `<` and no `>` at all, so the result must equal the input.
  EXPECT_EQ(stripper.Strip(unclosed), unclosed);

  // A tag of megabytes.
  EXPECT_EQ(stripper.Strip("a<" + std::string(8 << 20, 'x') + ">b"), "ab");
}

}  // namespace
