#pragma once

// Who took part in a run, and in what: one row per user id over every post and listing, in the
// order users first appeared.

#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "collector/service/ListingAnswer.h"
#include "collector/service/ListingKinds.h"
#include "text/DateTime.h"
#include "text/Text.h"

namespace participants {

// One user's row. Texts are local text, as the lines hold them.
struct Participant {
  text::Text nickname;  // the last one seen
  text::Text userId;
  text::Text profileAddress;  // the last one seen
  // Items the user made in each of a post's listings, in collector::CollectType order; a reply
  // counts as a comment.
  std::array<std::uint32_t, collector::kPostListingCount> counts{};
  text::Text firstTime;  // the earliest time seen, as the line wrote it; empty when none was
  text::Text region;     // the IP region of the user's last comment that gave one

  // The posts the user took part in, by their number in the table; a user's items mostly come
  // post after post, so the last is looked at first.
  std::vector<std::uint32_t> posts;
  std::optional<std::int64_t> firstTimeOrder;  // where firstTime stands among times
};

// The IP region a comment's source gives: "来自北京" gives "北京"; a source without the prefix is
// taken whole, blanks around it dropped.
text::TextView RegionOf(text::TextView source);

class ParticipantTable {
 public:
  // Relative times ("5分钟前", "今天 12:30") are placed against `now`.
  explicit ParticipantTable(text::DateTime now = text::Now()) : m_now(now) {}

  // The number that stands for the post at `address` (local text): the same address is the same
  // post, whichever run or listing read it.
  std::uint32_t PostNumber(text::TextView address);

  // One listed item of post `post` (a PostNumber) in listing `type`, the user's fields as
  // listed, and its time as the line wrote it (nothing for an item without a time: likes). A
  // relative time is placed against `listedAt`, when its page was read, or else the table's
  // now. An item without a user id is no participant and is left out.
  void Add(std::uint32_t post, collector::CollectType type, const collector::ListedUser& user,
           const std::optional<text::Text>& writtenTime,
           const std::optional<text::DateTime>& listedAt = std::nullopt);

  const std::vector<Participant>& rows() const { return m_rows; }
  // The post addresses, by their number.
  const std::vector<text::Text>& posts() const { return m_posts; }

 private:
  text::DateTime m_now;
  std::vector<Participant> m_rows;
  std::unordered_map<text::Text, std::size_t> m_rowOfId;
  std::vector<text::Text> m_posts;
  std::unordered_map<text::Text, std::uint32_t> m_postOfAddress;
  text::Text m_id;  // the id under work, its memory used again
};

}  // namespace participants
