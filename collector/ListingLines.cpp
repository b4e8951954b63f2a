#include "collector/ListingLines.h"

#include <algorithm>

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

void BlankControlsOf(Text& value) {
  // No byte below 0x40 is part of a two-byte character, and the digits inside a four-byte one
  // are no controls, so bytes can be replaced one by one.
  std::replace_if(
      value.begin(), value.end(),
      [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == '\x7F'; }, ' ');
}

Text BlankControls(Text value) {
  BlankControlsOf(value);
  return value;
}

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

namespace {

// `value` into `entry`, in the memory the entry holds already, its controls blanked.
void Take(Text& entry, TextView value) {
  entry.assign(value);
  BlankControlsOf(entry);
}

}  // namespace

void ListingLines::Add(const ListedUser& user, TextView lineTemplate, bool dateOnly, Text& lines) {
  Take(m_entry.nickname, user.nickname);
  Take(m_entry.userId, user.userId);
  Take(m_entry.profileAddress, user.profileAddress);
  if (user.time) m_entry.time = BlankControls(NormaliseTime(*user.time, dateOnly, m_clock));
  if (user.comment) Take(m_entry.comment, *user.comment);
  lines += FormatEntryLine(lineTemplate, m_entry);
  lines += kLineBreak;
}

}  // namespace collector
