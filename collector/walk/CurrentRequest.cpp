/*
 * Builds current-interface requests with the headers the service's own pages send, and asks
 * through them who is logged in. RefreshXsrfToken loads the home page so the service sets a fresh
 * XSRF-TOKEN cookie, which the next CurrentRequest copies into its header.
 */
#include "collector/walk/CurrentRequest.h"

#include "web/UrlParts.h"

namespace collector {
namespace {

constexpr text::TextView kXsrfCookie = "XSRF-TOKEN";

}  // namespace

web::Request CurrentRequest(const text::Text& address, text::TextView referer, PageSource& pages) {
  web::Request request{.address = address,
                       .headers = {{"Accept", "application/json, text/plain, */*"},
                                   {"X-Requested-With", "XMLHttpRequest"}},
                       .referer = text::Text(referer)};
  // The header is added only when pages holds that cookie for the address's host; otherwise the
  // request goes without it.
  if (const std::optional<text::Text> token =
          pages.CookieValue(web::ParseRequestUrl(address).host, kXsrfCookie)) {
    request.headers.push_back({"X-XSRF-TOKEN", *token});
  }
  return request;
}

LoginState CheckLogin(PageSource& pages, text::TextView origin) {
  const text::Text home = text::Text(origin) + "/";
  const web::FetchedPage answer =
      pages.FetchAnswer(CurrentRequest(LoginStateAddress(origin), home, pages));
  return ReadLoginState(answer.result, answer.problem);
}

bool RefreshXsrfToken(PageSource& pages, text::TextView origin) {
  const web::FetchedPage page =
      pages.FetchAnswer(web::Request{.address = text::Text(origin) + "/"});
  // Only a finished fetch with a 2xx status counts; a timeout, failure, redirect or error status
  // gives false.
  return page.result.outcome == web::Outcome::kDone && page.result.httpStatus >= 200 &&
         page.result.httpStatus <= 299;
}

}  // namespace collector
