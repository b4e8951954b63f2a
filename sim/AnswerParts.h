#pragma once

// What the simulator's answers share: their content types, the page of an HTTP error and the
// cookies of a request.

#include <string>
#include <string_view>

namespace sim {

inline constexpr const char* kHtmlUtf8 = "text/html; charset=utf-8";
inline constexpr const char* kJsonUtf8 = "application/json; charset=utf-8";

// The HTML page that comes with an error status.
std::string ErrorPage(long long status);

// `text` as a JSON string body, non-ASCII characters escaped as \uXXXX (surrogate pairs for
// those outside the basic plane), as the service's answers are.
std::string JsonString(std::u16string_view text);

// The value of the cookie `name` in a request's Cookie header, empty when it has none.
std::string CookieFrom(const std::string& cookies, const std::string& name);

}  // namespace sim
