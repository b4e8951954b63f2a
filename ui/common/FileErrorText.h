#pragma once

// Why a file could not be written or read, in the window's language.

#include <QString>
#include <string>

namespace ui {

// `error` as the file layer gives it (platform/ and std::filesystem pass on the C library's
// words for a system error: "No such file or directory", "Permission denied", ...; platform/
// names a file that is no regular file: "/dev/full is a character device, not a regular file")
// in Chinese. Words it does not know are kept, after "系统错误：", so the reason is not lost.
QString FileErrorText(const std::string& error);

}  // namespace ui
