// The table of listing kinds and the rules that read the window's choices.

#include "collector/ListingKinds.h"

#include <gtest/gtest.h>

#include "collector/ServiceAddresses.h"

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
  for (const collector::ListingKind& kind : collector::kListingKinds) {
    EXPECT_EQ(collector::ChosenType(collector::ChoicesFor(kind.type)), kind.type);
    EXPECT_EQ(collector::ChosenItemShape(collector::ChoicesFor(kind.type)), kind.itemShape);
  }
}

}  // namespace
