// The lines a collector is expected to write from the simulator's current-interface answers.

#include <optional>
#include <string>

#include "platform/CodePage.h"
#include "sim/CurrentAnswers.h"
#include "sim/CurrentItems.h"

namespace sim {
namespace {

// The line a collector writes with the default template, and ",#回复给#" after it when asked.
void AddLine(text::Text& lines, const ListedUser& user, const std::string& time,
             std::u16string comment, text::TextView origin,
             const std::optional<std::u16string>& repliesTo) {
  // CR and LF each become a space, so a CR LF break leaves two spaces and every record stays on
  // one line.
  for (char16_t& c : comment) {
    if (c == u'\r' || c == u'\n') c = u' ';
  }
  lines += '@';
  lines += CollectorBytes(user.nickname);
  // Likes pass an empty time, which leaves two commas in a row.
  lines += ',' + user.uid + ',' + time + ',';
  lines += origin;
  lines += "/u/" + user.uid + ',';
  lines += CollectorBytes(comment);
  if (repliesTo) {
    lines += ',';
    lines += CollectorBytes(*repliesTo);
  }
  lines += "\r\n";
}

}  // namespace

text::Text ExpectedCurrentLines(const Fixture& fixture, Listing listing, text::TextView origin,
                                bool dateOnly, ExpectedReplies replies) {
  // Replies are written only under comment listings, whatever `replies` asks.
  const bool withReplies = replies != ExpectedReplies::kNone && listing == Listing::Comment;
  std::optional<std::u16string> none;
  // An empty but present string makes each first-level line end in a bare ",", giving it the field
  // that reply lines fill.
  if (replies == ExpectedReplies::kNamingAnswered) none = u"";
  text::Text lines;
  for (const Post& post : fixture.posts()) {
    for (int page = 1; page <= fixture.size().pages; ++page) {
      for (int index = 0; index < fixture.size().usersPerPage; ++index) {
        // Userless slots give no line, since their JSON has no user.
        if (HasNoUser(page, index)) continue;
        const ListedUser user = fixture.User(post, listing, page, index);
        if (listing == Listing::Like) {
          AddLine(lines, user, "", u"", origin, none);
          continue;
        }
        const CurrentItem item = ItemOf(fixture, post, listing, page, index, user);
        AddLine(lines, user, WrittenTime(item.unixTime, dateOnly), item.text, origin, none);
        if (!withReplies) continue;
        const Comment comment = CommentAt(fixture, post, page, index);
        // A failing list with 23 replies gives min(23, 2) = 2 reply lines.
        const int count = ReplyListFails(post, page, index)
                              ? std::min(ReplyCount(page, index), kEmbeddedReplies)
                              : ReplyCount(page, index);
        for (int reply = 0; reply < count; ++reply) {
          const Reply made = ReplyAt(fixture, comment, reply);
          std::optional<std::u16string> answered;
          if (replies == ExpectedReplies::kNamingAnswered) {
            // Unnamed and comment-answering replies both name `user`. That is the comment's
            // author, because this path runs only for Listing::Comment. A reply answering the one
            // before it names that reply's user.
            answered = AnsweredBy(reply) == Answered::kReplyBefore
                           ? ReplyAt(fixture, comment, reply - 1).user.nickname
                           : user.nickname;
          }
          AddLine(lines, made.user, WrittenTime(made.item.unixTime, dateOnly), made.item.text,
                  origin, answered);
        }
      }
    }
  }
  return lines;
}

}  // namespace sim
