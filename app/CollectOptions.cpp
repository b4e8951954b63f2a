/*
 * Turns tervane-collect's arguments into a CollectOptions, or into help, version or one error
 * message. Options() is a single table of option specs: a name, whether a value follows, and an
 * apply function that checks the value and stores it, so a new option needs a row there.
 * ParseCommandLine walks the arguments in order, looks each option up, applies it and appends its
 * name to options.given. Checks that depend on several options run only after the last argument,
 * and they read `given` to learn what the user typed rather than what a default left. The first
 * problem found becomes the returned error.
 */
#include "app/CollectOptions.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <functional>
#include <string_view>

#include "app/ConsoleText.h"
#include "app/OptionValueNames.h"
#include "collector/lines/EntryLine.h"
#include "collector/service/ServiceAddresses.h"
#include "platform/LocalCode.h"
#include "sheets/Sheet.h"

namespace app {

namespace {

using Error = std::optional<std::string>;

// Reads the whole text as a base-10 number of type `Number`: "12x" leaves text unread and is
// refused, a value too large for the type gives an out-of-range error and is refused, and a
// leading minus works only for signed types, so "-1" fails for std::size_t.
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
  // E.g. WithValue("--draw needs a whole number above 0, not", "0") gives: --draw needs a whole
  // number above 0, not '0'.
  return std::string(message).append(" '").append(value).append("'");
}

// Splits at the first comma: "300,900" sets 300 and 900; "500", "300," and ",900" all leave one
// side empty or missing and get the error, and nothing is stored then.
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

// The command-line names of a table's rows as "a, b or c".
template <typename Row, std::size_t N>
std::string NameChoices(const std::array<Row, N>& rows) {
  // With three names a, b, c: name 1 gets ", " because 2 is not the size, name 2 gets " or "
  // because 3 is; one name comes back alone and two become "a or b".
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
  // The error's wording depends on whether the value held a comma: a single wrong name reads "must
  // be ..., not", a list reads "must list ..., each once, not".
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
  // The first kind listed becomes the main type and the rest follow in order: "comment,like" sets
  // type comment and moreTypes {like}.
  options.inputs.type = types->front();
  options.inputs.moreTypes.assign(types->begin() + 1, types->end());
  return std::nullopt;
}

Error SetRequire(std::string_view value, CollectOptions& options) {
  Error error;
  auto types = KindList("--require", value, error);
  if (!types) return error;
  // A later --require replaces an earlier one rather than adding to it.
  options.required = std::move(*types);
  return std::nullopt;
}

Error SetSeed(std::string_view value, CollectOptions& options) {
  // The draw hashes the seed's UTF-8 bytes and its proof is UTF-8 JSON.
  if (!platform::local_code::IsValidUtf8(value)) return "--seed is not UTF-8 text";
  options.seed = std::string(value);
  return std::nullopt;
}

// Each --from-journal appends, so the option may be repeated; ParseCommandLine also adds later
// bare arguments to this list.
Error AddJournal(std::string_view value, CollectOptions& options) {
  if (value.empty()) return "--from-journal needs a file name";
  options.fromJournals.emplace_back(value);
  return std::nullopt;
}

Error SetInterface(std::string_view value, CollectOptions& options) {
  // Matches the command-line name exactly, so case matters; the error lists every name of
  // kServiceInterfaceNames.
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
  // from_chars also reads forms such as "1e3" (1000 seconds), and "inf" or "nan", which isfinite
  // then refuses; "0.5" passes, while "0" and "2000001" are refused.
  if (value.empty() || error != std::errc() || end != value.data() + value.size() ||
      !std::isfinite(seconds) || seconds <= 0 || seconds > kMaxSeconds) {
    return WithValue("--timeout needs a number of seconds above 0 and at most 2000000, not", value);
  }
  options.timeoutSeconds = seconds;
  return std::nullopt;
}

// The value is stored as given once IsValidServiceHost accepts it.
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
  // The value is ignored; the table gives every Flag row takesValue false, so ParseCommandLine
  // passes an empty one.
  return [member](std::string_view, CollectOptions& options) -> Error {
    options.*member = true;
    return std::nullopt;
  };
}

