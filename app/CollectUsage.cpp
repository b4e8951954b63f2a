/*
 * Builds the text that --help prints, as seven section builders that Usage joins in a fixed order.
 * ListingUsage and InputUsage read their defaults from a default-constructed collector::RunInputs,
 * and take the option alternatives from the tables kListingKinds and kServiceInterfaceNames
 * through ValueNames. The cookie limits come from the web cookie constants. Everything else is
 * literal text. Its option names fill a left column, and each description starts at column 31: "
 * --service-host HOST[:PORT]" is 28 characters plus three spaces, and wrapped description lines
 * are indented by 31 spaces to match.
 */
#include "app/CollectOptions.h"

#include <algorithm>
#include <array>
#include <string>

#include "app/ConsoleText.h"
#include "app/OptionValueNames.h"
#include "collector/progress/RunInputs.h"
#include "collector/service/ServiceAddresses.h"
#include "web/Cookie.h"
#include "web/CookieJar.h"

namespace app {
namespace {

// The command-line names of a table's rows as "a|b|c".
template <typename Row, std::size_t N>
std::string NameAlternatives(const std::array<Row, N>& rows) {
  // The bar goes before every name but the first. An empty table therefore gives an empty string,
  // and names "x" and "y" give "x|y" with no trailing bar.
  std::string alternatives;
  for (const std::string_view name : ValueNames(rows)) {
    if (!alternatives.empty()) alternatives += '|';
    alternatives += name;
  }
  return alternatives;
}

// Finds the interface's row in kServiceInterfaceNames by a linear search and returns its
// command-line name.
std::string_view InterfaceName(collector::ServiceInterface interface) {
  for (const collector::ServiceInterfaceName& name : collector::kServiceInterfaceNames) {
    if (name.interface == interface) return name.cliName;
  }
  // An interface with no row gives an empty view, and the help then reads "(default )".
  return {};
}

// The service, the listings and the interface.
std::string ListingUsage(const collector::RunInputs& defaults) {
  // Built on its own before the rest, because its length decides how many spaces pad it out to the
  // description column.
  const std::string typeOption = "  --type " + NameAlternatives(collector::kListingKinds);
  // The raw string stops right after "(default " so the host constant can be appended in its
  // place.
  std::string usage = R"(Usage: tervane-collect [options] [ADDRESS ...]
Collects the users who commented on, reposted or liked the posts at ADDRESS,
one line each.
  --service-host HOST[:PORT]   service host (default )";
  // The default shown is collector::kDefaultServiceHost, not the "weibo.com" initializer of
  // CollectOptions::serviceHost, so the two must agree for the help to be right.
  usage.append(collector::kDefaultServiceHost).append(")\n");
  // Pads with max(size + 1, 31) - size spaces. An option text of 28 characters gets 3 spaces and
  // reaches column 31; one of 40 characters gets a single space, so a long list of names never
  // runs into its description.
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
  // The interface names can make this line long, so the description always starts on a new line
  // indented by 31 spaces, unlike --type's padding.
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
  return usage;
}

// The lines' template, the pages and the delay, and the files a run reads.
std::string InputUsage(const collector::RunInputs& defaults) {
  std::string usage;
  // The default template is held as local text and goes through Utf8FromLocal before it joins the
  // rest, as WriteLines does for UTF-8 output. The literal's placeholders are in the source's own
  // encoding.
  usage
      .append(R"(  --template TEXT              line template
                               (default ")")
      .append(Utf8FromLocal(defaults.lineTemplate))
      .append(R"(")
                               placeholders (any letter case): #昵称# #ID#
                               #地址# #时间# #评论#, and #回复给#: whom a reply
                               answers (empty on a comment's line)
)");
  // The page numbers and delays are formatted with std::to_string straight from RunInputs, so the
  // help always shows the defaults that a run without these options uses.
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
  // The literal ends mid-sentence ("or the window's"); the cookie limits appended next finish it,
  // which is why they follow at once.
  usage.append(R"(  --full-time                  keep the whole time text (default: the date only,
                               as the window does by default)
  --addresses FILE             read addresses one per line from FILE (UTF-8, or
                               UTF-16 with a byte-order mark; a regular file of
                               at most 64 MiB), "-" for standard input
  --cookies FILE               load the cookies of a Netscape cookies.txt: a
                               login exported from a browser, or the window's
)");
  // Shifting right by 20 gives whole MiB, rounding down. A limit of 16777216 bytes prints 16, but
  // a limit that is not a whole number of MiB would be shown smaller than it is.
  usage.append("                               (at most ")
      .append(std::to_string(web::kMaxCookieFileBytes >> 20))
      .append(" MiB; the store keeps ")
      .append(std::to_string(web::kMaxCookiesPerDomain))
      .append(" cookies\n                               a domain and ")
      .append(std::to_string(web::kMaxCookies))
      .append(
          " in all); a login cookie that has expired or expires\n"
          "                               within a day is named in a warning\n");
  // A custom delimiter is needed here because the text holds `)"`, in `(user id ID)"`, and that
  // sequence would end an ordinary R"( literal early.
  usage.append(R"usage(  --check-login                ask the service once who the cookies log in as
                               and print "logged in as NICKNAME (user id ID)"
                               or "nobody is logged in"; no collection
                               (status 0 or 3)
  --no-login-check             collect without asking first: before a run of
                               the current interface or auto, nobody logged
                               in stops it before the first page
)usage");
  return usage;
}

// The output and the saved file.
std::string OutputUsage() {
  // This section and the ones after it take no RunInputs. Their defaults (60 s, gbk, utf-8, and
  // --min-posts 1) are written out as literal text, so they must be kept in step with the
  // initializers of CollectOptions by hand.
  return R"(  --timeout SECONDS            request time limit (default 60)
  --proxy URL                  send every request through the proxy URL:
                               http://, https://, socks5:// or socks5h://
                               (names resolved by the proxy), with an optional
                               user:password@; HOST:PORT is an HTTP proxy;
                               '' goes direct. Without it the environment's
                               https_proxy, http_proxy, all_proxy and no_proxy
                               (also in upper case, but for HTTP_PROXY) apply
  --no-proxy                   go direct, whatever the environment says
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
)";
}

// Journals: recording, resuming and reporting a run.
std::string JournalUsage() {
  // The list of options allowed with --resume is text only; nothing in this function checks it
  // against what ParseCommandLine accepts.
  return R"(  --journal FILE               record the run in a new journal FILE (SQLite; an
                               existing file is refused): its inputs, each
                               post's place in its list and every item
  --resume FILE                go on with the run journal FILE records: posts
                               done are not fetched again, a post stopped or
                               failed mid-list continues from its page or
                               cursor, one failed before its list anew;
                               only --save (then the whole run's lines),
                               --save-encoding, --cookies, --quiet,
                               --encoding, --timeout, --delay, --proxy,
                               --no-proxy and the participant and draw
                               options may be given with it (the table then
                               holds the whole run)
  --report FILE                print journal FILE's table without any request:
                               one tab-separated row per post under a header,
                               post, state, collected, count (the service's),
                               ended (why the list ended), address; a run of
                               several listings has a row per listing, named
                               in a listing column after post; a run that read
                               replies has a last column, the replies collected
                               against the service's count and the reply lists
                               that ended early
)";
}

// The participant table and the draw.
std::string ParticipantUsage() {
  // The header row printed here is part of the help only; this text does not produce the table's
  // header.
  return R"(  --participants FILE          after the run, write one row per user over all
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
  --seed TEXT                  the draw's seed, any UTF-8 text (needed by
                               --draw)
  --require KINDS              eligible only who did each of these listings'
                               actions (comment,repost,like) at least once
                               (default: none)
  --min-posts K                eligible only who took part in at least K posts
                               (default 1)
  --exclude FILE               never draw the ids of FILE, one a line (digits;
                               blanks and leading zeros dropped; UTF-8 or
                               UTF-16 with a byte-order mark; at most 64 MiB)
  --proof FILE                 write the draw's record to FILE (UTF-8 JSON):
                               rule, seed, posts, kinds, requirements,
                               excluded ids, winners asked, number eligible,
                               eligible_ids_sha256 (the SHA-256 of the eligible
                               ids sorted as numbers, joined by LF), winners
                               with their hashes, collected_at
  --from-journal FILE ...      the participants (--participants, --draw) of the
                               runs these journals record, without any request;
                               each listed item counts once over them all
)";
}

