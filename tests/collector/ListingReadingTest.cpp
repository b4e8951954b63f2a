// Reading classic listing answers and making their lines.

#include <gtest/gtest.h>

#include <random>

#include "collector/lines/ListingLines.h"
#include "collector/service/ClassicListing.h"
#include "support/TestText.h"

namespace {

using collector::ClassicListingReader;
using collector::ItemShape;
using collector::ListingLines;
using test::Gbk;
using test::Utf8;

// Only A to Z are lowered, so GBK bytes and UTF-8 bytes pass through unchanged; the lowered copy
// lets "<DL>" count as an item start.
std::string ToLowerAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// A fixed clock: relative times such as "今天" or "5分钟前" resolve to 12月9日.
text::DateTime NinthOfDecember() {
  return {2026, 12, 9, 8, 15, 0};
}

// A comment item whose dd holds the given markup; `rest` goes after the dd, inside the dl.
std::string CommentItem(const std::string& dd, const std::string& rest = "") {
  return "<dl class=\"comment_list\"><dt><a href=\"/x\"><img src=\"a.jpg\"></a></dt><dd>" + dd +
         "</dd>" + rest + "</dl>";
}

// An item for user Ann, id 1234, whose comment follows the full-width colon and whose time sits in
// an S_txt2 span.
std::string AnnItem(const std::string& comment, const std::string& time) {
  return CommentItem("<a href=\"/1234\" usercard=\"id=1234\">Ann</a>：" + comment +
                     "<span class=\"S_txt2\">" + time + "</span>");
}

std::string LikeItem(const std::string& uid, const std::string& title) {
  return "<li uid=\"" + uid + "\" title=\"" + title + "\"><a href=\"/u/" + uid +
         "\"><img usercard=\"id=" + uid + "\"></a></li>";
}

ItemShape Shape(bool like) {
  return like ? ItemShape::kLiker : ItemShape::kUserLink;
}

// The lines of one decoded listing page read as `shape` by a reader of the service host
// "weibo.com", times as dates.
text::Text LinesOf(text::TextView page, text::TextView lineTemplate, ItemShape shape) {
  const ClassicListingReader reader("weibo.com");
  ListingLines lines(&NinthOfDecember);
  // The final true cuts every time to its date.
  return lines.Lines(reader.ReadDecoded(page, shape), lineTemplate, true);
}

struct PageCase {
  const char* name;
  std::string page;          // UTF-8; converted to GBK
  std::string lineTemplate;  // UTF-8
  bool like;
  std::string expected;  // UTF-8
  friend void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }
};

class ListingPageTest : public testing::TestWithParam<PageCase> {};

// Page and template go in as GBK; the lines come back to UTF-8 for comparison.
TEST_P(ListingPageTest, MakesTheExpectedLines) {
  const PageCase& c = GetParam();
  EXPECT_EQ(Utf8(LinesOf(Gbk(c.page), Gbk(c.lineTemplate), Shape(c.like))), c.expected);
}

const std::string kDefaultTemplate = "@#昵称#,#ID#,#时间#,#地址#,#评论#";

