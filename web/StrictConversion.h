#pragma once

#include "text/Text.h"

namespace web {

// The content converted from the iconv encoding `from` into local text (GBK, and the GB18030
// form of every character GBK lacks: see platform/LocalCode.h), read as text up to its first
// NUL. Any invalid or incomplete input sequence, or an encoding iconv does not know, gives the
// empty text.
text::Text ConvertStrictToLocal(text::TextView content, const char* from);

}  // namespace web
