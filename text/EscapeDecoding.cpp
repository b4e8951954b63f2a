#include "text/EscapeDecoding.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <array>
#include <optional>
#include <string>
#include <type_traits>

#include "platform/CodePage.h"
#include "platform/LocalCode.h"
#include "text/UnitSink.h"

namespace text {
namespace {

using escape::HexRun;
using escape::HexValue;
using escape::IsLeadSurrogate;
using escape::IsTrailSurrogate;
using escape::kApostropheStandIn;
using escape::UnitSink;

// ASCII bytes that end a run copied as it stands: those the stages act on. The first bytes of
// two-byte characters end one too; they are looked at one by one.
constexpr std::array<char, 6> kRunEnders = {'\\', '\'', '\r', '%', '\0', '{'};

constexpr std::array<bool, 256> kEndsPlainRun = [] {
  std::array<bool, 256> ends{};
  for (const char c : kRunEnders) {
    ends[static_cast<unsigned char>(c)] = true;
  }
  for (std::size_t byte = 0x80; byte < 256; ++byte) {
    ends[byte] = true;
  }
  return ends;
}();

// The first byte at or after `at` that ends a plain run, or the end of `text`. Sixteen bytes are
// looked at together where the processor can: the long runs of a listing page (attribute
// values, comments) then cost a fraction of a cycle per byte.
std::size_t PlainRunEnd(std::string_view text, std::size_t at) {
#if defined(__SSE2__)
  for (; at + 16 <= text.size(); at += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
    __m128i ends = _mm_setzero_si128();
    for (const char c : kRunEnders) {
      ends = _mm_or_si128(ends, _mm_cmpeq_epi8(block, _mm_set1_epi8(c)));
    }
    // movemask also takes the high bit of every byte: the first bytes of two-byte characters.
    const int mask = _mm_movemask_epi8(ends) | _mm_movemask_epi8(block);
    if (mask != 0) return at + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
  }
#endif
  while (at < text.size() && !kEndsPlainRun[static_cast<unsigned char>(text[at])]) {
    ++at;
  }
  return at;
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

enum class ReadOutcome {
  kDone,
  kNotALiteral,  // a backslash at the very end would escape the closing quote
  kNeedsUnits,   // (local bytes only) a byte that is no round-trip character
};

// Reads the body of a single-quoted string literal, from local bytes (`Unit` char) or from
// UTF-16 units, resolving its escapes into the sink. Before the escapes are read, CR LF pairs
// become "{$}", apostrophes their stand-in and backslash-u becomes %u, so that `unescape`
// resolves it. Plain text between the places that need a decision is copied as a whole.
template <typename Unit>
class LiteralReader {
 public:
  LiteralReader(std::basic_string_view<Unit> input, UnitSink& sink)
      : m_input(input), m_sink(sink) {}

  ReadOutcome Run() {
    // A leading CR that starts no CR LF pair is dropped.
    if (!m_input.empty() && m_input[0] == Unit('\r') &&
        !(m_input.size() > 1 && m_input[1] == Unit('\n'))) {
      m_at = 1;
    }
    while (!m_needsUnits) {
      if (m_head == m_size && m_sink.Idle()) CopyPlainRun();
      if (!Fill(1)) break;
      const char16_t unit = Pop();
      if (unit != u'\\') {
        m_sink.Push(unit);
        continue;
      }
      if (!Fill(1)) {
        if (m_needsUnits) break;
        return ReadOutcome::kNotALiteral;
      }
      ReadEscape(Pop());
    }
    if (m_needsUnits) return ReadOutcome::kNeedsUnits;
    m_sink.Finish();
    return ReadOutcome::kDone;
  }

 private:
  // The escape whose backslash was just read; `e` is the unit after it.
  void ReadEscape(char16_t e) {
    if (const std::optional<char16_t> control = ControlEscape(e)) {
      m_sink.Push(*control);
      return;
    }
    switch (e) {
      case u'x': {
        // Without two hex digits the escape is the letter x alone, as the script engine reads it.
        Fill(2);
        const int value = Queued() >= 2 ? HexRun({&m_queue[m_head], 2}, 0, 2) : -1;
        if (value < 0) {
          m_sink.Push(u'x');
        } else {
          m_head += 2;
          m_sink.Push(static_cast<char16_t>(value));
        }
        return;
      }
      case u'\r':
      case u'\n':
        return;  // a line continuation: the escaped line break contributes nothing
      default:
        if (IsOctalDigit(e)) {
          // Up to three digits while the value stays within 0377.
          const int maxDigits = e <= u'3' ? 3 : 2;
          unsigned value = e - u'0';
          for (int taken = 1; taken < maxDigits && Fill(1) && IsOctalDigit(m_queue[m_head]);
               ++taken) {
            value = value * 8 + (Pop() - u'0');
          }
          m_sink.Push(static_cast<char16_t>(value));
        } else {
          m_sink.Push(e);  // \v, \U, \/, \", \\ and every other character stand for themselves
        }
    }
  }

  // Copies the input from the reading place up to the next unit that needs a decision, or a
  // backslash-u escape of four hex digits resolved on the spot, straight into the output.
  void CopyPlainRun() {
    Text& out = m_sink.out();
    while (m_at < m_input.size()) {
      const std::size_t runStart = m_at;
      if constexpr (sizeof(Unit) == 1) {
        m_at = PlainRunEnd(m_input, m_at);
        out.append(m_input.data() + runStart, m_at - runStart);
      } else {
        while (m_at < m_input.size() && m_input[m_at] < 0x80 &&
               !kEndsPlainRun[static_cast<unsigned char>(m_input[m_at])]) {
          out.push_back(static_cast<char>(m_input[m_at++]));
        }
      }
      if (m_at == m_input.size() || !CopyCharacterOrUnicodeEscape()) return;
    }
  }

  // At a unit that ended a plain run: a character that the stages leave alone goes to the
  // output here, and so do the common escapes whose result is plain text (an escaped quote,
  // slash or backslash, \n, \r, \t) and backslash-u with four hex digits, which `unescape`
  // would resolve to its unit at once. False when the reader must go on unit by unit: the unit
  // here needs a decision (nothing was read then), or the resolved unit left a stage holding it.
  bool CopyCharacterOrUnicodeEscape() {
    const char16_t first = UnitAt(m_at);
    if (first == u'\\') {
      if (m_at + 1 == m_input.size()) return false;
      const char16_t e = UnitAt(m_at + 1);
      if (const char plain = PlainEscape(e, m_at + 2)) {
        m_sink.out().push_back(plain);
        m_at += 2;
        return true;
      }
      if (e != u'u' || m_at + 5 >= m_input.size()) return false;
      int value = 0;
      for (std::size_t k = 2; k < 6; ++k) {
        const int digit = HexValue(UnitAt(m_at + k));
        if (digit < 0) return false;
        value = value * 16 + digit;
      }
      m_at += 6;
      if (value != 0) m_sink.PushUnescaped(static_cast<char16_t>(value));
      return m_sink.Idle();
    }
    if (first < 0x80) return false;
    if constexpr (sizeof(Unit) == 1) {
      if (m_at + 1 == m_input.size()) return false;
      const std::optional<char16_t> unit = platform::local_code::RoundTripUnit(
          static_cast<unsigned char>(m_input[m_at]), static_cast<unsigned char>(m_input[m_at + 1]));
      if (!unit || *unit == kApostropheStandIn) return false;
      m_sink.out().append(m_input.data() + m_at, 2);
      m_at += 2;
    } else {
      if (first == kApostropheStandIn || IsLeadSurrogate(first) || IsTrailSurrogate(first)) {
        return false;
      }
      platform::local_code::AppendCodePoint(first, m_sink.out());
      ++m_at;
    }
    return true;
  }

  // What backslash-`e` gives when it is plain output, `e` standing at `at - 1`: a quote or a
  // slash stands for itself, and so does a backslash that does not begin backslash-u (which
  // would be read as %u); \n, \r and \t give their control character. 0 for any other escape.
  char PlainEscape(char16_t e, std::size_t at) const {
    switch (e) {
      case u'"':
      case u'/':
        return static_cast<char>(e);
      case u'\\':
        return at < m_input.size() && m_input[at] == Unit('u') ? 0 : '\\';
      case u'n':
        return '\n';
      case u'r':
        return '\r';
      case u't':
        return '\t';
      default:
        return 0;
    }
  }

  char16_t UnitAt(std::size_t at) const {
    return static_cast<char16_t>(static_cast<std::make_unsigned_t<Unit>>(m_input[at]));
  }
  std::size_t Queued() const { return m_size - m_head; }
  char16_t Pop() { return m_queue[m_head++]; }

  // Makes at least `count` units of the prepared literal wait in the queue; false when the
  // input ends first, or (local bytes) at a byte that is no round-trip character.
  bool Fill(std::size_t count) {
    if (m_head > 0) {
      std::copy(m_queue.begin() + static_cast<std::ptrdiff_t>(m_head),
                m_queue.begin() + static_cast<std::ptrdiff_t>(m_size), m_queue.begin());
      m_size -= m_head;
      m_head = 0;
    }
    while (m_size < count && m_at < m_input.size() && !m_needsUnits) {
      const char16_t unit = UnitAt(m_at);
      const bool beforeLineFeed = m_at + 1 < m_input.size() && m_input[m_at + 1] == Unit('\n');
      const bool beforeU = m_at + 1 < m_input.size() && m_input[m_at + 1] == Unit('u');
      if (unit == u'\r' && beforeLineFeed) {
        Queue(u"{$}");
        m_at += 2;
      } else if (unit == u'\\' && beforeU) {
        Queue(u"%u");
        m_at += 2;
      } else if (unit == u'\'') {
        m_queue[m_size++] = kApostropheStandIn;
        ++m_at;
      } else if (sizeof(Unit) == 1 && unit >= 0x80) {
        const std::optional<char16_t> character =
            m_at + 1 < m_input.size()
                ? platform::local_code::RoundTripUnit(static_cast<unsigned char>(m_input[m_at]),
                                                      static_cast<unsigned char>(m_input[m_at + 1]))
                : std::nullopt;
        if (!character) {
          m_needsUnits = true;
          break;
        }
        m_queue[m_size++] = *character;
        m_at += 2;
      } else {
        m_queue[m_size++] = unit;
        ++m_at;
      }
    }
    return m_size >= count;
  }

  void Queue(std::u16string_view units) {
    for (const char16_t unit : units) {
      m_queue[m_size++] = unit;
    }
  }

  std::basic_string_view<Unit> m_input;
  UnitSink& m_sink;
  std::size_t m_at = 0;
  // Units of the prepared literal read ahead: at most two for a decision plus one stand-in.
  std::array<char16_t, 8> m_queue{};
  std::size_t m_head = 0;
  std::size_t m_size = 0;
  bool m_needsUnits = false;
};

template <typename Unit>
Text DecodeLiteral(std::basic_string_view<Unit> input, ReadOutcome& outcome) {
  Text out;
  // Decoding never lengthens the text, so one reservation holds the whole result.
  out.reserve(input.size());
  UnitSink sink(out);
  outcome = LiteralReader<Unit>(input, sink).Run();
  if (outcome != ReadOutcome::kDone) return {};
  return out;
}

}  // namespace

Text DecodeEscapes(TextView escaped) {
  ReadOutcome outcome = ReadOutcome::kDone;
  Text decoded = DecodeLiteral(escaped, outcome);
  if (outcome != ReadOutcome::kNeedsUnits) return decoded;
  return detail::DecodeEscapesThroughUnits(escaped);
}

namespace detail {

Text DecodeEscapesThroughUnits(TextView escaped) {
  const std::u16string units = platform::DecodeLocalText(escaped);
  ReadOutcome outcome = ReadOutcome::kDone;
  return DecodeLiteral(std::u16string_view(units), outcome);
}

}  // namespace detail
}  // namespace text
