#pragma once

// One listed user, and the output line the user's template makes of it.

#include "text/Text.h"

namespace collector {

// The values of one listed user, as local text.
struct CollectedEntry {
  text::Text nickname;
  text::Text userId;
  text::Text profileAddress;
  text::Text time;
  text::Text comment;
  text::Text repliesTo{};  // a reply's line: the nickname of the user it answers; else empty
};

// The template placeholders.
inline constexpr text::TextView kNicknamePlaceholder = "#\xEA\xC7\xB3\xC6#";           // #昵称#
inline constexpr text::TextView kUserIdPlaceholder = "#ID#";                           // #ID#
inline constexpr text::TextView kAddressPlaceholder = "#\xB5\xD8\xD6\xB7#";            // #地址#
inline constexpr text::TextView kTimePlaceholder = "#\xCA\xB1\xBC\xE4#";               // #时间#
inline constexpr text::TextView kCommentPlaceholder = "#\xC6\xC0\xC2\xDB#";            // #评论#
inline constexpr text::TextView kRepliesToPlaceholder = "#\xBB\xD8\xB8\xB4\xB8\xF8#";  // #回复给#

// "@#昵称#,#ID#,#时间#,#地址#,#评论#": what the template box holds at first.
inline constexpr text::TextView kDefaultLineTemplate =
    "@#\xEA\xC7\xB3\xC6#,#ID#,#\xCA\xB1\xBC\xE4#,#\xB5\xD8\xD6\xB7#,#\xC6\xC0\xC2\xDB#";
// "@#昵称#,#地址#": what a collection uses when the template box is empty.
inline constexpr text::TextView kEmptyTemplateReplacement =
    "@#\xEA\xC7\xB3\xC6#,#\xB5\xD8\xD6\xB7#";

// The template with every placeholder (in any letter case) replaced by its value, without a
// line break. The template is read once, left to right, so a value is written as it is: a
// nickname such as "#ID#" stays that text and is never filled in itself. Each value goes in
// whole, whatever it holds.
text::Text FormatEntryLine(text::TextView lineTemplate, const CollectedEntry& entry);

// Whether `text` begins with a placeholder (in any letter case).
bool StartsWithPlaceholder(text::TextView text);

}  // namespace collector
