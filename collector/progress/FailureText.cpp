#include "collector/progress/FailureText.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "text/TextOps.h"

namespace collector {
namespace {

using text::Text;
using text::TextView;

constexpr TextView kOpenBracket = "\xA3\xA8";   // （
constexpr TextView kCloseBracket = "\xA3\xA9";  // ）

// The causes that web::FetchProblem and the answer readers give in fixed words.
constexpr std::array<std::pair<std::string_view, TextView>, 16> kFixedCauses{{
    {"not an address that can be requested",
     "\xB2\xBB\xCA\xC7\xBF\xC9\xD2\xD4\xB7\xC3\xCE\xCA\xB5\xC4\xB5\xD8\xD6\xB7"},  // 不是可以访问的地址
    {"name not resolved", "\xD3\xF2\xC3\xFB\xCE\xDE\xB7\xA8\xBD\xE2\xCE\xF6"},  // 域名无法解析
    {"connection refused", "\xC1\xAC\xBD\xD3\xB1\xBB\xBE\xDC\xBE\xF8"},         // 连接被拒绝
    {"TLS failure",
     "\xB0\xB2\xC8\xAB\xC1\xAC\xBD\xD3\xA3\xA8TLS\xA3\xA9\xCA\xA7\xB0\xDC"},  // 安全连接（TLS）失败
    {"redirect loop", "\xD6\xD8\xB6\xA8\xCF\xF2\xD1\xAD\xBB\xB7"},            // 重定向循环
    {"answer over the size limit, cut there",
     "\xB4\xF0\xB8\xB4\xB3\xAC\xB9\xFD\xB4\xF3\xD0\xA1\xC9\xCF\xCF\xDE"},  // 答复超过大小上限
    {"connection closed before the answer ended",
     "\xB4\xF0\xB8\xB4\xCE\xB4\xCD\xEA\xA3\xAC\xC1\xAC\xBD\xD3\xD2\xD1\xB6\xCF\xBF\xAA"},
    // 答复未完，连接已断开
    {"transfer failed", "\xB4\xAB\xCA\xE4\xCA\xA7\xB0\xDC"},                       // 传输失败
    {"not a listing answer", "\xB4\xF0\xB8\xB4\xB2\xBB\xCA\xC7\xC1\xD0\xB1\xED"},  // 答复不是列表
    {"an unreadable page count",
     "\xD2\xB3\xCA\xFD\xCE\xDE\xB7\xA8\xB6\xC1\xB3\xF6"},  // 页数无法读出
    {"not a listing answer (no JSON)",
     "\xB4\xF0\xB8\xB4\xB2\xBB\xCA\xC7\xC1\xD0\xB1\xED\xA3\xA8\xB2\xBB\xCA\xC7 JSON\xA3\xA9"},
    // 答复不是列表（不是 JSON）
    {"an empty answer", "\xBF\xD5\xB4\xF0\xB8\xB4"},  // 空答复
    {"an HTML page, not a listing answer",
     "\xB4\xF0\xB8\xB4\xCA\xC7\xCD\xF8\xD2\xB3\xA3\xAC\xB2\xBB\xCA\xC7\xC1\xD0\xB1\xED"},
    // 答复是网页，不是列表
    {"JSON that is no listing",
     "\xB4\xF0\xB8\xB4\xB5\xC4 JSON \xB2\xBB\xCA\xC7\xC1\xD0\xB1\xED"},  // 答复的 JSON 不是列表
    {"the proxy wants a user name and password",
     "\xB4\xFA\xC0\xED\xD0\xE8\xD2\xAA\xD3\xC3\xBB\xA7\xC3\xFB\xBA\xCD\xC3\xDC\xC2\xEB"},
    // 代理需要用户名和密码
    {"the proxy did not accept the user name and password",
     "\xB4\xFA\xC0\xED\xB2\xBB\xBD\xD3\xCA\xDC\xCB\xF9\xB8\xF8\xB5\xC4\xD3\xC3\xBB\xA7\xC3\xFB"
     "\xBA\xCD\xC3\xDC\xC2\xEB"},  // 代理不接受所给的用户名和密码
}};

// The causes that name the place a connection could not reach (web::FetchProblem's words around
// "HOST" or "HOST:PORT"), with the Chinese words around it.
struct PlaceCause {
  std::string_view before;
  std::string_view after;
  TextView chineseBefore;
  TextView chineseAfter;
};
constexpr std::array<PlaceCause, 6> kPlaceCauses{{
    {"cannot reach the proxy ", ": the name could not be resolved",
     "\xCE\xDE\xB7\xA8\xC1\xAC\xBD\xD3\xB4\xFA\xC0\xED ",
     "\xA3\xBA\xD3\xF2\xC3\xFB\xCE\xDE\xB7\xA8\xBD\xE2\xCE\xF6"},  // 无法连接代理
                                                                   // HOST：域名无法解析
    {"the proxy ", " refused the connection", "\xB4\xFA\xC0\xED ",
     " \xBE\xDC\xBE\xF8\xC1\xCB\xC1\xAC\xBD\xD3"},  // 代理 HOST 拒绝了连接
    {"the proxy ", " could not open the connection", "\xB4\xFA\xC0\xED ",
     " \xCE\xB4\xC4\xDC\xB4\xF2\xBF\xAA\xC1\xAC\xBD\xD3"},  // 代理 HOST 未能打开连接
    {"cannot reach ", ": the name could not be resolved", "\xCE\xDE\xB7\xA8\xC1\xAC\xBD\xD3 ",
     "\xA3\xBA\xD3\xF2\xC3\xFB\xCE\xDE\xB7\xA8\xBD\xE2\xCE\xF6"},  // 无法连接 HOST：域名无法解析
    {"connection to ", " refused", "\xC1\xAC\xBD\xD3 ",
     " \xB1\xBB\xBE\xDC\xBE\xF8"},  // 连接 HOST 被拒绝
    {"secure connection (TLS) to ", " failed", "\xD3\xEB ",
     " \xB5\xC4\xB0\xB2\xC8\xAB\xC1\xAC\xBD\xD3\xA3\xA8TLS\xA3\xA9\xCA\xA7\xB0\xDC"},
    // 与 HOST 的安全连接（TLS）失败
}};

// `words` without `prefix` and `suffix`, when it has both.
std::optional<std::string_view> Between(std::string_view words, std::string_view prefix,
                                        std::string_view suffix) {
  if (words.size() < prefix.size() + suffix.size() || !words.starts_with(prefix) ||
      !words.ends_with(suffix)) {
    return std::nullopt;
  }
  return words.substr(prefix.size(), words.size() - prefix.size() - suffix.size());
}

// Digits, with a sign or a decimal point.
bool IsNumber(std::string_view words) {
  return !words.empty() && words.find_first_not_of("-.0123456789") == std::string_view::npos;
}

// A host, with a port: letters, digits, ".", "-", "_", ":" and the "%" of an escaped byte.
bool IsPlace(std::string_view words) {
  return !words.empty() && std::all_of(words.begin(), words.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           std::string_view(".-_:%").find(c) != std::string_view::npos;
  });
}

// "N 秒内没有答复" for "timed out after N s", with "PLACE 在 " in front for "request to PLACE
// timed out after N s"; empty for other words.
Text TimeOutText(std::string_view cause) {
  constexpr std::string_view kTimedOut = "timed out after ";
  std::string_view place;
  if (const auto request = Between(cause, "request to ", "")) {
    const std::size_t at = request->find(" " + std::string(kTimedOut));
    if (at == std::string_view::npos || !IsPlace(request->substr(0, at))) return {};
    place = request->substr(0, at);
    cause = request->substr(at + 1);
  }
  const auto seconds = Between(cause, kTimedOut, " s");
  if (!seconds || !IsNumber(*seconds)) return {};
  if (place.empty()) {
    return text::Concat(*seconds,
                        " \xC3\xEB\xC4\xDA\xC3\xBB\xD3\xD0\xB4\xF0\xB8\xB4");  // 秒内没有答复
  }
  return text::Concat(place, " \xD4\xDA ", *seconds,
                      " \xC3\xEB\xC4\xDA\xC3\xBB\xD3\xD0\xBB\xD8\xD3\xA6");  // 在 N 秒内没有回应
}

TextView ProblemText(PostProblem problem) {
  switch (problem) {
    case PostProblem::kPostPageNotFetched:
    case PostProblem::kPostPageTimedOut:
      return "\xCE\xA2\xB2\xA9\xD2\xB3\xC3\xE6\xCE\xB4\xC4\xDC\xBB\xF1\xC8\xA1";  // 微博页面未能获取
    case PostProblem::kNoPostId:
      return "\xCE\xA2\xB2\xA9\xD2\xB3\xC3\xE6\xC0\xEF\xD5\xD2\xB2\xBB\xB5\xBD\xCE\xA2\xB2\xA9 ID";
      // 微博页面里找不到微博 ID
    case PostProblem::kListingNotFetched:
    case PostProblem::kListingTimedOut:
      return "\xC1\xD0\xB1\xED\xCE\xB4\xC4\xDC\xBB\xF1\xC8\xA1";  // 列表未能获取
    case PostProblem::kNoPageCount:
      return "\xC1\xD0\xB1\xED\xC0\xEF\xC3\xBB\xD3\xD0\xD2\xB3\xCA\xFD\xA3\xAC\xBF\xC9\xC4\xDC\xD0"
             "\xE8\xD2\xAA\xB5\xC7\xC2\xBC";  // 列表里没有页数，可能需要登录
    case PostProblem::kListingPageNotFetched:
    case PostProblem::kListingPageTimedOut:
    case PostProblem::kListingPageIncomplete:
      return "\xC1\xD0\xB1\xED\xD2\xB3\xCE\xB4\xC4\xDC\xBB\xF1\xC8\xA1";  // 列表页未能获取
    case PostProblem::kNoNumericId:
      return "\xB2\xBB\xCA\xC7\xCE\xA2\xB2\xA9\xB5\xD8\xD6\xB7\xA3\xAC\xD5\xD2\xB2\xBB\xB5\xBD\xCE"
             "\xA2\xB2\xA9 ID";  // 不是微博地址，找不到微博 ID
    case PostProblem::kNoCurrentListing:
      return "\xC3\xBB\xD3\xD0\xB5\xC3\xB5\xBD\xC1\xD0\xB1\xED";  // 没有得到列表
  }
  return "\xC1\xD0\xB1\xED\xCE\xB4\xC4\xDC\xBB\xF1\xC8\xA1";  // 列表未能获取
}

}  // namespace