INSTANTIATE_TEST_SUITE_P(
    Pages, ListingPageTest,
    testing::Values(
        PageCase{"comment item with markup",
                 AnnItem("hi <img src=\"f.gif\" title=\"[哈哈]\">there", "(12月9日 10:30)"),
                 kDefaultTemplate, false, "@Ann,1234,12月9日,http://weibo.com/1234,hi there\r\n"},
        PageCase{"href path kept and em time",
                 CommentItem("<a href=\"/u/77\" usercard=\"id=77\">小明</a>：好"
                             "<span class=\"info\"><em class=\"S_txt2\">今天 08:00</em></span>"),
                 kDefaultTemplate, false, "@小明,77,12月9日,http://weibo.com/u/77,好\r\n"},
        PageCase{"like items leave time and comment empty",
                 LikeItem("11", "甲") + "\r\n" + LikeItem("22", "乙"), kDefaultTemplate, true,
                 "@甲,11,,http://weibo.com/11,\r\n@乙,22,,http://weibo.com/22,\r\n"},
        PageCase{"values holding | go in whole",
                 CommentItem("<a href=\"/9\" usercard=\"id=9\">a|b</a>：x|y|z<span >t</span>"),
                 "#评论#/#昵称#/#ID#", false, "x|y|z/a|b/9\r\n"},
        PageCase{"placeholders in any case, repeated", AnnItem("hi", "5分钟前"),
                 "#id#-#Id#:#评论##评论#", false, "1234-1234:hihi\r\n"},
        PageCase{"template without placeholders", AnnItem("a", "t") + AnnItem("b", "t"), "固定",
                 false, "固定\r\n固定\r\n"},
        PageCase{"item without fields", "<dl><dt></dt></dl>", kDefaultTemplate, false,
                 "@,,,http://weibo.com/,\r\n"},
        PageCase{"missing end marker ends the page",
                 AnnItem("one", "t") + "<dl><dd><a>lost</a>：never closed", "#评论#", false,
                 "one\r\n"},
        PageCase{"empty item ends the page", AnnItem("one", "t") + "<dl</dl>" + AnnItem("x", "t"),
                 "#评论#", false, "one\r\n"},
        PageCase{"page without items", "{\"totalpage\":3,\"html\":\"\"}", kDefaultTemplate, false,
                 ""},
        PageCase{"comment items read as likes find no li", AnnItem("hi", "t"), kDefaultTemplate,
                 true, ""}));

// One ListingLines keeps the last entry across calls: the first call's empty template writes
// nothing visible, yet the like item, which has no time and no comment, takes "12月1日" and "hi"
// from the earlier comment.
TEST(ListingPageTest, EntryCarriesOverWhenTheShapeChangesDuringAPost) {
  const ClassicListingReader reader("weibo.com");
  ListingLines lines(&NinthOfDecember);
  lines.Lines(reader.ReadDecoded(Gbk(AnnItem("hi", "12月1日 9:00")), ItemShape::kUserLink), "",
              true);
  EXPECT_EQ(Utf8(lines.Lines(reader.ReadDecoded(Gbk(LikeItem("5", "L")), ItemShape::kLiker),
                             Gbk(kDefaultTemplate), true)),
            "@L,5,12月1日,http://weibo.com/5,hi\r\n");
}

TEST(ListingPageTest, ServiceHostComesFromConstruction) {
  const ClassicListingReader reader("127.0.0.1:8080");
  EXPECT_EQ(reader.ReadDecoded(LikeItem("5", "L"), ItemShape::kLiker).users.at(0).profileAddress,
            "http://127.0.0.1:8080/5");
}

// The page count and the users come from the escaped answer as it came; without the count the
// answer is no whole listing.
TEST(ListingPageTest, AnswerGivesUsersAndPageCount) {
  const ClassicListingReader reader("weibo.com");
  const collector::ListingAnswer answer = reader.Read(
      R"({"data":{"html":"<li uid=\"7\" title=\"\u7532\"><\/li>","page":{"totalpage":12,"pagenum":1}}})",
      ItemShape::kLiker);
  EXPECT_EQ(answer.totalPages, 12);
  ASSERT_EQ(answer.users.size(), 1U);
  EXPECT_EQ(Utf8(answer.users[0].nickname), "甲");
  // A like has no time at all, which is not the same as an empty time.
  EXPECT_EQ(answer.users[0].time, std::nullopt);
  // A page that is no JSON listing gives no page count.
  EXPECT_EQ(reader.Read("<html>error</html>", ItemShape::kLiker).totalPages, std::nullopt);
}

