#pragma once

// The captions and the message through which a collection run shows its state.

#include "collector/progress/RunOutcome.h"
#include "text/Text.h"

namespace collector {

// The captions of the start button, which also tell the state of a collection run.
inline constexpr text::TextView kIdleCaption = "\xBF\xAA\xCA\xBC\xB2\xC9\xBC\xAF";  // 开始采集
inline constexpr text::TextView kRunningCaption = "\xCD\xA3\xD6\xB9\xB2\xC9\xBC\xAF";  // 停止采集
inline constexpr text::TextView kStoppingCaption = "\xCD\xA3\xD6\xB9\xD6\xD0..";  // 停止中..

// The two group boxes' captions while no run is under way.
inline constexpr text::TextView kCollectGroupCaption =
    "\xB2\xC9\xBC\xAF\xB2\xD9\xD7\xF7";  // 采集操作
inline constexpr text::TextView kOutputGroupCaption =
    "\xCA\xE4\xB3\xF6\xBD\xE1\xB9\xFB";  // 输出结果

// The first line of the end message of a run that went through its whole list.
inline constexpr text::TextView kCompletionMessage =
    "\xB2\xC9\xBC\xAF\xCD\xEA\xB3\xC9\xA3\xA1";  // 采集完成！
// The first line of the end message of a run that the user stopped.
inline constexpr text::TextView kStoppedMessage =
    "\xB2\xC9\xBC\xAF\xD2\xD1\xB0\xB4\xC4\xE3\xB5\xC4\xD2\xAA\xC7\xF3\xCD\xA3\xD6\xB9"
    "\xA1\xA3";  // 采集已按你的要求停止。

// The first line of the end message of a run that the service stopped. After a login or a
// captcha the user starts again with 开始采集, and 继续 offers the rest of the stopped run.
inline constexpr text::TextView kLoginNeededMessage =
    "\xCE\xA2\xB2\xA9\xD0\xE8\xD2\xAA\xB5\xC7\xC2\xBC\xA3\xBA\xC7\xEB\xD4\xDA\xA1\xB0"
    "\xB5\xC7\xC2\xBC\xA1\xB1\xD2\xB3\xB5\xC7\xC2\xBC\xBA\xF3\xA3\xAC\xD4\xD9\xB5\xE3"
    "\xA1\xB0\xBF\xAA\xCA\xBC\xB2\xC9\xBC\xAF\xA1\xB1\xA3\xAC\xD1\xA1\xA1\xB0\xBC\xCC"
    "\xD0\xF8\xA1\xB1\xBD\xD3\xD7\xC5\xB2\xC9\xBC\xAF\xD3\xE0\xCF\xC2\xB5\xC4\xB2\xBF"
    "\xB7\xD6\xA1\xA3";
// 微博需要登录：请在“登录”页登录后，再点“开始采集”，选“继续”接着采集余下的部分。
inline constexpr text::TextView kCaptchaMessage =
    "\xCE\xA2\xB2\xA9\xD2\xAA\xC7\xF3\xCD\xEA\xB3\xC9\xD1\xE9\xD6\xA4\xC2\xEB\xA3\xBA"
    "\xC7\xEB\xD4\xDA\xA1\xB0\xB5\xC7\xC2\xBC\xA1\xB1\xD2\xB3\xCD\xEA\xB3\xC9\xD1\xE9"
    "\xD6\xA4\xBA\xF3\xA3\xAC\xD4\xD9\xB5\xE3\xA1\xB0\xBF\xAA\xCA\xBC\xB2\xC9\xBC\xAF"
    "\xA1\xB1\xA3\xAC\xD1\xA1\xA1\xB0\xBC\xCC\xD0\xF8\xA1\xB1\xBD\xD3\xD7\xC5\xB2\xC9"
    "\xBC\xAF\xD3\xE0\xCF\xC2\xB5\xC4\xB2\xBF\xB7\xD6\xA1\xA3";
// 微博要求完成验证码：请在“登录”页完成验证后，再点“开始采集”，选“继续”接着采集余下的部分。
inline constexpr text::TextView kRateLimitedMessage =
    "\xCE\xA2\xB2\xA9\xD4\xDD\xCA\xB1\xBE\xDC\xBE\xF8\xC1\xCB\xB9\xFD\xB6\xE0\xB5\xC4"
    "\xC7\xEB\xC7\xF3\xA3\xBA\xC7\xEB\xC9\xD4\xBA\xF3\xD4\xD9\xBF\xAA\xCA\xBC\xB2\xC9"
    "\xBC\xAF\xA1\xA3";  // 微博暂时拒绝了过多的请求：请稍后再开始采集。

// What the end of a run says, line by line (CR LF between them): how it ended (the completion
// message, kStoppedMessage when `stoppedByUser`, or why the service stopped it); how many posts it
// went through and the `lines` it collected; the posts that failed, each by its number and
// address with the listing page it stopped at and the cause, and how many there were; when a
// listing gave no page count, that a login may be needed; the posts whose list ended short of
// the service's count; how many refusals (HTTP 432) a fresh XSRF token cleared; and the lines
// the other posts gave.
text::Text EndMessage(const RunOutcome& outcome, text::Index lines, bool stoppedByUser);

// "输出结果 - 请求过多，N 秒后重试（第 k/n 次）": the run waits `seconds` before asking again,
// the `attempt`-th time of `attempts`.
text::Text RetryWaitCaption(long long seconds, int attempt, int attempts);

// "采集操作 - 总 N 条微博，当前第 i 条": post `post` of `posts` is being collected.
text::Text CollectProgressCaption(text::Index posts, text::Index post);

// "输出结果 - 总 T 页，当前第 i 页，实际已采 n": page `page` of a listing of `totalPages`,
// the `pagesHandled`-th page collected for this post.
text::Text OutputProgressCaption(text::Index totalPages, text::Index page,
                                 text::Index pagesHandled);

}  // namespace collector
