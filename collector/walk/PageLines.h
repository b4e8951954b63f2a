#pragma once

// One listing page's lines and, when the run is recorded, its items beside them.

#include <string>
#include <vector>

#include "collector/lines/ListingLines.h"
#include "collector/progress/RunRecord.h"

namespace collector {

class PageLines {
 public:
  PageLines(ListingLines& lines, bool recording) : m_lines(lines), m_recording(recording) {}

  // Appends the user's line; a recorded page keeps the user's fields as listed and the line.
  void Add(ListedUser& user, text::TextView lineTemplate, bool dateOnly);
  // The same for an item listed under another (a reply), counted apart.
  void AddNested(ListedUser& user, text::TextView lineTemplate, bool dateOnly) {
    Add(user, lineTemplate, dateOnly);
    ++nestedCount;
    if (!items.empty()) items.back().nested = true;
  }
  // The key of an item new to the post, kept for the record; the user added next is that item's.
  void AddKey(std::string_view itemKey) {
    if (!m_recording) return;
    keys.emplace_back(itemKey);
    m_keyOfNext = keys.size();
  }
  void Clear();

  text::Text text;  // the page's lines, each ended by CR LF
  text::Index lineCount = 0;
  text::Index nestedCount = 0;  // of lineCount, the lines of items listed under others
  std::vector<RecordedItem> items;
  std::vector<std::string> keys;

 private:
  ListingLines& m_lines;
  bool m_recording;
  std::size_t m_keyOfNext = 0;  // the key the next user added is listed under, from 1; 0: none
};

}  // namespace collector
