/*
 * Looks up listing kinds in kListingKinds, a table whose rows follow CollectType, and converts
 * between command-line names, types and sets of chosen kinds. Only post listings can be named or
 * chosen. A kind read under another is found through its readUnder type.
 */
#include "collector/service/ListingKinds.h"

#include <algorithm>

namespace collector {

// The build fails unless the table keeps these rules. KindOf can index the table by type, and the
// choice helpers fall back on row 0, which must be a post listing.
static_assert(
    [] {
      for (std::size_t row = 0; row < kListingKinds.size(); ++row) {
        const ListingKind& kind = kListingKinds[row];
        if (static_cast<std::size_t>(kind.type) != row) return false;
        // A kind read under another asks by that listing's items, which only the current
        // interface lists with their ids.
        if (!kind.IsPostListing() && (kind.askedBy != AskedBy::kComment || kind.HasClassic() ||
                                      !KindOf(*kind.readUnder).IsPostListing())) {
          return false;
        }
      }
      return kListingKinds.front().IsPostListing();
    }(),
    "the rows of kListingKinds follow CollectType, and each kind read under another is read "
    "under a post listing");

// Kinds read under another listing have no command-line name of their own.
std::optional<CollectType> TypeByCliName(std::string_view name) {
  for (const ListingKind& kind : kListingKinds) {
    if (kind.IsPostListing() && kind.cliName == name) return kind.type;
  }
  return std::nullopt;
}

std::optional<std::vector<CollectType>> TypesByCliNames(std::string_view names) {
  std::vector<CollectType> types;
  std::size_t start = 0;
  // The `<=` also looks up an empty piece, so "a," or "" fails unless some post listing's name is
  // empty. A repeated name makes the whole list fail.
  while (start <= names.size()) {
    const std::size_t comma = std::min(names.find(',', start), names.size());
    const std::optional<CollectType> type = TypeByCliName(names.substr(start, comma - start));
    if (!type || std::find(types.begin(), types.end(), *type) != types.end()) return std::nullopt;
    types.push_back(*type);
    start = comma + 1;
  }
  return types;
}

std::string CliNames(std::span<const CollectType> types) {
  std::string names;
  for (const CollectType type : types) {
    if (!names.empty()) names += ',';
    names += KindOf(type).cliName;
  }
  return names;
}

// Returns the first kind read under `type`, or nullptr when no kind is.
const ListingKind* KindReadUnder(CollectType type) {
  for (const ListingKind& kind : kListingKinds) {
    if (kind.readUnder == type) return &kind;
  }
  return nullptr;
}

KindChoices ChoicesFor(CollectType type) {
  KindChoices chosen{};
  chosen[static_cast<std::size_t>(type)] = true;
  return chosen;
}

CollectType ChosenType(const KindChoices& chosen) {
  // Row 0 is only the fallback. The lowest chosen post listing after it wins.
  for (std::size_t row = 1; row < chosen.size(); ++row) {
    if (chosen[row] && kListingKinds[row].IsPostListing()) return kListingKinds[row].type;
  }
  return kListingKinds.front().type;
}

ItemShape ChosenItemShape(const KindChoices& chosen) {
  // This scans from the last row down, the opposite of ChosenType. With rows 1 and 2 both chosen,
  // the type comes from row 1 and the item shape from row 2.
  for (std::size_t row = chosen.size(); row-- > 0;) {
    if (chosen[row] && kListingKinds[row].IsPostListing()) return kListingKinds[row].itemShape;
  }
  return kListingKinds.front().itemShape;
}

}  // namespace collector
