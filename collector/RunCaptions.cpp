/*
 * Builds the group captions shown during a run by joining fixed local-text pieces with numbers in
 * order. The collect and output captions start from their group's own caption constant. The retry
 * caption starts from a fixed text.
 */
#include "collector/RunCaptions.h"

#include <string>

#include "text/Conversions.h"
#include "text/TextOps.h"

namespace collector {

using text::Index;
using text::ToText;

text::Text CollectProgressCaption(Index posts, Index post) {
  return text::Concat(
      kCollectGroupCaption, " - \xD7\xDC ", ToText(posts),           // " - 总 "
      " \xCC\xF5\xCE\xA2\xB2\xA9\xA3\xAC\xB5\xB1\xC7\xB0\xB5\xDA ",  // 条微博，当前第
      ToText(post), " \xCC\xF5");                                    // 条
}

// pagesHandled can differ from page: when a walk starts at page 3, page 5 is shown with
// pagesHandled 3.
text::Text OutputProgressCaption(Index totalPages, Index page, Index pagesHandled) {
  return text::Concat(kOutputGroupCaption, " - \xD7\xDC ", ToText(totalPages),     // " - 总 "
                      " \xD2\xB3\xA3\xAC\xB5\xB1\xC7\xB0\xB5\xDA ", ToText(page),  // 页，当前第
                      " \xD2\xB3\xA3\xAC\xCA\xB5\xBC\xCA\xD2\xD1\xB2\xC9 ",  // 页，实际已采
                      ToText(pagesHandled));
}

// The seconds and attempt counts go through std::to_string, not ToText, so they are plain decimal
// digits.
text::Text RetryWaitCaption(long long seconds, int attempt, int attempts) {
  return text::Concat("\xCA\xE4\xB3\xF6\xBD\xE1\xB9\xFB - \xC7\xEB\xC7\xF3\xB9\xFD\xB6\xE0\xA3\xAC",
                      std::to_string(seconds), " \xC3\xEB\xBA\xF3\xD6\xD8\xCA\xD4\xA3\xA8\xB5\xDA ",
                      std::to_string(attempt), "/", std::to_string(attempts), " \xB4\xCE\xA3\xA9");
}

}  // namespace collector
