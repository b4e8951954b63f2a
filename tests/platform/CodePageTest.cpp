#include "platform/CodePage.h"

#include <gtest/gtest.h>

namespace {

TEST(CodePageTest, RoundTripsGbkThroughUtf16) {
  const std::string gbk =
      "\xC6\xC0\xC2\xDB"
      "a";  // 评论a
  const std::u16string wide = platform::DecodeCodePage(gbk, platform::kLocalCodePage);
  EXPECT_EQ(wide, u"评论a");
  EXPECT_EQ(platform::EncodeCodePage(wide, platform::kLocalCodePage), gbk);
}

TEST(CodePageTest, UnrepresentableCharactersBecomeQuestionMarks) {
  EXPECT_EQ(platform::EncodeCodePage(u"a\U0001F600b\u0E01", platform::kLocalCodePage), "a?b?");
}

TEST(CodePageTest, InvalidBytesAreSubstitutedNotDropped) {
  const std::u16string wide = platform::DecodeCodePage(
      "a\xFF"
      "b",
      platform::kLocalCodePage);
  ASSERT_EQ(wide.size(), 3U);
  EXPECT_EQ(wide[0], u'a');
  EXPECT_EQ(wide[2], u'b');
}

TEST(CodePageTest, LargeInputsConvertWhole) {
  const std::string big(3 * 1024 * 1024, 'x');
  EXPECT_EQ(platform::EncodeCodePage(platform::DecodeCodePage(big, platform::kUtf8),
                                     platform::kLocalCodePage),
            big);
}

TEST(CodePageTest, UnknownCodePageGivesNothing) {
  EXPECT_TRUE(platform::DecodeCodePage("abc", "no-such-code-page").empty());
  EXPECT_TRUE(platform::EncodeCodePage(u"abc", "no-such-code-page").empty());
}

struct BoundaryCase {
  const char* name;
  std::string local;
  std::u16string shown;
};

// What is collected is what is shown, and what is typed comes back as it was: the local code
// page both ways, with GB18030's four-byte sequences for what GBK cannot hold.
TEST(CodePageTest, LocalTextAtTheBoundaryRoundTrips) {
  const BoundaryCase cases[] = {
      {"euroAsGb18030", "\xA2\xE3 5", u"\u20AC 5"},
      {"gbk",
       "\xC6\xC0\xC2\xDB"
       "a",
       u"评论a"},
      {"emojiAsGb18030",
       "a\x94\x39\xFC\x36"
       "b",
       u"a\U0001F600b"},
      {"thaiAsGb18030",
       "\x81\x32\xCE\x39"
       "\xA2\xE3",
       u"\u0E01\u20AC"},
      {"digitsAfterAHighByteAreNoSequenceAlone",
       "\xB0\xA1"
       "12",
       u"啊12"},
      {"empty", "", u""},
  };
  for (const BoundaryCase& c : cases) {
    EXPECT_EQ(platform::DecodeLocalText(c.local), c.shown) << c.name;
    EXPECT_EQ(platform::EncodeLocalText(c.shown), c.local) << c.name;
  }
  // The single byte that windows-936 gives the euro still reads as it.
  EXPECT_EQ(platform::DecodeLocalText("\x80"), u"\u20AC");
  EXPECT_EQ(platform::EncodeLocalText(u"\xD83Dx"), "?x");  // a lone surrogate
}

}  // namespace
