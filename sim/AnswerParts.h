#pragma once

// What the simulator's answers share: their content types and the page of an HTTP error.

#include <string>

namespace sim {

inline constexpr const char* kHtmlUtf8 = "text/html; charset=utf-8";
inline constexpr const char* kJsonUtf8 = "application/json; charset=utf-8";

// The HTML page that comes with an error status.
std::string ErrorPage(long long status);

}  // namespace sim
