#pragma once

// The header text of a request and the cookies of a response, as a request is built and its
// response read.

#include <vector>

#include "text/Text.h"
#include "web/FetchTypes.h"

namespace web {

inline constexpr text::TextView kDefaultUserAgent =
    "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1; .NET CLR 2.0.50727; .NET CLR "
    "3.0.04506.648; .NET CLR 3.5.21022)";

// The text between the first `left` after `start` and the next `right`, or empty. "#引号" in a
// marker stands for a double quote.
text::Text ValueBetween(text::TextView text, text::TextView left, text::TextView right,
                        text::Index start = 1, bool caseSensitive = false);
// The text before the first `marker` (exact case), or empty when there is none.
text::Text TextBefore(text::TextView text, text::TextView marker);

// The header lines `request` sends after Host and User-Agent: the caller's headers, then the
// defaults they lack, in order: Accept, Referer (unless the request sends none),
// Accept-Language, for a POST with a body Content-Type and Content-Length, and Cookie when the
// request names its cookies. A default is lacking when no caller header holds its name, in any
// letter case, anywhere in its line ("X-Accepted: 1" holds "Accept").
std::vector<Header> CompleteRequestHeaders(const Request& request);

// The value of every line of header `name` (any letter case) of a raw header block, leading
// spaces taken off, in header order.
std::vector<text::Text> HeaderValues(text::TextView headerBlock, text::TextView name);
// The value of every Set-Cookie line of a raw header block (name=value and attributes), in
// header order.
std::vector<text::Text> SetCookieValues(text::TextView headerBlock);

}  // namespace web
