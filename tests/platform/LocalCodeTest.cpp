#include "platform/LocalCode.h"

#include <gtest/gtest.h>
#include <unicode/ucnv.h>

#include <memory>

#include "platform/CodePage.h"

namespace {

namespace local_code = platform::local_code;

// The code point that a whole local text spells, or nothing when it spells more or less.
std::optional<char32_t> OnlyCharacter(std::string_view local) {
  if (local.empty()) return std::nullopt;
  const local_code::Character character = local_code::CharacterAt(local, 0);
  if (character.length != local.size()) return std::nullopt;
  return character.codePoint;
}

// ICU's GB18030 converter, apart from the tables the code under test builds from it.
class Gb18030 {
 public:
  Gb18030() {
    UErrorCode status = U_ZERO_ERROR;
    m_converter.reset(ucnv_open("gb18030", &status));
  }
  std::string Encode(char32_t c) {
    char16_t units[2];
    int32_t length = 0;
    U16_APPEND_UNSAFE(units, length, c);
    char bytes[8];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t written =
        ucnv_fromUChars(m_converter.get(), bytes, sizeof bytes, units, length, &status);
    return U_SUCCESS(status) ? std::string(bytes, static_cast<std::size_t>(written)) : "";
  }

 private:
  std::unique_ptr<UConverter, decltype(&ucnv_close)> m_converter{nullptr, &ucnv_close};
};

// Every code point but the surrogates has one local spelling, GB18030's, and reads back as
// itself, through local text and through UTF-8 both. The single bytes windows-936 gives a
// character read as that character.
TEST(LocalCodeTest, EveryCodePointRoundTrips) {
  Gb18030 gb18030;
  int failures = 0;
  for (char32_t c = 1; c <= 0x10FFFF && failures < 5; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    std::string local;
    local_code::AppendCodePoint(c, local);
    const std::string expected = gb18030.Encode(c);
    std::string utf8;
    local_code::AppendUtf8(local, utf8);
    std::string back;
    local_code::AppendLocal(utf8, back);
    if (local != expected || OnlyCharacter(local) != c || back != local) {
      ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(c);
      ++failures;
    }
  }
  EXPECT_EQ(OnlyCharacter("\x80"), U'€');
  EXPECT_EQ(OnlyCharacter("\xFF"), U'\uF8F5');
}

// The characters on which windows-936 and GB18030 disagree: windows-936 reads these pairs as
// private-use characters, GB18030 as the characters they stand for. Both the characters and the
// private-use characters come back as themselves; none turns into the other.
TEST(LocalCodeTest, PairsWhereTheTablesDisagreeKeepBothCharacters) {
  Gb18030 gb18030;
  int disagreements = 0;
  for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
    for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
      if (trail == 0x7F) continue;
      const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
      const std::u16string windows = platform::DecodeCodePage(pair, platform::kLocalCodePage);
      const std::optional<char32_t> read = OnlyCharacter(pair);
      ASSERT_TRUE(read.has_value());
      if (windows.size() == 1 && windows[0] == *read) continue;
      ++disagreements;
      EXPECT_EQ(gb18030.Encode(*read), pair);
      for (const std::u16string& shown :
           {std::u16string(1, static_cast<char16_t>(*read)), windows}) {
        EXPECT_EQ(platform::DecodeLocalText(platform::EncodeLocalText(shown)), shown)
            << std::hex << lead << trail;
      }
    }
  }
  EXPECT_EQ(disagreements, 82);
  // The characters users met: each is written once, read back as itself.
  for (const std::u16string shown : {u"€", u"ǹ", u"ḿ", u"︐", u"〾", u"⿰", u"⺁"}) {
    EXPECT_EQ(platform::DecodeLocalText(platform::EncodeLocalText(shown)), shown);
  }
}

struct Utf8Case {
  const char* name;
  std::string utf8;
  std::u16string read;
};

// Invalid UTF-8 reads as U+FFFD, one for each maximal invalid part, and nothing else is lost; a
// NUL is kept.
TEST(LocalCodeTest, InvalidUtf8ReadsAsReplacementCharacters) {
  const Utf8Case cases[] = {
      {"valid", "a\xE4\xB8\xAD\xF0\x9F\x98\x80", u"a中\U0001F600"},
      {"nul kept", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
      {"lone continuation", "a\x80z", u"a\uFFFDz"},
      {"cut at the end", "a\xE4\xB8", u"a\uFFFD"},
      {"cut before ASCII", "\xE4\xB8z", u"\uFFFDz"},
      {"overlong", "\xC0\xAF", u"\uFFFD\uFFFD"},
      {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"past U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"invalid byte", "\xFFx", u"\uFFFDx"},
  };
  for (const Utf8Case& c : cases) {
    std::string local;
    local_code::AppendLocal(c.utf8, local);
    EXPECT_EQ(platform::DecodeLocalText(local), c.read) << c.name;
    EXPECT_EQ(local_code::IsValidUtf8(c.utf8), c.read.find(u'\uFFFD') == std::u16string::npos)
        << c.name;
  }
}

}  // namespace
