#include "collector/service/CurrentInterfaceReader.h"

#include <simdjson.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>

#include "collector/service/JsonRepair.h"
#include "platform/LocalCode.h"
#include "text/TextOps.h"
#include "web/RequestHeaders.h"

namespace collector {
namespace {

using text::Text;
using text::TextView;

// The offset between the time in an item id and Unix time, in seconds.
constexpr std::uint64_t kItemIdEpoch = 515483463;
constexpr int kItemIdTimeShift = 22;
constexpr long long kChinaOffsetSeconds = 8LL * 3600;

// UTF-8 from the parser (valid by then) as local text, whole: a NUL inside stays for the line
// maker to blank out.
Text LocalFromUtf8(std::string_view utf8) {
  Text local;
  platform::local_code::AppendLocal(utf8, local);
  return local;
}

// A value as the answer wrote it, for a warning.
std::string JsonText(simdjson::dom::element value) {
  std::string json = simdjson::minify(value);
  constexpr std::size_t kLongest = 40;
  if (json.size() > kLongest) json = json.substr(0, kLongest) + "...";
  return json;
}

// A whole number given as a JSON number or as a text of digits.
std::optional<std::uint64_t> WholeNumber(simdjson::dom::element value) {
  std::uint64_t number = 0;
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
  if (json[key].get_string().get(value) != simdjson::SUCCESS) return {};
  return value;
}

std::optional<long long> SignedNumber(simdjson::dom::element value) {
  std::int64_t number = 0;
  if (!value.get_int64().get(number)) return number;
  return std::nullopt;
}

Text FormatTime(long long year, int month, int day, int hour, int minute) {
  char buffer[64];
  const int length =
      std::snprintf(buffer, sizeof buffer, "%lld-%d-%d %02d:%02d", year, month, day, hour, minute);
  return Text(buffer, static_cast<std::size_t>(std::max(length, 0)));
}

}  // namespace

bool IsLoginPage(std::string_view body) {
  const Text lower = text::ToLower(body.substr(0, std::min<std::size_t>(body.size(), 1 << 20)));
  return lower.find("type=\"password\"") != Text::npos ||
         lower.find("type='password'") != Text::npos || lower.find("type=password") != Text::npos;
}

bool IsLoginHost(TextView address) {
  const std::size_t scheme = address.find("://");
  const TextView host = scheme == TextView::npos ? address : address.substr(scheme + 3);
  return host.starts_with("passport.") || host.starts_with("visitor.");
}

bool IsRateLimited(const web::Result& result) {
  return result.httpStatus == 432 || result.httpStatus == 418 || result.httpStatus == 414;
}

std::optional<long long> RetryAfterSeconds(const web::Result& result) {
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
  if (month == kMonths.end() || !number(parts[2], day) || clock.size() != 8 || clock[2] != ':' ||
      clock[5] != ':' || !number(clock.substr(0, 2), hour) || !number(clock.substr(3, 2), minute) ||
      !number(clock.substr(6, 2), second) || !number(parts[5], year) || day < 1 || day > 31 ||
      hour > 23 || minute > 59 || second > 60 || year < 1) {
    return std::nullopt;
  }
  return FormatTime(year, static_cast<int>(month - kMonths.begin()) + 1, day, hour, minute);
}

Text ItemIdTime(std::uint64_t itemId) {
  using namespace std::chrono;
  const sys_seconds time{seconds{
      static_cast<long long>((itemId >> kItemIdTimeShift) + kItemIdEpoch) + kChinaOffsetSeconds}};
  const sys_days day = floor<days>(time);
  const year_month_day date{day};
  const hh_mm_ss<seconds> clock{time - day};
  return FormatTime(static_cast<int>(date.year()), static_cast<int>(unsigned{date.month()}),
                    static_cast<int>(unsigned{date.day()}), static_cast<int>(clock.hours().count()),
                    static_cast<int>(clock.minutes().count()));
}

struct CurrentInterfaceReader::Parser {
  simdjson::dom::parser json;
};

CurrentInterfaceReader::CurrentInterfaceReader(TextView origin)
    : m_origin(origin), m_parser(std::make_unique<Parser>()) {}

CurrentInterfaceReader::~CurrentInterfaceReader() = default;

namespace {

// Why a response is no answer to read, before its body is looked at; false when it may be one.
bool IsRefusal(const web::Result& result, std::string_view body, CurrentAnswer& answer) {
  if (IsRateLimited(result)) {
    answer.kind = CurrentAnswerKind::kRateLimited;
    answer.retryAfterSeconds = RetryAfterSeconds(result);
    return true;
  }
  if (IsLoginHost(result.finalAddress)) {
    answer.kind = CurrentAnswerKind::kLoginNeeded;
    answer.address = result.finalAddress;
    return true;
  }
  if (result.httpStatus < 200 || result.httpStatus > 299) {
    answer.cause = "HTTP " + std::to_string(result.httpStatus);
    return true;
  }
  if (body.empty()) {
    answer.cause = "an empty answer";
    return true;
  }
  return false;
}

// What an answer that is no JSON at all is: a login form, another page, or something else.
void ReadNoJson(const web::Result& result, std::string_view body, CurrentAnswer& answer) {
  if (IsLoginPage(body)) {
    answer.kind = CurrentAnswerKind::kLoginNeeded;
    answer.address = result.finalAddress;
  } else {
    answer.cause = text::Trim(body).starts_with("<") ? "an HTML page, not a listing answer"
                                                     : "not a listing answer (no JSON)";
  }
}

// The envelope's paging values. Odd ones are named and ignored; a cursor that is none ends the
// list, as no next page can be asked for.
void ReadPaging(simdjson::dom::object envelope, CurrentAnswer& answer) {
  simdjson::dom::element value;
  if (!envelope["max_id"].get(value) && !value.is_null()) {
    if (const std::optional<std::uint64_t> cursor = WholeNumber(value)) {
      answer.nextCursor = *cursor;
    } else {
      answer.oddCursor = true;
      answer.oddValues.push_back("max_id " + JsonText(value));
    }
  }
  const auto count = [&](const char* key, long long least, std::optional<long long>& into) {
    if (envelope[key].get(value) || value.is_null()) return;
    into = SignedNumber(value);
    if (into && *into >= least) return;
    into.reset();
    answer.oddValues.push_back(std::string(key) + " " + JsonText(value));
  };
  count("total_number", 0, answer.totalNumber);
  count("max_page", 1, answer.maxPage);
}

// The user's id: the idstr text, else the id as a whole number or a text of digits. Anything
// else (a fraction, a negative number) is written as the answer wrote it and counted as odd;
// an id is never left empty without a word.
Text UserId(simdjson::dom::object user, CurrentAnswer& answer) {
  std::string_view idText;
  if (!user["idstr"].get_string().get(idText) && !idText.empty()) return Text(idText);
  simdjson::dom::element value;
  std::string odd = "none";
  if (!user["id"].get(value)) {
    std::string_view digits;
    if (!value.get_string().get(digits) && !digits.empty() &&
        digits.find_first_not_of("0123456789") == std::string_view::npos) {
      return Text(digits);  // a number too large for 64 bits comes as text after mending
    }
    if (const std::optional<std::uint64_t> id = WholeNumber(value)) return std::to_string(*id);
    odd = JsonText(value);
  }
  if (answer.oddUserIds++ == 0) answer.firstOddUserId = odd;
  return odd == "none" ? Text() : Text(odd);
}

// What tells an item from the others of its post: its id, else its whole text (a like has no
// id, and one user may comment many times).
// Built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) about "i" + std::string here.
std::string ItemKey(simdjson::dom::element item) {
  simdjson::dom::element value;
  if (!item["id"].get(value)) {
    if (const std::optional<std::uint64_t> id = WholeNumber(value)) {
      return std::string("i").append(std::to_string(*id));
    }
  }
  return std::string("j").append(simdjson::minify(item));
}

// The fields of an item beyond its user, one reader per item shape.
using ItemFieldsReader = void (*)(simdjson::dom::element item, ListedUser& listed);

// A like: no time and no comment.
void ReadLikeFields(simdjson::dom::element, ListedUser& listed) {
  listed.time = Text();
  listed.comment = Text();
}

// A comment or a repost: the time (created_at, else the time in the item id), the text and
// where it was written from.
void ReadCommentFields(simdjson::dom::element item, ListedUser& listed) {
  simdjson::dom::element value;
  std::string_view createdAt;
  std::optional<Text> time;
  if (!item["created_at"].get_string().get(createdAt)) time = CreatedAtTime(createdAt);
  if (!time && !item["id"].get(value)) {
    if (const std::optional<std::uint64_t> itemId = WholeNumber(value)) {
      time = ItemIdTime(*itemId);
    }
  }
  listed.time = time.value_or(Text());
  listed.comment = LocalFromUtf8(TextField(item, "text_raw"));
  std::string_view source;
  if (!item["source"].get_string().get(source)) listed.source = LocalFromUtf8(source);
}

// A reply: a comment's fields and the nickname of the user of the comment or reply it answers.
void ReadReplyFields(simdjson::dom::element item, ListedUser& listed) {
  ReadCommentFields(item, listed);
  std::string_view answered;
  if (!item["reply_comment"]["user"]["screen_name"].get_string().get(answered)) {
    listed.repliesTo = LocalFromUtf8(answered);
  }
}

constexpr std::array<ItemFieldsReader, kItemShapeCount> kItemFieldsReaders = {
    &ReadCommentFields, &ReadLikeFields, &ReadReplyFields};

// The item's user and fields; nothing for an item without a user, which is counted.
std::optional<ListedUser> ReadItem(simdjson::dom::element item, ItemShape shape, TextView origin,
                                   CurrentAnswer& answer) {
  simdjson::dom::object user;
  if (item["user"].get_object().get(user)) {
    ++answer.itemsWithoutUser;
    return std::nullopt;
  }
  ListedUser listed;
  listed.nickname = LocalFromUtf8(TextField(user, "screen_name"));
  listed.userId = UserId(user, answer);
  listed.profileAddress = text::Concat(origin, "/u/", listed.userId);
  kItemFieldsReaders[static_cast<std::size_t>(shape)](item, listed);
  return listed;
}

// The replies a comment item counts and embeds.
ReplyThread ReadThread(simdjson::dom::element item, TextView origin, CurrentAnswer& answer) {
  ReplyThread thread;
  simdjson::dom::element value;
  if (!item["id"].get(value)) thread.commentId = WholeNumber(value).value_or(0);
  if (!item["total_number"].get(value)) thread.replyCount = SignedNumber(value).value_or(0);
  simdjson::dom::array embedded;
  if (!item["comments"].get_array().get(embedded)) {
    for (const simdjson::dom::element reply : embedded) {
      thread.embedded.push_back(
          {ItemKey(reply), ReadItem(reply, ItemShape::kReply, origin, answer)});
    }
  }
  return thread;
}

}  // namespace

CurrentAnswer CurrentInterfaceReader::Read(const web::Result& result, ItemShape shape,
                                           const UserTaker& take, const ItemFilter& filter,
                                           const ThreadTaker& thread, const PagingTaker& paging) {
  CurrentAnswer answer;
  const std::string_view raw(reinterpret_cast<const char*>(result.body.data()), result.body.size());
  if (IsRefusal(result, raw, answer)) return answer;
  const std::string_view body = WithoutByteOrderMark(raw);
  answer.repairs = body.size() != raw.size() ? 1 : 0;
  simdjson::dom::element document;
  if (m_parser->json.parse(body.data(), body.size()).get(document)) {
    std::optional<RepairedJson> repaired = RepairJson(raw);
    if (!repaired ||
        m_parser->json.parse(repaired->json.data(), repaired->json.size()).get(document)) {
      ReadNoJson(result, body, answer);
      return answer;
    }
    m_repaired = std::move(repaired->json);
    answer.repairs = repaired->repairs;
  }
  simdjson::dom::object envelope;
  if (document.get_object().get(envelope)) {
    answer.cause = "JSON that is no listing";
    return answer;
  }
  simdjson::dom::element value;
  std::optional<long long> ok;
  if (!envelope["ok"].get(value)) ok = SignedNumber(value);
  if (ok == -100) {
    const std::string_view url = TextField(envelope, "url");
    answer.address = LocalFromUtf8(url);
    answer.kind = text::ToLower(url).find("captcha") != Text::npos
                      ? CurrentAnswerKind::kCaptcha
                      : CurrentAnswerKind::kLoginNeeded;
    return answer;
  }
  simdjson::dom::array items;
  if ((ok && *ok != 1) || envelope["data"].get_array().get(items)) {
    answer.cause = ok && *ok != 1 ? "a failure answer (ok:" + std::to_string(*ok) + ")"
                                  : "JSON that is no listing";
    return answer;
  }
  answer.kind = CurrentAnswerKind::kListing;
  ReadPaging(envelope, answer);
  if (paging) paging(answer, items.size());
  for (const simdjson::dom::element item : items) {
    ++answer.items;
    if (filter && !filter(ItemKey(item))) {
      ++answer.repeatedItems;
      continue;
    }
    if (std::optional<ListedUser> user = ReadItem(item, shape, m_origin, answer)) take(*user);
    if (thread) {
      ReplyThread replies = ReadThread(item, m_origin, answer);
      thread(replies);
    }
  }
  return answer;
}

}  // namespace collector
