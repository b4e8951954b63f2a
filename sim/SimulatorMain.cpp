// tervane-sim: runs the local service simulator until interrupted.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "sim/FixtureFiles.h"
#include "sim/Simulator.h"

namespace {

// Printed whole by --help on standard output, and after each Fail message on standard error. Its
// last line promises the "listening on" line that main prints once Start has succeeded.
constexpr const char* kUsage = R"(usage: tervane-sim [options]
Serves post pages, comment/repost/like listings (classic ones under /aj/, the current
interface's JSON under /ajax/statuses/), a login page, who is logged in (/ajax/config/get_config:
the login's account, or the guest 模拟访客 1000000000 without --require-login) and a captcha page
on 127.0.0.1.
  --port N             port to listen on (default: any free port)
  --seed N             fixture seed (default 1)
  --posts N            posts in the fixture (default 3)
  --pages N            listing pages per post and listing (default 3)
  --users N            users per listing page (default 10)
  --crowd N            every listed user is one of N people, who come again across
                       posts and listings (default 0: everyone listed is new)
  --require-login      listings answer only to a logged-in session (log in at /login)
  --fault WHAT         KIND[=VALUE][@post|@listing|@replies|@PAGE] (repeatable); how an answer comes:
                       delay=MS, reset, status=CODE (100-599), redirect, redirect-loop,
                       oversize=BYTES; what it holds: bad-utf8, truncate-escape, totalpage=TEXT,
                       empty-item, huge-comment=BYTES; throttle=COUNT[:RETRY_AFTER_SECONDS]
                       (HTTP 432, on either interface's listings); the current interface's
                       answers: login-expiry, captcha, html-error, login-page, login-redirect,
                       no-listing, cap=PAGES; @replies aims it at the comments' reply lists;
                       GET /__faults lists how often each fired
  --fixtures DIR       write addresses.txt and the expected lines (expected-LISTING[-date].txt,
                       expected-current-LISTING[-date].txt over http, and
                       expected-current-replies[-date].txt: comments with their replies) into DIR
  --log                print each request to standard error
Prints "listening on 127.0.0.1:PORT" once it serves.
)";

// Reads a base-10 count for an option. An empty text, trailing characters ("12x") or a negative
// value give nothing, so "-1" is refused rather than wrapped into an unsigned field.
std::optional<long long> Number(std::string_view text) {
  char* end = nullptr;
  const std::string copy(text);
  const long long value = std::strtoll(copy.c_str(), &end, 10);
  // The empty test is needed on its own: for an empty copy, strtoll leaves `end` at the
  // terminator, so the end check alone would accept "" as 0.
  if (copy.empty() || *end != '\0' || value < 0) return std::nullopt;
  return value;
}

// A bad command line: the message and the usage, status 2.
int Fail(const std::string& message) {
  std::fprintf(stderr, "tervane-sim: %s\n%s", message.c_str(), kUsage);
  return 2;
}

// One line and `status`: 1 when the server cannot do its work.
int Refuse(const std::string& message, int status = 1) {
  std::fprintf(stderr, "tervane-sim: %s\n", message.c_str());
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  sim::SimulatorOptions options;
  std::string fixtureFolder;
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    // Value-taking options consume the next argument by pre-incrementing `i`, so the loop's own
    // increment then steps past it.
    const bool hasValue = i + 1 < argc;
    // Shared by the six numeric options. The bound is the target field's own type maximum, so a
    // value that fits in long long but not in the field is refused rather than truncated. The cast
    // to unsigned long long is sound because Number never returns a negative.
    auto numberFor = [&](auto& target) {
      using Target = std::remove_reference_t<decltype(target)>;
      const std::optional<long long> value = hasValue ? Number(argv[++i]) : std::nullopt;
      if (!value || static_cast<unsigned long long>(*value) > std::numeric_limits<Target>::max()) {
        return false;
      }
      target = static_cast<Target>(*value);
      return true;
    };
    // --help ends parsing at once with status 0, even after other options, and the server is never
    // started.
    if (option == "--help" || option == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (option == "--require-login") {
      options.requireLogin = true;
    } else if (option == "--log") {
      options.logRequests = true;
    } else if (option == "--fixtures" && hasValue) {
      fixtureFolder = argv[++i];
    } else if (option == "--fault" && hasValue) {
      std::string error;
      const auto fault = sim::ParseFault(argv[++i], error);
      // Refuse with status 2 prints only ParseFault's message, without the usage that Fail
      // appends.
      if (!fault) return Refuse(error, 2);  // the line explains the fault's form
      options.faults.push_back(*fault);
    } else if (option == "--port" || option == "--seed" || option == "--posts" ||
               option == "--pages" || option == "--users" || option == "--crowd") {
      // The chained conditional picks the field; its last arm, reached only by --users, fills
      // usersPerPage.
      const bool read = option == "--port"    ? numberFor(options.port)
                        : option == "--seed"  ? numberFor(options.size.seed)
                        : option == "--posts" ? numberFor(options.size.posts)
                        : option == "--pages" ? numberFor(options.size.pages)
                        : option == "--crowd" ? numberFor(options.size.crowd)
                                              : numberFor(options.size.usersPerPage);
      if (!read) return Fail(std::string(option) + " needs a whole number in range");
    } else {
      return Fail("unknown option " + std::string(option));
    }
  }

  // The port is checked here because numberFor bounds it only by its field type. The usage names
  // "any free port" as the default when --port is not given.
  if (options.port > 65535) return Fail("--port must be at most 65535");

  // The server's threads inherit this mask, so the signals reach only the sigwait below.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // The mask must be set before the Simulator is built and started, since only threads created
  // after this call inherit it. A stop signal that arrives before sigwait stays pending instead of
  // ending the process.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  sim::Simulator simulator(options);
  if (!simulator.Start()) {
    return Refuse("cannot listen on port " + std::to_string(options.port) +
                  " (is another program using it?)");
  }
  // Fixture files are written only after Start, since the addresses and the service host written
  // into them depend on the port actually bound. A write failure exits with status 1 before the
  // listening line is printed.
  if (!fixtureFolder.empty() &&
      !sim::WriteFixtureFiles(simulator.fixture(), simulator.PostAddresses(),
                              simulator.ServiceHost(), text::Now(), fixtureFolder)) {
    return Refuse("cannot write the fixture files into " + fixtureFolder);
  }
  // Flushed at once because standard output is block-buffered when piped, and a parent that waits
  // for this line would otherwise not see it.
  std::printf("listening on %s\n", simulator.ServiceHost().c_str());
  std::fflush(stdout);

  // sigwait returns when SIGINT or SIGTERM arrives. main then returns 0, and the simulator's
  // destructor runs as it leaves scope.
  int signal = 0;
  sigwait(&stopSignals, &signal);
  return 0;
}
