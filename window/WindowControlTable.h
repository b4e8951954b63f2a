#pragma once

// The window's own controls as data: the toolbar strip, the separator and the page control.

#include <span>

#include "ui/ControlTable.h"

namespace ui {

// Parents come before their children.
std::span<const ControlEntry> WindowControlTable();

// The page control's pages, in order.
inline constexpr const char* kPageTitles[] = {"浏览器 - 请先登录你的新浪微博",
                                              "========采集面板=======", "参与者"};
inline constexpr int kBrowserPage = 0;
inline constexpr int kCollectionPage = 1;
inline constexpr int kParticipantsPage = 2;

}  // namespace ui
