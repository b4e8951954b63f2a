/*
 * Reads the service's JSON listing responses. Read sorts each response in a fixed order: rate
 * limit, redirect to a login host, non-2xx status, empty body, a body that is not JSON, JSON that
 * is not an object, ok of -100, and any other failure. Only a well-formed listing gets its data
 * array walked, and each item's user goes to the caller's taker. A time comes from created_at when
 * that parses, and otherwise from the time bits of the item's numeric id. The one simdjson parser
 * is reused across calls, and each walk ends before Read returns.
 */
#include "collector/CurrentListing.h"

#include <simdjson.h>

#include <algorithm>
#include <array>
#include <charconv>

#include "text/TextOps.h"
#include "web/ExecuteRequest.h"
#include "web/RequestHeaders.h"
#include "web/StrictConversion.h"

namespace collector {
namespace {

using text::Text;
using text::TextView;

// The offset between the time in an item id and Unix time, in seconds.
constexpr std::uint64_t kItemIdEpoch = 515483463;
constexpr int kItemIdTimeShift = 22;
constexpr long long kChinaOffsetSeconds = 8LL * 3600;

// UTF-8 from the parser (valid by then) as local text; characters GBK lacks keep their GB18030
// form, as on every decoded page.
Text LocalFromUtf8(std::string_view utf8) {
  // Pure ASCII is returned as is. A single byte with the high bit set sends the whole text through
  // the strict conversion.
  if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return (c & 0x80) == 0; })) {
    return Text(utf8);
  }
  return web::ConvertStrictToGb18030(utf8, "UTF-8");
}

// A whole number given as a JSON number or as a text of digits.
std::optional<std::uint64_t> WholeNumber(simdjson::dom::element value) {
  std::uint64_t number = 0;
  // simdjson's get returns an error code, so a false result means success. A string such as "123"
  // is accepted, while "12a", "" and negative values give nothing.
  if (!value.get_uint64().get(number)) return number;
  std::string_view digits;
  if (value.get_string().get(digits) || digits.empty()) return std::nullopt;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return number;
}

// The text of the field `key`; empty when there is none.
template <typename Json>
std::string_view TextField(Json json, std::string_view key) {
  std::string_view value;
  // A missing key, a null and a non-string value all give an empty view, so callers cannot tell
  // absence from an empty text.
  if (json[key].get_string().get(value) != simdjson::SUCCESS) return {};
  return value;
}

std::optional<long long> SignedNumber(simdjson::dom::element value) {
  std::int64_t number = 0;
  // Only integers that fit in 64 signed bits are read; a float or a quoted number gives nothing.
  if (!value.get_int64().get(number)) return number;
  return std::nullopt;
}

Text FormatTime(long long year, int month, int day, int hour, int minute) {
  char buffer[64];
  const int length =
      std::snprintf(buffer, sizeof buffer, "%lld-%d-%d %02d:%02d", year, month, day, hour, minute);
  // Month and day are unpadded while hour and minute get two digits, so 7 August 2022 at 09:32 is
  // written "2022-8-7 09:32".
  return Text(buffer, static_cast<std::size_t>(std::max(length, 0)));
}

// Whether an HTML page is a login form: it asks for a password.
bool IsLoginPage(std::string_view body) {
  // Only the first 1,048,576 bytes are lowercased and searched, which bounds the cost on huge
  // pages. The three patterns cover double-quoted, single-quoted and unquoted attributes.
  const Text lower = text::ToLower(body.substr(0, std::min<std::size_t>(body.size(), 1 << 20)));
  return lower.find("type=\"password\"") != Text::npos ||
         lower.find("type='password'") != Text::npos || lower.find("type=password") != Text::npos;
}

// Whether the host of `address` is the service's passport or visitor host.
bool IsLoginHost(TextView address) {
  const std::size_t scheme = address.find("://");
  // The test is a prefix of the host, so a path that merely contains "passport." does not count.
  const TextView host = scheme == TextView::npos ? address : address.substr(scheme + 3);
  return host.starts_with("passport.") || host.starts_with("visitor.");
}

}  // namespace

bool IsRateLimited(const web::Result& result) {
  return result.httpStatus == 432 || result.httpStatus == 418 || result.httpStatus == 414;
}