// A page count is digits, perhaps quoted or spaced; any other value reads as no page count
// (which fails the post), not as a list of no pages.
TEST(ListingPageTest, OnlyDigitsAreAPageCount) {
  // HoldsUnreadablePageCount is true just when a totalpage field is present but is not digits:
  // "-7", "2.5", "1e3" and an empty quoted string; "0" reads as a count of zero.
  const ClassicListingReader reader("weibo.com");
  const std::pair<const char*, std::optional<text::Index>> cases[] = {
      {"12", 12},
      {" 12 ", 12},
      {"\"12\"", 12},
      {"0", 0},
      {"-7", std::nullopt},
      {"many", std::nullopt},
      {"2.5", std::nullopt},
      {"\"\"", std::nullopt},
      {"1e3", std::nullopt},
  };
  for (const auto& [value, count] : cases) {
    // The value is spliced in raw, so quotes and spaces reach the reader as written.
    const std::string answer =
        std::string(R"({"data":{"html":"","page":{"totalpage":)") + value + R"(,"pagenum":1}}})";
    EXPECT_EQ(reader.Read(answer, ItemShape::kLiker).totalPages, count) << value;
    EXPECT_EQ(collector::HoldsUnreadablePageCount(answer), !count) << value;
  }
  EXPECT_FALSE(collector::HoldsUnreadablePageCount("<html>error</html>"));
}

// Pages stitched from the markers the reader looks for, in any order and nesting, with GBK
// characters and lone lead bytes between them: every page gives whole lines, one per item at
// most, and never more lines than the page has item starts.
TEST(ListingPageTest, ArbitraryMarkupGivesWholeLines) {
  // Each piece is a marker, a character or a byte that the reader handles; "\x81" is a GBK lead
  // byte with no byte after it.
  const std::string pieces[] = {"<dl",      "</dl>",
                                "<DL>",     "<li",
                                "</li>",    "<dd>",
                                "</dd>",    "<a href=\"/u/1\">",
                                "</a>",     "：",
                                "<span ",   "<span class=\"S_txt2\">",
                                "</span>",  "<em class=S_txt2>",
                                "</em>",    "uid=\"",
                                "title=\"", "usercard=\"id=",
                                "\"",       "今天",
                                "前",       " ",
                                "　",       "(",
                                ")",        "|",
                                "#昵称#",   "#评论#",
                                "<",        ">",
                                "\r\n",     "\x81",
                                "x"};
  // A fixed seed makes every round repeat the same way after a failure.
  std::mt19937 random(1211);
  for (int round = 0; round < 3000; ++round) {
    std::string page;
    // Each page has 0 to 39 pieces.
    const int count = static_cast<int>(random() % 40);
    for (int i = 0; i < count; ++i) {
      page += pieces[random() % std::size(pieces)];
    }
    const text::Text local = Gbk(page);
    // The starts are counted on the lowered UTF-8 text, so "<DL>" counts as well as "<dl".
    const std::string lower = ToLowerAscii(page);
    for (const bool like : {false, true}) {
      const ClassicListingReader reader("weibo.com");
      ListingLines listingLines(&NinthOfDecember);
      // This first call fills the carried-over entry, so the second call's items may take values
      // from it, as they do during a post.
      listingLines.Lines(reader.ReadDecoded(local, Shape(like)), Gbk(kDefaultTemplate), true);
      const text::Text lines =
          listingLines.Lines(reader.ReadDecoded(local, Shape(like)), "x", true);
      ASSERT_EQ(lines.size() % 3, 0U) << page;
      for (std::size_t at = 0; at < lines.size(); at += 3) {
        ASSERT_EQ(lines.substr(at, 3), "x\r\n") << page;
      }
      std::size_t starts = 0;
      // Each find moves one byte past the last match, so every "<li" or "<dl" counts once.
      for (std::size_t at = 0; (at = lower.find(like ? "<li" : "<dl", at)) != std::string::npos;
           ++at) {
        ++starts;
      }
      // At most one line for each item start.
      ASSERT_LE(lines.size() / 3, starts) << page;
    }
  }
}

struct TimeCase {
  const char* name;
  std::string element;  // UTF-8
  std::string full;
  std::string dateOnly;
  friend void PrintTo(const TimeCase& c, std::ostream* os) { *os << c.name; }
};

class NormaliseTimeTest : public testing::TestWithParam<TimeCase> {};

// ItemTime takes the text of the item's S_txt2 element, the em one before the span. NormaliseTime
// strips the parentheses and the outer spaces, ideographic ones too. With dates only, it keeps the
// part before the space, and relative times become the clock's 12月9日.
TEST_P(NormaliseTimeTest, CleansAndCutsTheTime) {
  const TimeCase& c = GetParam();
  const text::Text time = collector::ItemTime(Gbk("<dl><dd>x</dd>" + c.element + "</dl>"));
  EXPECT_EQ(Utf8(collector::NormaliseTime(time, false, &NinthOfDecember)), c.full);
  EXPECT_EQ(Utf8(collector::NormaliseTime(time, true, &NinthOfDecember)), c.dateOnly);
}