// The help and version options, the draw's rule and how a run behaves.
std::string Notes() {
  // The help and version lines sit here, after every other option, although OptionNames leaves
  // those two out. The literal ends with an empty line, which sets the exit statuses apart as
  // their own block.
  return R"(  -h, --help                   show this help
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
(HTTP 404, cannot reach HOST: the name could not be resolved, connection to
HOST:PORT refused, request to HOST timed out after N s, not a listing
answer...).
An address (an argument or a line of --addresses) that is no post address, an
http or https address (the scheme may be left out) with a host and a path, is
named before any request ("line 2: not a post address: hello") and the run
does not begin; a blank line is a post with nothing to fetch.
An unknown or malformed option is told in one line ("unknown option '--x';
see --help").
At the end of each post a line says how many users were listed against the
service's own count and why the list ended, for example
"post 2 of 3: 180 of 236 listed (the service's count); ended: the service
served no more pages".
The current interface needs a login: log in in the window, or export its
cookies (or a browser's) and give them with --cookies. When the service asks
for a login or a captcha, or keeps refusing requests as too many (HTTP 432 to
the current interface: first once more at once with a fresh XSRF token from a
page of the site; then up to 5 waits: its Retry-After up to 600 s, else 10 s
doubling), the run stops, keeping what it collected. The summary counts the
refusals a fresh token cleared.

)";
}

// The exit statuses, one a line.
std::string ExitStatuses() {
  // The last section. Every section ends in a newline, so they can be joined with nothing between
  // them.
  return R"(Exit status:
  0         after a run
  1         the output or the file of --save, --participants or --proof could
            not be written (or cannot be written there: checked before the
            first request)
  2         bad options, an address that is no post address, an --addresses,
            --cookies or --exclude file that cannot be read or used (no regular
            file, over its size limit, not UTF-8, a line of --exclude that is
            no user id), or a journal that cannot be used
  3         every post failed (nothing could be fetched or read), or the
            service stopped the run (a login, a captcha, too many requests);
            nobody is logged in before a run of the current interface or
            auto, or for --check-login (also when the answer does not tell)
  4         the journal could not be written (a full disk, an I/O error): the
            run stopped there, and what was kept can be resumed
  128 + N   stopped by signal N (130 for Ctrl-C, 143 for SIGTERM, 129 for
            SIGHUP)
)";
}

}  // namespace

// The whole text is rebuilt on each call; nothing is cached.
std::string Usage() {
  // A single set of defaults feeds both sections that show defaults, so they report the same
  // RunInputs.
  const collector::RunInputs defaults;
  // The order of the sum is the order of the help, from the listing options first to the exit
  // statuses last.
  return ListingUsage(defaults) + InputUsage(defaults) + OutputUsage() + JournalUsage() +
         ParticipantUsage() + Notes() + ExitStatuses();
}

}  // namespace app
