#include "collector/lines/EntryLine.h"

#include <algorithm>
#include <array>
#include <utility>

namespace collector {
namespace {

// Whether `placeholder` stands in `lineTemplate` at `at`, ASCII letters in any case. A
// placeholder starts with "#", which is never a byte inside a GBK or GB18030 character, so a
// match always starts on a character.
bool PlaceholderAt(text::TextView lineTemplate, std::size_t at, text::TextView placeholder) {
  if (lineTemplate.size() - at < placeholder.size()) return false;
  for (std::size_t k = 0; k < placeholder.size(); ++k) {
    char c = lineTemplate[at + k];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != placeholder[k]) return false;
  }
  return true;
}

constexpr std::array kPlaceholders{kNicknamePlaceholder, kUserIdPlaceholder,
                                   kAddressPlaceholder,  kTimePlaceholder,
                                   kCommentPlaceholder,  kRepliesToPlaceholder};

}  // namespace

bool StartsWithPlaceholder(text::TextView text) {
  return std::any_of(kPlaceholders.begin(), kPlaceholders.end(), [&](text::TextView placeholder) {
    return PlaceholderAt(text, 0, placeholder);
  });
}

text::Text FormatEntryLine(text::TextView lineTemplate, const CollectedEntry& entry) {
  const std::array<std::pair<text::TextView, text::TextView>, kPlaceholders.size()> placeholders{{
      {kNicknamePlaceholder, entry.nickname},
      {kUserIdPlaceholder, entry.userId},
      {kAddressPlaceholder, entry.profileAddress},
      {kTimePlaceholder, entry.time},
      {kCommentPlaceholder, entry.comment},
      {kRepliesToPlaceholder, entry.repliesTo},
  }};
  text::Text line;
  line.reserve(lineTemplate.size() + entry.nickname.size() + entry.comment.size() + 64);
  std::size_t copied = 0;  // bytes of the template already in `line`
  for (std::size_t at = lineTemplate.find('#'); at != text::TextView::npos;
       at = lineTemplate.find('#', at)) {
    const auto* found = std::find_if(placeholders.begin(), placeholders.end(), [&](const auto& p) {
      return PlaceholderAt(lineTemplate, at, p.first);
    });
    if (found == placeholders.end()) {
      ++at;
      continue;
    }
    line.append(lineTemplate, copied, at - copied);
    line.append(found->second);
    at += found->first.size();
    copied = at;
  }
  line.append(lineTemplate, copied);
  return line;
}

}  // namespace collector
