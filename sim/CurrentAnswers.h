#pragma once

// The simulator's answers of the service's current interface: JSON listings of the fixture's
// users (a max_id cursor for comments, page numbers for reposts and likes), and the lines a
// collector writes from them.

#include <cstdint>
#include <optional>
#include <string>

#include "sim/Fixture.h"
#include "text/Text.h"

namespace sim {

// The post code of a numeric post id: the decimal cut into groups of seven digits from the
// right, each written in base 62 (0-9, a-z, A-Z) padded to four characters but the leftmost.
std::string PostCode(std::uint64_t postId);

// The cursor (max_id) that leads to page `page` of a post's comments: past 2^53, so that a client
// reading it as a double would be caught.
std::uint64_t CommentCursor(const Post& post, int page);
// The comment page a cursor leads to; 1 for no cursor, nullopt for a cursor of no page.
std::optional<int> CommentPageOf(const Post& post, std::uint64_t cursor);

// Whether item `index` of `page` has no user ("user": null): the third item of every even page.
bool HasNoUser(int page, int index);

// The JSON answer for page `page` of `listing` of `post`, in UTF-8: comments give total_number
// and the next page's max_id (0 on the last); reposts total_number and max_page; every listing
// has an empty data array past its last page.
std::string CurrentListingAnswer(const Fixture& fixture, const Post& post, Listing listing,
                                 int page);

// Replies under the current interface's comments. A comment counts its replies (total_number)
// and embeds the first kEmbeddedReplies of them (comments); its reply list gives them all,
// kRepliesPerPage a page, the embedded ones again, with cursors past 2^53. Every third reply
// answers the reply before it (its reply_comment is that reply).
inline constexpr int kEmbeddedReplies = 2;
inline constexpr int kRepliesPerPage = 20;
// How many replies comment `index` of `page` has: all of them embedded for every index that
// is 1 modulo 4, 23 (two pages of its reply list) for index 3, else none.
int ReplyCount(int page, int index);
// Whether the reply list of a comment fails (ok:0): comment 3 of page 2 of the second post.
bool ReplyListFails(const Post& post, int page, int index);
// The cursor (max_id) that leads to page `replyPage` of a comment's reply list.
std::uint64_t ReplyCursor(const Fixture& fixture, const Post& post, int page, int index,
                          int replyPage);
// A reply list answer of replies `first` to `first + count - 1` of comment `index` of `page`,
// counting `total` replies, with `next` as its cursor.
std::string ReplyListAnswer(const Fixture& fixture, const Post& post, int page, int index,
                            int first, int count, int total, std::uint64_t next);
// The answer of the reply list of the comment `commentId` at `cursor` (0 for its first page),
// in UTF-8; nothing when no comment has that id.
std::optional<std::string> CurrentReplyAnswer(const Fixture& fixture, std::uint64_t commentId,
                                              std::uint64_t cursor);
// The page of the reply list of the comment `commentId` that `cursor` leads to, 1 for 0;
// nothing for a comment or a cursor of none.
std::optional<int> ReplyPageOf(const Fixture& fixture, std::uint64_t commentId,
                               std::uint64_t cursor);

enum class ExpectedReplies {
  kNone,            // first-level lines alone
  kLines,           // each comment's replies after its line
  kNamingAnswered,  // the same, each line ending in "," and the user a reply answers (#回复给#)
};

// The lines a collector writes from every page of `listing` of every post with the default
// template, in local (GB18030) text with CR LF; profile addresses start with `origin`. Replies
// are lines of comments only; a reply list that fails leaves only the embedded replies.
text::Text ExpectedCurrentLines(const Fixture& fixture, Listing listing, text::TextView origin,
                                bool dateOnly, ExpectedReplies replies = ExpectedReplies::kNone);

}  // namespace sim
