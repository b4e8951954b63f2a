#include "collector/service/TagStripper.h"

namespace collector {

text::Text TagStripper::Strip(text::TextView markup) const {
  text::Text out;
  out.reserve(markup.size());
  std::size_t copied = 0;
  for (;;) {
    const std::size_t open = markup.find('<', copied);
    // The closing bracket comes after at least one character, which may itself be a ">". Once
    // a "<" has no closing bracket after it, no later one has.
    const std::size_t close = open == text::TextView::npos ? open : markup.find('>', open + 2);
    if (close == text::TextView::npos) break;
    out.append(markup, copied, open - copied);
    copied = close + 1;
  }
  out.append(markup, copied);
  return out;
}

}  // namespace collector
