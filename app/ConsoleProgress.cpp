/*
 * Turns the collection run's observer calls into messages on a stream: progress, warnings about
 * posts, retry and block notices, and a closing summary. PostStarted and Finish settle the
 * previous post through EndPost, which sorts it as collected, collected in part or failed by
 * comparing the output's line count before and after it. Those counters, with the ones Resuming
 * sets, feed the summary. On a terminal, progress is one line rewritten in place, and every other
 * message calls ClearStatusLine first so it starts on a clean line. The ConsoleOutput is held by
 * reference and must outlive this object.
 */
#include "app/ConsoleProgress.h"

#include <algorithm>

#include "app/ConsoleText.h"

namespace app {
namespace {

using collector::PostProblem;

// `what` followed by the cause in brackets, when there is one.
std::string WithCause(const std::string& what, const std::string& cause) {
  // An empty cause adds nothing: ("failed", "") stays "failed", and ("failed", "reset") becomes
  // "failed (reset)".
  return cause.empty() ? what : what + " (" + cause + ")";
}

// Fetch and time-out problems share one message, since the cause in brackets tells them apart.
// Only the listing-page cases and kNoCurrentListing use `page`, and there 0 names the listing
// itself.
std::string Why(PostProblem problem, text::Index page, const std::string& cause) {
  const std::string pageName = "listing page " + std::to_string(page);
  switch (problem) {
    case PostProblem::kPostPageNotFetched:
    case PostProblem::kPostPageTimedOut:
      return WithCause("the post page could not be fetched", cause);
    case PostProblem::kNoPostId:
      return WithCause("the post page holds no post id (mid)", cause);
    case PostProblem::kListingNotFetched:
    case PostProblem::kListingTimedOut:
      return WithCause("the listing could not be fetched", cause);
    case PostProblem::kNoPageCount:
      return WithCause("the listing gave no page count", cause) +
             "; is a login needed? see --cookies";
    case PostProblem::kListingPageNotFetched:
    case PostProblem::kListingPageTimedOut:
      // A listing-page failure ends only this post, so the message says where it stopped instead
      // of calling the post lost.
      return WithCause(pageName + " could not be fetched", cause) + "; the post stops there";
    case PostProblem::kListingPageIncomplete:
      return WithCause(pageName + " came cut short or is no listing", cause) +
             "; the post stops there";
    case PostProblem::kNoNumericId:
      return "the address is none of the service's post address forms, so it names no post id";
    case PostProblem::kNoCurrentListing:
      return WithCause(page == 0 ? std::string("the listing") : pageName, cause) +
             " gave no listing; the post stops there";
  }
  // Reached only for a value outside the enumerators, since every case above returns.
  return "unknown problem";
}

}  // namespace

// Only kFailed reads more of `coverage`: failedPage 7 with cause "timeout" reads "failed at page 7
// (timeout)", while failedPage 0 names no page.
std::string ListEndWords(const collector::PostCoverage& coverage) {
  switch (coverage.end) {
    case collector::ListEnd::kNone:
      return "not yet";
    case collector::ListEnd::kEnd:
      return "the list's end";
    case collector::ListEnd::kEndPage:
      return "the end page asked for";
    case collector::ListEnd::kServiceCap:
      return "the service served no more pages";
    case collector::ListEnd::kRepeated:
      return "the service repeated a page";
    case collector::ListEnd::kLoginNeeded:
      return "the service asked for a login";
    case collector::ListEnd::kCaptcha:
      return "the service asked for a captcha";
    case collector::ListEnd::kRateLimited:
      return "the service refused too many requests";
    case collector::ListEnd::kStopped:
      return "stopped by the user";
    case collector::ListEnd::kFailed:
      return WithCause(coverage.failedPage == 0
                           ? std::string("failed")
                           : "failed at page " + std::to_string(coverage.failedPage),
                       coverage.cause);
    case collector::ListEnd::kOutputClosed:
      return "output closed";
  }
  // Same words as kNone, for a value outside the enumerators.
  return "not yet";
}

ConsoleProgress::ConsoleProgress(std::FILE* stream, bool showProgress, bool terminal,
                                 const ConsoleOutput& output)
    : m_stream(stream), m_showProgress(showProgress), m_terminal(terminal), m_output(output) {}

// Posts whose state does not go on count as done by the earlier run. m_posts is set here so that
// the summary and the check below see the whole run before any PostStarted.
void ConsoleProgress::Resuming(const std::vector<collector::PostResume>& posts,
                               text::Index earlierLines) {
  m_posts = static_cast<text::Index>(posts.size());
  m_earlierPosts = std::count_if(posts.begin(), posts.end(),
                                 [](const auto& post) { return !collector::GoesOn(post.state); });
  m_earlierLines = earlierLines;
  m_resuming = true;
  // Some post is left, so progress goes on as asked; otherwise every post is done (3 of 3, say),
  // and the one line below stands for the whole run.
  if (m_earlierPosts < m_posts) return;
  const bool listings = !m_output.inputs.moreTypes.empty();
  const std::string what = listings ? "listing" : "post";
  // The temporary strings live until the end of the full expression, so their c_str pointers stay
  // valid through the fprintf call.
  std::fprintf(m_stream, "tervane-collect: nothing to resume: %s\n",
               m_posts == 1 ? ("the " + what + " is done").c_str()
                            : ("all " + std::to_string(m_posts) + " " + what + "s done").c_str());
  std::fflush(m_stream);
  // Later progress, coverage lines and the summary all check this flag and stay silent; warnings
  // do not check it.
  m_showProgress = false;
}

// EndPost settles the previous post first, so no call is needed at a post's end. The line count
// taken here is what EndPost compares against to tell a failed post from one collected in part.
void ConsoleProgress::PostStarted(text::Index post, text::Index posts, text::TextView address) {
  EndPost();
  ++m_begun;
  m_post = post;
  m_posts = posts;
  m_postUnderWork = true;
  m_postHadFailure = false;
  m_linesBeforePost = m_output.lineCount();
  Progress(PostName(true) + ": " + PrintableFromLocal(address));
}

void ConsoleProgress::PageCollected(text::Index page, text::Index totalPages) {
  // The count is this run's output only; a resumed run's earlier lines join only in Finish.
  Progress(PostName(true) + ", page " + std::to_string(page) + " of " + std::to_string(totalPages) +
           ", " + std::to_string(m_output.lineCount()) + " lines so far");
}

void ConsoleProgress::PostFailed(text::TextView address, PostProblem problem, text::Index page,
                                 const std::string& cause) {
  // Only marks the post. Whether it ends failed or collected in part is settled in EndPost by the
  // lines it gave.
  m_postHadFailure = true;
  // A blank line is never fetched, so "could not be fetched" would mislead. The run hands over
  // addresses without the blanks around them.
  Warn(address, address.empty() && problem == PostProblem::kPostPageNotFetched
                    ? "nothing to fetch"
                    : Why(problem, page, cause));
}

void ConsoleProgress::ListingWarning(text::TextView address, const std::string& what) {
  Warn(address, what);
}

void ConsoleProgress::EmptyPages(text::TextView address, text::Index count, text::Index firstPage) {
  // Count 1 names the page; count 3 from page 5 reads "3 listing pages listed no user, from page 5
  // on".
  Warn(address, count == 1 ? "listing page " + std::to_string(firstPage) + " listed no user"
                           : std::to_string(count) + " listing pages listed no user, from page " +
                                 std::to_string(firstPage) + " on");
}

void ConsoleProgress::ItemsWithoutUser(text::TextView address, text::Index count) {
  // Count 2 reads "2 listed items had no user and were skipped".
  Warn(address, std::to_string(count) + (count == 1 ? " listed item had" : " listed items had") +
                    " no user and " + (count == 1 ? "was" : "were") + " skipped");
}

void ConsoleProgress::WaitingToRetry(long long seconds, int attempt, int attempts) {
  ClearStatusLine();
  std::fprintf(m_stream,
               "tervane-collect: the service refused a request as one too many; asking again in "
               "%lld s (%d of %d)\n",
               seconds, attempt, attempts);
  // Flushed so that the notice reaches the stream right away.
  std::fflush(m_stream);
}

void ConsoleProgress::PostCovered(text::TextView, const collector::PostCoverage& coverage) {
  // A post the run left under work (its record failed) has no end to tell.
  if (!m_showProgress || coverage.end == collector::ListEnd::kNone) return;
  ClearStatusLine();
  // Collected 40 of a count of 50, with 3 replies and kEnd, reads "post 1 of 2: 40 of 50 listed
  // (the service's count), and 3 replies; ended: the list's end".
  std::string line =
      "tervane-collect: " + PostName(true) + ": " + std::to_string(coverage.collected);
  if (coverage.count) line += " of " + std::to_string(*coverage.count);
  line += " listed";
  if (coverage.count) line += " (the service's count)";
  if (coverage.replies > 0) line += ", and " + std::to_string(coverage.replies) + " replies";
  line += "; ended: " + ListEndWords(coverage);
  // The ending may carry a cause that came from outside, so control characters are escaped.
  std::fprintf(m_stream, "%s\n", EscapeControls(line).c_str());
}

void ConsoleProgress::RunBlocked(collector::RunBlock reason, text::TextView address) {
  ClearStatusLine();
  // Makes Finish report a stop by the service, and keeps a post under work without a failure from
  // counting as failed or collected.
  m_blocked = true;
  const std::string where = PrintableFromLocal(address);
  switch (reason) {
    case collector::RunBlock::kLoginNeeded:
      std::fprintf(m_stream,
                   "tervane-collect: the service asks for a login%s%s: log in in the window "
                   "(tervane) or give the cookies of a login with --cookies FILE, then start "
                   "again\n",
                   where.empty() ? "" : " at ", where.c_str());
      break;
    case collector::RunBlock::kCaptcha:
      std::fprintf(m_stream,
                   "tervane-collect: the service asks for a captcha to be solved at %s: solve it "
                   "in a browser of the same login, then start again\n",
                   where.c_str());
      break;
    case collector::RunBlock::kRateLimited:
      std::fprintf(m_stream,
                   "tervane-collect: the service kept refusing requests as too many; the run "
                   "stops here, try again later\n");
      break;
  }
  std::fflush(m_stream);
}

void ConsoleProgress::Warn(text::TextView address, const std::string& what) {
  ClearStatusLine();
  // The post is named without a count, e.g. "post 2 (address)"; an empty address is named in
  // words, since an empty one would print nothing.
  const std::string post =
      PostName(false) + " (" +
      (address.empty() ? "an empty address line" : PrintableFromLocal(address)) + ")";
  std::fprintf(m_stream, "tervane-collect: warning: %s: %s\n", post.c_str(), what.c_str());
}

// Runs once per post: the flag is cleared here, so a second call does nothing. A post that failed
// at page 3 after 120 lines counts as collected and in part; one that failed before any line
// counts as failed.
void ConsoleProgress::EndPost() {
  if (!m_postUnderWork) return;
  m_postUnderWork = false;
  if (!m_postHadFailure) {
    ++m_collectedPosts;
  } else if (m_output.lineCount() > m_linesBeforePost) {
    ++m_collectedPosts;
    ++m_postsInPart;
  } else {
    ++m_failedPosts;
  }
}

void ConsoleProgress::Finish(const collector::RunStop& stop) {
  ClearStatusLine();
  // A post that a stop cut short is neither collected nor failed, unless it had failed before.
  const bool stopped = (stop.requested || m_blocked) && m_postUnderWork && !m_postHadFailure;
  // Clearing the flag makes EndPost skip the post. It still counts in m_begun, so with 5 posts and
  // a stop during the third without a failure, the summary gives 2 collected, 1 stopped and 2 not
  // begun.
  if (stopped) m_postUnderWork = false;
  // Called before the progress check, so EveryPostFailed is right even when nothing is printed.
  EndPost();
  if (!m_showProgress) return;
  const auto count = [](text::Index number, const char* one, const char* many) {
    return std::to_string(number) + " " + (number == 1 ? one : many);
  };
  // A resumed run adds the earlier run's lines, so the total is for the whole run.
  const text::Index lines = m_earlierLines + m_output.lineCount();
  const std::string collected = count(lines, "line", "lines");
  // A block by the service wins over any stop request; among requested stops, the cause picks the
  // wording.
  std::string summary = m_blocked         ? "stopped by the service after collecting " + collected
                        : !stop.requested ? "collected " + collected
                        : stop.cause == collector::StopCause::kOutputClosed
                            ? "output closed after collecting " + collected
                        : stop.cause == collector::StopCause::kRecordFailed
                            ? "stopped after collecting " + collected
                            : "interrupted after collecting " + collected;
  // A run of several listings counts each post's listings.
  const bool listings = !m_output.inputs.moreTypes.empty();
  summary += "; " + std::to_string(m_earlierPosts + m_collectedPosts) + " of " +
             (listings ? count(m_posts, "listing", "listings") : count(m_posts, "post", "posts")) +
             " collected";
  if (m_postsInPart > 0) summary += " (" + std::to_string(m_postsInPart) + " in part)";
  if (m_failedPosts > 0) summary += ", " + std::to_string(m_failedPosts) + " failed";
  if (stopped) summary += ", 1 stopped";
  // With 10 posts, 4 finished earlier and 3 begun now, 3 were not begun.
  const text::Index notBegun = m_posts - m_earlierPosts - m_begun;
  if (notBegun > 0) summary += ", " + std::to_string(notBegun) + " not begun";
  // A run that goes on counts the whole run, and names what it added.
  if (m_resuming) {
    // This part counts only what this process added, apart from the whole-run totals above.
    summary += "; this resume added " + count(m_output.lineCount(), "line", "lines") + " from " +
               count(m_begun, listings ? "listing" : "post", listings ? "listings" : "posts");
  }
  if (m_refusalsCleared > 0) {
    summary += "; a fresh XSRF token cleared " +
               count(m_refusalsCleared, "refusal (HTTP 432)", "refusals (HTTP 432)");
  }
  std::fprintf(m_stream, "tervane-collect: %s\n", summary.c_str());
}

// With one collect type the run's index is the post. Otherwise PlaceOfListing maps the index to a
// post and a type, and m_posts is divided by the number of types: 6 listings over 2 types give "of
// 3".
std::string ConsoleProgress::PostName(bool withCount) const {
  const std::vector<collector::CollectType> types = m_output.inputs.Types();
  if (types.size() == 1) {
    return "post " + std::to_string(m_post) + (withCount ? " of " + std::to_string(m_posts) : "");
  }
  const collector::ListingPlace place = collector::PlaceOfListing(m_post, types);
  const auto posts = m_posts / static_cast<text::Index>(types.size());
  return "post " + std::to_string(place.post) + (withCount ? " of " + std::to_string(posts) : "") +
         ", " + std::string(collector::KindOf(place.type).cliName);
}

void ConsoleProgress::Progress(const std::string& line) {
  if (!m_showProgress) return;
  if (m_terminal) {
    // Rewrites the one status line: carriage return, the text, erase to the end of the line.
    std::fprintf(m_stream, "\r%s\x1B[K", line.c_str());
    m_statusShown = true;
  } else {
    // Off a terminal, each progress message is a line of its own, so the output stays readable in
    // a log.
    std::fprintf(m_stream, "%s\n", line.c_str());
  }
  std::fflush(m_stream);
}

void ConsoleProgress::ClearStatusLine() {
  // Does nothing when no status line is shown, so calls off a terminal and repeated calls write
  // nothing.
  if (!m_statusShown) return;
  std::fputs("\r\x1B[K", m_stream);
  m_statusShown = false;
}

}  // namespace app
