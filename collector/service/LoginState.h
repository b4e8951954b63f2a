#pragma once

// Who the service's cookies log in as: the service's answer to the question, and the expiry of
// the login cookie in a cookies file.

#include <cstdint>
#include <optional>
#include <string>

#include "text/Text.h"
#include "web/FetchTypes.h"

namespace collector {

// The cookie that holds the service's login.
inline constexpr text::TextView kLoginCookie = "SUB";
// Where the service's own pages learn who is logged in: the configuration of the page, whose
// `user` names the account (`idstr` or `id`, `screen_name`), or the answer that asks for a login.
inline constexpr text::TextView kLoginStatePath = "/ajax/config/get_config";

struct LoginState {
  enum class Kind {
    kLoggedIn,  // `userId` and `nickname` name the account
    kNobody,    // the service asks for a login; `loginAddress` is where it sends the user
    kUnknown,   // the answer says neither; `cause` says what came
  };
  Kind kind = Kind::kUnknown;
  std::string userId{};
  std::string nickname{};  // UTF-8
  text::Text loginAddress{};
  std::string cause{};
};

// The address that asks who is logged in, on `origin` (scheme and service host).
text::Text LoginStateAddress(text::TextView origin);

// What the service's answer to LoginStateAddress says: an account (a `user` object at the top or
// in `data`), nobody (`ok:-100`, `data.login` false, a login form, a redirect to the passport or
// visitor host) or neither (a failed request, an error status, an answer of another shape).
// `problem` is the fetch's own account of a failure, when it has one.
LoginState ReadLoginState(const web::Result& result, const std::string& problem = {});

// The expiry (seconds since 1970) of the login cookie for `host` (without a port) in the
// Netscape cookies file `content`: the last such line counts, as it replaces the earlier ones.
// Nothing when the file holds none, or only one that ends with the browser session.
std::optional<std::int64_t> LoginCookieExpiry(text::TextView content, text::TextView host);

// Whether a login that expires at `expiry` has expired at `now` or does within a day.
bool LoginExpiresSoon(std::int64_t expiry, std::int64_t now);
// An expiry as the warnings name it, in local time: "2026-12-12 08:00".
std::string ExpiryText(std::int64_t expiry);

}  // namespace collector
