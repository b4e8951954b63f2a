#pragma once

// What tervane-collect tells the user on standard error while it collects.

#include <cstdio>
#include <string>
#include <vector>

#include "app/ConsoleOutput.h"
#include "collector/progress/CollectionObserver.h"
#include "collector/progress/RunStop.h"

namespace app {

// Why a post's list ended, in a few words ("the service served no more pages").
std::string ListEndWords(const collector::PostCoverage& coverage);

class ConsoleProgress final : public collector::CollectionObserver {
 public:
  // Progress is shown when `showProgress`: on a terminal as one status line kept up to date,
  // elsewhere as one line per page. Warnings about posts are always shown.
  ConsoleProgress(std::FILE* stream, bool showProgress, bool terminal, const ConsoleOutput& output);

  void PostStarted(text::Index post, text::Index posts, text::TextView address) override;
  void PageCollected(text::Index page, text::Index totalPages) override;
  void PostFailed(text::TextView address, collector::PostProblem problem, text::Index page,
                  const std::string& cause) override;
  void EmptyPages(text::TextView address, text::Index count, text::Index firstPage) override;
  void ItemsWithoutUser(text::TextView address, text::Index count) override;
  void ListingWarning(text::TextView address, const std::string& what) override;
  void PostCovered(text::TextView address, const collector::PostCoverage& coverage) override;
  void WaitingToRetry(long long seconds, int attempt, int attempts) override;
  void RefusalClearedByFreshToken() override { ++m_refusalsCleared; }
  void RunBlocked(collector::RunBlock reason, text::TextView address) override;

  // A run that goes on from an earlier one, which left its posts (its listings) as `posts` say
  // and wrote `earlierLines`: the summary counts the whole run. When no post is left to read,
  // says so in one line, and nothing more.
  void Resuming(const std::vector<collector::PostResume>& posts, text::Index earlierLines);

  // After Finish: whether at least one post was begun and every post of the run failed.
  bool EveryPostFailed() const {
    return m_begun > 0 && m_earlierPosts == 0 && m_failedPosts == m_begun;
  }
  // Whether the service stopped the run: a login, a captcha, or too many requests.
  bool Blocked() const { return m_blocked; }

  // After the run, which `stop` ended when it asked to: clears the status line and sums up: the
  // lines, how many posts were collected (whole or in part), failed, stopped or never begun, and
  // how many refusals a fresh XSRF token cleared.
  void Finish(const collector::RunStop& stop);
  // Takes the status line off the terminal; the next progress puts it back.
  void ClearStatusLine();

 private:
  void Progress(const std::string& line);
  // One warning line about the post at `address`.
  void Warn(text::TextView address, const std::string& what);
  // "post 2 of 3"; in a run of several listings, which post and listing: "post 2 of 3, like".
  std::string PostName(bool withCount) const;
  // Counts the post under work by what came of it. A post for which a failure was told (of its
  // post page, its listing or any listing page) failed when it gave no line, and was collected
  // in part when it gave some: a later page that failed ends the post after the pages before it
  // were collected, so the post is neither lost nor whole. A post without a failure was
  // collected, whatever number of lines its listing held.
  void EndPost();

  std::FILE* m_stream;
  bool m_showProgress;
  bool m_terminal;
  const ConsoleOutput& m_output;
  text::Index m_post = 0;
  text::Index m_posts = 0;
  text::Index m_begun = 0;  // posts this run began
  // A run that goes on: the posts the earlier one finished, and the lines it wrote.
  bool m_resuming = false;
  text::Index m_earlierPosts = 0;
  text::Index m_earlierLines = 0;
  text::Index m_collectedPosts = 0;  // whole or in part
  text::Index m_postsInPart = 0;
  text::Index m_failedPosts = 0;
  // The post under work: whether one is, whether a failure was told for it, and the lines of
  // the output before it began.
  bool m_postUnderWork = false;
  bool m_postHadFailure = false;
  text::Index m_linesBeforePost = 0;
  bool m_statusShown = false;
  bool m_blocked = false;
  text::Index m_refusalsCleared = 0;  // refusals (HTTP 432) that a fresh XSRF token cleared
};

}  // namespace app
