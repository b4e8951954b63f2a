#include "collector/service/ClassicListing.h"

#include <algorithm>

#include "collector/service/ServiceAddresses.h"
#include "text/Conversions.h"
#include "text/EscapeDecoding.h"
#include "text/MarkerExtraction.h"
#include "text/TextOps.h"

namespace collector {
namespace {

using text::CutBetween;
using text::CutBetweenTolerant;
using text::Text;
using text::TextView;

// A full-width colon follows the commenter's link.
constexpr TextView kCommentStart = "</a>\xA3\xBA";  // </a>：

// The value of a listing answer's page count, as it stands; empty when it has none.
TextView PageCountValue(TextView listing) {
  return CutBetweenTolerant(listing, "{\"totalpage\":", ",");
}

// The page count a listing answer holds: digits, perhaps quoted or spaced; nothing when it
// holds none or one that reads as none.
std::optional<text::Index> TotalPages(TextView listing) {
  Text total = text::Trim(PageCountValue(listing));
  if (total.size() >= 2 && total.front() == '"' && total.back() == '"') {
    total = total.substr(1, total.size() - 2);
  }
  if (total.empty() || total.find_first_not_of("0123456789") != Text::npos) return std::nullopt;
  return text::ToInteger(total);
}

}  // namespace

bool HoldsUnreadablePageCount(TextView listing) {
  return !PageCountValue(listing).empty() && !TotalPages(listing);
}

Text ClassicPostId(TextView postPage) {
  const Text page = text::ReplaceText(text::ReplaceText(postPage, "\\\"", "\""), "\\/", "/");
  const TextView id = CutBetween(page, "mid=\"", "\"");
  return Text(id.empty() ? CutBetweenTolerant(page, "mid=", "&") : id);
}

Text ItemTime(TextView item) {
  TextView marked = CutBetweenTolerant(item, "<em class=\"S_txt2\">", "</em>");
  if (marked.empty()) marked = CutBetweenTolerant(item, "<span class=\"S_txt2\">", "</span>");
  // Parentheses are single bytes that no GBK character holds.
  Text time(marked);
  time.erase(std::remove_if(time.begin(), time.end(), [](char c) { return c == '(' || c == ')'; }),
             time.end());
  return text::Trim(time);
}

ClassicListingReader::ClassicListingReader(TextView serviceHost) : m_serviceHost(serviceHost) {}

ListingAnswer ClassicListingReader::Read(TextView answer, ItemShape shape) const {
  return ReadDecoded(text::DecodeEscapes(answer), shape);
}

ListingAnswer ClassicListingReader::ReadDecoded(TextView listing, ItemShape shape) const {
  ListingAnswer answer;
  answer.totalPages = ReadEachDecoded(
      listing, shape, [&answer](ListedUser& user) { answer.users.push_back(std::move(user)); });
  return answer;
}

std::optional<text::Index> ClassicListingReader::ReadEach(TextView answer, ItemShape shape,
                                                          const UserTaker& take) const {
  return ReadEachDecoded(text::DecodeEscapes(answer), shape, take);
}

// How the items of one shape are cut out of a classic listing and read.
struct ClassicListingReader::ItemReader {
  TextView open;
  TextView close;
  ListedUser (ClassicListingReader::*read)(TextView item) const;
};

// One reader per ItemShape, in its order. The classic interface lists no replies; were it to,
// they would come as the comments they are.
const std::array<ClassicListingReader::ItemReader, kItemShapeCount>
    ClassicListingReader::kItemReaders = {{
        {"<dl", "</dl>", &ClassicListingReader::ReadCommentItem},
        {"<li", "</li>", &ClassicListingReader::ReadLikeItem},
        {"<dl", "</dl>", &ClassicListingReader::ReadCommentItem},
    }};

std::optional<text::Index> ClassicListingReader::ReadEachDecoded(TextView listing, ItemShape shape,
                                                                 const UserTaker& take) const {
  const ItemReader& reader = kItemReaders[static_cast<std::size_t>(shape)];
  text::Index position = 0;
  for (;;) {
    const TextView item = CutBetween(listing, reader.open, reader.close, &position);
    if (item.empty()) break;
    ListedUser user = (this->*reader.read)(item);
    take(user);
  }
  return TotalPages(listing);
}

ListedUser ClassicListingReader::ReadLikeItem(TextView item) const {
  ListedUser user;
  user.userId = CutBetween(item, "uid=\"", "\"");
  user.profileAddress = ProfileAddress(m_serviceHost, user.userId);
  user.nickname = CutBetween(item, "title=\"", "\"");
  return user;
}

ListedUser ClassicListingReader::ReadCommentItem(TextView item) const {
  ListedUser user;
  const TextView dd = CutBetween(item, "<dd>", "</dd>");
  user.profileAddress = ProfileAddress(m_serviceHost, CutBetween(dd, "href=\"", "\""));
  user.nickname = CutBetween(dd, ">", "</a>");
  user.userId = CutBetween(dd, "usercard=\"id=", "\"");
  user.time = ItemTime(item);
  // The comment is looked for in the same first dd element: its markers hold no quotes, so the
  // tolerant search for it could only find what `dd` already holds.
  user.comment = m_tagStripper.Strip(CutBetweenTolerant(dd, kCommentStart, "<span "));
  return user;
}

}  // namespace collector
