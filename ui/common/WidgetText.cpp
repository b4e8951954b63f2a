/*
 * Converts between widget QStrings and local code-page text by passing UTF-16 code units to and
 * from the platform code-page functions, and normalises the line breaks of multi-line boxes.
 */
#include "ui/common/WidgetText.h"

#include <string_view>

#include "platform/CodePage.h"

namespace ui {

text::Text LocalFromQString(const QString& shown) {
  // The QString's UTF-16 buffer is read in place as char16_t; size() counts code units, so a
  // surrogate pair counts as two.
  const std::u16string_view units(reinterpret_cast<const char16_t*>(shown.utf16()),
                                  static_cast<std::size_t>(shown.size()));
  return platform::EncodeLocalText(units);
}

QString QStringFromLocal(text::TextView local) {
  const std::u16string units = platform::DecodeLocalText(local);
  return QString::fromUtf16(units.data(), static_cast<qsizetype>(units.size()));
}

text::Text LocalLines(const QString& plainText) {
  QString withCrLf = plainText;
  withCrLf.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
  return LocalFromQString(withCrLf);
}

QString PlainLines(text::TextView local) {
  return PlainLines(QStringFromLocal(local));
}

QString PlainLines(QString shown) {
  // CR LF is replaced first so that each pair becomes one break; replacing lone CR first would
  // turn it into two.
  shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return shown;
}

}  // namespace ui
