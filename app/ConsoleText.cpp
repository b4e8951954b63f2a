/*
 * Converts text between UTF-8 and the local text type through platform::local_code, and escapes
 * control bytes; PrintableFromLocal chains the two to echo local text in messages.
 */
#include "app/ConsoleText.h"

#include <cstdio>

#include "platform/LocalCode.h"

namespace app {

text::Text LocalFromUtf8(std::string_view utf8) {
  // Drops the byte-order mark, so that it cannot become part of the first line.
  if (utf8.starts_with("\xEF\xBB\xBF")) utf8.remove_prefix(3);
  text::Text local;
  platform::local_code::AppendLocal(utf8, local);
  return local;
}

std::string Utf8FromLocal(text::TextView local) {
  std::string utf8;
  platform::local_code::AppendUtf8(local, utf8);
  return utf8;
}

std::string EscapeControls(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    char escape[8];
    if (byte == '\t' || byte == '\n' || byte == '\r') {
      out += '\\';
      out += byte == '\t' ? 't' : byte == '\n' ? 'n' : 'r';
    } else if (byte < 0x20 || byte == 0x7F) {
      std::snprintf(escape, sizeof escape, "\\x%02x", byte);
      out += escape;
    } else if (byte == 0xC2 && i + 1 < utf8.size() &&
               static_cast<unsigned char>(utf8[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(utf8[i + 1]) <= 0x9F) {
      // U+0080 to U+009F, the C1 controls, as two bytes of UTF-8.
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned char>(utf8[++i]));
      out += escape;
    } else {
      out += utf8[i];
    }
  }
  return out;
}

std::string PrintableFromLocal(text::TextView local) {
  return EscapeControls(Utf8FromLocal(local));
}

}  // namespace app