// An encoding kept in `member`.
Apply Encoding(std::string_view name, OutputEncoding CollectOptions::*member) {
  // Compared in lower case, so "UTF-8", "Utf8" and "GBK" are all accepted; each char goes through
  // unsigned char first because std::tolower on a negative char is undefined.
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
  // Zero is refused here and a minus sign by WholeNumber for std::size_t; the number is then
  // stored in whatever member type `Member` points to.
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
  // Any whole number that fits text::Index is taken; no page range or start-before-end check is
  // made here.
  return [name, member](std::string_view value, CollectOptions& options) -> Error {
    const std::optional<text::Index> number = WholeNumber<text::Index>(value);
    if (!number) return WithValue(std::string(name).append(" needs a whole number, not"), value);
    options.inputs.*member = *number;
    return std::nullopt;
  };
}

// Clears dateOnly, the value is ignored.
Error SetFullTime(std::string_view, CollectOptions& options) {
  options.inputs.dateOnly = false;
  return std::nullopt;
}

// A file name kept in `member`.
Apply FileName(std::string_view name, std::optional<std::string> CollectOptions::*member) {
  // Only an empty name is refused; "-" is kept as given, and the addresses file treats it as
  // standard input.
  return [name, member](std::string_view value, CollectOptions& options) -> Error {
    if (value.empty()) return std::string(name).append(" needs a file name");
    options.*member = value;
    return std::nullopt;
  };
}

// The template arrives as UTF-8 and is kept in the local encoding, like the post addresses; an
// empty one is accepted.
Error SetTemplate(std::string_view value, CollectOptions& options) {
  options.inputs.lineTemplate = LocalFromUtf8(value);
  return std::nullopt;
}

Error SetProxy(std::string_view value, CollectOptions& options) {
  const std::optional<web::ProxySetting> proxy = web::ProxyFromOption(value);
  if (!proxy) {
    return WithValue(
        "--proxy needs an http://, https://, socks5:// or socks5h:// address, or HOST:PORT, not",
        value);
  }
  options.proxy = *proxy;
  return std::nullopt;
}

// Options apply in order, so whichever of --proxy and --no-proxy comes last decides the setting.
Error SetNoProxy(std::string_view, CollectOptions& options) {
  options.proxy = web::ProxySetting{};
  return std::nullopt;
}

// One row of the option table: takesValue decides whether ParseCommandLine takes "=value" or the
// next argument, and apply checks and stores that value.
struct OptionSpec {
  std::string_view name;
  bool takesValue;
  Apply apply;
};

