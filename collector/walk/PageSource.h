#pragma once

// Where a collection gets its pages: the web in the programs, canned answers in tests.

#include <optional>

#include "platform/EventPump.h"
#include "web/Cookie.h"
#include "web/Fetch.h"

namespace collector {

class PageSource {
 public:
  virtual ~PageSource() = default;
  // The answer to `request`, with all that came of it but the page text, which stays empty: for
  // a caller that reads the body as it came. The caller's events keep running while it comes,
  // so a stop button pressed meanwhile is seen.
  virtual web::FetchedPage FetchAnswer(web::Request request) = 0;
  // Tells the source that FetchAnswer will soon ask for `request`, so that it may start it now
  // and the answer come while the caller is busy. A source may ignore it.
  virtual void FetchAhead(web::Request /*request*/) {}
  // The page `request` asks for: FetchAnswer with the body as local text.
  web::FetchedPage Fetch(web::Request request) {
    web::FetchedPage page = FetchAnswer(std::move(request));
    page.text = web::PageTextOf(page.result);
    return page;
  }
  // The value of the cookie `name` that a request to `host` (without a port) would carry.
  virtual std::optional<text::Text> CookieValue(text::TextView host, text::TextView name) = 0;
};

}  // namespace collector
