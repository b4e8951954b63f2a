/*
 * Checks at compile time that each row of kListingKinds sits at the index of its CollectType,
 * which KindOf and ChoicesFor index by. It also maps CLI names and window choices back to rows.
 */
#include "collector/ListingKinds.h"

namespace collector {

static_assert(
    [] {
      for (std::size_t row = 0; row < kListingKinds.size(); ++row) {
        if (static_cast<std::size_t>(kListingKinds[row].type) != row) return false;
      }
      return true;
    }(),
    "the rows of kListingKinds follow CollectType");

std::optional<CollectType> TypeByCliName(std::string_view name) {
  for (const ListingKind& kind : kListingKinds) {
    if (kind.cliName == name) return kind.type;
  }
  return std::nullopt;
}

KindChoices ChoicesFor(CollectType type) {
  KindChoices chosen{};
  chosen[static_cast<std::size_t>(type)] = true;
  return chosen;
}

CollectType ChosenType(const KindChoices& chosen) {
  // Row 0 is skipped and the scan runs forward, so with repost and like both chosen, repost is
  // returned.
  for (std::size_t row = 1; row < chosen.size(); ++row) {
    if (chosen[row]) return kListingKinds[row].type;
  }
  return kListingKinds.front().type;
}

ItemShape ChosenItemShape(const KindChoices& chosen) {
  // The backward scan lets the last chosen row win: {false, true, true} gives kLiker.
  for (std::size_t row = chosen.size(); row-- > 0;) {
    if (chosen[row]) return kListingKinds[row].itemShape;
  }
  return kListingKinds.front().itemShape;
}

}  // namespace collector