// Built once on first use; the array's size is written in both declarations and must be raised
// with each new row, and the rows' order is the order OptionNames returns.
const std::array<OptionSpec, 32>& Options() {
  static const std::array<OptionSpec, 32> options{{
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
      {"--check-login", false, Flag(&CollectOptions::checkLogin)},
      {"--no-login-check", false, Flag(&CollectOptions::noLoginCheck)},
      {"--timeout", true, SetTimeout},
      {"--proxy", true, SetProxy},
      {"--no-proxy", false, SetNoProxy},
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

// A linear search for the exact name, so abbreviations such as "--typ" are unknown options.
const OptionSpec* FindOption(std::string_view name) {
  for (const OptionSpec& option : Options()) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

// With --resume the journal says what the run collects, --report and --check-login make no
// collection: options that would change either are refused rather than silently ignored.
Error CheckJournalOptions(const CollectOptions& options) {
  // Walks `given` in the order typed and reports the first option that is neither the mode's own
  // nor allowed beside it: "--resume j --type comment" gives "--type cannot be given with
  // --resume: the journal holds what the run collects".
  const auto refuseBeside = [&](std::string_view with, std::string_view why,
                                std::initializer_list<std::string_view> allowed) -> Error {
    for (const std::string& name : options.given) {
      if (name == with || std::find(allowed.begin(), allowed.end(), name) != allowed.end()) {
        continue;
      }
      return name + " cannot be given with " + std::string(with) + ": " + std::string(why);
    }
    // Post addresses are refused too; the reason says the journal holds them in every mode but the
    // login check.
    if (!options.addresses.empty()) {
      return "post addresses cannot be given with " + std::string(with) + ": " +
             (with == "--check-login" ? std::string(why) : "the journal holds them");
    }
    return std::nullopt;
  };
  // Only one mode is checked, in this order of precedence: a login check, then --from-journal,
  // --resume, --report.
  if (options.checkLogin) {
    return refuseBeside("--check-login", "a login check collects nothing",
                        {"--service-host", "--cookies", "--timeout", "--proxy", "--no-proxy"});
  }
  if (!options.fromJournals.empty()) {
    return refuseBeside("--from-journal", "the journals hold what was collected",
                        {"--participants", "--draw", "--seed", "--require", "--min-posts",
                         "--exclude", "--proof", "--encoding", "--quiet"});
  }
  if (options.resumeFile) {
    return refuseBeside(
        "--resume", "the journal holds what the run collects",
        {"--save", "--save-encoding", "--cookies", "--quiet", "--encoding", "--timeout", "--delay",
         "--proxy", "--no-proxy", "--no-login-check", "--participants", "--draw", "--seed",
         "--require", "--min-posts", "--exclude", "--proof"});
  }
  if (options.reportFile) {
    return refuseBeside("--report", "a report makes no request", {"--encoding"});
  }
  return std::nullopt;
}

// The participant table's file must name its format; the draw's options need the draw, and the
// draw needs its seed.
// --replies asks for the replies of the listing they are read under, which must be collected.
Error TakeReplies(CollectOptions& options) {
  // Replies are read under another listing kind, so that kind must be among the collected types;
  // only then is the request moved into the run's inputs.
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
  // SheetFormatFor decides from the name: "out.txt" is refused, "out.csv" or "out.xlsx" passes.
  if (options.participantsFile && !sheets::SheetFormatFor(*options.participantsFile)) {
    return WithValue("--participants needs a file name ending in .csv or .xlsx, not",
                     *options.participantsFile);
  }
  if (options.drawWinners && !options.seed) return "--draw needs --seed TEXT";
  // --seed, --require, --min-posts, --exclude and --proof each name the first of them typed when
  // no --draw was given.
  if (!options.drawWinners) {
    for (const char* name : {"--seed", "--require", "--min-posts", "--exclude", "--proof"}) {
      if (std::find(options.given.begin(), options.given.end(), name) != options.given.end()) {
        return std::string(name) + " needs --draw N";
      }
    }
  }
  // Reading journals produces nothing but participants, so one of their outputs must be asked for.
  if (!options.fromJournals.empty() && !options.participantsFile && !options.drawWinners) {
    return "--from-journal needs --participants FILE or --draw N";
  }
  return std::nullopt;
}

}  // namespace

// The names in table order, e.g. for listing every option the program knows.
std::vector<std::string> OptionNames() {
  std::vector<std::string> names;
  for (const OptionSpec& option : Options()) {
    names.emplace_back(option.name);
  }
  return names;
}

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  ParsedCommandLine parsed;
  // Marks the result as an error and returns a copy of it, so each failure path is one return
  // statement.
  auto fail = [&parsed](std::string message) {
    parsed.action = ParsedCommandLine::Action::kError;
    parsed.error = std::move(message);
    return parsed;
  };

  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    // After "--" every argument is positional, even "--help"; a lone "-" is positional as well.
    if (optionsEnded || argument == "-" || !argument.starts_with('-')) {
      // After --from-journal FILE, further journals may follow without the option.
      if (!parsed.options.fromJournals.empty()) {
        parsed.options.fromJournals.emplace_back(argument);
      } else {
        parsed.options.addresses.push_back(LocalFromUtf8(argument));
      }
      continue;
    }
    // Help and version end parsing at once, so later arguments are not checked; an error earlier
    // on has already returned.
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
      // The next argument is taken whatever it looks like: "--save --dedupe" saves to a file named
      // "--dedupe".
      if (i + 1 == arguments.size()) return fail(std::string(name) + " needs a value");
      value = arguments[++i];
    }
    if (Error error = option->apply(value, parsed.options)) return fail(std::move(*error));
    // Recorded only after a successful apply, and once for each time the option appears.
    parsed.options.given.emplace_back(name);
  }
  if (Error error = CheckJournalOptions(parsed.options)) return fail(std::move(*error));
  if (Error error = CheckParticipantOptions(parsed.options)) return fail(std::move(*error));
  const std::vector<std::string>& given = parsed.options.given;
  // --save-encoding is seen only through `given`, since its member holds a default either way.
  if (!parsed.options.saveFile &&
      std::find(given.begin(), given.end(), "--save-encoding") != given.end()) {
    return fail("--save-encoding needs --save: it is the encoding of that file");
  }
  // Resume, report, login check and journal reading take no addresses of their own, so the replies
  // and address checks below are skipped for them.
  if (parsed.options.resumeFile || parsed.options.reportFile || parsed.options.checkLogin ||
      !parsed.options.fromJournals.empty()) {
    return parsed;
  }
  if (Error error = TakeReplies(parsed.options)) return fail(std::move(*error));
  // Addresses may come from arguments, from the file or both; whether the file holds any is known
  // only when it is read.
  if (parsed.options.addresses.empty() && !parsed.options.addressFile) {
    return fail("no post addresses: give ADDRESS arguments or --addresses FILE");
  }
  return parsed;
}

}  // namespace app
