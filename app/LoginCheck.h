#pragma once

// tervane-collect's login: the cookies file it loads, the warning when that file's login has
// expired or soon does, and asking the service who the cookies log in as.

#include <cstdint>
#include <string>
#include <vector>

#include "app/CollectOptions.h"
#include "text/Text.h"
#include "web/Session.h"

namespace app {

// The exit status of a run the service stops, which a login check that finds nobody shares.
inline constexpr int kNotLoggedIn = 3;

// Adds the cookies of a Netscape cookies file to the session's store; false when it is
// unreadable or too large for one. Lines that are no cookies (a binary file given by mistake
// has thousands) and cookies over the store's limits each get one warning that counts them, as
// does a login cookie for `serviceHost` that has expired or expires within a day.
bool LoadCookies(web::Session& session, const std::string& path, const std::string& serviceHost,
                 std::string& error);

// "the login in FILE expired on 2026-12-12 08:00; log in again" (local time), or "expires on"
// when `expiry` is still to come.
std::string LoginExpiryWarning(const std::string& file, std::int64_t expiry, std::int64_t now);

// --check-login: asks the service once who the session's cookies log in as and prints it
// ("logged in as NICKNAME (user id ID)" or "nobody is logged in"). The exit status: 0 when
// someone is, kNotLoggedIn when nobody is or the answer does not tell.
int CheckLoginOnly(const CollectOptions& options, web::Session& session);

// Before a run that may read the current interface (current or auto): asks who is logged in.
// Nobody: says so in one line and gives kNotLoggedIn; otherwise 0, with a warning when the
// answer did not tell and, unless quiet, the account.
int CheckLoginBeforeRun(const CollectOptions& options, web::Session& session,
                        const std::vector<text::Text>& addresses);

}  // namespace app
