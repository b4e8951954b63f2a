/*
 * Answers Qt's requests for texts from a small table built into the program. A match needs both
 * the context and the source text. Anything else gets an empty string, which leaves the text to
 * the other installed translators or to Qt's English.
 */
#include "ui/common/MissingQtTexts.h"

#include <string_view>

namespace ui {
namespace {

struct QtText {
  std::string_view context;
  std::string_view source;
  const char* chinese;
};

constexpr QtText kTexts[] = {
    {"QAbstractFileIconProvider", "Folder", "文件夹"},
    {"QAbstractFileIconProvider", "Drive", "驱动器"},
    {"QAbstractFileIconProvider", "Shortcut", "快捷方式"},
    {"QAbstractFileIconProvider", "Unknown", "未知"},
};

}  // namespace

QString MissingQtTexts::translate(const char* context, const char* sourceText, const char*,
                                  int) const {
  // A null context or source text has nothing to compare in the table, so it gets no text.
  if (context == nullptr || sourceText == nullptr) return {};
  for (const QtText& text : kTexts) {
    if (text.context == context && text.source == sourceText)
      return QString::fromUtf8(text.chinese);
  }
  return {};
}

}  // namespace ui
