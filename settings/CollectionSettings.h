#pragma once

// The collection options kept between runs: the choices of listing under their captions, then
// six edit boxes, the interface choice, the folders of the last saves and the proxy, in the
// order they are written and read.

#include <array>
#include <filesystem>
#include <vector>

#include "settings/SettingsStore.h"
#include "settings/TextControl.h"

namespace settings {

inline constexpr text::TextView kSettingsSection = "\xBB\xF9\xB1\xBE\xC5\xE4\xD6\xC3";  // 基本配置
inline constexpr const char* kSettingsFileName = "tervane.ini";

// The keys of the six edit boxes, of the interface choice, of the folders of the last saves and
// of the proxy, in their stored order.
inline constexpr std::array<text::TextView, 10> kTextKeys = {
    "\xCE\xA2\xB2\xA9\xB5\xD8\xD6\xB7",  // 微博地址: the post addresses
    "\xB2\xC9\xBC\xAF\xB8\xF1\xCA\xBD",  // 采集格式: the line template
    "\xD1\xD3\xCA\xB1"
    "1",  // 延时1
    "\xD1\xD3\xCA\xB1"
    "2",                                 // 延时2
    "\xBF\xAA\xCA\xBC\xD2\xB3\xBA\xC5",  // 开始页号
    "\xBD\xE1\xCA\xF8\xD2\xB3\xBA\xC5",  // 结束页号
    "\xBD\xD3\xBF\xDA",                  // 接口: the service interface (自动, 经典 or 新版)
    "\xB1\xA3\xB4\xE6\xCE\xC4\xBC\xFE\xBC\xD0",  // 保存文件夹: one a line, per kind of file saved
    "\xB4\xFA\xC0\xED",  // 代理: 不使用, 使用系统设置（环境变量） or 手动
    "\xB4\xFA\xC0\xED\xB5\xD8\xD6\xB7",  // 代理地址: the address of the proxy set by hand
};

// The stored controls, in their stored order: the choices of listing (comments, reposts, likes),
// then the values of kTextKeys.
struct StoredControls {
  std::vector<CheckControl*> choices{};
  std::array<TextControl*, kTextKeys.size()> textBoxes{};
};

// Writes every stored control in one replacement of the file; false when that failed, with the
// store's lastError saying why, and the file is left as it was.
bool SaveSettings(SettingsStore& store, const StoredControls& controls);

// Sets every stored control from the file. A missing key leaves its control as it is; each choice
// is set on its own, so a file may select two of them.
void LoadSettings(SettingsStore& store, const StoredControls& controls);

// Where the settings file lives: beside the program when its folder is writable and the program
// is not an installed one, else in $XDG_CONFIG_HOME/tervane/ ($HOME/.config/tervane/ when that is
// unset or not absolute). An installed program is one whose desktop entry lies at
// ../share/applications/tervane.desktop from its folder: a shared bin folder is no place for one
// user's settings, even when that user may write there.
std::filesystem::path SettingsFilePath(const std::filesystem::path& programFolder);

}  // namespace settings
