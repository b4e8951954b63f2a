#include "web/LocalConversions.h"

#include <cstdint>
#include <string>

#include "platform/CodePage.h"
#include "text/Gbk.h"

namespace web {
namespace {

using text::Text;
using text::TextView;

// A base character followed by a combining mark is composed into one where possible, as the
// platform conversion does with WC_COMPOSITECHECK.
Text EncodeLocal(std::u16string_view wide, bool composeMarks) {
  return composeMarks ? platform::EncodeLocalText(platform::ComposeMarks(wide))
                      : platform::EncodeLocalText(wide);
}

}  // namespace

Text LenientUtf8ToLocal(TextView utf8) {
  Text out = EncodeLocal(platform::DecodeCodePage(utf8, platform::kUtf8), true);
  out.resize(text::UpToNul(out).size());
  return out;
}

Text Big5ToLocal(TextView big5) {
  return EncodeLocal(platform::DecodeCodePage(text::UpToNul(big5), platform::kBig5CodePage), false);
}

}  // namespace web
