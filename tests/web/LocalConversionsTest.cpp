#include "web/LocalConversions.h"

#include <gtest/gtest.h>

#include "support/TestText.h"

namespace {

using test::Gbk;

TEST(LocalConversionsTest, LenientUtf8ToLocalSubstitutesAndComposes) {
  EXPECT_EQ(web::LenientUtf8ToLocal("x\xC3(y"), "x\x84\x31\xA4\x37(y");  // U+FFFD
  // e followed by a combining acute accent becomes the one GBK character é.
  EXPECT_EQ(web::LenientUtf8ToLocal("caf"
                                    "e\xCC\x81"),
            Gbk("café"));
  EXPECT_EQ(web::LenientUtf8ToLocal(std::string("a\0b", 3)), "a");
}

TEST(LocalConversionsTest, Big5ToLocalKeepsWhatFollowsAnUnmappableCharacter) {
  EXPECT_EQ(web::Big5ToLocal("\xA4\xA4\xA4\xE5"), Gbk("中文"));
  // Big5 0xA15A is U+2574, which GBK lacks: it is kept in its GB18030 form.
  EXPECT_EQ(web::Big5ToLocal("a\xA1\x5A"
                             "b\xA4\xA4"),
            Gbk("a\u2574b中"));
}

}  // namespace
