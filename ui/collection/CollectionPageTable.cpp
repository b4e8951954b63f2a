#include "ui/collection/CollectionPageTable.h"

#include <array>
#include <vector>

#include "collector/service/ListingKinds.h"
#include "ui/common/ControlNames.h"

namespace ui {
namespace {

using K = ControlKind;
namespace n = names;

// The choices of the listing kinds: the post's listings in one line after the label, in the
// table's order, and a kind read under another in the line below, under its listing's choice.
constexpr int kChoiceLeft = 96;
constexpr int kChoiceStep = 72;
constexpr int kChoiceWidth = 68;
constexpr int kChoiceTop = 20;
constexpr int kChoiceHeight = 22;

QRect ChoiceGeometry(const collector::ListingKind& kind) {
  const auto under = static_cast<std::size_t>(kind.readUnder.value_or(kind.type));
  int slot = 0;
  for (std::size_t row = 0; row < under; ++row) {
    if (collector::kListingKinds[row].IsPostListing()) ++slot;
  }
  return QRect(kChoiceLeft + slot * kChoiceStep,
               kind.IsPostListing() ? kChoiceTop : kChoiceTop + kChoiceHeight, kChoiceWidth,
               kChoiceHeight);
}

// The collection group before its listing choices.
constexpr ControlEntry kGroupTop[] = {
    {n::kCollectGroup, K::kGroupBox, nullptr, {16, 40, 328, 424}, "采集操作", kSmallPixels, false},
    {n::kTypeLabel,
     K::kLabel,
     n::kCollectGroup,
     {16, kChoiceTop, 80, kChoiceHeight},
     "采集类型：",
     kTextPixels,
     false},
};

// The rest of the collection group, then the output group.
constexpr ControlEntry kGroupRest[] = {
    {n::kAddressLabel,
     K::kLabel,
     n::kCollectGroup,
     {16, 64, 80, 24},
     "微博地址：",
     kTextPixels,
     false},
    {n::kDateOnlyBox,
     K::kCheckBox,
     n::kCollectGroup,
     {96, 64, 152, 24},
     "时间只取日期部分",
     kTextPixels,
     false},
    {n::kPasteButton,
     K::kPushButton,
     n::kCollectGroup,
     {248, 64, 64, 24},
     "粘贴",
     kTextPixels,
     false},
    {n::kAddressList,
     K::kAddressList,
     n::kCollectGroup,
     {13, 88, 299, 136},
     nullptr,
     kTextPixels,
     false},
    {n::kPageRangeLabel,
     K::kLabel,
     n::kCollectGroup,
     {16, 232, 112, 24},
     "开始结束页号：",
     kTextPixels,
     false},
    // The choices, the boxes and the date-only box show the run's default inputs (see
    // CollectionPage).
    {n::kStartPage,
     K::kNumberBox,
     n::kCollectGroup,
     {128, 232, 64, 24},
     nullptr,
     kTextPixels,
     false},
    {n::kPageDash, K::kLabel, n::kCollectGroup, {214, 232, 16, 24}, "-", kTextPixels, false},
    {n::kEndPage, K::kNumberBox, n::kCollectGroup, {232, 232, 64, 24}, nullptr, kTextPixels, false},
    {n::kDelayLabel,
     K::kLabel,
     n::kCollectGroup,
     {16, 264, 112, 24},
     "每页延时毫秒：",
     kTextPixels,
     false},
    {n::kDelay1, K::kNumberBox, n::kCollectGroup, {128, 264, 64, 24}, nullptr, kTextPixels, false},
    {n::kDelayDash, K::kLabel, n::kCollectGroup, {214, 264, 16, 24}, "-", kTextPixels, false},
    {n::kDelay2, K::kNumberBox, n::kCollectGroup, {232, 264, 64, 24}, nullptr, kTextPixels, false},
    // The proxy of the window's requests and of its browser page; its items are set by the page
    // (see ProxyRow).
    {n::kProxyLabel, K::kLabel, n::kCollectGroup, {16, 296, 48, 24}, "代理：", kTextPixels, false},
    {n::kProxyChoice,
     K::kComboBox,
     n::kCollectGroup,
     {64, 296, 232, 24},
     nullptr,
     kTextPixels,
     false},
    {n::kProxyAddressLabel,
     K::kLabel,
     n::kCollectGroup,
     {16, 328, 48, 24},
     "地址：",
     kTextPixels,
     false},
    {n::kProxyAddress,
     K::kLineEdit,
     n::kCollectGroup,
     {64, 328, 232, 24},
     nullptr,
     kTextPixels,
     false},
    {n::kStartButton,
     K::kPushButton,
     n::kCollectGroup,
     {13, 362, 299, 50},
     "开始采集",
     kTextPixels,
     false},

    {n::kOutputGroup, K::kGroupBox, nullptr, {352, 40, 376, 424}, "输出结果", kSmallPixels, false},
    {n::kTemplateLabel,
     K::kLabel,
     n::kOutputGroup,
     {16, 24, 72, 24},
     "采集格式：",
     kTextPixels,
     false},
    {n::kLineTemplate,
     K::kLineEdit,
     n::kOutputGroup,
     {88, 24, 272, 24},
     nullptr,
     kTextPixels,
     false},
    {n::kOutput, K::kOutputBox, n::kOutputGroup, {16, 56, 344, 328}, nullptr, kTextPixels, false},
    {n::kDedupeButton,
     K::kPushButton,
     n::kOutputGroup,
     {16, 387, 104, 24},
     "去除重复",
     kTextPixels,
     false},
    {n::kCopyButton,
     K::kPushButton,
     n::kOutputGroup,
     {149, 387, 72, 24},
     "复制",
     kTextPixels,
     false},
    {n::kSaveAsButton,
     K::kPushButton,
     n::kOutputGroup,
     {222, 387, 72, 24},
     "另存为",
     kTextPixels,
     false},
    // Beside the result buttons, where the output group had room.
    {n::kInterfaceChoice,
     K::kComboBox,
     n::kOutputGroup,
     {298, 387, 62, 24},
     nullptr,
     kTextPixels,
     false},
};

// The fields by their visible labels.
constexpr AccessibleName kFieldNames[] = {
    {n::kAddressList, "微博地址"},  {n::kStartPage, "开始页"},     {n::kEndPage, "结束页"},
    {n::kDelay1, "最小延时"},       {n::kDelay2, "最大延时"},      {n::kLineTemplate, "采集格式"},
    {n::kOutput, "输出结果"},       {n::kInterfaceChoice, "接口"}, {n::kProxyChoice, "代理"},
    {n::kProxyAddress, "代理地址"},
};

// The collection group's share of the extra width; the output group has the rest.
constexpr double kCollectShare = 328.0 / (328.0 + 376.0);

// Edges: left, right, top, bottom.
constexpr EdgeShares kGrowth[] = {
    {n::kCollectGroup, 0, kCollectShare, 0, 1},
    {n::kPasteButton, 1, 1, 0, 0},  // at the right end of the address box
    {n::kAddressList, 0, 1, 0, 1},
    // The range, delay and proxy rows and the start button stay under the address box.
    {n::kPageRangeLabel, 0, 0, 1, 1},
    {n::kStartPage, 0, 0, 1, 1},
    {n::kPageDash, 0, 0, 1, 1},
    {n::kEndPage, 0, 0, 1, 1},
    {n::kDelayLabel, 0, 0, 1, 1},
    {n::kDelay1, 0, 0, 1, 1},
    {n::kDelayDash, 0, 0, 1, 1},
    {n::kDelay2, 0, 0, 1, 1},
    {n::kProxyLabel, 0, 0, 1, 1},
    {n::kProxyChoice, 0, 0, 1, 1},
    {n::kProxyAddressLabel, 0, 0, 1, 1},
    {n::kProxyAddress, 0, 1, 1, 1},  // ends where the address box ends
    {n::kStartButton, 0, 1, 1, 1},   // as wide as the address box above it

    {n::kOutputGroup, kCollectShare, 1, 0, 1},
    {n::kLineTemplate, 0, 1, 0, 0},  // ends where the output box ends
    {n::kOutput, 0, 1, 0, 1},
    // The result buttons stay under the output box: 去除重复 at its left end, the others at its
    // right end.
    {n::kDedupeButton, 0, 0, 1, 1},
    {n::kCopyButton, 1, 1, 1, 1},
    {n::kSaveAsButton, 1, 1, 1, 1},
    {n::kInterfaceChoice, 1, 1, 1, 1},
};

std::vector<ControlEntry> MakeTable() {
  std::vector<ControlEntry> table(std::begin(kGroupTop), std::end(kGroupTop));
  for (std::size_t row = 0; row < collector::kListingKinds.size(); ++row) {
    const collector::ListingKind& kind = collector::kListingKinds[row];
    // A listing of the post is one of a radio group; a kind read under another is a check box.
    table.push_back({kind.windowChoice, kind.IsPostListing() ? K::kRadioButton : K::kCheckBox,
                     n::kCollectGroup, ChoiceGeometry(kind), kind.windowCaption, kTextPixels,
                     false});
  }
  table.insert(table.end(), std::begin(kGroupRest), std::end(kGroupRest));
  return table;
}

}  // namespace

std::span<const ControlEntry> CollectionPageTable() {
  static const std::vector<ControlEntry> table = MakeTable();
  return table;
}

std::span<const EdgeShares> CollectionPageGrowth() {
  return kGrowth;
}

std::span<const AccessibleName> CollectionPageFieldNames() {
  return kFieldNames;
}

}  // namespace ui
