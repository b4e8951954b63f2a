// The table of listing kinds and the rules that read the window's choices.

#include "collector/service/ListingKinds.h"

#include <gtest/gtest.h>

#include "collector/service/ServiceAddresses.h"

namespace {

using collector::CollectType;
using collector::ItemShape;

TEST(ListingKindsTest, EachKindHasItsEndpointAndCommandLineName) {
  const std::tuple<CollectType, std::string, std::string> kinds[] = {
      {CollectType::Comment, "comment", "http://h/aj/comment/big?_wv=5&id=9"},
      {CollectType::Repost, "repost", "http://h/aj/mblog/info/big?_wv=5&id=9"},
      {CollectType::Like, "like", "http://h/aj/like/big?_wv=5&mid=9"},
  };
  for (const auto& [type, name, address] : kinds) {
    EXPECT_EQ(collector::TypeByCliName(name), type) << name;
    EXPECT_EQ(collector::ListingAddress("h", type, "9"), address);
  }
  EXPECT_EQ(collector::TypeByCliName("Like"), std::nullopt);
  EXPECT_EQ(collector::TypeByCliName(""), std::nullopt);
  // Replies are no --type of their own: they come with the comments.
  EXPECT_EQ(collector::TypeByCliName("replies"), std::nullopt);
}

// Replies are asked for by the comment's id, with the cursor on every page (0 on the first) and
// the post author's id; the classic interface has no such listing.
TEST(ListingKindsTest, RepliesAreAListingOfACommentOnTheCurrentInterfaceAlone) {
  const collector::ListingKind& replies = collector::KindOf(CollectType::Reply);
  EXPECT_EQ(collector::KindReadUnder(CollectType::Comment), &replies);
  EXPECT_EQ(collector::KindReadUnder(CollectType::Repost), nullptr);
  EXPECT_EQ(replies.askedBy, collector::AskedBy::kComment);
  EXPECT_FALSE(replies.HasClassic());
  EXPECT_TRUE(collector::KindOf(CollectType::Like).HasClassic());
  const std::string query =
      "/ajax/statuses/buildComments?flow=0&is_reload=1&id=4799762106156993&is_show_bulletin=2"
      "&is_mix=1&fetch_level=1&max_id=";
  EXPECT_EQ(collector::CurrentListingAddress("https://h", CollectType::Reply, 4799762106156993ULL,
                                             1, 0, "1234567890"),
            "https://h" + query + "0&count=20&uid=1234567890");
  // A cursor past 2^53 goes out digit for digit.
  EXPECT_EQ(collector::CurrentListingAddress("https://h", CollectType::Reply, 4799762106156993ULL,
                                             2, 9007199254740993ULL, "1234567890"),
            "https://h" + query + "9007199254740993&count=20&uid=1234567890");
  // The comments' own list adds its cursor only after the first page.
  EXPECT_EQ(collector::CurrentListingAddress("h", CollectType::Comment, 5, 1, 0),
            "h/ajax/statuses/buildComments?flow=0&is_reload=1&id=5&is_show_bulletin=2&is_mix=0"
            "&count=20&fetch_level=0");
}

// The first choice is never consulted; with two choices the repost listing wins and is read as
// like items, as a settings file that selects both has always made the window do.
TEST(ListingKindsTest, ChoicesGiveTheListingAndItsItemShape) {
  struct Case {
    collector::KindChoices chosen;
    CollectType type;
    ItemShape shape;
  };
  const Case cases[] = {
      {{true, false, false}, CollectType::Comment, ItemShape::kUserLink},
      {{false, false, false}, CollectType::Comment, ItemShape::kUserLink},
      {{false, true, false}, CollectType::Repost, ItemShape::kUserLink},
      {{true, true, false}, CollectType::Repost, ItemShape::kUserLink},
      {{false, false, true}, CollectType::Like, ItemShape::kLiker},
      {{true, false, true}, CollectType::Like, ItemShape::kLiker},
      {{false, true, true}, CollectType::Repost, ItemShape::kLiker},
      {{true, true, true}, CollectType::Repost, ItemShape::kLiker},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(collector::ChosenType(c.chosen), c.type);
    EXPECT_EQ(collector::ChosenItemShape(c.chosen), c.shape);
  }
  // The replies' check box never changes which listing is read, nor how.
  EXPECT_EQ(collector::ChosenType({false, true, false, true}), CollectType::Repost);
  EXPECT_EQ(collector::ChosenItemShape({false, false, false, true}), ItemShape::kUserLink);
  for (const collector::ListingKind& kind : collector::kListingKinds) {
    if (!kind.IsPostListing()) continue;
    EXPECT_EQ(collector::ChosenType(collector::ChoicesFor(kind.type)), kind.type);
    EXPECT_EQ(collector::ChosenItemShape(collector::ChoicesFor(kind.type)), kind.itemShape);
  }
}

}  // namespace