// In "no space", "2012-12-9" has no space, so the date-only form is empty.
INSTANTIATE_TEST_SUITE_P(
    Times, NormaliseTimeTest,
    testing::Values(
        TimeCase{"parentheses", "<span class=\"S_txt2\">(12月9日 10:30)</span>", "12月9日 10:30",
                 "12月9日"},
        TimeCase{"today", "<em class=\"S_txt2\">今天 10:30</em>", "今天 10:30", "12月9日"},
        TimeCase{"minutes ago", "<em class=\"S_txt2\">5分钟前</em>", "5分钟前", "12月9日"},
        TimeCase{"no space", "<span class=\"S_txt2\">2012-12-9</span>", "2012-12-9", ""},
        TimeCase{"outer spaces, ideographic too",
                 "<span class=\"S_txt2\">　 (2012-12-9 10:00) 　</span>", "2012-12-9 10:00",
                 "2012-12-9"},
        TimeCase{"em wins over span",
                 "<span class=\"S_txt2\">span</span><em class=\"S_txt2\">1月2日 3:04</em>",
                 "1月2日 3:04", "1月2日"},
        TimeCase{"unquoted class", "<em class=S_txt2>3月4日 5:06</em>", "3月4日 5:06", "3月4日"},
        TimeCase{"no time element", "<span class=\"other\">1月1日 1:00</span>", "", ""}));

struct LineCase {
  const char* name;
  std::string lineTemplate;
  // The order is nickname, user id, profile address, time, comment, as the conversion below copies
  // them.
  collector::CollectedEntry entry;  // UTF-8
  std::string expected;
  friend void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }
};

class FormatEntryLineTest : public testing::TestWithParam<LineCase> {};

TEST_P(FormatEntryLineTest, FillsThePlaceholders) {
  const LineCase& c = GetParam();
  const collector::CollectedEntry entry{Gbk(c.entry.nickname), Gbk(c.entry.userId),
                                        Gbk(c.entry.profileAddress), Gbk(c.entry.time),
                                        Gbk(c.entry.comment)};
  // FormatEntryLine fills the placeholders in any letter case and adds no line ending; values it
  // has put in are not scanned again.
  EXPECT_EQ(Utf8(collector::FormatEntryLine(Gbk(c.lineTemplate), entry)), c.expected);
}

// In "#id#|#Id#|#ID|##昵称#" the unclosed "#ID|" stays as text and the next "#" is kept before the
// nickname, giving "7|7|#ID|#N"; a nickname "x#id#-#评论#" is written as it is.
INSTANTIATE_TEST_SUITE_P(
    Lines, FormatEntryLineTest,
    testing::Values(LineCase{"default template",
                             "@#昵称#,#ID#,#时间#,#地址#,#评论#",
                             {"Ann", "1", "http://w/1", "12月9日", "hi"},
                             "@Ann,1,12月9日,http://w/1,hi"},
                    LineCase{"| in a nickname moves nothing",
                             "#昵称#;#ID#;#评论#",
                             {"a|b|c", "7", "", "", "z"},
                             "a|b|c;7;z"},
                    LineCase{"| in the comment is kept", "#评论#", {"", "", "", "", "a|b"}, "a|b"},
                    LineCase{"a value holding a later placeholder is written as it is",
                             "#昵称#-#ID#",
                             {"x#id#-#评论#", "42", "", "", "c"},
                             "x#id#-#评论#-42"},
                    LineCase{"placeholders in any letter case, and a lone #",
                             "#id#|#Id#|#ID|##昵称#",
                             {"N", "7", "", "", ""},
                             "7|7|#ID|#N"},
                    LineCase{"a value holding an earlier placeholder stays",
                             "#评论#",
                             {"N", "", "", "", "#昵称#"},
                             "#昵称#"},
                    LineCase{"empty template", "", {"N", "1", "a", "t", "c"}, ""}));

}  // namespace
