#include "text/EscapeDecoding.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/CodePage.h"
#include "text/Gbk.h"

namespace text {
namespace {

// Small enough that every stage buffer of a piece stays in the cache and below the allocator's
// mmap threshold, so pieces reuse heap memory instead of faulting in fresh pages.
constexpr std::size_t kPieceBytes = std::size_t{32} * 1024;

// CR LF pairs and apostrophes cannot stand inside the literal, so they travel through the
// decoding as these stand-ins and are put back at the end. The text is decoded to UTF-16 before
// they go in: in the local bytes, a byte that is no character could pair with a stand-in's
// first byte and hide it.
constexpr std::u16string_view kLineBreakStandIn = u"{$}";
constexpr char16_t kApostropheStandIn = u'\u2019';  // ’

// The longest escapes of the two stages, in UTF-16 units: \xHH or \ooo, and %uXXXX. A piece
// that ends closer than this after the escape's first unit hands it on to the next piece.
constexpr std::size_t kLongestLiteralEscape = 4;
constexpr std::size_t kLongestPercentEscape = 6;

int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// The value of `count` hexadecimal digits at `s[at]`, or -1 when they are not all there.
int HexRun(std::u16string_view s, std::size_t at, std::size_t count) {
  if (at + count > s.size()) return -1;
  int value = 0;
  for (std::size_t k = 0; k < count; ++k) {
    const int digit = HexValue(s[at + k]);
    if (digit < 0) return -1;
    value = value * 16 + digit;
  }
  return value;
}

// The character that backslash-`e` stands for when `e` names a control character.
std::optional<char16_t> ControlEscape(char16_t e) {
  switch (e) {
    case u'b':
      return u'\b';
    case u't':
      return u'\t';
    case u'n':
      return u'\n';
    case u'f':
      return u'\f';
    case u'r':
      return u'\r';
    default:
      return std::nullopt;
  }
}

bool IsOctalDigit(char16_t c) {
  return c >= u'0' && c <= u'7';
}

// Reads an octal escape whose first digit is at `s[i]`: up to three digits while the value
// stays within 0377. Returns the value and advances `i` past the digits.
char16_t ReadOctal(std::u16string_view s, std::size_t& i) {
  const std::size_t maxDigits = s[i] <= u'3' ? 3 : 2;
  unsigned value = 0;
  for (std::size_t taken = 0; taken < maxDigits && i < s.size() && IsOctalDigit(s[i]); ++taken) {
    value = value * 8 + (s[i++] - u'0');
  }
  return static_cast<char16_t>(value);
}

// Resolves the escapes of a single-quoted string literal body into `out`. Returns how many
// units were used (all of them in the last piece), or nullopt when the body is not valid: a
// backslash that would escape the closing quote. A bare CR or LF, which a script literal cannot
// hold, stands for itself: rejecting it would throw away every user of a page over one stray
// line break.
std::optional<std::size_t> ResolveStringLiteral(std::u16string_view s, bool last,
                                                std::u16string& out) {
  std::size_t i = 0;
  while (i < s.size()) {
    // Copy the run up to the next unit that needs a decision in one go.
    const std::size_t backslash = s.find(u'\\', i);
    const std::size_t plain = backslash == std::u16string_view::npos ? s.size() : backslash;
    out.append(s.substr(i, plain - i));
    i = plain;
    if (i == s.size()) break;
    if (!last && i + kLongestLiteralEscape > s.size()) return i;
    if (i + 1 == s.size()) return std::nullopt;
    const char16_t e = s[i + 1];
    i += 2;
    if (const std::optional<char16_t> control = ControlEscape(e)) {
      out.push_back(*control);
      continue;
    }
    switch (e) {
      case u'x': {
        // Without two hex digits the escape is the letter x alone, as the script engine reads it.
        const int value = HexRun(s, i, 2);
        if (value < 0) {
          out.push_back(u'x');
        } else {
          out.push_back(static_cast<char16_t>(value));
          i += 2;
        }
        break;
      }
      case u'\r':
      case u'\n':
        break;  // a line continuation: the escaped line break contributes nothing
      default:
        if (IsOctalDigit(e)) {
          --i;
          out.push_back(ReadOctal(s, i));
        } else {
          out.push_back(e);  // \v, \U, \/, \", \\ and every other character stand for themselves
        }
    }
  }
  return s.size();
}

// ECMAScript `unescape` into `out`: %uXXXX and %XX become code units; any other % stays.
// Resolved units are not scanned again, and NUL units are dropped. Returns how many units were
// used (all of them in the last piece).
std::size_t Unescape(std::u16string_view s, bool last, std::u16string& out) {
  std::size_t i = 0;
  while (i < s.size()) {
    std::size_t plain = i;
    while (plain < s.size() && s[plain] != u'%' && s[plain] != u'\0') {
      ++plain;
    }
    out.append(s.substr(i, plain - i));
    i = plain;
    if (i == s.size()) break;
    if (s[i] == u'\0') {
      ++i;
      continue;
    }
    if (!last && i + kLongestPercentEscape > s.size()) return i;
    int value = -1;
    std::size_t width = 6;
    if (i + 1 < s.size() && s[i + 1] == u'u') value = HexRun(s, i + 2, 4);
    if (value < 0) {
      value = HexRun(s, i + 1, 2);
      width = 3;
    }
    if (value < 0) {
      out.push_back(u'%');
      ++i;
      continue;
    }
    if (value != 0) out.push_back(static_cast<char16_t>(value));
    i += width;
  }
  return s.size();
}

// Where the piece that starts at `begin` ends: at `begin + size` or the first place after it
// that follows a byte below 0x80 other than CR and backslash. Such a place is a character start
// and splits no CR LF pair and no backslash-u, so each piece can be prepared on its own.
std::size_t PieceEnd(TextView text, std::size_t begin, std::size_t size) {
  if (text.size() - begin <= size) return text.size();
  for (std::size_t e = begin + size; e < text.size(); ++e) {
    const char before = text[e - 1];
    if (!gbk::IsLeadByte(before) && before != '\r' && before != '\\') return e;
  }
  return text.size();
}

// The decoding stages, fed one piece at a time. Each stage keeps what the end of a piece cut
// (an escape, a surrogate pair, a stand-in) and puts it in front of the next piece.
class EscapeDecoder {
 public:
  bool Feed(TextView piece, bool first, bool last) {
    std::u16string wide = std::move(m_literalCarry);
    const std::size_t carried = wide.size();
    if (!Widen(piece, wide)) return false;
    PrepareLiteral(wide, carried, first);

    std::u16string resolved = std::move(m_percentCarry);
    const std::optional<std::size_t> used = ResolveStringLiteral(wide, last, resolved);
    if (!used) return false;
    m_literalCarry = std::u16string_view(wide).substr(*used);

    std::u16string unescaped = std::move(m_standInCarry);
    unescaped.reserve(unescaped.size() + resolved.size());
    m_percentCarry = std::u16string_view(resolved).substr(Unescape(resolved, last, unescaped));

    const std::size_t cut = last ? 0 : CutStandIn(unescaped);
    m_standInCarry = std::u16string_view(unescaped).substr(unescaped.size() - cut);
    unescaped.resize(unescaped.size() - cut);
    PutBackStandIns(unescaped);
    // A failure leaves a partial piece behind, but the caller then gives up the whole result.
    return m_encoder.Encode(unescaped, m_out, last);
  }

