#pragma once

// The stages of escape decoding that come after the string literal is read: `unescape`, the
// stand-ins put back and the local bytes, which the literal reader of EscapeDecoding.cpp feeds.
// Everything here is inline, so the calls made for each unit stay as cheap as in one file.

#include <array>
#include <cstddef>
#include <string_view>

#include "platform/LocalCode.h"
#include "text/Text.h"

namespace text::escape {

// CR LF pairs and apostrophes cannot stand inside the literal, so they travel through the
// decoding as these stand-ins and are put back at the end, together with every stand-in that
// the escapes themselves spelled.
constexpr char16_t kApostropheStandIn = u'\u2019';  // ’

// The longest escape of `unescape`, %uXXXX, in units.
constexpr std::size_t kLongestPercentEscape = 6;

inline int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// The value of `count` hexadecimal digits at `s[at]`, or -1 when they are not all there.
inline int HexRun(std::u16string_view s, std::size_t at, std::size_t count) {
  if (at + count > s.size()) return -1;
  int value = 0;
  for (std::size_t k = 0; k < count; ++k) {
    const int digit = HexValue(s[at + k]);
    if (digit < 0) return -1;
    value = value * 16 + digit;
  }
  return value;
}

inline bool IsLeadSurrogate(char16_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}
inline bool IsTrailSurrogate(char16_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}

// The stages after the literal, fed one unit at a time: `unescape` (%uXXXX and %XX become
// units, any other % stays, resolved units are not scanned again, NUL units are dropped), then
// the stand-ins put back, then the local bytes. Each stage holds back only the few units an
// escape or a stand-in may still need.
class UnitSink {
 public:
  explicit UnitSink(Text& out) : m_out(out) {}

  Text& out() { return m_out; }
  // Whether no stage holds a unit back, so that plain text may go straight to the output.
  bool Idle() const { return m_percentLength == 0 && m_braceLength == 0 && m_lead == 0; }

  void Push(char16_t unit) {
    if (m_percentLength == 0) {
      if (unit == u'\0') return;
      if (unit == u'%') {
        m_percent[m_percentLength++] = unit;
        return;
      }
      PutBackStandIns(unit);
      return;
    }
    m_percent[m_percentLength++] = unit;
    ResolvePercent(false);
  }

  // A unit that `unescape` gave: it is not scanned again.
  void PushUnescaped(char16_t unit) { PutBackStandIns(unit); }

  // The text has ended: whatever is held back is decided with what there is.
  void Finish() {
    while (m_percentLength > 0) {
      ResolvePercent(true);
    }
    if (m_braceLength >= 1) Encode(u'{');
    if (m_braceLength == 2) Encode(u'$');
    m_braceLength = 0;
    EncodeLoneLead();
  }

 private:
  // Decides the held escape once it has its longest length, or at the end: the units after what
  // it used are read again, as `unescape` reads on after an escape.
  void ResolvePercent(bool atEnd) {
    if (!atEnd && m_percentLength < kLongestPercentEscape) return;
    const std::u16string_view held(m_percent.data(), m_percentLength);
    int value = -1;
    std::size_t width = 6;
    if (held.size() > 1 && held[1] == u'u') value = HexRun(held, 2, 4);
    if (value < 0) {
      value = HexRun(held, 1, 2);
      width = 3;
    }
    if (value < 0) {
      PutBackStandIns(u'%');
      width = 1;
    } else if (value != 0) {
      PushUnescaped(static_cast<char16_t>(value));
    }
    std::array<char16_t, kLongestPercentEscape> rest{};
    const std::size_t restLength = held.size() - width;
    held.substr(width).copy(rest.data(), restLength);
    m_percentLength = 0;
    for (std::size_t k = 0; k < restLength; ++k) {
      Push(rest[k]);
    }
  }

  // ’ becomes an apostrophe and {$} a CR LF pair, wherever they came from.
  void PutBackStandIns(char16_t unit) {
    if (m_braceLength == 1) {
      m_braceLength = 0;
      if (unit == u'$') {
        m_braceLength = 2;
        return;
      }
      Encode(u'{');
    } else if (m_braceLength == 2) {
      m_braceLength = 0;
      if (unit == u'}') {
        Encode(u'\r');
        Encode(u'\n');
        return;
      }
      Encode(u'{');
      Encode(u'$');
    }
    if (unit == u'{') {
      m_braceLength = 1;
      return;
    }
    Encode(unit == kApostropheStandIn ? u'\'' : unit);
  }

  // A surrogate pair is encoded as one character; a lone surrogate, which no encoding holds,
  // as "?".
  void Encode(char16_t unit) {
    if (m_lead != 0) {
      if (IsTrailSurrogate(unit)) {
        const char32_t codePoint = 0x10000 + ((char32_t{m_lead} - 0xD800) << 10) + (unit - 0xDC00);
        m_lead = 0;
        platform::local_code::AppendCodePoint(codePoint, m_out);
        return;
      }
      EncodeLoneLead();
    }
    if (IsLeadSurrogate(unit)) {
      m_lead = unit;
    } else if (IsTrailSurrogate(unit)) {
      m_out += platform::local_code::kUnencodable;
    } else {
      platform::local_code::AppendCodePoint(unit, m_out);
    }
  }

  void EncodeLoneLead() {
    if (m_lead == 0) return;
    m_out += platform::local_code::kUnencodable;
    m_lead = 0;
  }

  Text& m_out;
  std::array<char16_t, kLongestPercentEscape> m_percent{};
  std::size_t m_percentLength = 0;
  std::size_t m_braceLength = 0;  // 1: "{" held, 2: "{$" held
  char16_t m_lead = 0;            // a lead surrogate waiting for its trail
};

}  // namespace text::escape
