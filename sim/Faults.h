#pragma once

// Faults the simulator can be told to show, for testing how a client copes with a bad server.

#include <optional>
#include <string>
#include <string_view>

namespace sim {

enum class FaultKind {
  Delay,         // wait `value` milliseconds before answering
  Reset,         // promise the whole body, send half of it, close the connection
  Status,        // answer with status `value` and an HTML error page
  Redirect,      // answer 302 to the same address marked as redirected, served normally
  RedirectLoop,  // answer 302 to the very same address, every time
  Oversize,      // pad the answer with spaces to `value` bytes
  // The faults below change what the answer holds; the ones above how it is delivered.
  BadUtf8,         // put bytes that are not UTF-8 into an answer that declares UTF-8
  TruncateEscape,  // end the answer in the middle of its last backslash-u escape
  TotalPage,       // give `text` as the listing's count (a reply list's total_number)
  EmptyItem,       // put an item without any field in front of the listed users
  HugeComment,     // put `value` bytes of markup that shows nothing into the first item's text
  // The faults below apply to the current interface's listings only.
  LoginExpiry,    // answer that the login is needed ({"ok":-100} with the login page's address)
  Captcha,        // answer that a captcha must be solved ({"ok":-100} with a captcha address)
  Throttle,       // refuse the first `value` requests with HTTP 432, Retry-After `text` when given
  HtmlError,      // answer 200 with the service's HTML error page ("出错了")
  LoginPage,      // answer 200 with the HTML login form
  LoginRedirect,  // redirect to the login form
  NoListing,      // answer JSON that holds no listing
  Cap,            // serve no page past page `value` (of a listing or a reply list): an empty list
                  // while the count says more
  StaleToken,     // refuse with HTTP 432 a request whose X-XSRF-TOKEN is none that a page of the
                  // site gave: the home page then sets a fresh XSRF-TOKEN cookie
};

// Which requests a fault applies to.
enum class FaultScope { All, PostPages, Listings, ListingPage, Replies };

// A request as faults are aimed at: a post page, or page `page` of a listing or of a comment's
// reply list (whose pages the ListingPage scope never names).
struct FaultAim {
  bool listing = false;
  int page = 0;
  bool replies = false;
};

struct Fault {
  FaultKind kind = FaultKind::Delay;
  long long value = 0;
  std::string text{};  // for TotalPage; for Throttle the Retry-After seconds, or empty
  FaultScope scope = FaultScope::All;
  int page = 0;  // for ListingPage

  bool AppliesTo(const FaultAim& aim) const;
  // Whether the fault changes what an answer holds, rather than how it is sent.
  bool ChangesContent() const;
};

// `body` as the content fault `fault` leaves it, in a classic listing, a current interface's JSON
// answer or a post page alike; bodies it has nothing to change in (such as a like listing for
// HugeComment) come back as they were.
std::string WithContentFault(const Fault& fault, std::string body);

// Whether the fault belongs to the current interface's listings.
bool IsCurrentInterfaceFault(FaultKind kind);

// Reads "KIND[=VALUE][@post|@listing|@replies|@PAGE]", KIND being delay, reset, status, redirect,
// redirect-loop, oversize, bad-utf8, truncate-escape, totalpage, empty-item, huge-comment,
// login-expiry, captcha, throttle, html-error, login-page, login-redirect, no-listing, cap or
// stale-token;
// delay, status, oversize, huge-comment and cap need a number (status one from 100 to 599),
// totalpage any text, throttle "COUNT" or "COUNT:RETRY_AFTER_SECONDS". Gives nullopt and an
// explanation in `error` when the text is not a fault.
std::optional<Fault> ParseFault(std::string_view description, std::string& error);

// The switch that names `fault`, as ParseFault reads it: "status=500@2".
std::string Describe(const Fault& fault);

}  // namespace sim
