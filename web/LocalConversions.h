#pragma once

// Conversions of fetched text into local text (GBK, and the GB18030 form of every character GBK
// lacks) which, unlike the strict conversion, never fail on invalid input.

#include "text/Text.h"

namespace web {

// UTF-8 bytes to local text. Invalid sequences become U+FFFD; a base character followed by a
// combining mark is composed first when a precomposed character exists. Ends at the first NUL.
text::Text LenientUtf8ToLocal(text::TextView utf8);

// Big5 text (code page 950, up to its first NUL) to local text.
text::Text Big5ToLocal(text::TextView big5);

}  // namespace web
