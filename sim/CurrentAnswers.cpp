#include "sim/CurrentAnswers.h"

#include <algorithm>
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

std::string UserJson(const ListedUser& user) {
  return R"({"id":)" + user.uid + R"(,"idstr":")" + user.uid + R"(","screen_name":")" +
         JsonString(user.nickname) + R"(","profile_url":"/u/)" + user.uid + "\"}";
}

// An item's id, as on the service: its time in the high bits and `place` in the low 22 bits.
std::uint64_t ItemId(const CurrentItem& item, std::uint64_t place) {
  return (static_cast<std::uint64_t>(item.unixTime) - kItemIdEpoch) << 22 | (place & 0x3FFFFF);
}

// A comment's place in its post's listing.
std::uint64_t CommentPlace(const Fixture& fixture, int page, int index) {
  return static_cast<std::uint64_t>((page - 1) * fixture.size().usersPerPage + index);
}

// The fields a comment or a reply has beyond its id and user.
std::string TextFields(const CurrentItem& item) {
  std::string json;
  if (item.createdAtGiven) json += R"(,"created_at":")" + CreatedAt(item.unixTime) + "\"";
  json += R"(,"text":"<span>)" + JsonString(item.text) + R"(</span>","text_raw":")" +
          JsonString(item.text) + R"(","source":"\u6765\u81ea\u4e0a\u6d77")";
  return json;
}

// A comment of the current listing, as a reply list and a reply's reply_comment see it.
struct Comment {
  const Post* post = nullptr;
  int page = 0;
  int index = 0;
  ListedUser user;
  std::uint64_t id = 0;
};

Comment CommentAt(const Fixture& fixture, const Post& post, int page, int index) {
  Comment comment{&post, page, index, fixture.User(post, Listing::Comment, page, index), 0};
  const CurrentItem item = ItemOf(fixture, post, Listing::Comment, page, index, comment.user);
  comment.id = ItemId(item, CommentPlace(fixture, page, index));
  return comment;
}

// Reply `reply` (from 0) of a comment: its user, and the place its user and item derive from.
struct Reply {
  ListedUser user;
  CurrentItem item;
  std::uint64_t id = 0;
};

constexpr int kReplyPageOffset = 1000;  // replies derive from pages the listings never reach

Reply ReplyAt(const Fixture& fixture, const Comment& comment, int reply) {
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

// Whom reply `reply` answers: every third reply names no one (so the comment's author), the
// next one names the comment, the one after it names the reply before it.
enum class Answered { kUnnamed, kComment, kReplyBefore };
Answered AnsweredBy(int reply) {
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
      const Reply before = ReplyAt(fixture, comment, reply - 1);
      json += R"(,"reply_comment":{"id":")" + std::to_string(before.id) + R"(","user":)" +
              UserJson(before.user) + R"(,"text":"...")" + "}";
      break;
    }
  }
  return json + "}";
}

// The line a collector writes with the default template, and ",#回复给#" after it when asked.
void AddLine(text::Text& lines, const ListedUser& user, const std::string& time,
             std::u16string comment, text::TextView origin,
             const std::optional<std::u16string>& repliesTo) {
  for (char16_t& c : comment) {
    if (c == u'\r' || c == u'\n') c = u' ';
  }
  lines += '@';
  lines += CollectorBytes(user.nickname);
  lines += ',' + user.uid + ',' + time + ',';
  lines += origin;
  lines += "/u/" + user.uid + ',';
  lines += CollectorBytes(comment);
  if (repliesTo) {
    lines += ',';
    lines += CollectorBytes(*repliesTo);
  }
  lines += "\r\n";
}

}  // namespace

int ReplyCount(int page, int index) {
  if (index % 4 == 1) return kEmbeddedReplies;
  return index == 3 && page >= 1 ? 23 : 0;
}

bool ReplyListFails(const Post& post, int page, int index) {
  return post.index == 1 && page == 2 && index == 3;
}

std::uint64_t ReplyCursor(const Fixture& fixture, const Post& post, int page, int index,
                          int replyPage) {
  return kCursorBase + (1ULL << 40) + (static_cast<std::uint64_t>(post.index) << 28) +
         (CommentPlace(fixture, page, index) << 8) + static_cast<std::uint64_t>(replyPage);
}

std::string ReplyListAnswer(const Fixture& fixture, const Post& post, int page, int index,
                            int first, int count, int total, std::uint64_t next) {
  const Comment comment = CommentAt(fixture, post, page, index);
  std::string data;
  for (int reply = first; reply < first + count; ++reply) {
    if (!data.empty()) data += ",";
    data += ReplyJson(fixture, comment, reply);
  }
  return R"({"ok":1,"data":[)" + data + R"(],"total_number":)" + std::to_string(total) +
         R"(,"max_id":)" + std::to_string(next) + "}";
}

