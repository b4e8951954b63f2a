#include "text/Gbk.h"

namespace text::gbk {
namespace {

bool IsAsciiLower(char byte) {
  return byte >= 'a' && byte <= 'z';
}

}  // namespace

Needle::Needle(std::string_view needle, bool ignoreCase)
    : m_bytes(needle),
      m_ignoreCase(ignoreCase),
      m_first(needle.empty() ? '\0' : ignoreCase ? FoldAscii(needle[0]) : needle[0]),
      m_firstCaseless(ignoreCase && IsAsciiLower(m_first)) {
  if (needle.size() < 2) return;
  // The second byte of a two-byte character is matched as it stands.
  const bool trail = IsLeadByte(needle[0]);
  m_second = ignoreCase && !trail ? FoldAscii(needle[1]) : needle[1];
  m_secondCaseless = ignoreCase && !trail && IsAsciiLower(m_second);
}

}  // namespace text::gbk
