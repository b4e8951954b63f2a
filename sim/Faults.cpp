/*
 * Parses fault switches of the form KIND[=VALUE][@SCOPE] into Fault values and prints them back in
 * the same form. It decides which requests a fault is aimed at, and rewrites answer bodies for the
 * faults that change content. ParseFault and Describe both go through the kKinds table, which
 * pairs each switch name with its kind and the shape of value it takes. WithContentFault sends
 * each content kind to code that finds an anchor in the body by plain text search, then inserts,
 * replaces or cuts there. A body that holds none of the anchors comes back unchanged.
 */
#include "sim/Faults.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <iterator>

namespace sim {
namespace {

// Succeeds only when the whole text is one number of Number's type: from_chars stops at the first
// character that is not part of a number, so "12x" fails the end check, an empty text fails the
// status check, and a value out of range gives result_out_of_range. A leading '-' is read for
// signed types, so callers check the sign themselves.
template <typename Number>
bool ReadNumber(std::string_view text, Number& value) {
  const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
  return status == std::errc() && end == text.data() + text.size();
}

// What follows '=' for a kind: nothing, an integer into Fault::value, raw text into Fault::text,
// or throttle's COUNT[:SECONDS]. With None, any '=' part is split off and ignored, so "reset=5"
// parses as reset.
enum class ValueKind { None, Number, Text, Throttle };

struct KindName {
  std::string_view name;
  FaultKind kind;
  ValueKind value;
};

// ParseFault matches a name here exactly, by linear search, and Describe prints the first row
// whose kind matches, so a name and its kind stay paired in both directions.
constexpr KindName kKinds[] = {
    {"delay", FaultKind::Delay, ValueKind::Number},
    {"reset", FaultKind::Reset, ValueKind::None},
    {"status", FaultKind::Status, ValueKind::Number},
    {"redirect", FaultKind::Redirect, ValueKind::None},
    {"redirect-loop", FaultKind::RedirectLoop, ValueKind::None},
    {"oversize", FaultKind::Oversize, ValueKind::Number},
    {"bad-utf8", FaultKind::BadUtf8, ValueKind::None},
    {"truncate-escape", FaultKind::TruncateEscape, ValueKind::None},
    {"totalpage", FaultKind::TotalPage, ValueKind::Text},
    {"empty-item", FaultKind::EmptyItem, ValueKind::None},
    {"huge-comment", FaultKind::HugeComment, ValueKind::Number},
    {"login-expiry", FaultKind::LoginExpiry, ValueKind::None},
    {"captcha", FaultKind::Captcha, ValueKind::None},
    {"throttle", FaultKind::Throttle, ValueKind::Throttle},
    {"html-error", FaultKind::HtmlError, ValueKind::None},
    {"login-page", FaultKind::LoginPage, ValueKind::None},
    {"login-redirect", FaultKind::LoginRedirect, ValueKind::None},
    {"no-listing", FaultKind::NoListing, ValueKind::None},
    {"cap", FaultKind::Cap, ValueKind::Number},
    {"stale-token", FaultKind::StaleToken, ValueKind::None},
};

// Bytes that no UTF-8 text holds: a lead byte without its follower, and bytes never used.
constexpr std::string_view kNotUtf8 = "\xC3(\xFF\xFE";
// The largest huge-comment size ParseFault accepts, 2^30 bytes.
constexpr long long kMaxHugeCommentBytes = 1LL << 30;
// Markup that a comment's text does not show, as the listing's JSON carries it.
constexpr std::string_view kInvisibleMarkup = "<i class=\\\"W_ficon\\\"><\\/i>";

// Where the first of `anchors` that `body` holds ends, or npos when it holds none.
std::size_t AfterFirstOf(const std::string& body, std::initializer_list<std::string_view> anchors) {
  // Anchors are tried in list order, not by where they stand in the body: with anchors {"a", "b"}
  // and a body "b...a", the match on "a" wins. The index returned is just past the match, so an
  // insertion there lands after the anchor.
  for (const std::string_view anchor : anchors) {
    const std::size_t at = body.find(anchor);
    if (at != std::string::npos) return at + anchor.size();
  }
  return std::string::npos;
}

// npos means no place was found; the body then comes back untouched, which lets callers pass
// AfterFirstOf's result straight in.
std::string InsertedAt(std::string body, std::size_t at, std::string_view insert) {
  if (at != std::string::npos) body.insert(at, insert);
  return body;
}

// Where the value of the listing's count starts: a classic page count, a current repost
// listing's max_page, or else the answer's own total_number, which stands before its data
// (comments) or after it (reposts, likes, reply lists), while its comments count their replies.
std::size_t CountAt(const std::string& body) {
  // Either page count wins over total_number, with "totalpage" tried before "max_page".
  const std::size_t pages = AfterFirstOf(body, {"\"totalpage\":", "\"max_page\":"});
  if (pages != std::string::npos) return pages;
  constexpr std::string_view kTotal = "\"total_number\":";
  const std::size_t first = body.find(kTotal);
  // When no "data":[ exists, find gives npos, so any total_number counts as before it. Example:
  // {"data":[{"total_number":2}],"total_number":40} has its first total_number after the data, so
  // rfind picks the 40. With no total_number at all, both searches give npos and npos is returned.
  const std::size_t at = first < body.find("\"data\":[") ? first : body.rfind(kTotal);
  return at == std::string::npos ? at : at + kTotal.size();
}

std::string WithPageCount(std::string body, std::string_view count) {
  const std::size_t from = CountAt(body);
  if (from == std::string::npos) return body;
  // Everything from the value's start up to the next comma or closing brace is replaced by the raw
  // text, unquoted: "totalpage":3}} with count abc becomes "totalpage":abc}}.
  body.replace(from, body.find_first_of(",}", from) - from, count);
  return body;
}

std::string WithEmptyItem(std::string body) {
  // Inserted right after the opening quote of "html", the empty element comes before the listing's
  // wrapper markup. It is an <li> when the body holds any "<li " and a <dl> otherwise, matching
  // the item elements that ItemMarkup builds.
  if (const std::size_t html = AfterFirstOf(body, {"\"html\":\""}); html != std::string::npos) {
    const bool like = body.find("<li ") != std::string::npos;
    return InsertedAt(std::move(body), html, like ? "<li><\\/li>" : "<dl><\\/dl>");
  }
  // The current interface's items are JSON objects in "data".
  const std::size_t data = AfterFirstOf(body, {"\"data\":["});
  // "data":[] takes "{}" alone, since "{}," would leave a trailing comma. When "data":[ is absent,
  // data is npos, the comparison fails and InsertedAt leaves the body as it is.
  const bool alone = data < body.size() && body[data] == ']';
  return InsertedAt(std::move(body), data, alone ? "{}" : "{},");
}

std::string WithHugeComment(std::string body, long long bytes) {
  // The first time element ends the first comment of a classic listing (a like listing has
  // none); the current interface's items give their text in "text".
  std::string markup;
  // Whole copies are appended until at least `bytes` are reached, so the result can pass `bytes`
  // by less than one copy. The reserve covers that overshoot. A size of 0 inserts nothing.
  markup.reserve(static_cast<std::size_t>(bytes) + kInvisibleMarkup.size());
  while (markup.size() < static_cast<std::size_t>(bytes)) {
    markup += kInvisibleMarkup;
  }
  // The place is found before the body moves into the call: its arguments have no set order.
  const std::size_t span = body.find("<span ");
  // "<span " is searched first, so a classic listing always takes the markup there, even when it
  // also holds a "text" value.
  const std::size_t at = span != std::string::npos ? span : AfterFirstOf(body, {"\"text\":\""});
  return InsertedAt(std::move(body), at, markup);
}

std::string CutInLastEscape(std::string body) {
  const std::size_t at = body.rfind("\\u");
  if (at != std::string::npos) body.resize(std::min(body.size(), at + 4));
  return body;
}

}  // namespace

// ListingPage also needs replies to be false, so a page number never hits a page of a reply list.
bool Fault::AppliesTo(const FaultAim& aim) const {
  switch (scope) {
    case FaultScope::All:
      return true;
    case FaultScope::PostPages:
      return !aim.listing;
    case FaultScope::Listings:
      return aim.listing;
    case FaultScope::ListingPage:
      return aim.listing && !aim.replies && aim.page == page;
    case FaultScope::Replies:
      return aim.replies;
  }
  // Reached only for a scope value outside the enumerators.
  return false;
}

bool IsCurrentInterfaceFault(FaultKind kind) {
  // Tested kind by kind rather than as a range, so the order of the enumerators does not matter
  // here.
  return kind == FaultKind::LoginExpiry || kind == FaultKind::Captcha ||
         kind == FaultKind::Throttle || kind == FaultKind::HtmlError ||
         kind == FaultKind::LoginPage || kind == FaultKind::LoginRedirect ||
         kind == FaultKind::NoListing || kind == FaultKind::Cap || kind == FaultKind::StaleToken;
}

bool Fault::ChangesContent() const {
  // These are the same five kinds that WithContentFault has cases for.
  switch (kind) {
    case FaultKind::BadUtf8:
    case FaultKind::TruncateEscape:
    case FaultKind::TotalPage:
    case FaultKind::EmptyItem:
    case FaultKind::HugeComment:
      return true;
    default:
      return false;
  }
}

// The body is taken by value and moved through each step, so an edit works in place on one string.
// Kinds that only change delivery fall to default and come back as they came.
std::string WithContentFault(const Fault& fault, std::string body) {
  switch (fault.kind) {
    case FaultKind::BadUtf8: {
      // Inside the message of a classic listing or a failed answer, the text of the current
      // interface's first item, or the text of a post page.
      const std::size_t at =
          AfterFirstOf(body, {"\"msg\":\"", "\"text\":\"", "<p class=\"WB_text\">"});
      return InsertedAt(std::move(body), at, kNotUtf8);
    }
    case FaultKind::TruncateEscape:
      return CutInLastEscape(std::move(body));
    case FaultKind::TotalPage:
      return WithPageCount(std::move(body), fault.text);
    case FaultKind::EmptyItem:
      return WithEmptyItem(std::move(body));
    case FaultKind::HugeComment:
      return WithHugeComment(std::move(body), fault.value);
    default:
      return body;
  }
}

// The scope is split off at the first '@' before the value is split at the first '=', so the value
// may hold further '=' but never '@'. "totalpage=a@b@2" leaves the scope "b@2", which fails.
std::optional<Fault> ParseFault(std::string_view description, std::string& error) {
  Fault fault;
  if (const std::size_t at = description.find('@'); at != std::string_view::npos) {
    const std::string_view scope = description.substr(at + 1);
    description = description.substr(0, at);
    if (scope == "post") {
      fault.scope = FaultScope::PostPages;
    } else if (scope == "listing") {
      fault.scope = FaultScope::Listings;
    } else if (scope == "replies") {
      fault.scope = FaultScope::Replies;
    } else if (ReadNumber(scope, fault.page) && fault.page > 0) {
      fault.scope = FaultScope::ListingPage;
    } else {
      error = "fault scope must be post, listing, replies or a page number: " + std::string(scope);
      return std::nullopt;
    }
  }
  std::string_view value;
  // Without '=', the value stays empty, so a kind that needs a number, such as a bare "delay",
  // fails ReadNumber.
  if (const std::size_t equals = description.find('='); equals != std::string_view::npos) {
    value = description.substr(equals + 1);
    description = description.substr(0, equals);
  }
  for (const KindName& kind : kKinds) {
    if (kind.name != description) continue;
    fault.kind = kind.kind;
    if (kind.value == ValueKind::Text) {
      fault.text = value;
    } else if (kind.value == ValueKind::Throttle) {
      // "throttle=3:10" gives value 3 and text "10". "throttle=3" has no colon, so substr takes
      // the whole value and the text stays empty. "throttle=3:" fails on the empty seconds.
      const std::size_t colon = value.find(':');
      long long seconds = 0;
      if (!ReadNumber(value.substr(0, colon), fault.value) || fault.value < 1 ||
          (colon != std::string_view::npos &&
           (!ReadNumber(value.substr(colon + 1), seconds) || seconds < 0))) {
        error =
            "fault throttle needs a count and may give Retry-After seconds: throttle=N or "
            "throttle=N:SECONDS";
        return std::nullopt;
      }
      // The seconds are parsed only to check them; the text keeps the digits as written, so
      // "3:010" stores "010".
      if (colon != std::string_view::npos) fault.text = value.substr(colon + 1);
    } else if (kind.value == ValueKind::Number &&
               (!ReadNumber(value, fault.value) || fault.value < 0)) {
      error = "fault " + std::string(description) + " needs a number: " + std::string(description) +
              "=N";
      return std::nullopt;
    }
    // Runs after the general number check, so status=-1 gets the general message and status=50
    // this one.
    if (fault.kind == FaultKind::Status && (fault.value < 100 || fault.value > 599)) {
      error = "fault status needs a status from 100 to 599: status=" + std::string(value);
      return std::nullopt;
    }
    // The markup is made in memory for each answer.
    if (fault.kind == FaultKind::HugeComment && fault.value > kMaxHugeCommentBytes) {
      error = "huge-comment takes at most " + std::to_string(kMaxHugeCommentBytes) + " bytes";
      return std::nullopt;
    }
    return fault;
  }
  error = "unknown fault: " + std::string(description);
  return std::nullopt;
}

std::string Describe(const Fault& fault) {
  const auto named = std::find_if(std::begin(kKinds), std::end(kKinds),
                                  [&](const KindName& kind) { return kind.kind == fault.kind; });
  // Text values are printed as stored and unquoted. A throttle without seconds prints only its
  // count, as "throttle=3".
  std::string text(named->name);
  switch (named->value) {
    case ValueKind::None:
      break;
    case ValueKind::Number:
      text += "=" + std::to_string(fault.value);
      break;
    case ValueKind::Text:
      text += "=" + fault.text;
      break;
    case ValueKind::Throttle:
      text += "=" + std::to_string(fault.value) + (fault.text.empty() ? "" : ":" + fault.text);
      break;
  }
  switch (fault.scope) {
    case FaultScope::All:
      return text;
    case FaultScope::PostPages:
      return text + "@post";
    case FaultScope::Listings:
      return text + "@listing";
    case FaultScope::ListingPage:
      return text + "@" + std::to_string(fault.page);
    case FaultScope::Replies:
      return text + "@replies";
  }
  return text;
}

}  // namespace sim
