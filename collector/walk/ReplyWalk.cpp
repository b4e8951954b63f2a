// The post collector's walk through the replies under the comments of a current listing.

#include <unordered_set>

#include <algorithm>

#include "collector/service/ServiceAddresses.h"
#include "collector/walk/CurrentInterfaceWalk.h"

namespace collector {
namespace {

using text::Index;
using text::Text;

// A reply's line names the comment's author when the reply names no user it answers.
void AddReply(PageLines& lines, ListedUser& reply, const std::optional<Text>& author,
              text::TextView lineTemplate, bool dateOnly) {
  // The change lands on the caller's reply itself, so a reply that names no user it answers is
  // written as an answer to the comment's author, when that author is known.
  if (!reply.repliesTo) reply.repliesTo = author;
  lines.AddNested(reply, lineTemplate, dateOnly);
}

// Names a comment in warnings; for example, id 42 gives "comment 42".
std::string CommentName(std::uint64_t commentId) {
  return std::string("comment ").append(std::to_string(commentId));
}

}  // namespace

// The key callback decides which items become threads. A new key makes a thread to be written. The
// one key "i" plus `resumeReplyOf` makes a thread marked written. That is the item an earlier run
// stopped inside, for example "i77". The user and thread callbacks fill whichever thread the key
// callback added last.
CurrentAnswer PostCollector::ReadThreads(CurrentInterfaceWalk& walk, const web::Result& result,
                                         const RunInputs& inputs) {
  walk.threads.clear();
  const std::string resumed = walk.resumeReplyOf != 0
                                  ? std::string("i").append(std::to_string(walk.resumeReplyOf))
                                  : std::string();
  CurrentAnswer answer = walk.reader.Read(
      result, inputs.ItemShapeToRead(walk.type),
      [&](ListedUser& user) { walk.threads.back().user = std::move(user); },
      [&](std::string_view itemKey) {
        if (walk.tally.IsNew(itemKey)) {
          walk.threads.emplace_back(itemKey, false);
          return true;
        }
        // A key seen before is dropped, unless it is the resumed item, which is taken once more so
        // that its reply list can go on.
        if (resumed.empty() || itemKey != resumed) return false;
        walk.threads.emplace_back(itemKey, true);
        return true;
      },
      [&](ReplyThread& thread) { walk.threads.back().thread = std::move(thread); });
  // Only a listing answer clears the resume point; after any other answer it stays set, so a later
  // reading of the page still finds the item.
  if (answer.kind == CurrentAnswerKind::kListing && !resumed.empty()) {
    // The page an earlier run stopped inside: the items it wrote are no repeats of the service.
    answer.repeatedItems = 0;
    walk.resumeReplyOf = 0;
  }
  return answer;
}

// A thread marked written adds nothing of its own: it goes straight to its reply list at
// `resumeReplyCursor`. A new thread adds its reply count, key, line and unseen embedded replies,
// and then walks its list only when more replies exist than it embeds. For example, a count of 5
// with 3 embedded walks the list from cursor 0, while a count of 3 does not.
bool PostCollector::WriteThreads(CurrentInterfaceWalk& walk, Index page) {
  const RunInputs inputs = m_panel.Inputs();
  PageLines& lines = walk.pageLines;
  for (ThreadItem& item : walk.threads) {
    std::optional<Text> author;
    if (item.user) author = item.user->nickname;
    std::uint64_t cursor = 0;
    if (item.written) {
      cursor = walk.resumeReplyCursor;
    } else {
      // A negative reply count from the service counts as none.
      walk.post.coverage.replyCount += std::max(item.thread.replyCount, 0LL);
      lines.AddKey(item.key);
      if (item.user) lines.Add(*item.user, walk.lineTemplate, inputs.dateOnly);
      for (ReplyThread::Embedded& reply : item.thread.embedded) {
        if (!walk.tally.IsNew(reply.key)) continue;
        lines.AddKey(reply.key);
        // An embedded reply without a user keeps its key but writes no line.
        if (reply.user) AddReply(lines, *reply.user, author, walk.lineTemplate, inputs.dateOnly);
      }
      // A list of replies is asked for only when the comment has more than it embeds.
      if (item.thread.commentId == 0 ||
          item.thread.replyCount <= static_cast<long long>(item.thread.embedded.size())) {
        continue;
      }
    }
    if (!WalkReplies(walk, page, item, author, cursor)) return false;
  }
  // On an early false return the threads stay waiting.
  walk.threads.clear();
  return true;
}

// Each reply page waits, checks for a stop and is fetched in turn. It returns true when the list
// ends or is cut, so the walk goes on with the next comment. It returns false on a stop, on a
// fetch that came to nothing (with `walk.block` set where the waits ran out), or on an answer that
// blocks the run.
bool PostCollector::WalkReplies(CurrentInterfaceWalk& walk, Index page, const ThreadItem& item,
                                const std::optional<Text>& author, std::uint64_t cursor) {
  const text::TextView address = walk.post.address;
  const std::uint64_t commentId = item.thread.commentId;
  // The replies the comment embedded are expected to come again in its list, so they count as no
  // repeats.
  std::unordered_set<std::string> embedded;
  for (const ReplyThread::Embedded& reply : item.thread.embedded) {
    embedded.insert(reply.key);
  }
  // Every cursor this list has given so far; meeting one again would loop forever.
  std::unordered_set<std::uint64_t> cursors;
  for (Index replyPage = 1;; ++replyPage) {
    // What is written so far is kept before each request, so that a run that ends inside the
    // replies goes on there.
    KeepPiece(walk, page, {page, walk.pageCursor, commentId, cursor});
    WaitAfterPage(m_panel.Inputs());
    // Pending events are handled here so that a stop request the user made is seen before the next
    // request.
    m_pump.ProcessPendingEvents();
    if (m_stop.requested) return false;
    const std::optional<web::FetchedPage> fetched =
        FetchCurrent(CurrentListingAddress(walk.origin, walk.underKind->type, commentId, replyPage,
                                           cursor, walk.authorId),
                     address, walk.block);
    if (!fetched) return false;
    const RunInputs inputs = m_panel.Inputs();
    // Old keys that are not embedded replies: repeats the service made.
    Index unexpectedRepeats = 0;
    CurrentAnswer answer;
    if (fetched->result.outcome == web::Outcome::kDone) {
      answer = walk.reader.Read(
          fetched->result, walk.underKind->itemShape,
          [&](ListedUser& reply) {
            AddReply(walk.pageLines, reply, author, walk.lineTemplate, inputs.dateOnly);
          },
          [&](std::string_view itemKey) {
            if (walk.tally.IsNew(itemKey)) {
              walk.pageLines.AddKey(itemKey);
              return true;
            }
            // The replies a comment embeds come again in its list.
            if (!embedded.contains(std::string(itemKey))) ++unexpectedRepeats;
            return false;
          });
    } else {
      // A fetch that did not come whole reads no items; its problem becomes the cause named in the
      // warning below.
      answer.cause = fetched->problem;
    }
    if (BlocksTheRun(walk, answer)) return false;
    // An unreadable reply page cuts only this comment's replies: the cut is counted and warned of,
    // and the run goes on.
    if (answer.kind != CurrentAnswerKind::kListing) {
      ++walk.post.coverage.replyListsCut;
      Warn(address, "the replies of " + CommentName(commentId) + " could not be read from page " +
                        std::to_string(replyPage) + " on (" + answer.cause +
                        "); the run goes on with the next comment");
      return true;
    }
    walk.tally.Add(answer);
    walk.tally.AddRepeatedItems(unexpectedRepeats);
    // The list ends when a page has no items, an odd cursor, or a next cursor of 0.
    if (answer.items == 0 || answer.oddCursor || answer.nextCursor == 0) return true;
    // A page of nothing but repeats ends the list. It counts as cut only when some repeats were
    // not embedded replies; a page whose 2 items are both embedded ends it quietly.
    if (answer.repeatedItems == answer.items) {
      if (unexpectedRepeats > 0) {
        ++walk.post.coverage.replyListsCut;
        Warn(address, "the service repeated reply page " + std::to_string(replyPage) + " of " +
                          CommentName(commentId) + "; its replies end there");
      }
      return true;
    }
    if (!cursors.insert(answer.nextCursor).second || answer.nextCursor == cursor) {
      ++walk.post.coverage.replyListsCut;
      Warn(address, "the service gave reply page " + std::to_string(replyPage) + " of " +
                        CommentName(commentId) + " a cursor it gave before; its replies end there");
      return true;
    }
    // The next request uses the cursor this page gave.
    cursor = answer.nextCursor;
  }
}

void PostCollector::KeepPiece(CurrentInterfaceWalk& walk, Index page, const ListingPosition& next) {
  // A piece the record could not keep is not shown: the run stops, and the next one writes it.
  if (KeepPage(walk.post, page, walk.pageLines, next)) m_panel.AppendOutput(walk.pageLines.text);
  // The lines are cleared whether or not they were kept, so the next piece starts empty.
  walk.pageLines.Clear();
}

}  // namespace collector
