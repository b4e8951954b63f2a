#pragma once

// Requests of the service's current interface, made as the service's own pages make them, and
// the questions asked through them: who is logged in, and a fresh XSRF token.

#include "collector/service/LoginState.h"
#include "collector/walk/PageSource.h"
#include "text/Text.h"
#include "web/FetchTypes.h"

namespace collector {

// A request for the JSON at `address` with the headers the service's own pages send: JSON
// accepted, XMLHttpRequest, `referer`, and the X-XSRF-TOKEN header holding the XSRF-TOKEN
// cookie that `pages` would send with it, when there is one.
web::Request CurrentRequest(const text::Text& address, text::TextView referer, PageSource& pages);

// Asks the service at `origin` (scheme and service host) who its cookies log in as.
LoginState CheckLogin(PageSource& pages, text::TextView origin);

// Loads the home page at `origin` as a browser would, for the fresh XSRF-TOKEN cookie the
// service sets with a page of the site; true when a page came.
bool RefreshXsrfToken(PageSource& pages, text::TextView origin);

}  // namespace collector
