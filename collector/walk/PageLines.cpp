#include "collector/walk/PageLines.h"

namespace collector {

void PageLines::Add(ListedUser& user, text::TextView lineTemplate, bool dateOnly) {
  ++lineCount;
  if (!m_recording) {
    m_lines.Add(user, lineTemplate, dateOnly, text);
    return;
  }
  const std::size_t start = text.size();
  m_lines.Add(user, lineTemplate, dateOnly, text);
  // The user's fields as listed go to the record; the line is made of copies.
  items.push_back({std::move(user), text.substr(start, text.size() - start - 2)});  // no CR LF
  if (m_keyOfNext != 0) items.back().key = keys[m_keyOfNext - 1];
  m_keyOfNext = 0;
}

void PageLines::Clear() {
  text.clear();
  lineCount = 0;
  nestedCount = 0;
  items.clear();
  keys.clear();
  m_keyOfNext = 0;
}

}  // namespace collector
