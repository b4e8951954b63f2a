#include "collector/progress/RunCaptions.h"

#include <string>

#include "collector/progress/FailureText.h"
#include "text/Conversions.h"
#include "text/TextOps.h"

namespace collector {

using text::Index;
using text::ToText;

text::Text CollectProgressCaption(Index posts, Index post) {
  return text::Concat(
      kCollectGroupCaption, " - \xD7\xDC ", ToText(posts),           // " - 总 "
      " \xCC\xF5\xCE\xA2\xB2\xA9\xA3\xAC\xB5\xB1\xC7\xB0\xB5\xDA ",  // 条微博，当前第
      ToText(post), " \xCC\xF5");                                    // 条
}

text::Text OutputProgressCaption(Index totalPages, Index page, Index pagesHandled) {
  return text::Concat(kOutputGroupCaption, " - \xD7\xDC ", ToText(totalPages),     // " - 总 "
                      " \xD2\xB3\xA3\xAC\xB5\xB1\xC7\xB0\xB5\xDA ", ToText(page),  // 页，当前第
                      " \xD2\xB3\xA3\xAC\xCA\xB5\xBC\xCA\xD2\xD1\xB2\xC9 ",  // 页，实际已采
                      ToText(pagesHandled));
}

namespace {

using text::TextView;

constexpr TextView kLineBreak = "\r\n";

// The words of the end message around its numbers and addresses.
constexpr TextView kTotalOf = "\xB9\xB2 ";  // 共
constexpr TextView kPostsLinesCollected =
    " \xCC\xF5\xCE\xA2\xB2\xA9\xA3\xAC\xB2\xC9\xBC\xAF\xB5\xBD ";  // 条微博，采集到
constexpr TextView kLinesEnd = " \xD0\xD0\xA1\xA3";                // 行。
constexpr TextView kStoppedAtPost = "\xCD\xA3\xD4\xDA\xB5\xDA ";   // 停在第
constexpr TextView kPostsOfTotal = " \xCC\xF5\xCE\xA2\xB2\xA9\xA3\xA8\xB9\xB2 ";  // 条微博（共
constexpr TextView kPostsLinesSoFar =
    " \xCC\xF5\xA3\xA9\xA3\xAC\xD2\xD1\xB2\xC9\xBC\xAF ";  // 条），已采集
constexpr TextView kThereAre = "\xD3\xD0 ";                // 有
// 条微博出错：
constexpr TextView kPostsFailed = " \xCC\xF5\xCE\xA2\xB2\xA9\xB3\xF6\xB4\xED\xA3\xBA";
constexpr TextView kPostNumber = "\xB5\xDA ";  // 第
// 条微博（
constexpr TextView kPostOpen = " \xCC\xF5\xCE\xA2\xB2\xA9\xA3\xA8";
// ）
constexpr TextView kPostClose = "\xA3\xA9";
// 条（空行）：
constexpr TextView kBlankPost = " \xCC\xF5\xA3\xA8\xBF\xD5\xD0\xD0\xA3\xA9\xA3\xBA";
constexpr TextView kColon = "\xA3\xBA";                                       // ：
constexpr TextView kMoreFailures = "\xA1\xAD\xA1\xAD\xC1\xED\xD3\xD0 ";       // ……另有
constexpr TextView kNotListed = " \xCC\xF5\xCE\xB4\xC1\xD0\xB3\xF6\xA1\xA3";  // 条未列出。
constexpr TextView kPage = " \xD2\xB3";                                       // 页
// 条微博没有采全（已采 / 微博自己的计数）：
constexpr TextView kShortPosts =
    " \xCC\xF5\xCE\xA2\xB2\xA9\xC3\xBB\xD3\xD0\xB2\xC9\xC8\xAB\xA3\xA8\xD2\xD1\xB2\xC9 / "
    "\xCE\xA2\xB2\xA9\xD7\xD4\xBC\xBA\xB5\xC4\xBC\xC6\xCA\xFD\xA3\xA9\xA3\xBA";
// 其余
constexpr TextView kTheRest = "\xC6\xE4\xD3\xE0 ";
// 条微博采集到
constexpr TextView kPostsGave = " \xCC\xF5\xCE\xA2\xB2\xA9\xB2\xC9\xBC\xAF\xB5\xBD ";
constexpr TextView kLoginMayBeNeeded =
    "\xC1\xD0\xB1\xED\xC0\xEF\xC3\xBB\xD3\xD0\xD2\xB3\xCA\xFD\xCA\xB1\xA3\xAC\xBF\xC9"
    "\xC4\xDC\xD0\xE8\xD2\xAA\xB5\xC7\xC2\xBC\xA3\xBA\xC7\xEB\xD4\xDA\xA1\xB0\xB5\xC7"
    "\xC2\xBC\xA1\xB1\xD2\xB3\xB5\xC7\xC2\xBC\xBA\xF3\xA3\xAC\xD4\xD9\xB5\xE3\xA1\xB0"
    "\xBF\xAA\xCA\xBC\xB2\xC9\xBC\xAF\xA1\xB1\xA1\xA3";
// 列表里没有页数时，可能需要登录：请在“登录”页登录后，再点“开始采集”。
constexpr TextView kFreshTokenCleared =
    "\xCB\xA2\xD0\xC2 XSRF \xC1\xEE\xC5\xC6\xBD\xE2\xB3\xFD\xC1\xCB ";  // 刷新 XSRF 令牌解除了
constexpr TextView kRefusals =
    " \xB4\xCE\xC7\xEB\xC7\xF3\xCF\xDE\xD6\xC6\xA3\xA8HTTP 432\xA3\xA9\xA1\xA3";  // 次请求限制（HTTP
                                                                                  // 432）。

TextView FirstLine(const RunOutcome& outcome, bool stoppedByUser) {
  if (!outcome.block()) return stoppedByUser ? kStoppedMessage : kCompletionMessage;
  switch (*outcome.block()) {
    case RunBlock::kLoginNeeded:
      return kLoginNeededMessage;
    case RunBlock::kCaptcha:
      return kCaptchaMessage;
    case RunBlock::kRateLimited:
      return kRateLimitedMessage;
  }
  return kCompletionMessage;
}

// "共 M 条微博，采集到 N 行。" after a whole run, "停在第 i 条微博（共 M 条），已采集 N 行。"
// after a stopped one.
text::Text CountsLine(const RunOutcome& outcome, Index lines, bool stopped) {
  if (!stopped) {
    return text::Concat(kTotalOf, ToText(outcome.posts()), kPostsLinesCollected, ToText(lines),
                        kLinesEnd);
  }
  return text::Concat(kStoppedAtPost, ToText(outcome.postReached()), kPostsOfTotal,
                      ToText(outcome.posts()), kPostsLinesSoFar, ToText(lines), kLinesEnd);
}

// "第 i 条微博（ADDRESS）" for post `post` at `address`, "第 i 条（空行）" for a blank line.
text::Text PostName(Index post, text::TextView address) {
  if (address.empty()) return text::Concat(kPostNumber, ToText(post), kBlankPost);
  return text::Concat(kPostNumber, ToText(post), kPostOpen, address, kPostClose);
}

// "第 i 条微博（ADDRESS）：WHY", or "第 i 条微博（ADDRESS）第 k 页：WHY" when the post stopped at
// listing page k, WHY then its cause alone ("服务器返回 500") where the cause is known.
text::Text FailureLine(const FailedPost& failed) {
  const text::Text post = PostName(failed.post, failed.address);
  if (failed.address.empty()) {
    return text::Concat(post, FailureText(failed.problem, failed.address, failed.cause));
  }
  if (failed.page == 0) {
    return text::Concat(post, kColon, FailureText(failed.problem, failed.address, failed.cause));
  }
  return text::Concat(post, kPostNumber, ToText(failed.page), kPage, kColon,
                      PageFailureText(failed.problem, failed.cause));
}

// "……另有 N 条未列出。" when `count` posts were more than the `listed` ones.
text::Text MoreLine(Index count, std::size_t listed) {
  if (count <= static_cast<Index>(listed)) return {};
  return text::Concat(kLineBreak, kMoreFailures, ToText(count - static_cast<Index>(listed)),
                      kNotListed);
}

// The failed posts: "有 N 条微博出错：", then a line for each of the first few.
text::Text FailedPostsLines(const RunOutcome& outcome) {
  if (outcome.failedPosts() == 0) return {};
  text::Text lines =
      text::Concat(kLineBreak, kThereAre, ToText(outcome.failedPosts()), kPostsFailed);
  for (const FailedPost& failed : outcome.firstFailures()) {
    lines += text::Concat(kLineBreak, FailureLine(failed));
  }
  return lines + MoreLine(outcome.failedPosts(), outcome.firstFailures().size());
}

// The posts that ended short of the service's own count: "K 条微博没有采全（已采 / 微博自己的
// 计数）：", then "第 i 条微博（ADDRESS）：X / Y" for the first few.
text::Text ShortPostsLines(const RunOutcome& outcome) {
  const std::vector<ShortPost>& posts = outcome.shortPosts();
  if (posts.empty()) return {};
  text::Text lines = text::Concat(kLineBreak, ToText(outcome.shortPostCount()), kShortPosts);
  for (const ShortPost& post : posts) {
    lines += text::Concat(kLineBreak, PostName(post.post, post.address), kColon,
                          ToText(post.collected), " / ", std::to_string(post.count));
  }
  return lines + MoreLine(outcome.shortPostCount(), posts.size());
}

// After failed or short posts, what the others gave: "其余 N 条微博采集到 M 行。"
text::Text RestLine(const RunOutcome& outcome) {
  const bool troubled = outcome.failedPosts() > 0 || outcome.shortPostCount() > 0;
  if (!troubled || outcome.cleanPosts() == 0) return {};
  return text::Concat(kLineBreak, kTheRest, ToText(outcome.cleanPosts()), kPostsGave,
                      ToText(outcome.cleanLines()), kLinesEnd);
}

}  // namespace

text::Text EndMessage(const RunOutcome& outcome, Index lines, bool stoppedByUser) {
  const bool stopped = stoppedByUser || outcome.block().has_value();
  text::Text message = text::Concat(FirstLine(outcome, stoppedByUser), kLineBreak,
                                    CountsLine(outcome, lines, stopped));
  message += FailedPostsLines(outcome);
  if (outcome.listingWithoutPageCount()) message += text::Concat(kLineBreak, kLoginMayBeNeeded);
  if (outcome.refusalsCleared() > 0) {
    message +=
        text::Concat(kLineBreak, kFreshTokenCleared, ToText(outcome.refusalsCleared()), kRefusals);
  }
  message += ShortPostsLines(outcome);
  message += RestLine(outcome);
  return message;
}

text::Text RetryWaitCaption(long long seconds, int attempt, int attempts) {
  return text::Concat("\xCA\xE4\xB3\xF6\xBD\xE1\xB9\xFB - \xC7\xEB\xC7\xF3\xB9\xFD\xB6\xE0\xA3\xAC",
                      std::to_string(seconds), " \xC3\xEB\xBA\xF3\xD6\xD8\xCA\xD4\xA3\xA8\xB5\xDA ",
                      std::to_string(attempt), "/", std::to_string(attempts), " \xB4\xCE\xA3\xA9");
}

}  // namespace collector
