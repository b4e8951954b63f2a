#include "app/CollectOptions.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <functional>
#include <string_view>

#include "app/ConsoleText.h"
#include "collector/EntryLine.h"
#include "collector/ServiceAddresses.h"
#include "sheets/Sheet.h"
#include "web/Cookie.h"
#include "web/CookieJar.h"

namespace app {

namespace {

using Error = std::optional<std::string>;

template <typename Number>
std::optional<Number> WholeNumber(std::string_view text) {
  Number value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

// `message` followed by the value the user gave, in quotes.
std::string WithValue(std::string_view message, std::string_view value) {
  return std::string(message).append(" '").append(value).append("'");
}

Error SetDelay(std::string_view value, CollectOptions& options) {
  const std::size_t comma = value.find(',');
  const auto low = comma == std::string_view::npos ? std::nullopt
                                                   : WholeNumber<long long>(value.substr(0, comma));
  const auto high = comma == std::string_view::npos
                        ? std::nullopt
                        : WholeNumber<long long>(value.substr(comma + 1));
  if (!low || !high) {
    return WithValue("--delay needs two whole numbers of milliseconds as LOW,HIGH, not", value);
  }
  options.inputs.delay1Ms = *low;
  options.inputs.delay2Ms = *high;
  return std::nullopt;
}

// The command-line names of a table's rows that are values of its option: every interface, and
// the listings of the post itself (a kind read under another has an option of its own).
template <typename Row, std::size_t N>
std::vector<std::string_view> ValueNames(const std::array<Row, N>& rows) {
  std::vector<std::string_view> names;
  for (const Row& row : rows) {
    if constexpr (requires { row.IsPostListing(); }) {
      if (!row.IsPostListing()) continue;
    }
    names.push_back(row.cliName);
  }
  return names;
}

// The command-line names of a table's rows as "a, b or c".
template <typename Row, std::size_t N>
std::string NameChoices(const std::array<Row, N>& rows) {
  const std::vector<std::string_view> names = ValueNames(rows);
  std::string choices;
  for (std::size_t name = 0; name < names.size(); ++name) {
    if (name > 0) choices += name + 1 == names.size() ? " or " : ", ";
    choices += names[name];
  }
  return choices;
}

// A list of listing kinds, "comment,like", for an option named `name`.
std::optional<std::vector<collector::CollectType>> KindList(std::string_view name,
                                                            std::string_view value, Error& error) {
  std::optional<std::vector<collector::CollectType>> types = collector::TypesByCliNames(value);
  if (!types) {
    error =
        WithValue(std::string(name) +
                      (value.find(',') == std::string_view::npos ? " must be " : " must list ") +
                      NameChoices(collector::kListingKinds) +
                      (value.find(',') == std::string_view::npos ? ", not" : ", each once, not"),
                  value);
  }
  return types;
}

Error SetType(std::string_view value, CollectOptions& options) {
  Error error;
  const auto types = KindList("--type", value, error);
  if (!types) return error;
  options.inputs.type = types->front();
  options.inputs.moreTypes.assign(types->begin() + 1, types->end());
  return std::nullopt;
}

Error SetRequire(std::string_view value, CollectOptions& options) {
  Error error;
  auto types = KindList("--require", value, error);
  if (!types) return error;
  options.required = std::move(*types);
  return std::nullopt;
}

Error SetSeed(std::string_view value, CollectOptions& options) {
  options.seed = std::string(value);
  return std::nullopt;
}

Error AddJournal(std::string_view value, CollectOptions& options) {
  if (value.empty()) return "--from-journal needs a file name";
  options.fromJournals.emplace_back(value);
  return std::nullopt;
}

Error SetInterface(std::string_view value, CollectOptions& options) {
  for (const collector::ServiceInterfaceName& name : collector::kServiceInterfaceNames) {
    if (name.cliName == value) {
      options.inputs.interface = name.interface;
      return std::nullopt;
    }
  }
  return WithValue(
      "--interface must be " + NameChoices(collector::kServiceInterfaceNames) + ", not", value);
}

Error SetTimeout(std::string_view value, CollectOptions& options) {
  // Above this the limit in milliseconds no longer fits the request's counter.
  constexpr double kMaxSeconds = 2000000;
  double seconds = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seconds);
  if (value.empty() || error != std::errc() || end != value.data() + value.size() ||
      !std::isfinite(seconds) || seconds <= 0 || seconds > kMaxSeconds) {
    return WithValue("--timeout needs a number of seconds above 0 and at most 2000000, not", value);
  }
  options.timeoutSeconds = seconds;
  return std::nullopt;
}

Error SetServiceHost(std::string_view value, CollectOptions& options) {
  if (!collector::IsValidServiceHost(value)) {
    return WithValue("--service-host needs HOST or HOST:PORT (port 1 to 65535), not", value);
  }
  options.serviceHost = value;
  return std::nullopt;
}

using Apply = std::function<Error(std::string_view value, CollectOptions& options)>;

// A switch that sets `member`.
Apply Flag(bool CollectOptions::*member) {
  return [member](std::string_view, CollectOptions& options) -> Error {
    options.*member = true;
    return std::nullopt;
  };
}

// An encoding kept in `member`.
Apply Encoding(std::string_view name, OutputEncoding CollectOptions::*member) {
  return [name, member](std::string_view value, CollectOptions& options) -> Error {
    std::string lower(value);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "utf-8" || lower == "utf8") {
      options.*member = OutputEncoding::kUtf8;
    } else if (lower == "gbk") {
      options.*member = OutputEncoding::kGbk;
    } else {
      return WithValue(std::string(name).append(" must be utf-8 or gbk, not"), value);
    }
    return std::nullopt;
  };
}

// A count of at least 1 kept in `member`.
template <typename Member>
Apply Count(std::string_view name, Member member) {
  return [name, member](std::string_view value, CollectOptions& options) -> Error {
    const std::optional<std::size_t> number = WholeNumber<std::size_t>(value);
    if (!number || *number == 0) {
      return WithValue(std::string(name).append(" needs a whole number above 0, not"), value);
    }
    options.*member = *number;
    return std::nullopt;
  };
}

// A page number kept in `member` of the run's inputs.
Apply PageNumber(std::string_view name, text::Index collector::RunInputs::*member) {
  return [name, member](std::string_view value, CollectOptions& options) -> Error {
    const std::optional<text::Index> number = WholeNumber<text::Index>(value);
    if (!number) return WithValue(std::string(name).append(" needs a whole number, not"), value);
    options.inputs.*member = *number;
    return std::nullopt;
  };
}

Error SetFullTime(std::string_view, CollectOptions& options) {
  options.inputs.dateOnly = false;
  return std::nullopt;
}

// A file name kept in `member`.
Apply FileName(std::string_view name, std::optional<std::string> CollectOptions::*member) {
  return [name, member](std::string_view value, CollectOptions& options) -> Error {
    if (value.empty()) return std::string(name).append(" needs a file name");
    options.*member = value;
    return std::nullopt;
  };
}

Error SetTemplate(std::string_view value, CollectOptions& options) {
  options.inputs.lineTemplate = LocalFromUtf8(value);
  return std::nullopt;
}

struct OptionSpec {
  std::string_view name;
  bool takesValue;
  Apply apply;
};

const std::array<OptionSpec, 28>& Options() {
  static const std::array<OptionSpec, 28> options{{
      {"--service-host", true, SetServiceHost},
      {"--type", true, SetType},
      {"--replies", false, Flag(&CollectOptions::replies)},
      {"--interface", true, SetInterface},
      {"--template", true, SetTemplate},
      {"--start", true, PageNumber("--start", &collector::RunInputs::startPage)},
      {"--end", true, PageNumber("--end", &collector::RunInputs::endPage)},
      {"--delay", true, SetDelay},
      {"--full-time", false, SetFullTime},
      {"--addresses", true, FileName("--addresses", &CollectOptions::addressFile)},
      {"--cookies", true, FileName("--cookies", &CollectOptions::cookieFile)},
      {"--timeout", true, SetTimeout},
      {"--dedupe", false, Flag(&CollectOptions::dedupe)},
      {"--save", true, FileName("--save", &CollectOptions::saveFile)},
      {"--save-encoding", true, Encoding("--save-encoding", &CollectOptions::saveEncoding)},
      {"--encoding", true, Encoding("--encoding", &CollectOptions::encoding)},
      {"--quiet", false, Flag(&CollectOptions::quiet)},
      {"--journal", true, FileName("--journal", &CollectOptions::journalFile)},
      {"--resume", true, FileName("--resume", &CollectOptions::resumeFile)},
      {"--report", true, FileName("--report", &CollectOptions::reportFile)},
      {"--participants", true, FileName("--participants", &CollectOptions::participantsFile)},
      {"--draw", true, Count("--draw", &CollectOptions::drawWinners)},
      {"--seed", true, SetSeed},
      {"--require", true, SetRequire},
      {"--min-posts", true, Count("--min-posts", &CollectOptions::minPosts)},
      {"--exclude", true, FileName("--exclude", &CollectOptions::excludeFile)},
      {"--proof", true, FileName("--proof", &CollectOptions::proofFile)},
      {"--from-journal", true, AddJournal},
  }};
  return options;
}

const OptionSpec* FindOption(std::string_view name) {
  for (const OptionSpec& option : Options()) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

// With --resume the journal says what the run collects, and --report makes no request: options
// that would change either are refused rather than silently ignored.
Error CheckJournalOptions(const CollectOptions& options) {
  const auto refuseBeside = [&](std::string_view with,
                                std::initializer_list<std::string_view> allowed) -> Error {
    for (const std::string& name : options.given) {
      if (name == with || std::find(allowed.begin(), allowed.end(), name) != allowed.end()) {
        continue;
      }
      return name + " cannot be given with " + std::string(with) +
             (with == "--resume"         ? ": the journal holds what the run collects"
              : with == "--from-journal" ? ": the journals hold what was collected"
                                         : ": a report makes no request");
    }
    if (!options.addresses.empty()) {
      return "post addresses cannot be given with " + std::string(with) +
             ": the journal holds them";
    }
    return std::nullopt;
  };
  if (!options.fromJournals.empty()) {
    return refuseBeside("--from-journal",
                        {"--participants", "--draw", "--seed", "--require", "--min-posts",
                         "--exclude", "--proof", "--encoding", "--quiet"});
  }
  if (options.resumeFile) {
    return refuseBeside("--resume", {"--save", "--save-encoding", "--cookies", "--quiet",
                                     "--encoding", "--timeout", "--delay", "--participants",
                                     "--draw", "--seed", "--require", "--min-posts", "--exclude",
                                     "--proof"});
  }
  if (options.reportFile) return refuseBeside("--report", {"--encoding"});
  return std::nullopt;
}

// The participant table's file must name its format; the draw's options need the draw, and the
// draw needs its seed.
// --replies asks for the replies of the listing they are read under, which must be collected.
Error TakeReplies(CollectOptions& options) {
  if (!options.replies) return std::nullopt;
  const collector::ListingKind& replies = collector::KindOf(collector::CollectType::Reply);
  const std::vector<collector::CollectType> types = options.inputs.Types();
  if (std::find(types.begin(), types.end(), *replies.readUnder) == types.end()) {
    return "--replies goes with --type " +
           std::string(collector::KindOf(*replies.readUnder).cliName) +
           ": only comments have replies";
  }
  options.inputs.replies = true;
  return std::nullopt;
}

Error CheckParticipantOptions(const CollectOptions& options) {
  if (options.participantsFile && !sheets::SheetFormatFor(*options.participantsFile)) {
    return WithValue("--participants needs a file name ending in .csv or .xlsx, not",
                     *options.participantsFile);
  }
  if (options.drawWinners && !options.seed) return "--draw needs --seed TEXT";
  if (!options.drawWinners) {
    for (const char* name : {"--seed", "--require", "--min-posts", "--exclude", "--proof"}) {
      if (std::find(options.given.begin(), options.given.end(), name) != options.given.end()) {
        return std::string(name) + " needs --draw N";
      }
    }
  }
  if (!options.fromJournals.empty() && !options.participantsFile && !options.drawWinners) {
    return "--from-journal needs --participants FILE or --draw N";
  }
  return std::nullopt;
}

}  // namespace

// The command-line names of a table's rows as "a|b|c".
template <typename Row, std::size_t N>
std::string NameAlternatives(const std::array<Row, N>& rows) {
  std::string alternatives;
  for (const std::string_view name : ValueNames(rows)) {
    if (!alternatives.empty()) alternatives += '|';
    alternatives += name;
  }
  return alternatives;
}

std::string_view InterfaceName(collector::ServiceInterface interface) {
  for (const collector::ServiceInterfaceName& name : collector::kServiceInterfaceNames) {
    if (name.interface == interface) return name.cliName;
  }
  return {};
}

std::string Usage() {
  const collector::RunInputs defaults;
  const std::string typeOption = "  --type " + NameAlternatives(collector::kListingKinds);
  std::string usage = R"(Usage: tervane-collect [options] [ADDRESS ...]
Collects the users who commented on, reposted or liked the posts at ADDRESS,
one line each.
  --service-host HOST[:PORT]   service host (default )";
  usage.append(collector::kDefaultServiceHost).append(")\n");
  usage.append(typeOption)
      .append(std::max<std::size_t>(typeOption.size() + 1, 31) - typeOption.size(), ' ')
      .append("listing to collect (default ")
      .append(collector::KindOf(defaults.type).cliName)
      .append(R"(); several
                               comma-separated (comment,repost,like), each
                               once: each post's listings in that order
  --replies                    with comment among the listings: each comment's
                               replies too, each a line right after its comment
                               (the current interface alone lists them: auto
                               reads every post the current way; classic
                               collects the comments without them and says so)
)");
  usage.append("  --interface ")
      .append(NameAlternatives(collector::kServiceInterfaceNames))
      .append("\n                               the service's interface (default ")
      .append(InterfaceName(defaults.interface))
      .append(R"().
                               auto: for each post, the classic way when its
                               page shows a classic post id (the current way
                               when that listing gives nothing), else the
                               current way when the address names a post id.
                               classic: the classic listings (/aj/...) alone.
                               current: the current listings (/ajax/...)
                               alone, with the post id read from the address;
                               they need a login (see --cookies).
)");
  usage
      .append(R"(  --template TEXT              line template
                               (default ")")
      .append(Utf8FromLocal(defaults.lineTemplate))
      .append(R"(")
                               placeholders (any letter case): #昵称# #ID#
                               #地址# #时间# #评论#, and #回复给#: whom a reply
                               answers (empty on a comment's line)
)");
  usage.append("  --start N                    first page (default ")
      .append(std::to_string(defaults.startPage))
      .append(")\n");
  usage.append("  --end N                      last page, 0 = to the last (default ")
      .append(std::to_string(defaults.endPage))
      .append(")\n");
  usage.append("  --delay LOW,HIGH             random delay between pages in ms (default ")
      .append(std::to_string(defaults.delay1Ms))
      .append(",")
      .append(std::to_string(defaults.delay2Ms))
      .append(")\n");
  usage.append(R"(  --full-time                  keep the whole time text (default: the date only,
                               as the window does by default)
  --addresses FILE             read addresses one per line from FILE, "-" for
                               standard input
  --cookies FILE               load the cookies of a Netscape cookies.txt: a
                               login exported from a browser, or the window's
)");
  usage.append("                               (at most ")
      .append(std::to_string(web::kMaxCookieFileBytes >> 20))
      .append(" MiB; the store keeps ")
      .append(std::to_string(web::kMaxCookiesPerDomain))
      .append(" cookies\n                               a domain and ")
      .append(std::to_string(web::kMaxCookies))
      .append(" in all)\n");
  usage.append(R"(  --timeout SECONDS            request time limit (default 60)
  --dedupe                     remove duplicate lines as the window does
  --save FILE                  write the result as the window saves it: GBK,
                               CR LF, a header line for a name ending in .csv;
                               for a name ending in .xlsx an Excel workbook:
                               with the default template one column per
                               value (ids as text), else one column of lines
  --save-encoding gbk|utf-8    encoding of a text or .csv --save file (default
                               gbk); a UTF-8 .csv file starts with a byte-order
                               mark, as spreadsheets need to read it as UTF-8
  --encoding utf-8|gbk         output encoding (default utf-8, lines end in LF);
                               gbk: the exact bytes of the output box (CR LF)
  --quiet                      no progress on standard error
  --journal FILE               record the run in a new journal FILE (SQLite; an
                               existing file is refused): its inputs, each
                               post's place in its list and every item
  --resume FILE                go on with the run journal FILE records: posts
                               done are not fetched again, a post stopped
                               mid-list continues from its page or cursor;
                               only --save (then the whole run's lines),
                               --save-encoding, --cookies, --quiet,
                               --encoding, --timeout, --delay and the
                               participant and draw options may be given with
                               it (the table then holds the whole run)
  --report FILE                print journal FILE's table, one row per post
                               (address, state, collected, the service's
                               count, why it ended; the listing too when the
                               run read several), without any request
  --participants FILE          after the run, write one row per user over all
                               posts and listings, in order of first
                               appearance, to FILE (.csv: UTF-8 with a
                               byte-order mark, CR LF; .xlsx: an Excel
                               workbook, ids as text), under the header
                               昵称,ID,地址,评论,转发,点赞,微博数,首次时间,IP属地
                               (last nickname, id, profile address, comments,
                               reposts, likes, posts taken part in, earliest
                               time as the line writes it, the IP region of the
                               comments' source); .csv and .xlsx only
  --draw N                     draw N winners among the eligible participants
                               and write them to standard output in place of
                               the lines, one a line: rank,昵称,ID,地址 (--save
                               still saves the lines)
  --seed TEXT                  the draw's seed, any text (needed by --draw)
  --require KINDS              eligible only who did each of these listings'
                               actions (comment,repost,like) at least once
                               (default: none)
  --min-posts K                eligible only who took part in at least K posts
                               (default 1)
  --exclude FILE               never draw the ids of FILE, one a line
  --proof FILE                 write the draw's record to FILE (UTF-8 JSON):
                               rule, seed, posts, kinds, requirements,
                               excluded ids, winners asked, number eligible,
                               eligible_ids_sha256 (the SHA-256 of the eligible
                               ids sorted as numbers, joined by LF), winners
                               with their hashes, collected_at
  --from-journal FILE ...      the participants (--participants, --draw) of the
                               runs these journals record, without any request
  -h, --help                   show this help
  --version                    show the version
The draw: for each eligible user, the SHA-256 of the UTF-8 bytes of SEED:ID
(the seed text, a colon, the id in decimal), in lowercase hex; the winners are
the N smallest, in that order. Fewer eligible than N: all of them win, with a
warning.
Lines go to standard output, progress and warnings to standard error. The
last line of the progress counts the posts collected, those collected in part
(a listing page failed), failed (nothing came), stopped and not begun; a run
of several listings counts each post's listings, and names the listing beside
the post in its progress and warnings.
Ctrl-C, SIGTERM and SIGHUP stop after the page under work and keep what was
collected (a second one quits at once); a closed standard output does not stop
a run that --save writes.
Each post or page that gives nothing is named on standard error with the cause
(HTTP 404, connection refused, timed out after N s, not a listing answer...).
At the end of each post a line says how many users were listed against the
service's own count and why the list ended, for example
"post 2 of 3: 180 of 236 listed (the service's count); ended: the service
served no more pages".
The current interface needs a login: log in in the window, or export its
cookies (or a browser's) and give them with --cookies. When the service asks
for a login or a captcha, or keeps refusing requests as too many (after up to
5 waits: its Retry-After up to 600 s, else 10 s doubling), the run stops,
keeping what it collected.

Exit status:
  0         after a run
  1         the output or the file of --save, --participants or --proof could
            not be written (or cannot be written there: checked before the
            first request)
  2         bad options, an --addresses, --cookies or --exclude file that
            cannot be read, or a journal that cannot be used
  3         every post failed (nothing could be fetched or read), or the
            service stopped the run (a login, a captcha, too many requests)
  128 + N   stopped by signal N (130 for Ctrl-C, 143 for SIGTERM, 129 for
            SIGHUP)
)");
  return usage;
}

std::vector<std::string> OptionNames() {
  std::vector<std::string> names;
  for (const OptionSpec& option : Options()) {
    names.emplace_back(option.name);
  }
  return names;
}

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  ParsedCommandLine parsed;
  auto fail = [&parsed](std::string message) {
    parsed.action = ParsedCommandLine::Action::kError;
    parsed.error = std::move(message);
    return parsed;
  };

  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (optionsEnded || argument == "-" || !argument.starts_with('-')) {
      // After --from-journal FILE, further journals may follow without the option.
      if (!parsed.options.fromJournals.empty()) {
        parsed.options.fromJournals.emplace_back(argument);
      } else {
        parsed.options.addresses.push_back(LocalFromUtf8(argument));
      }
      continue;
    }
    if (argument == "-h" || argument == "--help") {
      parsed.action = ParsedCommandLine::Action::kHelp;
      return parsed;
    }
    if (argument == "--version") {
      parsed.action = ParsedCommandLine::Action::kVersion;
      return parsed;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    // --name=value or --name value
    const std::size_t equals = argument.find('=');
    const std::string_view name = argument.substr(0, equals);
    const OptionSpec* option = FindOption(name);
    if (!option) return fail(WithValue("unknown option", name));
    std::string_view value;
    if (equals != std::string_view::npos) {
      if (!option->takesValue) return fail(std::string(name) + " takes no value");
      value = argument.substr(equals + 1);
    } else if (option->takesValue) {
      if (i + 1 == arguments.size()) return fail(std::string(name) + " needs a value");
      value = arguments[++i];
    }
    if (Error error = option->apply(value, parsed.options)) return fail(std::move(*error));
    parsed.options.given.emplace_back(name);
  }
  if (Error error = CheckJournalOptions(parsed.options)) return fail(std::move(*error));
  if (Error error = CheckParticipantOptions(parsed.options)) return fail(std::move(*error));
  const std::vector<std::string>& given = parsed.options.given;
  if (!parsed.options.saveFile &&
      std::find(given.begin(), given.end(), "--save-encoding") != given.end()) {
    return fail("--save-encoding needs --save: it is the encoding of that file");
  }
  if (parsed.options.resumeFile || parsed.options.reportFile ||
      !parsed.options.fromJournals.empty()) {
    return parsed;
  }
  if (Error error = TakeReplies(parsed.options)) return fail(std::move(*error));
  if (parsed.options.addresses.empty() && !parsed.options.addressFile) {
    return fail("no post addresses: give ADDRESS arguments or --addresses FILE");
  }
  return parsed;
}

}  // namespace app
