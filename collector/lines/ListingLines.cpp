#include "collector/lines/ListingLines.h"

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

namespace {

// NormaliseTime, with `now` asked for only when the time says "today" or "ago".
template <typename Now>
Text NormaliseTimeBy(TextView time, bool dateOnly, const Now& now) {
  if (!dateOnly) return Text(time);
  if (text::Find(time, kToday) != text::kNotFound || text::Find(time, kAgo) != text::kNotFound) {
    const text::DateTime today = now();
    return text::Concat(text::ToText(text::MonthOf(today)), kMonth,
                        text::ToText(text::DayOf(today)), kDay);
  }
  return text::TextBetweenTolerant(time, "", " ");
}

}  // namespace

Text NormaliseTime(TextView time, bool dateOnly, Clock clock) {
  return NormaliseTimeBy(time, dateOnly, clock);
}

Text NormaliseTime(TextView time, bool dateOnly, const text::DateTime& now) {
  return NormaliseTimeBy(time, dateOnly, [&now] { return now; });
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
  // Unlike the time and the comment, whom a reply answers never carries over to the next line.
  Take(m_entry.repliesTo, user.repliesTo.value_or(text::Text()));
  lines += FormatEntryLine(lineTemplate, m_entry);
  lines += kLineBreak;
}

}  // namespace collector
