/*
 * Appends each user's line to `text` through m_lines and counts it. When recording, it also keeps
 * the user with that line.
 */
#include "collector/PageLines.h"

namespace collector {

void PageLines::Add(ListedUser& user, text::TextView lineTemplate, bool dateOnly) {
  ++lineCount;
  if (!m_recording) {
    m_lines.Add(user, lineTemplate, dateOnly, text);
    return;
  }
  RecordedItem& item = items.emplace_back(RecordedItem{user, {}});
  const std::size_t start = text.size();
  m_lines.Add(user, lineTemplate, dateOnly, text);
  // The 2 bytes dropped are the "\r\n" that ListingLines::Add appends after each line.
  item.line = text.substr(start, text.size() - start - 2);  // without its CR LF
}

void PageLines::Clear() {
  text.clear();
  lineCount = 0;
  nestedCount = 0;
  items.clear();
  keys.clear();
}

}  // namespace collector
