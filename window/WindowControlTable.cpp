#include "window/WindowControlTable.h"

#include "ui/common/ControlNames.h"

namespace ui {
namespace {

using K = ControlKind;
namespace n = names;

const ControlEntry kControls[] = {
    // The toolbar strip and the separator: wider than the window at any size, never moved.
    {n::kStripBackground,
     K::kStripBackground,
     nullptr,
     {0, 0, 3000, 88},
     nullptr,
     kTextPixels,
     false},
    {n::kHelpPicture, K::kPictureButton, nullptr, {16, 0, 64, 64}, nullptr, kTextPixels, false},
    {n::kHelpLink, K::kLinkCaption, nullptr, {16, 64, 64, 24}, "操作帮助", kSmallPixels, false},
    {n::kSavePicture, K::kPictureButton, nullptr, {96, 0, 64, 64}, nullptr, kTextPixels, false},
    {n::kSaveLink, K::kLinkCaption, nullptr, {96, 64, 64, 24}, "保存配置", kSmallPixels, false},
    {n::kHomePicture, K::kPictureButton, nullptr, {176, 0, 64, 64}, nullptr, kTextPixels, false},
    {n::kHomeLink, K::kLinkCaption, nullptr, {176, 64, 64, 24}, "软件主页", kSmallPixels, false},
    {n::kContactPicture, K::kPictureButton, nullptr, {256, 0, 64, 64}, nullptr, kTextPixels, false},
    {n::kContactLink, K::kLinkCaption, nullptr, {256, 64, 64, 24}, "联系我们", kSmallPixels, false},
    {n::kMoreSoftwarePicture,
     K::kPictureButton,
     nullptr,
     {336, 0, 64, 64},
     nullptr,
     kTextPixels,
     false},
    {n::kMoreSoftwareLink,
     K::kLinkCaption,
     nullptr,
     {336, 64, 64, 24},
     "更多软件",
     kSmallPixels,
     false},
    {n::kLogoPicture, K::kPictureButton, nullptr, {464, 12, 145, 64}, nullptr, kTextPixels, false},
    {n::kSeparator, K::kSeparator, nullptr, {0, 88, 3000, 2}, nullptr, kTextPixels, false},
    {n::kPageControl, K::kPageControl, nullptr, {0, 96, 746, 480}, nullptr, kTextPixels, false},

};

}  // namespace

std::span<const ControlEntry> WindowControlTable() {
  return kControls;
}

}  // namespace ui