Text CauseText(std::string_view cause) {
  const auto fixed = std::find_if(kFixedCauses.begin(), kFixedCauses.end(),
                                  [&](const auto& known) { return known.first == cause; });
  if (fixed != kFixedCauses.end()) return Text(fixed->second);
  // A status code says the same in any language, after the Chinese words for what it is.
  if (const auto status = Between(cause, "HTTP ", ""); status && IsNumber(*status)) {
    return text::Concat("\xB7\xFE\xCE\xF1\xC6\xF7\xB7\xB5\xBB\xD8 ", *status);  // 服务器返回
  }
  for (const PlaceCause& form : kPlaceCauses) {
    if (const auto place = Between(cause, form.before, form.after); place && IsPlace(*place)) {
      return text::Concat(form.chineseBefore, *place, form.chineseAfter);
    }
  }
  if (Text timeOut = TimeOutText(cause); !timeOut.empty()) return timeOut;
  // The service's own word for a failure, which says nothing to a user.
  if (const auto ok = Between(cause, "a failure answer (ok:", ")"); ok && IsNumber(*ok)) {
    return Text("\xCE\xA2\xB2\xA9\xB4\xF0\xB8\xB4\xCA\xA7\xB0\xDC");  // 微博答复失败
  }
  return {};
}

Text FailureText(PostProblem problem, TextView address, const std::string& cause) {
  // A blank line is never fetched: "could not be fetched" would mislead.
  if (address.empty() && problem == PostProblem::kPostPageNotFetched) {
    return Text("\xC3\xBB\xD3\xD0\xB5\xD8\xD6\xB7");  // 没有地址
  }
  const Text words = CauseText(cause);
  if (words.empty()) return Text(ProblemText(problem));
  return text::Concat(ProblemText(problem), kOpenBracket, words, kCloseBracket);
}

Text PageFailureText(PostProblem problem, const std::string& cause) {
  Text words = CauseText(cause);
  return words.empty() ? Text(ProblemText(problem)) : words;
}

}  // namespace collector
