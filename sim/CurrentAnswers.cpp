#include "sim/CurrentAnswers.h"

#include <array>
#include <chrono>
#include <cstdio>

#include "platform/CodePage.h"
#include "sim/Random.h"

namespace sim {
namespace {

constexpr std::uint64_t kCursorBase = 9007199254740993ULL;  // 2^53 + 1
constexpr std::uint64_t kItemIdEpoch = 515483463;
constexpr long long kChinaOffset = 8LL * 3600;

// What a listed item of the current interface carries beyond the fixture's user.
struct CurrentItem {
  long long unixTime = 0;
  bool createdAtGiven = true;  // else the time is only in the item id
  std::u16string text;         // text_raw: the comment, with a line break now and then
};

struct Civil {
  long long year;
  int month, day, hour, minute, second, weekday;  // weekday 0 = Sunday
};

// The date and clock of `unixTime` in China's time zone.
Civil CivilOf(long long unixTime) {
  using namespace std::chrono;
  const sys_seconds time{seconds{unixTime + kChinaOffset}};
  const sys_days day = floor<days>(time);
  const year_month_day date{day};
  const hh_mm_ss<seconds> clock{time - day};
  return {static_cast<int>(date.year()),
          static_cast<int>(unsigned{date.month()}),
          static_cast<int>(unsigned{date.day()}),
          static_cast<int>(clock.hours().count()),
          static_cast<int>(clock.minutes().count()),
          static_cast<int>(clock.seconds().count()),
          static_cast<int>(weekday{day}.c_encoding())};
}

std::string CreatedAt(long long unixTime) {
  static constexpr std::array<const char*, 7> kDays = {"Sun", "Mon", "Tue", "Wed",
                                                       "Thu", "Fri", "Sat"};
  static constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const Civil c = CivilOf(unixTime);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%s %s %02d %02d:%02d:%02d +0800 %lld", kDays[c.weekday],
                kMonths[c.month - 1], c.day, c.hour, c.minute, c.second, c.year);
  return buffer;
}

// The time as the collector writes it: "2022-8-7 09:32", or "2022-8-7" for the date only.
std::string WrittenTime(long long unixTime, bool dateOnly) {
  const Civil c = CivilOf(unixTime);
  char buffer[64];
  if (dateOnly) {
    std::snprintf(buffer, sizeof buffer, "%lld-%d-%d", c.year, c.month, c.day);
  } else {
    std::snprintf(buffer, sizeof buffer, "%lld-%d-%d %02d:%02d", c.year, c.month, c.day, c.hour,
                  c.minute);
  }
  return buffer;
}

CurrentItem ItemOf(const Fixture& fixture, const Post& post, Listing listing, int page, int index,
                   const ListedUser& user) {
  Random random{fixture.size().seed,
                static_cast<std::uint64_t>(post.index),
                static_cast<std::uint64_t>(listing),
                static_cast<std::uint64_t>(page),
                static_cast<std::uint64_t>(index),
                62};
  CurrentItem item;
  // Some time in 2021 to 2024.
  using namespace std::chrono;
  item.unixTime = sys_seconds{sys_days{year{2021} / January / 1}}.time_since_epoch().count() +
                  static_cast<long long>(random.Next() % (4ULL * 365 * 86400));
  item.createdAtGiven = !random.OneIn(5);
  item.text = user.comment;
  if (random.OneIn(3)) item.text += random.OneIn(2) ? u"\n第二行" : u"\r\n换行了";
  return item;
}

// `text` as a JSON string body, non-ASCII characters escaped as \uXXXX (surrogate pairs for
// those outside the basic plane), as the service's answers are.
std::string JsonString(std::u16string_view text) {
  std::string out;
  for (const char16_t c : text) {
    switch (c) {
      case u'"':
        out += "\\\"";
        break;
      case u'\\':
        out += "\\\\";
        break;
      case u'\n':
        out += "\\n";
        break;
      case u'\r':
        out += "\\r";
        break;
      default:
        if (c < 0x20 || c > 0x7E) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
          out += escape;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out;
}

}  // namespace

std::string PostCode(std::uint64_t postId) {
  static constexpr char kDigits[] =
      "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string code;
  do {
    std::uint64_t group = postId % 10000000;
    postId /= 10000000;
    std::string digits;
    do {
      digits.insert(digits.begin(), kDigits[group % 62]);
      group /= 62;
    } while (group > 0);
    if (postId > 0) digits.insert(0, 4 - digits.size(), '0');
    code.insert(0, digits);
  } while (postId > 0);
  return code;
}

std::uint64_t CommentCursor(const Post& post, int page) {
  return kCursorBase + static_cast<std::uint64_t>(post.index) * 1000 +
         static_cast<std::uint64_t>(page);
}

std::optional<int> CommentPageOf(const Post& post, std::uint64_t cursor) {
  if (cursor == 0) return 1;
  const std::uint64_t first = CommentCursor(post, 0);
  if (cursor < first || cursor - first >= 1000) return std::nullopt;
  return static_cast<int>(cursor - first);
}

bool HasNoUser(int page, int index) {
  return page % 2 == 0 && index == 2;
}

std::string CurrentListingAnswer(const Fixture& fixture, const Post& post, Listing listing,
                                 int page) {
  const int pages = fixture.size().pages;
  const int users = fixture.size().usersPerPage;
  std::string data;
  if (page >= 1 && page <= pages) {
    for (int index = 0; index < users; ++index) {
      if (!data.empty()) data += ",";
      // Every item has an id of its own, as on the service: its time in the high bits and its
      // place in the listing in the low 22 bits.
      const auto place = static_cast<std::uint64_t>((page - 1) * users + index) & 0x3FFFFF;
      if (HasNoUser(page, index)) {
        data += R"({"id":)" + std::to_string(place + 1) + R"(,"user":null,"text_raw":"deleted"})";
        continue;
      }
      const ListedUser user = fixture.User(post, listing, page, index);
      const std::string userJson = R"({"id":)" + user.uid + R"(,"idstr":")" + user.uid +
                                   R"(","screen_name":")" + JsonString(user.nickname) +
                                   R"(","profile_url":"/u/)" + user.uid + "\"}";
      if (listing == Listing::Like) {
        data += R"({"user":)" + userJson + R"(,"attitude":"like"})";
        continue;
      }
      const CurrentItem item = ItemOf(fixture, post, listing, page, index, user);
      const std::uint64_t itemId =
          (static_cast<std::uint64_t>(item.unixTime) - kItemIdEpoch) << 22 | place;
      data += R"({"id":)" + std::to_string(itemId);
      if (item.createdAtGiven) data += R"(,"created_at":")" + CreatedAt(item.unixTime) + "\"";
      data += R"(,"text":"<span>)" + JsonString(item.text) + R"(</span>","text_raw":")" +
              JsonString(item.text) + R"(","source":"\u6765\u81ea\u4e0a\u6d77","user":)" +
              userJson + R"(,"like_counts":0,"comments":[]})";
    }
  }
  const long long total = static_cast<long long>(pages) * users;
  switch (listing) {
    case Listing::Comment: {
      const std::uint64_t next = page >= 1 && page < pages ? CommentCursor(post, page + 1) : 0;
      return R"({"ok":1,"max_id":)" + std::to_string(next) + R"(,"total_number":)" +
             std::to_string(total) + R"(,"trendsText":"","data":[)" + data + "]}";
    }
    case Listing::Repost:
      return R"({"ok":1,"data":[)" + data + R"(],"total_number":)" + std::to_string(total) +
             R"(,"max_page":)" + std::to_string(pages) + "}";
    case Listing::Like:
      return R"({"data":[)" + data + R"(],"ok":1,"total_number":)" + std::to_string(total) + "}";
  }
  return {};
}

text::Text ExpectedCurrentLines(const Fixture& fixture, Listing listing, text::TextView origin,
                                bool dateOnly) {
  text::Text lines;
  for (const Post& post : fixture.posts()) {
    for (int page = 1; page <= fixture.size().pages; ++page) {
      for (int index = 0; index < fixture.size().usersPerPage; ++index) {
        if (HasNoUser(page, index)) continue;
        const ListedUser user = fixture.User(post, listing, page, index);
        lines += '@';
        lines += CollectorBytes(user.nickname);
        lines += ',' + user.uid + ',';
        std::u16string comment;
        if (listing != Listing::Like) {
          const CurrentItem item = ItemOf(fixture, post, listing, page, index, user);
          lines += WrittenTime(item.unixTime, dateOnly);
          comment = item.text;
          for (char16_t& c : comment) {
            if (c == u'\r' || c == u'\n') c = u' ';
          }
        }
        lines += ',';
        lines += origin;
        lines += "/u/" + user.uid + ',';
        lines += CollectorBytes(comment);
        lines += "\r\n";
      }
    }
  }
  return lines;
}

}  // namespace sim
