/*
 * Converts between local text (GB18030, plus the two windows-936 single bytes) and UTF-8 in both
 * directions, with no state shared between calls. BMP characters go through the tables in
 * LocalTables.h, and supplementary characters are computed from the GB18030 four-byte linear
 * index. AppendUtf8 and AppendLocal copy ASCII runs in bulk with AsciiRun. They decode each other
 * character with CharacterAt or Utf8CharacterAt, and write it with AppendUtf8CodePoint or
 * AppendCodePoint. IsValidUtf8 walks the same way and stops at the first invalid character.
 */
#include "platform/LocalCode.h"

#include <cstdint>
#include <cstring>

#include "platform/LocalTables.h"

namespace platform::local_code {
namespace {

constexpr char32_t kEuro = 0x20AC;
// Only CharacterAt reads this byte; AppendCodePoint takes the euro's bytes from tables::kEncoded.
constexpr unsigned char kEuroByte = 0x80;
// Windows-936 reads the byte 0xFF, which begins no character, as this private-use character.
constexpr char32_t kByteFFCharacter = 0xF8F5;
constexpr unsigned char kByteFF = 0xFF;

// GB18030 four-byte sequences count through a linear index (LocalTables.h); supplementary code
// points start at 0x90308130 and follow in order.
constexpr std::uint32_t kSupplementaryStart = (0x90 - 0x81) * 12600;

// Mixed radix, last byte fastest: b4 has 10 values, b3 126, b2 10, so a b2 step is 1260 and a b1
// step 12600. For example, 81 30 81 30 gives 0, and 90 30 81 30 gives 15 * 12600 = 189000, which
// is kSupplementaryStart.
std::uint32_t LinearIndex(unsigned char b1, unsigned char b2, unsigned char b3, unsigned char b4) {
  return (b1 - 0x81U) * 12600 + (b2 - 0x30U) * 1260 + (b3 - 0x81U) * 10 + (b4 - 0x30U);
}

// The inverse of LinearIndex. Example: 189000 gives b4 0x30, then 18900 % 126 = 0 gives b3 0x81,
// then 150 gives b2 0x30 and b1 0x81 + 15 = 0x90, so 0x90308130. For U+10FFFF the first byte only
// reaches 0xE3, so it stays within range.
std::uint32_t FourBytesOf(std::uint32_t linear) {
  const std::uint32_t b4 = 0x30 + linear % 10;
  linear /= 10;
  const std::uint32_t b3 = 0x81 + linear % 126;
  linear /= 126;
  const std::uint32_t b2 = 0x30 + linear % 10;
  const std::uint32_t b1 = 0x81 + linear / 10;
  return b1 << 24 | b2 << 16 | b3 << 8 | b4;
}

// The length is read from the value, which works because two-byte leads are at least 0x81 and
// four-byte sequences start at 0x81000000. For example, 0xA2E3 is written as two bytes.
void AppendPacked(std::uint32_t packed, std::string& out) {
  if (packed >= 0x10000) {
    const char four[] = {static_cast<char>(packed >> 24), static_cast<char>(packed >> 16),
                         static_cast<char>(packed >> 8), static_cast<char>(packed)};
    out.append(four, 4);
  } else if (packed >= 0x100) {
    const char two[] = {static_cast<char>(packed >> 8), static_cast<char>(packed)};
    out.append(two, 2);
  } else {
    out.push_back(static_cast<char>(packed));
  }
}

// Plain UTF-8 by range, with no checks. Its callers pass at most U+10FFFF, so the four-byte lead
// never exceeds 0xF4.
void AppendUtf8CodePoint(char32_t c, std::string& out) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    const char two[] = {static_cast<char>(0xC0 | c >> 6), static_cast<char>(0x80 | (c & 0x3F))};
    out.append(two, 2);
  } else if (c < 0x10000) {
    const char three[] = {static_cast<char>(0xE0 | c >> 12),
                          static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                          static_cast<char>(0x80 | (c & 0x3F))};
    out.append(three, 3);
  } else {
    const char four[] = {
        static_cast<char>(0xF0 | c >> 18), static_cast<char>(0x80 | ((c >> 12) & 0x3F)),
        static_cast<char>(0x80 | ((c >> 6) & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
    out.append(four, 4);
  }
}

// The length of the run of ASCII bytes at `at`.
std::size_t AsciiRun(std::string_view bytes, std::size_t at) {
  // Tests eight bytes at a time and stops at the first word with any high bit set; the byte loop
  // then finds the exact end. memcpy avoids an unaligned read.
  std::size_t end = at;
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  while (end + 8 <= bytes.size()) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes.data() + end, 8);
    if (word & kHighBits) break;
    end += 8;
  }
  while (end < bytes.size() && static_cast<unsigned char>(bytes[end]) < 0x80) {
    ++end;
  }
  return end - at;
}

}  // namespace

// The caller ensures that `at` is in range. The leads C0, C1 and F5 up are refused. The second
// byte's range is narrowed to refuse overlong forms (E0, F0), surrogates (ED) and values above
// U+10FFFF (F4). On failure the length is the bytes checked so far. For example, E0 80 fails at k
// = 1 with length 1, and E2 82 at the end of the text gives length 2.
Utf8Character Utf8CharacterAt(std::string_view utf8, std::size_t at) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(utf8[k]); };
  const unsigned char lead = byte(at);
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  char32_t c = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    c = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    c = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    c = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return {kReplacement, 1, false};
  }
  for (std::size_t k = 1; k < length; ++k) {
    if (at + k >= utf8.size()) return {kReplacement, k, false};
    const unsigned char next = byte(at + k);
    const unsigned char min = k == 1 ? low : 0x80;
    const unsigned char max = k == 1 ? high : 0xBF;
    if (next < min || next > max) return {kReplacement, k, false};
    c = c << 6 | (next & 0x3F);
  }
  return {c, length, true};
}

