#include "sim/Faults.h"

#include <algorithm>
#include <charconv>

namespace sim {
namespace {

template <typename Number>
bool ReadNumber(std::string_view text, Number& value) {
  const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
  return status == std::errc() && end == text.data() + text.size();
}

enum class ValueKind { None, Number, Text, Throttle };

struct KindName {
  std::string_view name;
  FaultKind kind;
  ValueKind value;
};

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
};

// Bytes that no UTF-8 text holds: a lead byte without its follower, and bytes never used.
constexpr std::string_view kNotUtf8 = "\xC3(\xFF\xFE";
constexpr long long kMaxHugeCommentBytes = 1LL << 30;
// Markup that a comment's text does not show, as the listing's JSON carries it.
constexpr std::string_view kInvisibleMarkup = "<i class=\\\"W_ficon\\\"><\\/i>";

// `insert` put in front of the first `anchor` of `body`, or `body` alone without one.
std::string InsertedBefore(std::string body, std::string_view anchor, std::string_view insert) {
  const std::size_t at = body.find(anchor);
  if (at != std::string::npos) body.insert(at, insert);
  return body;
}

std::string InsertedAfter(std::string body, std::string_view anchor, std::string_view insert) {
  const std::size_t at = body.find(anchor);
  if (at != std::string::npos) body.insert(at + anchor.size(), insert);
  return body;
}

std::string WithPageCount(std::string body, std::string_view count) {
  constexpr std::string_view kKey = "\"totalpage\":";
  const std::size_t at = body.find(kKey);
  if (at == std::string::npos) return body;
  const std::size_t from = at + kKey.size();
  body.replace(from, body.find(',', from) - from, count);
  return body;
}

std::string WithEmptyItem(std::string body) {
  const bool like = body.find("<li ") != std::string::npos;
  return InsertedAfter(std::move(body), "\"html\":\"", like ? "<li><\\/li>" : "<dl><\\/dl>");
}

std::string WithHugeComment(std::string body, long long bytes) {
  // The first time element ends the first comment (a like listing has none).
  std::string markup;
  markup.reserve(static_cast<std::size_t>(bytes) + kInvisibleMarkup.size());
  while (markup.size() < static_cast<std::size_t>(bytes)) {
    markup += kInvisibleMarkup;
  }
  return InsertedBefore(std::move(body), "<span ", markup);
}

std::string CutInLastEscape(std::string body) {
  const std::size_t at = body.rfind("\\u");
  if (at != std::string::npos) body.resize(std::min(body.size(), at + 4));
  return body;
}

}  // namespace

bool Fault::AppliesTo(bool listing, int listingPage, bool replies) const {
  switch (scope) {
    case FaultScope::All:
      return true;
    case FaultScope::PostPages:
      return !listing;
    case FaultScope::Listings:
      return listing;
    case FaultScope::ListingPage:
      return listing && !replies && listingPage == page;
    case FaultScope::Replies:
      return replies;
  }
  return false;
}

bool IsCurrentInterfaceFault(FaultKind kind) {
  return kind == FaultKind::LoginExpiry || kind == FaultKind::Captcha ||
         kind == FaultKind::Throttle || kind == FaultKind::HtmlError ||
         kind == FaultKind::LoginPage || kind == FaultKind::LoginRedirect ||
         kind == FaultKind::NoListing || kind == FaultKind::Cap;
}

bool Fault::ChangesContent() const {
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

std::string WithContentFault(const Fault& fault, std::string body) {
  switch (fault.kind) {
    case FaultKind::BadUtf8: {
      // Inside the message of a listing answer, or the text of a post page.
      const bool listing = body.find("\"msg\":\"") != std::string::npos;
      return InsertedAfter(std::move(body), listing ? "\"msg\":\"" : "<p class=\"WB_text\">",
                           kNotUtf8);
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
      if (colon != std::string_view::npos) fault.text = value.substr(colon + 1);
    } else if (kind.value == ValueKind::Number &&
               (!ReadNumber(value, fault.value) || fault.value < 0)) {
      error = "fault " + std::string(description) + " needs a number: " + std::string(description) +
              "=N";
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

}  // namespace sim
