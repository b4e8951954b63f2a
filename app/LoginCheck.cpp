/*
 * Loads a cookies file into the session's shared store and asks the service, through a page source
 * driven by a headless event pump, who the session's cookies log in as. Both checks go through
 * AskWhoIsLoggedIn and read whatever cookies the session holds at that moment, so LoadCookies has
 * to come first when a file is given. The two checks differ in how they treat the three answers.
 * CheckLoginOnly prints to standard output and fails on both nobody and unknown.
 * CheckLoginBeforeRun stops only on nobody, and it asks nothing when the check is turned off or
 * the interface is classic.
 */
#include "app/LoginCheck.h"

#include <cstdio>
#include <ctime>
#include <optional>

#include "app/ConsoleText.h"
#include "app/InputFiles.h"
#include "collector/service/AddressLines.h"
#include "collector/service/LoginState.h"
#include "collector/service/ServiceAddresses.h"
#include "collector/walk/CurrentRequest.h"
#include "collector/walk/SessionPageSource.h"
#include "platform/HeadlessEventPump.h"
#include "text/TextOps.h"
#include "web/Cookie.h"
#include "web/CookieJar.h"

namespace app {
namespace {

// Warns of the lines of a cookies file that were no cookies, and of cookies left out.
void WarnOfCookieFile(const std::string& name, const web::CookieFile& file) {
  // One bad line and several bad lines get different wording; both messages point at the first bad
  // line.
  if (file.badLines == 1) {
    std::fprintf(stderr, "tervane-collect: warning: %s: line %zu is no cookie line, skipped\n",
                 name.c_str(), file.firstBadLine);
  } else if (file.badLines > 1) {
    std::fprintf(stderr,
                 "tervane-collect: warning: %s: %zu lines are no cookie lines and were skipped, "
                 "the first at line %zu\n",
                 name.c_str(), file.badLines, file.firstBadLine);
  }
  // The message names both store limits, per domain and overall, because the file result gives
  // only the count that was left out.
  if (file.leftOut > 0) {
    std::fprintf(stderr,
                 "tervane-collect: warning: %s: %zu %s left out: the store keeps %zu cookies a "
                 "domain and %zu in all\n",
                 name.c_str(), file.leftOut, file.leftOut == 1 ? "cookie was" : "cookies were",
                 web::kMaxCookiesPerDomain, web::kMaxCookies);
  }
}

// Asks the service who is logged in, at the scheme of the first post address (http without one).
collector::LoginState AskWhoIsLoggedIn(const CollectOptions& options, web::Session& session,
                                       const std::vector<text::Text>& addresses) {
  platform::HeadlessEventPump pump;
  // The pump and the page source live only for this one request, and the page source is bounded by
  // options.timeoutSeconds.
  collector::SessionPageSource pages(session, pump, options.timeoutSeconds);
  return collector::CheckLogin(
      pages, collector::CurrentOrigin(options.serviceHost, collector::FirstAddress(addresses)));
}

// The nickname and user id come from the service's answer, so both are escaped before they reach
// the terminal.
std::string Account(const collector::LoginState& state) {
  return EscapeControls(state.nickname) + " (user id " + EscapeControls(state.userId) + ")";
}

}  // namespace

bool LoadCookies(web::Session& session, const std::string& path, const std::string& serviceHost,
                 std::string& error) {
  // On failure, error holds ReadInputFile's reason and false is passed on. This covers a file over
  // kMaxCookieFileBytes.
  const std::optional<std::string> content = ReadInputFile(path, error, web::kMaxCookieFileBytes);
  if (!content) return false;
  // The same instant goes to ReadCookieFile and to the expiry check, so both judge against one
  // clock reading.
  const std::int64_t now = std::time(nullptr);
  const web::CookieFile file = web::ReadCookieFile(*content, now);
  for (const web::Cookie& cookie : file.cookies) {
    session.share().StoreCookie(cookie);
  }
  // A path of "-" means standard input. Other paths are escaped because they are printed in
  // warnings.
  const std::string name = path == "-" ? "standard input" : EscapeControls(path);
  WarnOfCookieFile(name, file);
  // The login cookie's expiry is read from the raw file content, not from the store, so the
  // warning does not depend on which cookies the store kept.
  const std::optional<std::int64_t> expiry =
      collector::LoginCookieExpiry(*content, collector::ServiceHostName(serviceHost));
  if (expiry && collector::LoginExpiresSoon(*expiry, now)) {
    std::fprintf(stderr, "tervane-collect: warning: %s\n",
                 LoginExpiryWarning(name, *expiry, now).c_str());
  }
  // Skipped lines and dropped cookies are warnings only; the load still succeeds.
  return true;
}

std::string LoginExpiryWarning(const std::string& file, std::int64_t expiry, std::int64_t now) {
  // An expiry equal to now counts as expired, because the test is <=.
  return "the login in " + file + (expiry <= now ? " expired on " : " expires on ") +
         collector::ExpiryText(expiry) + "; log in again";
}

int CheckLoginOnly(const CollectOptions& options, web::Session& session) {
  // No addresses are passed, so the origin uses the http scheme.
  const collector::LoginState state = AskWhoIsLoggedIn(options, session, {});
  switch (state.kind) {
    case collector::LoginState::Kind::kLoggedIn:
      std::printf("logged in as %s\n", Account(state).c_str());
      // Being logged in gives 0 only when standard output flushes; a failed write gives 1.
      return std::fflush(stdout) == 0 ? 0 : 1;
    case collector::LoginState::Kind::kNobody:
      std::printf("nobody is logged in\n");
      std::fflush(stdout);
      return kNotLoggedIn;
    // An unknown answer leaves the switch and is reported with the service's cause below.
    case collector::LoginState::Kind::kUnknown:
      break;
  }
  std::fprintf(stderr, "tervane-collect: cannot tell who is logged in: %s\n",
               EscapeControls(state.cause).c_str());
  return kNotLoggedIn;
}

int CheckLoginBeforeRun(const CollectOptions& options, web::Session& session,
                        const std::vector<text::Text>& addresses) {
  // --no-login-check and the classic interface skip the question entirely, and the run goes on.
  if (options.noLoginCheck || options.inputs.interface == collector::ServiceInterface::kClassic) {
    return 0;
  }
  const collector::LoginState state = AskWhoIsLoggedIn(options, session, addresses);
  switch (state.kind) {
    case collector::LoginState::Kind::kLoggedIn:
      // The account goes to standard error, and only when not quiet.
      if (!options.quiet) std::fprintf(stderr, "logged in as %s\n", Account(state).c_str());
      return 0;
    case collector::LoginState::Kind::kNobody:
      std::fprintf(stderr,
                   "tervane-collect: nobody is logged in: log in in the window (tervane) or give "
                   "the cookies of a login with --cookies FILE (--no-login-check collects "
                   "anyway)\n");
      return kNotLoggedIn;
    case collector::LoginState::Kind::kUnknown:
      break;
  }
  // An answer that tells nothing is only a warning: 0 lets the run continue.
  std::fprintf(stderr,
               "tervane-collect: warning: cannot tell who is logged in (%s); collecting anyway\n",
               EscapeControls(state.cause).c_str());
  return 0;
}

}  // namespace app