// Surrogates reach kEncoded, which holds '?' for them. U+10000 maps to linear 189000, written as
// 90 30 81 30.
void AppendCodePoint(char32_t codePoint, std::string& out) {
  if (codePoint < 0x80) {
    out.push_back(static_cast<char>(codePoint));
  } else if (codePoint <= 0xFFFF) {
    AppendPacked(tables::kEncoded[codePoint], out);
  } else if (codePoint <= 0x10FFFF) {
    AppendPacked(FourBytesOf(kSupplementaryStart + (codePoint - 0x10000)), out);
  } else {
    out.push_back(kUnencodable);
  }
}

// There are 191 trails per lead, 0x40 to 0xFE, so lead 0x81 with trail 0x40 is index 0. 0x7F has a
// slot but is refused. A pair whose unit encodes back to different bytes gives nullopt.
std::optional<char16_t> RoundTripUnit(unsigned char lead, unsigned char trail) {
  if (lead < 0x81 || lead > 0xFE || trail < 0x40 || trail == 0x7F || trail == 0xFF) {
    return std::nullopt;
  }
  const char16_t unit = tables::kPairs[(lead - 0x81) * 191 + (trail - 0x40)];
  if (unit == 0 || tables::kEncoded[unit] != (std::uint32_t{lead} << 8 | trail)) {
    return std::nullopt;
  }
  return unit;
}

// The single bytes 0x80 and 0xFF are taken before a second byte is looked at. A malformed
// four-byte start, or a bad trail, consumes 1 byte so that the next byte is read again as a lead.
Character CharacterAt(std::string_view local, std::size_t at) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(local[k]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return {lead, 1};
  if (lead == kEuroByte) return {kEuro, 1};
  if (lead == kByteFF) return {kByteFFCharacter, 1};
  if (at + 1 >= local.size()) return {kReplacement, 1};
  const unsigned char second = byte(at + 1);
  if (second >= 0x30 && second <= 0x39) {
    if (at + 3 >= local.size() || byte(at + 2) < 0x81 || byte(at + 2) > 0xFE ||
        byte(at + 3) < 0x30 || byte(at + 3) > 0x39) {
      return {kReplacement, 1};
    }
    const std::uint32_t linear = LinearIndex(lead, second, byte(at + 2), byte(at + 3));
    if (linear < tables::kBmpFourByteCount) {
      const char16_t unit = tables::kFourBytes[linear];
      return {unit == 0 ? kReplacement : unit, 4};
    }
    const std::uint32_t supplementary = linear - kSupplementaryStart;
    // Checking `linear` first matters: below kSupplementaryStart the unsigned subtraction wraps
    // around. A linear index between kBmpFourByteCount and that start falls through to a four-byte
    // replacement.
    if (linear >= kSupplementaryStart && supplementary <= 0x10FFFF - 0x10000) {
      return {0x10000 + supplementary, 4};
    }
    return {kReplacement, 4};
  }
  if (second < 0x40 || second == 0x7F || second == 0xFF) return {kReplacement, 1};
  const char16_t unit = tables::kPairs[(lead - 0x81) * 191 + (second - 0x40)];
  return {unit == 0 ? kReplacement : unit, 2};
}

void AppendUtf8(std::string_view local, std::string& out) {
  // The extra half covers two-byte characters, which become at most three UTF-8 bytes. The single
  // bytes 0x80 and 0xFF grow threefold, so the string may still reallocate.
  out.reserve(out.size() + local.size() + local.size() / 2);
  for (std::size_t at = 0; at < local.size();) {
    const std::size_t ascii = AsciiRun(local, at);
    out.append(local.data() + at, ascii);
    at += ascii;
    if (at == local.size()) break;
    const Character character = CharacterAt(local, at);
    AppendUtf8CodePoint(character.codePoint, out);
    at += character.length;
  }
}

void AppendLocal(std::string_view utf8, std::string& out) {
  // This is only a guess: some characters below U+0800 take four local bytes.
  out.reserve(out.size() + utf8.size());
  for (std::size_t at = 0; at < utf8.size();) {
    const std::size_t ascii = AsciiRun(utf8, at);
    out.append(utf8.data() + at, ascii);
    at += ascii;
    if (at == utf8.size()) break;
    const Utf8Character character = Utf8CharacterAt(utf8, at);
    AppendCodePoint(character.codePoint, out);
    at += character.length;
  }
}

bool IsValidUtf8(std::string_view utf8) {
  // Shares AppendLocal's walk but only tests validity. ASCII runs are skipped without decoding.
  for (std::size_t at = 0; at < utf8.size();) {
    at += AsciiRun(utf8, at);
    if (at == utf8.size()) break;
    const Utf8Character character = Utf8CharacterAt(utf8, at);
    if (!character.valid) return false;
    at += character.length;
  }
  return true;
}

}  // namespace platform::local_code
