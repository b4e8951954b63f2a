#pragma once

#include "text/Text.h"

namespace collector {

// Removes markup tags from a comment: every run from a "<" to the nearest ">" after it, with at
// least one character between and line breaks allowed, is taken out; the text between tags
// stays. This is what the pattern <[\s\S]+?> replaced by nothing does, matched here directly:
// one pass over the text with two byte searches per tag, so a comment of megabytes costs no
// more per byte than a short one, and no pattern engine is built or run. The bytes are matched
// as they are: "<" and ">" never occur inside a GBK or GB18030 character, so no character is
// cut and characters outside GBK survive.
class TagStripper {
 public:
  text::Text Strip(text::TextView markup) const;
};

}  // namespace collector