std::optional<long long> RetryAfterSeconds(const web::Result& result) {
  // Only the first Retry-After value of the final head block is used. A date form, trailing text
  // or a negative number gives nothing, and surrounding blanks are allowed.
  const std::vector<Text> values = web::HeaderValues(web::FinalHeadBlock(result), "Retry-After");
  if (values.empty()) return std::nullopt;
  const Text after = text::Trim(values.front());
  long long seconds = 0;
  const auto [end, error] = std::from_chars(after.data(), after.data() + after.size(), seconds);
  if (error != std::errc() || end != after.data() + after.size() || seconds < 0) {
    return std::nullopt;
  }
  return seconds;
}

std::optional<Text> CreatedAtTime(std::string_view createdAt) {
  static constexpr std::array<std::string_view, 12> kMonths = {
      "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // Weekday, month, day, hh:mm:ss, offset, year.
  std::array<std::string_view, 6> parts;
  std::size_t count = 0;
  // When no space is left, find's npos is clamped to the size. Runs of spaces add no empty parts,
  // and a seventh part ends the parse at once.
  for (std::size_t at = 0; at < createdAt.size();) {
    const std::size_t end = std::min(createdAt.find(' ', at), createdAt.size());
    if (end > at) {
      if (count == parts.size()) return std::nullopt;
      parts[count++] = createdAt.substr(at, end - at);
    }
    at = end + 1;
  }
  if (count != parts.size()) return std::nullopt;
  const auto month = std::find(kMonths.begin(), kMonths.end(), parts[1]);
  const auto number = [](std::string_view digits, int& value) {
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return error == std::errc() && end == digits.data() + digits.size();
  };
  int day = 0, hour = 0, minute = 0, second = 0, year = 0;
  const std::string_view clock = parts[3];
  // The weekday and the offset are not checked. A second of 60 is allowed, and seconds never reach
  // the output.
  if (month == kMonths.end() || !number(parts[2], day) || clock.size() != 8 || clock[2] != ':' ||
      clock[5] != ':' || !number(clock.substr(0, 2), hour) || !number(clock.substr(3, 2), minute) ||
      !number(clock.substr(6, 2), second) || !number(parts[5], year) || day < 1 || day > 31 ||
      hour > 23 || minute > 59 || second > 60 || year < 1) {
    return std::nullopt;
  }
  return FormatTime(year, static_cast<int>(month - kMonths.begin()) + 1, day, hour, minute);
}

Text ItemIdTime(std::uint64_t itemId) {
  // Shifting off the low 22 bits leaves the time part of the id. The epoch offset turns it into
  // Unix seconds, and eight hours more gives +0800 wall-clock time.
  const long long seconds =
      static_cast<long long>((itemId >> kItemIdTimeShift) + kItemIdEpoch) + kChinaOffsetSeconds;
  const long long days = seconds / 86400;
  const long long secondsOfDay = seconds % 86400;
  // The civil date of a day count from 1970-01-01 (proleptic Gregorian calendar).
  const long long shifted = days + 719468;
  const long long era = shifted / 146097;
  const auto dayOfEra = static_cast<unsigned>(shifted - era * 146097);
  const unsigned yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const unsigned monthIndex = (5 * dayOfYear + 2) / 153;
  const auto day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
  // Month indexes 0 to 9 are March to December, and 10 and 11 are January and February of the
  // following year, which is why the year adds one for them.
  const auto month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
  const long long year = static_cast<long long>(yearOfEra) + era * 400 + (month <= 2);
  return FormatTime(year, month, day, static_cast<int>(secondsOfDay / 3600),
                    static_cast<int>(secondsOfDay / 60 % 60));
}

struct CurrentListingReader::Parser {
  simdjson::dom::parser json;
};

CurrentListingReader::CurrentListingReader(TextView origin)
    : m_origin(origin), m_parser(std::make_unique<Parser>()) {}

CurrentListingReader::~CurrentListingReader() = default;

CurrentAnswer CurrentListingReader::Read(const web::Result& result, ItemShape shape,
                                         const UserTaker& take) {
  CurrentAnswer answer;
  // The rate limit is checked first, so such a status is never read as a failure, whatever its
  // body.
  if (IsRateLimited(result)) {
    answer.kind = CurrentAnswerKind::kRateLimited;
    answer.retryAfterSeconds = RetryAfterSeconds(result);
    return answer;
  }
  // A redirect to a passport or visitor host means login, whatever status came with it.
  if (IsLoginHost(result.finalAddress)) {
    answer.kind = CurrentAnswerKind::kLoginNeeded;
    answer.address = result.finalAddress;
    return answer;
  }
  const std::string_view body(reinterpret_cast<const char*>(result.body.data()),
                              result.body.size());
  if (result.httpStatus < 200 || result.httpStatus > 299) {
    answer.cause = "HTTP " + std::to_string(result.httpStatus);
    return answer;
  }

  if (body.empty()) {
    answer.cause = "an empty answer";
    return answer;
  }
  simdjson::dom::element document;
  // When parsing fails, a password field marks a login form served as a page, which is told apart
  // from other HTML and from plain text.
  if (m_parser->json.parse(body.data(), body.size()).get(document)) {
    if (IsLoginPage(body)) {
      answer.kind = CurrentAnswerKind::kLoginNeeded;
      answer.address = result.finalAddress;
    } else {
      answer.cause = text::Trim(body).starts_with("<") ? "an HTML page, not a listing answer"
                                                       : "not a listing answer (no JSON)";
    }
    return answer;
  }
  simdjson::dom::object envelope;
  if (document.get_object().get(envelope)) {
    answer.cause = "JSON that is no listing";
    return answer;
  }
  simdjson::dom::element value;
  std::optional<long long> ok;
  // ok is read only as an integer. When it is absent, the answer can still be a listing if data is
  // an array.
  if (!envelope["ok"].get(value)) ok = SignedNumber(value);
  if (ok == -100) {
    const std::string_view url = TextField(envelope, "url");
    answer.address = LocalFromUtf8(url);
    // An address containing "captcha" in any case means a captcha; any other -100 means the login
    // is needed.
    answer.kind = text::ToLower(url).find("captcha") != Text::npos
                      ? CurrentAnswerKind::kCaptcha
                      : CurrentAnswerKind::kLoginNeeded;
    return answer;
  }
  simdjson::dom::array items;
  // An ok other than 1 is named in the cause, as in "a failure answer (ok:0)". A missing data
  // array with ok absent or 1 is "JSON that is no listing".
  if ((ok && *ok != 1) || envelope["data"].get_array().get(items)) {
    answer.cause = ok && *ok != 1 ? "a failure answer (ok:" + std::to_string(*ok) + ")"
                                  : "JSON that is no listing";
    return answer;
  }

  answer.kind = CurrentAnswerKind::kListing;
  // A max_id that is missing or unreadable leaves the cursor at 0, which the walk takes as the
  // list's end.
  if (!envelope["max_id"].get(value)) answer.nextCursor = WholeNumber(value).value_or(0);
  if (!envelope["total_number"].get(value)) answer.totalNumber = SignedNumber(value);
  if (!envelope["max_page"].get(value)) answer.maxPage = SignedNumber(value);
  const bool like = shape == ItemShape::kLiker;
  for (const simdjson::dom::element item : items) {
    // Items are counted before the user check, so itemsWithoutUser never exceeds items.
    ++answer.items;
    simdjson::dom::object user;
    if (item["user"].get_object().get(user)) {
      ++answer.itemsWithoutUser;
      continue;
    }
    ListedUser listed;
    listed.nickname = LocalFromUtf8(TextField(user, "screen_name"));
    std::string_view idText;
    // A non-empty idstr wins, then a numeric id. Without either, the id stays empty and the
    // profile address ends in "/u/".
    if (!user["idstr"].get_string().get(idText) && !idText.empty()) {
      listed.userId = Text(idText);
    } else if (!user["id"].get(value)) {
      if (const std::optional<std::uint64_t> id = WholeNumber(value)) {
        listed.userId = std::to_string(*id);
      }
    }
    listed.profileAddress = text::Concat(m_origin, "/u/", listed.userId);
    if (like) {
      listed.time = Text();
      listed.comment = Text();
    } else {
      std::string_view createdAt;
      std::optional<Text> time;
      if (!item["created_at"].get_string().get(createdAt)) time = CreatedAtTime(createdAt);
      if (!time && !item["id"].get(value)) {
        if (const std::optional<std::uint64_t> itemId = WholeNumber(value)) {
          time = ItemIdTime(*itemId);
        }
      }
      listed.time = time.value_or(Text());
      Text comment = LocalFromUtf8(TextField(item, "text_raw"));
      // Line breaks become spaces, so the comment holds no line break of its own.
      std::replace_if(
          comment.begin(), comment.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
      listed.comment = std::move(comment);
    }
    // The user is passed by non-const reference, so the taker may move from it.
    take(listed);
  }
  return answer;
}

}  // namespace collector
