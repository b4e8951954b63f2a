#pragma once

// Why a post gave nothing, in the words the window shows its users (Chinese, local text).

#include <string>
#include <string_view>

#include "collector/progress/CollectionObserver.h"
#include "text/Text.h"

namespace collector {

// What went wrong with the post at `address`, with the cause in brackets where its words are
// known: "微博页面未能获取（HTTP 404）".
text::Text FailureText(PostProblem problem, text::TextView address, const std::string& cause);

// Why a listing page failed, in the words of its cause alone where they are known ("服务器返回
// 500"), else in those of `problem`: the page is named beside it.
text::Text PageFailureText(PostProblem problem, const std::string& cause);

// The words of a fetch's or an answer's cause as the observer is told them ("connection to
// weibo.cn refused", "HTTP 404" as "服务器返回 404", "request to weibo.cn timed out after 60 s"),
// in Chinese, the host named as in the English; empty for words it does not know, which are better
// left out than shown in English.
text::Text CauseText(std::string_view cause);

}  // namespace collector
