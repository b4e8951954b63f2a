#pragma once

// The addresses Tervane builds on the service: everything derives from one host value.

#include <cstdint>
#include <string_view>

#include "collector/service/ListingKinds.h"
#include "text/Text.h"

namespace collector {

inline constexpr text::TextView kDefaultServiceHost = "weibo.com";

// Whether `hostAndPort` can be the service host: a host name or IPv4 address that begins with a
// letter or digit, and an optional ":PORT" from 1 to 65535.
bool IsValidServiceHost(std::string_view hostAndPort);

// The host of a HOST[:PORT] value without its port, as cookies and proxy rules name it; an IPv6
// address in brackets as it stands.
text::TextView ServiceHostName(text::TextView serviceHost);

// The profile address of a user's link as a listing gives it: an absolute http:// or https://
// link as it stands, a scheme-relative one ("//host/path") over http, and anything else as a
// path on the service host, its leading slashes dropped ("/u/11" gives "http://HOST/u/11").
text::Text ProfileAddress(text::TextView serviceHost, text::TextView link);

// Page 1 of a post's listing of `type`: the asynchronous listing endpoint of its kind with the
// post id after the kind's id parameter, nothing escaped.
text::Text ListingAddress(text::TextView serviceHost, CollectType type, text::TextView postId);

// Where the current interface is asked about a post at `postAddress`: its scheme ("https://"
// for an https address in any letter case, else "http://") and the service host.
text::Text CurrentOrigin(text::TextView serviceHost, text::TextView postAddress);

// Page `page` (from 1) of the current interface's listing of `type` asked by `id` (the post's or
// a comment's, as the kind says); `cursor` is the max_id that the page before gave, for a cursor
// list after its first page; `authorId` is the post author's numeric id, for the kinds that
// name it (empty when unknown).
text::Text CurrentListingAddress(text::TextView origin, CollectType type, std::uint64_t id,
                                 text::Index page, std::uint64_t cursor,
                                 text::TextView authorId = {});

// Page `page` (2 or later) of the listing whose page 1 is at `listingAddress`.
text::Text ListingPageAddress(text::TextView listingAddress, text::Index page);

}  // namespace collector
