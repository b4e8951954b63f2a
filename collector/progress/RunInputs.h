#pragma once

// What a collection run is asked to do, with the defaults that the window shows at first, the
// settings file falls back to and tervane-collect starts from.

#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "collector/lines/EntryLine.h"
#include "collector/service/ListingKinds.h"
#include "text/Text.h"

namespace collector {

// Which of the service's interfaces a run speaks.
enum class ServiceInterface {
  kAuto,     // the classic one first; the current one for a post the classic one cannot read
  kClassic,  // the asynchronous listings of HTML inside JSON, with page counts
  kCurrent,  // the JSON listings the service's own pages use now
};

struct ServiceInterfaceName {
  ServiceInterface interface;
  std::string_view cliName;      // the value of tervane-collect's --interface
  text::TextView settingsValue;  // its value in the settings file and its caption in the window
};
inline constexpr std::array<ServiceInterfaceName, 3> kServiceInterfaceNames{{
    {ServiceInterface::kAuto, "auto", "\xD7\xD4\xB6\xAF"},        // 自动
    {ServiceInterface::kClassic, "classic", "\xBE\xAD\xB5\xE4"},  // 经典
    {ServiceInterface::kCurrent, "current", "\xD0\xC2\xB0\xE6"},  // 新版
}};

struct RunInputs {
  CollectType type = kListingKinds.front().type;
  // The listings read for every post after `type`'s, in this order; none repeats a kind.
  std::vector<CollectType> moreTypes{};
  // How the listing's items are read; the listing's own shape when absent.
  std::optional<ItemShape> itemShape{};
  text::Text lineTemplate = text::Text(kDefaultLineTemplate);  // local text
  text::Index startPage = 1;                                   // below 1 counts as 1
  text::Index endPage = 0;                                     // 0 or less: to the last page
  // The bounds of the random wait after each page, in milliseconds, in either order; below 0
  // counts as 0.
  long long delay1Ms = 10;
  long long delay2Ms = 50;
  bool dateOnly = true;  // times keep only their date
  ServiceInterface interface = ServiceInterface::kAuto;
  // The kind read under each item of the chosen listing (each comment's replies) is collected
  // too, when the listing has one; only the current interface lists it, so `auto` then reads
  // every post the current way.
  bool replies = false;
  // The commenters' IP regions are wanted (the participant table's IP属地): only the current
  // interface's comment answers carry them, so `auto` reads comment listings the current way.
  bool regions = false;

  // Every listing read for each post, in order: `type` first.
  std::vector<CollectType> Types() const {
    std::vector<CollectType> types{type};
    types.insert(types.end(), moreTypes.begin(), moreTypes.end());
    return types;
  }
  ItemShape ItemShapeToRead(CollectType listing) const {
    return itemShape.value_or(KindOf(listing).itemShape);
  }
};

// Where listing `listing` of a run stands: a run reads each post's listings in turn, in the
// order of `types`, and numbers them from 1 over the whole run.
struct ListingPlace {
  text::Index post;  // counted from 1
  CollectType type;
};
inline ListingPlace PlaceOfListing(text::Index listing, std::span<const CollectType> types) {
  const auto kinds = static_cast<text::Index>(types.size());
  return {(listing - 1) / kinds + 1, types[static_cast<std::size_t>((listing - 1) % kinds)]};
}

}  // namespace collector
