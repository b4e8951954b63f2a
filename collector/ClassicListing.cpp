#include "collector/ClassicListing.h"

#include "collector/ServiceAddresses.h"
#include "text/Conversions.h"
#include "text/EscapeDecoding.h"
#include "text/MarkerExtraction.h"
#include "text/TextOps.h"

namespace collector {
namespace {

using text::Text;
using text::TextBetween;
using text::TextBetweenTolerant;
using text::TextView;

// A full-width colon follows the commenter's link.
constexpr TextView kCommentStart = "</a>\xA3\xBA";  // </a>：

// A cut between markers with '' standing for a double quote, from the start of `text`.
Text Attribute(TextView text, TextView startMarker, TextView endMarker) {
  return TextBetween(text, startMarker, endMarker, 0, 0, nullptr, false, true);
}

// The page count a listing answer holds, or nothing when it holds none.
std::optional<text::Index> TotalPages(TextView listing) {
  const Text total = TextBetweenTolerant(listing, "{''totalpage'':", ",");
  if (total.empty()) return std::nullopt;
  return text::ToInteger(total);
}

}  // namespace

Text ClassicPostId(TextView postPage) {
  const Text page = text::ReplaceText(text::ReplaceText(postPage, "\\\"", "\""), "\\/", "/");
  Text id = Attribute(page, "mid=''", "''");
  if (id.empty()) id = TextBetweenTolerant(page, "mid=", "&");
  return id;
}

Text ItemTime(TextView item) {
  Text time = TextBetweenTolerant(item, "<em class=''S_txt2''>", "</em>");
  if (time.empty()) time = TextBetweenTolerant(item, "<span class=''S_txt2''>", "</span>");
  text::ReplaceMany(time, "(|)", "");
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

std::optional<text::Index> ClassicListingReader::ReadEachDecoded(TextView listing, ItemShape shape,
                                                                 const UserTaker& take) const {
  const bool like = shape == ItemShape::kLiker;
  text::Index position = 0;
  for (;;) {
    const Text item = like ? TextBetween(listing, "<li", "</li>", 0, 0, &position)
                           : TextBetween(listing, "<dl", "</dl>", 0, 0, &position);
    if (item.empty()) break;
    ListedUser user = like ? ReadLikeItem(item) : ReadCommentItem(item);
    take(user);
  }
  return TotalPages(listing);
}

ListedUser ClassicListingReader::ReadLikeItem(TextView item) const {
  ListedUser user;
  user.userId = Attribute(item, "uid=''", "''");
  user.profileAddress = ProfileAddress(m_serviceHost, user.userId);
  user.nickname = Attribute(item, "title=''", "''");
  return user;
}

ListedUser ClassicListingReader::ReadCommentItem(TextView item) const {
  ListedUser user;
  const Text dd = TextBetween(item, "<dd>", "</dd>");
  user.profileAddress = ProfileAddress(m_serviceHost, Attribute(dd, "href=''", "''"));
  user.nickname = Attribute(dd, ">", "</a>");
  user.userId = Attribute(dd, "usercard=''id=", "''");
  user.time = ItemTime(item);
  // The comment is looked for in the same first dd element: its markers hold no quotes, so the
  // tolerant search for it could only find what `dd` already holds.
  user.comment = m_tagStripper.Strip(TextBetweenTolerant(dd, kCommentStart, "<span "));
  return user;
}

}  // namespace collector
