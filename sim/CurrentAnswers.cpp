/*
 * Builds the JSON the simulator serves for the current interface's listings and reply lists,
 * getting each item's user, time, text and id from CurrentItems. A reply list request carries only
 * a comment id. The comment is found by reading its place from the id's low 22 bits and matching
 * the whole id against each post. Cursors are offsets above kCursorBase, and a page number is read
 * back by subtracting the cursor for page 0.
 */
#include "sim/CurrentAnswers.h"

#include <algorithm>

#include "sim/CurrentItems.h"

namespace sim {
namespace {

// Every cursor lies above this base, so 0 can stand for "no cursor" without clashing with a real
// one.
constexpr std::uint64_t kCursorBase = 9007199254740993ULL;  // 2^53 + 1

}  // namespace

// Index 5 on any page gives 2, all of them embedded. Index 3 gives 23 from page 1 on, a full reply
// page of 20 and then 3 more. Every other index gives 0.
int ReplyCount(int page, int index) {
  if (index % 4 == 1) return kEmbeddedReplies;
  return index == 3 && page >= 1 ? 23 : 0;
}

bool ReplyListFails(const Post& post, int page, int index) {
  return post.index == 1 && page == 2 && index == 3;
}

std::uint64_t ReplyCursor(const Fixture& fixture, const Post& post, int page, int index,
                          int replyPage) {
  // Packs the post index from bit 28, the comment's place from bit 8 and the reply page below
  // that, all over the base plus 2^40. ReplyPageAt undoes this by subtracting the cursor for reply
  // page 0.
  return kCursorBase + (1ULL << 40) + (static_cast<std::uint64_t>(post.index) << 28) +
         (CommentPlace(fixture, page, index) << 8) + static_cast<std::uint64_t>(replyPage);
}

// Replies are numbered from 0 across the whole list, so page 2 of a 23-reply comment asks for
// first 20, count 3.
std::string ReplyListAnswer(const Fixture& fixture, const Post& post, int page, int index,
                            int first, int count, int total, std::uint64_t next) {
  const Comment comment = CommentAt(fixture, post, page, index);
  std::string data;
  for (int reply = first; reply < first + count; ++reply) {
    if (!data.empty()) data += ",";
    data += ReplyJson(fixture, comment, reply);
  }
  return R"({"ok":1,"data":[)" + data + R"(],"total_number":)" + std::to_string(total) +
         R"(,"max_id":)" + std::to_string(next) + "}";
}

namespace {

// The comment whose id is `commentId`, when one has it.
std::optional<Comment> CommentWithId(const Fixture& fixture, std::uint64_t commentId) {
  // The place does not say which post the comment is under. With 20 users a page, place 45 gives
  // page 3, index 5; each post's comment there is then rebuilt, and its whole id, time bits
  // included, must match.
  const int users = fixture.size().usersPerPage;
  const auto place = static_cast<int>(commentId & 0x3FFFFF);
  const int page = place / users + 1;
  const int index = place % users;
  // A reply id has bit 21 set in its place, so it lands past the last page unless the fixture is
  // that large.
  if (page > fixture.size().pages || HasNoUser(page, index)) return std::nullopt;
  for (const Post& post : fixture.posts()) {
    const Comment comment = CommentAt(fixture, post, page, index);
    if (comment.id == commentId) return comment;
  }
  return std::nullopt;
}

std::optional<int> ReplyPageAt(const Fixture& fixture, const Comment& comment,
                               std::uint64_t cursor) {
  // Any cursor other than 0 must lie within 1000 above this comment's cursor for reply page 0; the
  // difference is the page.
  if (cursor == 0) return 1;
  const std::uint64_t noPage = ReplyCursor(fixture, *comment.post, comment.page, comment.index, 0);
  if (cursor < noPage || cursor - noPage > 1000) return std::nullopt;
  return static_cast<int>(cursor - noPage);
}

}  // namespace

std::optional<int> ReplyPageOf(const Fixture& fixture, std::uint64_t commentId,
                               std::uint64_t cursor) {
  const std::optional<Comment> comment = CommentWithId(fixture, commentId);
  return comment ? ReplyPageAt(fixture, *comment, cursor) : std::nullopt;
}

std::optional<std::string> CurrentReplyAnswer(const Fixture& fixture, std::uint64_t commentId,
                                              std::uint64_t cursor) {
  const std::optional<Comment> comment = CommentWithId(fixture, commentId);
  if (!comment) return std::nullopt;
  const Post& post = *comment->post;
  const int page = comment->page;
  const int index = comment->index;
  // A failing list answers ok:0 for any cursor, because this check comes before the cursor is
  // read.
  if (ReplyListFails(post, page, index)) return R"({"ok":0,"msg":"\u670d\u52a1\u7e41\u5fd9"})";
  const std::optional<int> replyPage = ReplyPageAt(fixture, *comment, cursor);
  if (!replyPage) return R"({"ok":0,"msg":"bad max_id"})";
  const int count = ReplyCount(page, index);
  // With 23 replies, page 1 has 1*20 < 23, so next leads to page 2. Page 2 has 40 >= 23, so next
  // is 0.
  const std::uint64_t next = *replyPage * kRepliesPerPage < count
                                 ? ReplyCursor(fixture, post, page, index, *replyPage + 1)
                                 : 0;
  // The count clamps to what is left: 20 on page 1, 3 on page 2, and 0 on any later page, where
  // first is past count.
  const int first = (*replyPage - 1) * kRepliesPerPage;
  return ReplyListAnswer(fixture, post, page, index, first,
                         std::max(0, std::min(kRepliesPerPage, count - first)), count, next);
}

// Worked through: 10000000 splits into group 0, written "0" and padded to "0000" because a higher
// group follows, then group 1 as "1", giving "10000". A group is below 10^7, which is less than
// 62^4, so the pad count never goes negative.
std::string PostCode(std::uint64_t postId) {
  static constexpr char kDigits[] =
      "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string code;
  do {
    std::uint64_t group = postId % 10000000;
    postId /= 10000000;
    std::string digits;
    do {
      digits.insert(digits.begin(), kDigits[group % 62]);
      group /= 62;
    } while (group > 0);
    if (postId > 0) digits.insert(0, 4 - digits.size(), '0');
    code.insert(0, digits);
  } while (postId > 0);
  return code;
}

std::uint64_t CommentCursor(const Post& post, int page) {
  // Each post index owns a block of 1000 cursors; page p of post index 2 is the base plus 2002 for
  // p = 2.
  return kCursorBase + static_cast<std::uint64_t>(post.index) * 1000 +
         static_cast<std::uint64_t>(page);
}

std::optional<int> CommentPageOf(const Post& post, std::uint64_t cursor) {
  if (cursor == 0) return 1;
  const std::uint64_t first = CommentCursor(post, 0);
  // An offset of exactly 0 passes this check and yields page 0.
  if (cursor < first || cursor - first >= 1000) return std::nullopt;
  return static_cast<int>(cursor - first);
}

bool HasNoUser(int page, int index) {
  return page % 2 == 0 && index == 2;
}

std::string CurrentListingAnswer(const Fixture& fixture, const Post& post, Listing listing,
                                 int page) {
  const int pages = fixture.size().pages;
  const int users = fixture.size().usersPerPage;
  std::string data;
  if (page >= 1 && page <= pages) {
    for (int index = 0; index < users; ++index) {
      if (!data.empty()) data += ",";
      // Every item has an id of its own, as on the service: its time in the high bits and its
      // place in the listing in the low 22 bits.
      const auto place = static_cast<std::uint64_t>((page - 1) * users + index) & 0x3FFFFF;
      // A userless slot still counts toward total_number but gets the bare id place+1, not a
      // time-based id. ExpectedCurrentLines writes no line for it.
      if (HasNoUser(page, index)) {
        data += R"({"id":)" + std::to_string(place + 1) + R"(,"user":null,"text_raw":"deleted"})";
        continue;
      }
      const ListedUser user = fixture.User(post, listing, page, index);
      if (listing == Listing::Like) {
        data += R"({"user":)" + UserJson(user) + R"(,"attitude":"like"})";
        continue;
      }
      const CurrentItem item = ItemOf(fixture, post, listing, page, index, user);
      data += R"({"id":)" + std::to_string(ItemId(item, place)) + TextFields(item) + R"(,"user":)" +
              UserJson(user) + R"(,"like_counts":0)";
      if (listing == Listing::Comment) {
        // The comment counts its replies and embeds the first few.
        const int replies = ReplyCount(page, index);
        // Same post, page, index, user and id that CommentAt rebuilds, so these embedded replies
        // equal the first ones the comment's reply list serves.
        const Comment comment{&post, page, index, user, ItemId(item, place)};
        data += R"(,"total_number":)" + std::to_string(replies) + R"(,"comments":[)";
        for (int reply = 0; reply < std::min(replies, kEmbeddedReplies); ++reply) {
          if (reply > 0) data += ",";
          data += ReplyJson(fixture, comment, reply);
        }
        data += "]}";
      } else {
        data += R"(,"comments":[]})";
      }
    }
  }
  const long long total = static_cast<long long>(pages) * users;
  switch (listing) {
    case Listing::Comment: {
      // Only comments carry a cursor. It is 0 on the last page and on any page out of range.
      const std::uint64_t next = page >= 1 && page < pages ? CommentCursor(post, page + 1) : 0;
      return R"({"ok":1,"max_id":)" + std::to_string(next) + R"(,"total_number":)" +
             std::to_string(total) + R"(,"trendsText":"","data":[)" + data + "]}";
    }
    case Listing::Repost:
      return R"({"ok":1,"data":[)" + data + R"(],"total_number":)" + std::to_string(total) +
             R"(,"max_page":)" + std::to_string(pages) + "}";
    case Listing::Like:
      return R"({"data":[)" + data + R"(],"ok":1,"total_number":)" + std::to_string(total) + "}";
  }
  return {};
}

}  // namespace sim
