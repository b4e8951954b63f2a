#include "collector/ListingLines.h"

#include "text/Conversions.h"
#include "text/MarkerExtraction.h"
#include "text/TextOps.h"

namespace collector {
namespace {

using text::Text;
using text::TextView;

constexpr TextView kLineBreak = "\r\n";
constexpr TextView kToday = "\xBD\xF1\xCC\xEC";  // 今天
constexpr TextView kAgo = "\xC7\xB0";            // 前
constexpr TextView kMonth = "\xD4\xC2";          // 月
constexpr TextView kDay = "\xC8\xD5";            // 日

}  // namespace

Text NormaliseTime(TextView time, bool dateOnly, Clock clock) {
  if (!dateOnly) return Text(time);
  if (text::Find(time, kToday) != text::kNotFound || text::Find(time, kAgo) != text::kNotFound) {
    const text::DateTime now = clock();
    return text::Concat(text::ToText(text::MonthOf(now)), kMonth, text::ToText(text::DayOf(now)),
                        kDay);
  }
  return text::TextBetweenTolerant(time, "", " ");
}

Text ListingLines::Lines(ListingAnswer&& answer, TextView lineTemplate, bool dateOnly) {
  Text lines;
  for (ListedUser& user : answer.users) {
    Add(user, lineTemplate, dateOnly, lines);
  }
  return lines;
}

void ListingLines::Add(ListedUser& user, TextView lineTemplate, bool dateOnly, Text& lines) {
  m_entry.nickname = std::move(user.nickname);
  m_entry.userId = std::move(user.userId);
  m_entry.profileAddress = std::move(user.profileAddress);
  if (user.time) m_entry.time = NormaliseTime(*user.time, dateOnly, m_clock);
  if (user.comment) m_entry.comment = std::move(*user.comment);
  lines += FormatEntryLine(lineTemplate, m_entry);
  lines += kLineBreak;
}

}  // namespace collector
