#pragma once

// Turning the users of listing answers into output lines.

#include "collector/lines/EntryLine.h"
#include "collector/service/ListingAnswer.h"
#include "text/DateTime.h"
#include "text/Text.h"

namespace collector {

// Where the current local date and time come from; tests fix it.
using Clock = text::DateTime (*)();

// A listed time as written out. With `dateOnly`, only the part before the first space is kept
// (nothing when there is no space), and a time that says "today" (今天) or "ago" (前) becomes
// today's month and day.
text::Text NormaliseTime(text::TextView time, bool dateOnly, Clock clock = &text::Now);
// The same, "today" being the day of `now`.
text::Text NormaliseTime(text::TextView time, bool dateOnly, const text::DateTime& now);

// `value` with every control character (bytes below 0x20 and DEL: a line break, a tab, a NUL)
// written as a space, so that one user always makes exactly one line and nothing cuts a value.
text::Text BlankControls(text::Text value);
// The same, in place.
void BlankControlsOf(text::Text& value);

// Makes the lines of one post. The entry carries over from user to user and page to page: each
// user overwrites the values it holds, so a like leaves the time and the comment as they were
// (empty, unless the item shape changed during the post).
class ListingLines {
 public:
  explicit ListingLines(Clock clock = &text::Now) : m_clock(clock) {}

  // One line per user, each ended by CR LF; the empty text when there are none.
  text::Text Lines(ListingAnswer&& answer, text::TextView lineTemplate, bool dateOnly);
  // Appends the line of one user, ended by CR LF, to `lines`.
  void Add(const ListedUser& user, text::TextView lineTemplate, bool dateOnly, text::Text& lines);

 private:
  Clock m_clock;
  CollectedEntry m_entry;
};

}  // namespace collector