namespace {

// The comment whose id is `commentId`, when one has it.
std::optional<Comment> CommentWithId(const Fixture& fixture, std::uint64_t commentId) {
  const int users = fixture.size().usersPerPage;
  const auto place = static_cast<int>(commentId & 0x3FFFFF);
  const int page = place / users + 1;
  const int index = place % users;
  if (page > fixture.size().pages || HasNoUser(page, index)) return std::nullopt;
  for (const Post& post : fixture.posts()) {
    const Comment comment = CommentAt(fixture, post, page, index);
    if (comment.id == commentId) return comment;
  }
  return std::nullopt;
}

std::optional<int> ReplyPageAt(const Fixture& fixture, const Comment& comment,
                               std::uint64_t cursor) {
  if (cursor == 0) return 1;
  const std::uint64_t noPage = ReplyCursor(fixture, *comment.post, comment.page, comment.index, 0);
  if (cursor < noPage || cursor - noPage > 1000) return std::nullopt;
  return static_cast<int>(cursor - noPage);
}

}  // namespace

std::optional<int> ReplyPageOf(const Fixture& fixture, std::uint64_t commentId,
                               std::uint64_t cursor) {
  const std::optional<Comment> comment = CommentWithId(fixture, commentId);
  return comment ? ReplyPageAt(fixture, *comment, cursor) : std::nullopt;
}

std::optional<std::string> CurrentReplyAnswer(const Fixture& fixture, std::uint64_t commentId,
                                              std::uint64_t cursor) {
  const std::optional<Comment> comment = CommentWithId(fixture, commentId);
  if (!comment) return std::nullopt;
  const Post& post = *comment->post;
  const int page = comment->page;
  const int index = comment->index;
  if (ReplyListFails(post, page, index)) return R"({"ok":0,"msg":"\u670d\u52a1\u7e41\u5fd9"})";
  const std::optional<int> replyPage = ReplyPageAt(fixture, *comment, cursor);
  if (!replyPage) return R"({"ok":0,"msg":"bad max_id"})";
  const int count = ReplyCount(page, index);
  const std::uint64_t next = *replyPage * kRepliesPerPage < count
                                 ? ReplyCursor(fixture, post, page, index, *replyPage + 1)
                                 : 0;
  const int first = (*replyPage - 1) * kRepliesPerPage;
  return ReplyListAnswer(fixture, post, page, index, first,
                         std::max(0, std::min(kRepliesPerPage, count - first)), count, next);
}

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
      if (listing == Listing::Like) {
        data += R"({"user":)" + UserJson(user) + R"(,"attitude":"like"})";
        continue;
      }
      const CurrentItem item = ItemOf(fixture, post, listing, page, index, user);
      data += R"({"id":)" + std::to_string(ItemId(item, place)) + TextFields(item) + R"(,"user":)" +
              UserJson(user) + R"(,"like_counts":0)";
      if (listing == Listing::Comment) {
        // The comment counts its replies and embeds the first few.
        const int replies = ReplyCount(page, index);
        const Comment comment{&post, page, index, user, ItemId(item, place)};
        data += R"(,"total_number":)" + std::to_string(replies) + R"(,"comments":[)";
        for (int reply = 0; reply < std::min(replies, kEmbeddedReplies); ++reply) {
          if (reply > 0) data += ",";
          data += ReplyJson(fixture, comment, reply);
        }
        data += "]}";
      } else {
        data += R"(,"comments":[]})";
      }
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
                                bool dateOnly, ExpectedReplies replies) {
  const bool withReplies = replies != ExpectedReplies::kNone && listing == Listing::Comment;
  std::optional<std::u16string> none;
  if (replies == ExpectedReplies::kNamingAnswered) none = u"";
  text::Text lines;
  for (const Post& post : fixture.posts()) {
    for (int page = 1; page <= fixture.size().pages; ++page) {
      for (int index = 0; index < fixture.size().usersPerPage; ++index) {
        if (HasNoUser(page, index)) continue;
        const ListedUser user = fixture.User(post, listing, page, index);
        if (listing == Listing::Like) {
          AddLine(lines, user, "", u"", origin, none);
          continue;
        }
        const CurrentItem item = ItemOf(fixture, post, listing, page, index, user);
        AddLine(lines, user, WrittenTime(item.unixTime, dateOnly), item.text, origin, none);
        if (!withReplies) continue;
        const Comment comment = CommentAt(fixture, post, page, index);
        const int count = ReplyListFails(post, page, index)
                              ? std::min(ReplyCount(page, index), kEmbeddedReplies)
                              : ReplyCount(page, index);
        for (int reply = 0; reply < count; ++reply) {
          const Reply made = ReplyAt(fixture, comment, reply);
          std::optional<std::u16string> answered;
          if (replies == ExpectedReplies::kNamingAnswered) {
            answered = AnsweredBy(reply) == Answered::kReplyBefore
                           ? ReplyAt(fixture, comment, reply - 1).user.nickname
                           : user.nickname;
          }
          AddLine(lines, made.user, WrittenTime(made.item.unixTime, dateOnly), made.item.text,
                  origin, answered);
        }
      }
    }
  }
  return lines;
}

}  // namespace sim
