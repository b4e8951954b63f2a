#pragma once

// Local text to and from what a terminal, a shell argument or a user's text file holds (UTF-8).

#include <string>
#include <string_view>

#include "text/Text.h"

namespace app {

// Invalid UTF-8 becomes substitution characters; a leading byte-order mark is dropped.
text::Text LocalFromUtf8(std::string_view utf8);
std::string Utf8FromLocal(text::TextView local);

// `utf8` with every control character (C0, DEL and C1) written as an escape ("\r", "\x1b",
// "\u009b"), so that a text from outside cannot move the cursor or change a terminal's state
// when it is echoed in a message.
std::string EscapeControls(std::string_view utf8);
// Local text as UTF-8 for a message, control characters escaped.
std::string PrintableFromLocal(text::TextView local);

}  // namespace app
