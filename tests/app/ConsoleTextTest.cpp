// Local text on its way to and from a terminal.

#include "app/ConsoleText.h"

#include <gtest/gtest.h>

namespace {

TEST(ConsoleTextTest, ControlCharactersAreShownEscaped) {
  const std::pair<std::string, std::string> cases[] = {
      {"http://a/b", "http://a/b"},
      {"a\x1B[2Jb", "a\\x1b[2Jb"},
      {"\r\n\t", "\\r\\n\\t"},
      {std::string("x\0y", 3), "x\\x00y"},
      {"\x7F", "\\x7f"},
      {"\xC2\x9B"
       "31m",
       "\\u009b31m"},                                    // the C1 control introducer, as UTF-8
      {"\xC2\xA0\xE8\xAF\x84", "\xC2\xA0\xE8\xAF\x84"},  // a no-break space and 评 stay
  };
  for (const auto& [text, shown] : cases) {
    EXPECT_EQ(app::EscapeControls(text), shown);
  }
}

// The terminal sees what was collected, the euro sign (GB18030's A2E3, or windows-936's 0x80)
// and characters GBK lacks included; nothing is cut at a NUL.
TEST(ConsoleTextTest, LocalTextAndUtf8) {
  EXPECT_EQ(app::Utf8FromLocal("\x80 \xC6\xC0"), "\xE2\x82\xAC \xE8\xAF\x84");
  EXPECT_EQ(app::Utf8FromLocal("\xA2\xE3\x94\x39\xFC\x36"), "\xE2\x82\xAC\xF0\x9F\x98\x80");
  EXPECT_EQ(app::Utf8FromLocal(std::string("a\0b", 3)), std::string("a\0b", 3));
  EXPECT_EQ(app::LocalFromUtf8("\xEF\xBB\xBF\xE2\x82\xAC \xE8\xAF\x84"), "\xA2\xE3 \xC6\xC0");
}

}  // namespace
