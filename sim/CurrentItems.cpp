/*
 * Derives each current-interface item from the fixture and a Random built from the item's
 * coordinates. The listings, reply lists and expected lines all call ItemOf again with the same
 * arguments and must get the same user, time, text and id. An id packs the item's time above 22
 * bits of place. Replies take their user and item from comment-listing slots shifted by
 * kReplyPageOffset, and set bit 21 of their place to tell them apart from comments.
 */
#include "sim/CurrentItems.h"

#include <array>
#include <chrono>
#include <cstdio>

#include "sim/AnswerParts.h"
#include "sim/Random.h"

namespace sim {
namespace {

constexpr std::uint64_t kItemIdEpoch = 515483463;
constexpr long long kChinaOffset = 8LL * 3600;

struct Civil {
  long long year;
  int month, day, hour, minute, second, weekday;  // weekday 0 = Sunday
};

// The date and clock of `unixTime` in China's time zone.
Civil CivilOf(long long unixTime) {
  using namespace std::chrono;
  // Adding eight hours before flooring to days gives the date and clock of UTC+8. Flooring rather
  // than truncating keeps times before 1970 on the right day.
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
  // c_encoding counts from Sunday as 0, matching kDays; a result reads like "Sun Aug 07 09:32:00
  // +0800 2022".
  std::snprintf(buffer, sizeof buffer, "%s %s %02d %02d:%02d:%02d +0800 %lld", kDays[c.weekday],
                kMonths[c.month - 1], c.day, c.hour, c.minute, c.second, c.year);
  return buffer;
}

// ReplyAt uses page kReplyPageOffset + page and index index*64 + reply. These coordinates stay
// distinct per comment while replies stay below 64, and ReplyCount's largest count is 23.
constexpr int kReplyPageOffset = 1000;  // replies derive from pages the listings never reach

}  // namespace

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
  // CommentAt and ExpectedCurrentLines call this again with the same arguments, and CommentWithId
  // compares the ids those calls yield, so they rely on getting the same item back.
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
  // Either a lone LF or CR LF is appended; ExpectedCurrentLines turns each of those characters
  // into a space.
  if (random.OneIn(3)) item.text += random.OneIn(2) ? u"\n第二行" : u"\r\n换行了";
  return item;
}

std::string UserJson(const ListedUser& user) {
  // The uid goes in unescaped, as a bare JSON number for id and as a string for idstr, so it must
  // be decimal digits; only the nickname is escaped.
  return R"({"id":)" + user.uid + R"(,"idstr":")" + user.uid + R"(","screen_name":")" +
         JsonString(user.nickname) + R"(","profile_url":"/u/)" + user.uid + "\"}";
}

// An item's id, as on the service: its time in the high bits and `place` in the low 22 bits.
std::uint64_t ItemId(const CurrentItem& item, std::uint64_t place) {
  // Times from ItemOf start in 2021, well above kItemIdEpoch, so the subtraction does not wrap.
  // With time offset d and place 45, the id is d*2^22 + 45.
  return (static_cast<std::uint64_t>(item.unixTime) - kItemIdEpoch) << 22 | (place & 0x3FFFFF);
}

// A comment's place in its post's listing.
std::uint64_t CommentPlace(const Fixture& fixture, int page, int index) {
  // Page 3, index 5 with 20 users a page gives 2*20 + 5 = 45.
  return static_cast<std::uint64_t>(page - 1) *
             static_cast<std::uint64_t>(fixture.size().usersPerPage) +
         static_cast<std::uint64_t>(index);
}

// The fields a comment or a reply has beyond its id and user.
std::string TextFields(const CurrentItem& item) {
  std::string json;
  if (item.createdAtGiven) json += R"(,"created_at":")" + CreatedAt(item.unixTime) + "\"";
  // text wraps the escaped text in a span, while text_raw carries it bare.
  json += R"(,"text":"<span>)" + JsonString(item.text) + R"(</span>","text_raw":")" +
          JsonString(item.text) + R"(","source":"\u6765\u81ea\u4e0a\u6d77")";
  return json;
}

Comment CommentAt(const Fixture& fixture, const Post& post, int page, int index) {
  // Built from Listing::Comment at the listing's page and index, so this id equals the one
  // CurrentListingAnswer printed for that comment.
  Comment comment{&post, page, index, fixture.User(post, Listing::Comment, page, index), 0};
  const CurrentItem item = ItemOf(fixture, post, Listing::Comment, page, index, comment.user);
  comment.id = ItemId(item, CommentPlace(fixture, page, index));
  return comment;
}

Reply ReplyAt(const Fixture& fixture, const Comment& comment, int reply) {
  // Place for comment place 45 and reply 2: 0x200000 | 45<<6 | 2, which is 0x200000 + 2882.
  const int page = kReplyPageOffset + comment.page;
  const int index = comment.index * 64 + reply;
  Reply made;
  made.user = fixture.User(*comment.post, Listing::Comment, page, index);
  made.item = ItemOf(fixture, *comment.post, Listing::Comment, page, index, made.user);
  // Bit 21 of the place tells a reply from a comment.
  made.id = ItemId(made.item, 0x200000 | CommentPlace(fixture, comment.page, comment.index) << 6 |
                                  static_cast<std::uint64_t>(reply));
  return made;
}

Answered AnsweredBy(int reply) {
  // Reply 0 names no one, reply 1 the comment, reply 2 reply 1, and reply 3 no one again.
  return reply % 3 == 0   ? Answered::kUnnamed
         : reply % 3 == 1 ? Answered::kComment
                          : Answered::kReplyBefore;
}

std::string ReplyJson(const Fixture& fixture, const Comment& comment, int reply) {
  const Reply made = ReplyAt(fixture, comment, reply);
  std::string json = R"({"id":)" + std::to_string(made.id) + TextFields(made.item) + R"(,"user":)" +
                     UserJson(made.user) + R"(,"like_count":0,"rootid":)" +
                     std::to_string(comment.id);
  switch (AnsweredBy(reply)) {
    case Answered::kUnnamed:
      break;
    case Answered::kComment:
      json += R"(,"reply_comment":{"id":)" + std::to_string(comment.id) + R"(,"user":)" +
              UserJson(comment.user) + "}";
      break;
    case Answered::kReplyBefore: {
      // Only replies with reply % 3 == 2 get here, so reply - 1 is at least 1.
      const Reply before = ReplyAt(fixture, comment, reply - 1);
      json += R"(,"reply_comment":{"id":")" + std::to_string(before.id) + R"(","user":)" +
              UserJson(before.user) + R"(,"text":"...")" + "}";
      break;
    }
  }
  return json + "}";
}

}  // namespace sim
