/*
 * Trims each CR LF line of the address box and asks the collector which lines are not addresses.
 * It then builds a message of at most ten of them plus a count of the rest.
 */
#include "ui/common/AddressCheck.h"

#include <QStringList>
#include <vector>

#include "collector/service/AddressLines.h"
#include "text/TextOps.h"
#include "ui/common/WidgetText.h"

namespace ui {
namespace {

// A message box of more lines than this would run off the screen.
constexpr std::size_t kLinesShown = 10;

}  // namespace

QString BadAddressMessage(text::TextView addressList) {
  std::vector<text::Text> lines;
  for (const text::Text& line : text::Split(addressList, "\r\n")) {
    lines.push_back(text::TrimBlanks(line));
  }
  const std::vector<collector::BadAddressLine> bad = collector::BadAddressLines(lines);
  QStringList message;
  for (std::size_t shown = 0; shown < bad.size() && shown < kLinesShown; ++shown) {
    message.append(QStringLiteral("第 %1 行不是微博地址：%2")
                       .arg(bad[shown].number)
                       .arg(QStringFromLocal(bad[shown].line)));
  }
  // With 13 bad lines, ten are listed, followed by "……另有 3 行不是微博地址。". With no bad lines the list
  // stays empty and the join gives an empty string.
  if (bad.size() > kLinesShown) {
    message.append(QStringLiteral("……另有 %1 行不是微博地址。").arg(bad.size() - kLinesShown));
  }
  return message.join(QLatin1Char('\n'));
}

}  // namespace ui