  // Decoding never lengthens the text, so one reservation holds the whole result.
  void Reserve(std::size_t bytes) { m_out.reserve(bytes); }
  Text Take() { return std::move(m_out); }

 private:
  // Appends the UTF-16 units of a piece of local text. A piece of ASCII alone, which the local
  // code page maps to the same code points, is widened byte by byte without the converter.
  bool Widen(TextView piece, std::u16string& wide) {
    if (std::all_of(piece.begin(), piece.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
      wide.append(piece.begin(), piece.end());
      return true;
    }
    return m_decoder.Decode(piece, wide);
  }

  // Makes the units from `from` on the body of the literal: CR LF pairs and apostrophes become
  // their stand-ins, backslash-u becomes %u (so that `unescape` resolves it), and the first
  // piece loses a leading lone CR.
  static void PrepareLiteral(std::u16string& units, std::size_t from, bool first) {
    if (first && from < units.size() && units[from] == u'\r' &&
        !std::u16string_view(units).substr(from).starts_with(u"\r\n")) {
      units.erase(from, 1);
    }
    const auto needsChange = [](char16_t c) { return c == u'\r' || c == u'\\' || c == u'\''; };
    std::size_t read = from;
    while (read < units.size() && !needsChange(units[read])) {
      ++read;
    }
    if (read == units.size()) return;
    std::u16string prepared(std::u16string_view(units).substr(0, read));
    prepared.reserve(units.size() + (units.size() - read) / 2);
    while (read < units.size()) {
      const std::u16string_view rest = std::u16string_view(units).substr(read);
      if (rest.starts_with(u"\r\n")) {
        prepared += kLineBreakStandIn;
        read += 2;
      } else if (rest.starts_with(u"\\u")) {
        prepared += u"%u";
        read += 2;
      } else {
        prepared += rest[0] == u'\'' ? kApostropheStandIn : rest[0];
        ++read;
      }
      const std::size_t runStart = read;
      while (read < units.size() && !needsChange(units[read])) {
        ++read;
      }
      prepared.append(units, runStart, read - runStart);
    }
    units = std::move(prepared);
  }

  // Units at the end of `unescaped` that may begin a line-break stand-in finished by the next
  // piece.
  static std::size_t CutStandIn(std::u16string_view unescaped) {
    for (std::size_t length = kLineBreakStandIn.size() - 1; length > 0; --length) {
      if (unescaped.ends_with(kLineBreakStandIn.substr(0, length))) return length;
    }
    return 0;
  }

  // No stand-in is shorter than what it stands for, so the units are rewritten in place.
  // Runs without a stand-in (nearly everything) are moved as a whole.
  static void PutBackStandIns(std::u16string& units) {
    const auto isStandInStart = [](char16_t c) {
      return c == kApostropheStandIn || c == kLineBreakStandIn[0];
    };
    std::size_t read = 0;
    while (read < units.size() && !isStandInStart(units[read])) {
      ++read;
    }
    std::size_t write = read;
    while (read < units.size()) {
      if (units[read] == kApostropheStandIn) {
        units[write++] = u'\'';
        ++read;
      } else if (std::u16string_view(units).substr(read).starts_with(kLineBreakStandIn)) {
        units[write++] = u'\r';
        units[write++] = u'\n';
        read += kLineBreakStandIn.size();
      } else {
        units[write++] = units[read++];
      }
      const std::size_t runStart = read;
      while (read < units.size() && !isStandInStart(units[read])) {
        ++read;
      }
      std::copy(units.begin() + static_cast<std::ptrdiff_t>(runStart),
                units.begin() + static_cast<std::ptrdiff_t>(read),
                units.begin() + static_cast<std::ptrdiff_t>(write));
      write += read - runStart;
    }
    units.resize(write);
  }

  platform::CodePageConverter m_decoder{platform::kLocalCodePage};
  platform::CodePageConverter m_encoder{platform::kLocalCodePage};
  std::u16string m_literalCarry;
  std::u16string m_percentCarry;
  std::u16string m_standInCarry;
  Text m_out;
};

}  // namespace

Text DecodeEscapes(TextView escaped) {
  return detail::DecodeEscapesInPieces(escaped, kPieceBytes);
}

namespace detail {

Text DecodeEscapesInPieces(TextView escaped, std::size_t pieceBytes) {
  if (escaped.empty()) return {};
  EscapeDecoder decoder;
  decoder.Reserve(escaped.size());
  for (std::size_t begin = 0; begin < escaped.size();) {
    const std::size_t end = PieceEnd(escaped, begin, std::max<std::size_t>(pieceBytes, 1));
    if (!decoder.Feed(escaped.substr(begin, end - begin), begin == 0, end == escaped.size())) {
      return {};
    }
    begin = end;
  }
  return decoder.Take();
}

}  // namespace detail
}  // namespace text
