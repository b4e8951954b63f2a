/*
 * Rewrites a listing answer byte by byte and tracks whether the current byte is inside a JSON
 * string. Inside strings, invalid UTF-8 sequences and escaped lone surrogates are replaced;
 * outside them, number tokens out of range are wrapped in quotes. Each change adds one repair.
 * RepairJson also counts a dropped byte-order mark as one repair, and returns nothing when the
 * count stays zero.
 */
#include "collector/service/JsonRepair.h"

#include <charconv>
#include <cstdint>

#include "platform/LocalCode.h"

namespace collector {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";
constexpr std::string_view kReplacementEscape = "\\ufffd";

// The value of the four hex digits at `at`; -1 when they are not four hex digits.
int HexQuad(std::string_view text, std::size_t at) {
  // This also guards the `at + 4` reads when an escape is cut off at the end of the answer.
  if (at + 4 > text.size()) return -1;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data() + at, text.data() + at + 4, value, 16);
  return error == std::errc() && end == text.data() + at + 4 ? value : -1;
}

bool IsLead(int unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsTrail(int unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

bool IsNumberByte(char c) {
  return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// Whether the number token fits what the JSON parser reads: a 64-bit integer or a finite double.
bool NumberFits(std::string_view token) {
  const char* first = token.data();
  const char* last = token.data() + token.size();
  // A token with no '.', 'e' or 'E' is an integer: a negative one is checked against int64, any
  // other against uint64.
  if (token.find_first_of(".eE") == std::string_view::npos) {
    if (token.starts_with('-')) {
      std::int64_t value = 0;
      return std::from_chars(first, last, value).ec != std::errc::result_out_of_range;
    }
    std::uint64_t value = 0;
    return std::from_chars(first, last, value).ec != std::errc::result_out_of_range;
  }
  double value = 0;
  // Only result_out_of_range marks a token as unfit, so a malformed token is copied unchanged and
  // left for the parser to reject.
  return std::from_chars(first, last, value).ec != std::errc::result_out_of_range;
}

class Repairer {
 public:
  // The output can grow past the input, because quotes are added and escapes are replaced.
  explicit Repairer(std::string_view json) : m_in(json) { m_out.reserve(json.size() + 16); }

  RepairedJson Run() {
    while (m_at < m_in.size()) {
      if (m_inString) {
        StringByte();
      } else {
        OutsideByte();
      }
    }
    return {std::move(m_out), m_repairs};
  }

 private:
  void StringByte() {
    const char c = m_in[m_at];
    // Escaped quotes never reach this check, because Escape consumes the backslash and the byte
    // after it together.
    if (c == '"') {
      m_inString = false;
      Copy(1);
    } else if (c == '\\') {
      Escape();
    } else if (static_cast<unsigned char>(c) >= 0x80) {
      const platform::local_code::Utf8Character character =
          platform::local_code::Utf8CharacterAt(m_in, m_at);
      if (character.valid) {
        Copy(character.length);
      } else {
        Replace(character.length, kReplacementUtf8);
      }
    } else {
      Copy(1);
    }
  }

  void Escape() {
    // A short escape is copied as two bytes, so that \" does not end the string. The min keeps a
    // trailing backslash at the end of the input in range.
    if (m_at + 1 >= m_in.size() || m_in[m_at + 1] != 'u') {
      Copy(std::min<std::size_t>(2, m_in.size() - m_at));
      return;
    }
    const int unit = HexQuad(m_in, m_at + 2);
    if (IsLead(unit) && m_in.substr(m_at + 6, 2) == "\\u" && IsTrail(HexQuad(m_in, m_at + 8))) {
      Copy(12);
    } else if (IsLead(unit) || IsTrail(unit)) {
      Replace(6, kReplacementEscape);
    } else {
      Copy(2);
    }
  }

  void OutsideByte() {
    const char c = m_in[m_at];
    if (c == '"') {
      m_inString = true;
      Copy(1);
      return;
    }
    // Only '-' or a digit starts a number outside a string. Letters of literals such as true are
    // copied one at a time.
    if (c != '-' && (c < '0' || c > '9')) {
      Copy(1);
      return;
    }
    std::size_t end = m_at;
    while (end < m_in.size() && IsNumberByte(m_in[end])) {
      ++end;
    }
    const std::string_view token = m_in.substr(m_at, end - m_at);
    // For example, 18446744073709551616 overflows uint64, so it is written as a quoted string,
    // which UserId can still read as a text of digits.
    if (NumberFits(token)) {
      Copy(token.size());
    } else {
      m_out += '"';
      m_out += token;
      m_out += '"';
      m_at = end;
      ++m_repairs;
    }
  }

  void Copy(std::size_t length) {
    m_out.append(m_in.substr(m_at, length));
    m_at += length;
  }
  void Replace(std::size_t length, std::string_view with) {
    m_out += with;
    m_at += length;
    ++m_repairs;
  }

  std::string_view m_in;
  std::string m_out;
  std::size_t m_at = 0;
  bool m_inString = false;
  int m_repairs = 0;
};

}  // namespace

std::string_view WithoutByteOrderMark(std::string_view answer) {
  return answer.starts_with(kByteOrderMark) ? answer.substr(kByteOrderMark.size()) : answer;
}

std::optional<RepairedJson> RepairJson(std::string_view answer) {
  const std::string_view body = WithoutByteOrderMark(answer);
  RepairedJson repaired = Repairer(body).Run();
  // The mark counts as a repair, so an answer whose only fault is the mark still gets a result.
  if (body.size() != answer.size()) ++repaired.repairs;
  if (repaired.repairs == 0) return std::nullopt;
  return repaired;
}

}  // namespace collector
