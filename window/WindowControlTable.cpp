/*
 * Holds the main window's own controls as one constant table. The table has the toolbar strip with
 * five captioned picture buttons and a logo, then a separator and the page control.
 */
#include "window/WindowControlTable.h"

#include "ui/common/ControlNames.h"

namespace ui {
namespace {

using K = ControlKind;
namespace n = names;

// Each entry gives name, kind, parent name (nullptr for none), rectangle as x, y, width, height,
// caption and text pixel size. The strip comes first because the others name it as parent. Picture
// columns step by 80 (16, 96, 176, 256, 336), and a 64-row picture over a 24-row caption fills the
// strip's 88 rows. The page control starts at y 96 and is 480 high, so it ends at 576, the bottom
// of kClientSize 746 by 576.
const ControlEntry kControls[] = {
    // The toolbar strip, which holds the toolbar's pictures and links, and the separator: wider
    // than the window at any size, never moved.
    {n::kStripBackground,
     K::kStripBackground,
     nullptr,
     {0, 0, 3000, 88},
     nullptr,
     kTextPixels,
     false},
    {n::kHelpPicture,
     K::kPictureButton,
     n::kStripBackground,
     {16, 0, 64, 64},
     nullptr,
     kTextPixels,
     false},
    {n::kHelpLink,
     K::kLinkCaption,
     n::kStripBackground,
     {16, 64, 64, 24},
     "操作帮助",
     kSmallPixels,
     false},
    {n::kSavePicture,
     K::kPictureButton,
     n::kStripBackground,
     {96, 0, 64, 64},
     nullptr,
     kTextPixels,
     false},
    {n::kSaveLink,
     K::kLinkCaption,
     n::kStripBackground,
     {96, 64, 64, 24},
     "保存配置",
     kSmallPixels,
     false},
    {n::kHomePicture,
     K::kPictureButton,
     n::kStripBackground,
     {176, 0, 64, 64},
     nullptr,
     kTextPixels,
     false},
    {n::kHomeLink,
     K::kLinkCaption,
     n::kStripBackground,
     {176, 64, 64, 24},
     "软件主页",
     kSmallPixels,
     false},
    {n::kContactPicture,
     K::kPictureButton,
     n::kStripBackground,
     {256, 0, 64, 64},
     nullptr,
     kTextPixels,
     false},
    {n::kContactLink,
     K::kLinkCaption,
     n::kStripBackground,
     {256, 64, 64, 24},
     "联系我们",
     kSmallPixels,
     false},
    {n::kMoreSoftwarePicture,
     K::kPictureButton,
     n::kStripBackground,
     {336, 0, 64, 64},
     nullptr,
     kTextPixels,
     false},
    {n::kMoreSoftwareLink,
     K::kLinkCaption,
     n::kStripBackground,
     {336, 64, 64, 24},
     "更多软件",
     kSmallPixels,
     false},
    {n::kLogoPicture,
     K::kPictureButton,
     n::kStripBackground,
     {464, 12, 145, 64},
     nullptr,
     kTextPixels,
     false},
    {n::kSeparator, K::kSeparator, nullptr, {0, 88, 3000, 2}, nullptr, kTextPixels, false},
    {n::kPageControl, K::kPageControl, nullptr, {0, 96, 746, 480}, nullptr, kTextPixels, false},

};

}  // namespace

// The span refers to the static array, so it stays valid for the whole program.
std::span<const ControlEntry> WindowControlTable() {
  return kControls;
}

}  // namespace ui
