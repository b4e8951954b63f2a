/*
 * Turns the English error texts of file saves and reads into Chinese words for the user. It strips
 * a "cannot read it first" prefix and handles the rest again. It renames a "not a regular file"
 * kind, or matches a whole text against strerror for known errno values. Anything else is shown
 * raw after "系统错误：".
 */
#include "ui/common/FileErrorText.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <string_view>

namespace ui {
namespace {

struct SystemReason {
  int number;  // errno
  const char* words;
};

// The reasons a save or a read usually fails for.
constexpr SystemReason kSystemReasons[] = {
    {ENOENT, "文件或文件夹不存在"},
    {EACCES, "没有权限"},
    {EPERM, "不允许这样操作"},
    {ENOSPC, "磁盘已满"},
    {EDQUOT, "超出了磁盘配额"},
    {EROFS, "文件系统是只读的"},
    {EISDIR, "这是一个文件夹"},
    {ENOTDIR, "路径中有一项不是文件夹"},
    {ENAMETOOLONG, "文件名太长"},
    {ELOOP, "符号链接太多，或者绕成了圈"},
    {EEXIST, "文件已经存在"},
    {EBUSY, "设备或文件正忙"},
    {ETXTBSY, "文件正被使用"},
    {EFBIG, "文件太大"},
    {EIO, "读写出错"},
    {EMFILE, "打开的文件太多"},
    {ENFILE, "系统打开的文件太多"},
    {EINVAL, "文件名或参数无效"},
    {ENXIO, "设备不存在"},
    {ENODEV, "设备不存在"},
};

struct FileKind {
  std::string_view words;  // as platform/ names it
  const char* chinese;
};

constexpr FileKind kFileKinds[] = {
    {"a folder", "文件夹"},       {"a character device", "字符设备"},
    {"a block device", "块设备"}, {"a FIFO (named pipe)", "命名管道（FIFO）"},
    {"a socket", "套接字"},       {"not a plain file", "特殊文件"},
};

constexpr std::string_view kNotRegular = ", not a regular file";
constexpr std::string_view kNotReadFirst = "cannot read it first: ";

QString FromNative(std::string_view bytes) {
  return QFile::decodeName(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

}  // namespace

QString FileErrorText(const std::string& error) {
  const std::string_view words = error;
  if (words.starts_with(kNotReadFirst)) {
    // Recursion handles the inner reason the same way, so a nested prefix yields nested Chinese
    // prefixes.
    return QStringLiteral("保存前未能读取它：") +
           FileErrorText(std::string(words.substr(kNotReadFirst.size())));
  }
  if (words == "no file name") return QStringLiteral("没有文件名");
  // "PATH is KIND, not a regular file"
  if (words.ends_with(kNotRegular)) {
    // "/x is a folder, not a regular file" leaves "/x is a folder"; its " is a folder" ending
    // gives "/x 是文件夹，不是普通文件".
    const std::string_view named = words.substr(0, words.size() - kNotRegular.size());
    for (const FileKind& kind : kFileKinds) {
      // Built with append: GCC 12 at -O3 warns falsely (-Wrestrict) about "..." + std::string.
      std::string is(" is ");
      is += kind.words;
      if (named.ends_with(is)) {
        return QStringLiteral("%1 是%2，不是普通文件")
            .arg(FromNative(named.substr(0, named.size() - is.size())),
                 QString::fromUtf8(kind.chinese));
      }
    }
  }
  // A match needs the whole text to equal strerror's text in the running locale; partial or
  // decorated messages fall through.
  for (const SystemReason& reason : kSystemReasons) {
    if (words == std::strerror(reason.number)) return QString::fromUtf8(reason.words);
  }
  // Unmatched text is shown as it came, decoded from the local 8-bit encoding.
  return QStringLiteral("系统错误：") + QString::fromLocal8Bit(error.c_str());
}

}  // namespace ui
