#pragma once

// The items of the simulator's current-interface answers, shared by its listings, its reply
// lists and the lines it expects a collector to write: each item's time, text and id, and the
// comments and replies derived from the fixture.

#include <cstdint>
#include <string>

#include "sim/Fixture.h"

namespace sim {

// What a listed item of the current interface carries beyond the fixture's user.
struct CurrentItem {
  long long unixTime = 0;
  bool createdAtGiven = true;  // else the time is only in the item id
  std::u16string text;         // text_raw: the comment, with a line break now and then
};

// The time as the collector writes it: "2022-8-7 09:32", or "2022-8-7" for the date only.
std::string WrittenTime(long long unixTime, bool dateOnly);

// The item `index` of `page` of `listing` of `post`, listing `user`.
CurrentItem ItemOf(const Fixture& fixture, const Post& post, Listing listing, int page, int index,
                   const ListedUser& user);

// `user` as the service's JSON gives a user.
std::string UserJson(const ListedUser& user);

// An item's id, as on the service: its time in the high bits and `place` in the low 22 bits.
std::uint64_t ItemId(const CurrentItem& item, std::uint64_t place);

// A comment's place in its post's listing.
std::uint64_t CommentPlace(const Fixture& fixture, int page, int index);

// The fields a comment or a reply has beyond its id and user.
std::string TextFields(const CurrentItem& item);

// A comment of the current listing, as a reply list and a reply's reply_comment see it.
struct Comment {
  const Post* post = nullptr;
  int page = 0;
  int index = 0;
  ListedUser user;
  std::uint64_t id = 0;
};

Comment CommentAt(const Fixture& fixture, const Post& post, int page, int index);

// Reply `reply` (from 0) of a comment: its user, and the place its user and item derive from.
struct Reply {
  ListedUser user;
  CurrentItem item;
  std::uint64_t id = 0;
};

Reply ReplyAt(const Fixture& fixture, const Comment& comment, int reply);

// Whom reply `reply` answers: every third reply names no one (so the comment's author), the
// next one names the comment, the one after it names the reply before it.
enum class Answered { kUnnamed, kComment, kReplyBefore };
Answered AnsweredBy(int reply);

// Reply `reply` of `comment` as the service's JSON gives it.
std::string ReplyJson(const Fixture& fixture, const Comment& comment, int reply);

}  // namespace sim
