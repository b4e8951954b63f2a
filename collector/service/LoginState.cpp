/*
 * Works out who the service's cookies log in as, and how long the login cookie lasts.
 * ReadLoginState first looks for a login host or login page, then for a failed fetch, and only
 * then passes the body to ReadJsonState, which fills in the LoginState it is given.
 * LoginCookieExpiry scans a Netscape cookies file for the login cookie; LoginExpiresSoon and
 * ExpiryText judge and display the expiry it finds.
 */
#include "collector/service/LoginState.h"

#include <simdjson.h>

#include <ctime>
#include <string_view>

#include "collector/service/CurrentInterfaceReader.h"
#include "text/TextOps.h"
#include "web/Cookie.h"

namespace collector {
namespace {

using text::Text;
using text::TextView;

constexpr std::int64_t kDaySeconds = std::int64_t{24} * 3600;

// The user id of a `user` object, as digits: `idstr`, else `id` (a number or a text).
std::string UserIdOf(simdjson::dom::object user) {
  std::string_view text;
  // An empty `idstr` falls through to `id`, tried first as an unsigned number and then as text;
  // with neither, the id is empty.
  if (!user["idstr"].get_string().get(text) && !text.empty()) return std::string(text);
  std::uint64_t number = 0;
  if (!user["id"].get_uint64().get(number)) return std::to_string(number);
  if (!user["id"].get_string().get(text)) return std::string(text);
  return {};
}

// Reads a JSON answer into `state`; false when it is no JSON object.
bool ReadJsonState(std::string_view body, LoginState& state) {
  simdjson::dom::parser parser;
  simdjson::dom::object envelope;
  if (parser.parse(body.data(), body.size()).get_object().get(envelope)) return false;
  std::int64_t ok = 1;
  simdjson::dom::element value;
  // A missing `ok`, or one that is not an integer, counts as 1.
  if (!envelope["ok"].get(value) && value.get_int64().get(ok)) ok = 1;
  if (ok == -100) {
    std::string_view url;
    if (!envelope["url"].get_string().get(url)) state.loginAddress = Text(url);
    state.kind = LoginState::Kind::kNobody;
    return true;
  }
  simdjson::dom::object data;
  const bool hasData = !envelope["data"].get_object().get(data);
  simdjson::dom::object user;
  // A `user` inside `data` is preferred; the top-level one is read only when `data` has none. A
  // user without an id is not a login and falls through to the checks below.
  if ((hasData && !data["user"].get_object().get(user)) ||
      !envelope["user"].get_object().get(user)) {
    state.userId = UserIdOf(user);
    std::string_view nickname;
    if (!user["screen_name"].get_string().get(nickname)) state.nickname = std::string(nickname);
    if (!state.userId.empty()) {
      state.kind = LoginState::Kind::kLoggedIn;
      return true;
    }
  }
  bool login = true;
  // Only a boolean `login` that is false means nobody; a missing or non-boolean one leaves the
  // state unknown.
  if (hasData && !data["login"].get_bool().get(login) && !login) {
    state.kind = LoginState::Kind::kNobody;
    return true;
  }
  // The kind stays kUnknown; returning true keeps ReadLoginState from replacing this cause with
  // its own.
  state.cause = ok != 1 ? "a failure answer (ok:" + std::to_string(ok) + ")"
                        : "an answer that names no account";
  return true;
}

}  // namespace

Text LoginStateAddress(TextView origin) {
  return Text(origin) + Text(kLoginStatePath);
}

LoginState ReadLoginState(const web::Result& result, const std::string& problem) {
  LoginState state;
  const std::string_view body(reinterpret_cast<const char*>(result.body.data()),
                              result.body.size());
  // This is checked before the status, so a login page counts as nobody whatever HTTP status came
  // with it.
  if (IsLoginHost(result.finalAddress) || (!body.empty() && IsLoginPage(body))) {
    state.kind = LoginState::Kind::kNobody;
    state.loginAddress = result.finalAddress;
    return state;
  }
  if (result.outcome != web::Outcome::kDone || result.httpStatus < 200 || result.httpStatus > 299) {
    state.cause = problem.empty() ? "HTTP " + std::to_string(result.httpStatus) : problem;
    return state;
  }
  if (!ReadJsonState(body, state)) {
    state.cause = text::Trim(body).starts_with("<") ? "an HTML page" : "an answer that is no JSON";
  }
  return state;
}

std::optional<std::int64_t> LoginCookieExpiry(TextView content, TextView host) {
  std::optional<std::int64_t> expiry;
  for (Text line : text::Split(content, "\n")) {
    // Drops the carriage return left by files with CRLF line ends.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::optional<web::Cookie> cookie = web::ParseNetscapeLine(line);
    if (!cookie || cookie->name != kLoginCookie || !web::CookieMatchesHost(*cookie, host)) {
      continue;
    }
    expiry = cookie->expires;
  }
  // An expiry of 0 marks a session cookie. A file without the cookie leaves `expiry` empty, which
  // also returns nothing.
  if (expiry == 0) return std::nullopt;
  return expiry;
}

bool LoginExpiresSoon(std::int64_t expiry, std::int64_t now) {
  // With now at 1000, an expiry of 87400 is soon and one of 87401 is not.
  return expiry <= now + kDaySeconds;
}

std::string ExpiryText(std::int64_t expiry) {
  const auto when = static_cast<std::time_t>(expiry);
  std::tm local{};
  localtime_r(&when, &local);
  char date[32];
  // strftime returns 0 when the text does not fit, which gives an empty string.
  const std::size_t length = std::strftime(date, sizeof date, "%Y-%m-%d %H:%M", &local);
  return std::string(date, length);
}

}  // namespace collector
