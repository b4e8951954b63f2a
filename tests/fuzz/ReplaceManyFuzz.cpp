// List-driven replacement with any lists, separators, limits and switches.
//
// Each pass works on the text the passes before it left, so lists can be made whose result
// grows geometrically with the number of items (replace "l" by "lllll", then "l" again, ...):
// that is the operation's meaning, not a fault, and the product only passes fixed lists. The
// work per pass is linear in its result, so inputs whose result could pass kResultLimit are
// left out rather than timed out.

#include <algorithm>

#include "FuzzInput.h"
#include "text/MarkerExtraction.h"
#include "text/TextOps.h"

namespace {

constexpr std::size_t kResultLimit = std::size_t{1} << 20;

// An upper bound of the result's size, or kResultLimit + 1 once it passes the limit: every
// occurrence of a find item may take the longest replacement's place.
std::size_t ResultBound(std::size_t size, const text::TextList& finds,
                        const text::TextList& replacements) {
  std::size_t longest = 0;
  for (const text::Text& replacement : replacements) {
    longest = std::max(longest, replacement.size());
  }
  for (const text::Text& find : finds) {
    if (find.empty() || longest <= find.size()) continue;
    size += size / find.size() * (longest - find.size());
    if (size > kResultLimit) return kResultLimit + 1;
  }
  return size;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input(data, size);
  const bool caseSensitive = input.Flag();
  const bool fillFromFirst = input.Flag();
  const text::Index maxPerItem = input.Integer();
  const std::string_view separator = input.Text();
  const std::string_view findList = input.Text();
  const std::string_view replaceList = input.Text();
  text::Text target(input.Rest());
  const std::string_view used = separator.empty() ? "|" : separator;
  if (ResultBound(target.size(), text::Split(findList, used), text::Split(replaceList, used)) >
      kResultLimit) {
    return 0;
  }
  const text::Text result = text::ReplaceMany(target, findList, replaceList, caseSensitive,
                                              fillFromFirst, separator, maxPerItem);
  fuzz::Require(result == target, "the result is also left in the caller's text");
  fuzz::Require(result.size() <= kResultLimit, "the result stays within its bound");
  return 0;
}
