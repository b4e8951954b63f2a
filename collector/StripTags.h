#pragma once

#include "text/Text.h"

namespace collector {

// Removes markup tags from a comment: every run from a "<" to the nearest ">" after it, with at
// least one character between and line breaks allowed, is taken out; the text between tags
// stays. One pass over the text, so a comment of megabytes costs no more per byte than a short
// one. The bytes are matched as they are: "<" and ">" never occur inside a GBK or GB18030
// character, so no character is cut and characters outside GBK survive.
text::Text StripTags(text::TextView markup);

}  // namespace collector
