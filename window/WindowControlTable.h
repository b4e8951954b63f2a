#pragma once

// The window's own controls as data: the toolbar strip, the separator and the page control.

#include <span>

#include "ui/common/ControlTable.h"

namespace ui {

// Parents come before their children.
std::span<const ControlEntry> WindowControlTable();

// The page control's pages, in order. The browser page's title tells the login state.
inline constexpr const char* kPageTitles[] = {"登录（未登录）", "========采集面板=======", "参与者",
                                              "统计"};
inline constexpr const char* kLoggedInBrowserPageTitle = "登录（已登录）";
inline constexpr int kBrowserPage = 0;
inline constexpr int kCollectionPage = 1;
inline constexpr int kParticipantsPage = 2;
inline constexpr int kChartsPage = 3;

}  // namespace ui
