#pragma once

// The one rule by which local text spells characters, both ways.
//
// Local text is GBK, and every character GBK lacks is written in its GB18030 form: it is
// GB18030 throughout. Windows-936 and GB18030 disagree on 82 two-byte pairs (A2E3, A8BC, A8BF,
// A989-A995, FE50-FEA0, ...): windows-936 reads them as private-use characters, GB18030 as the
// characters they now stand for ("€", "ḿ", "ǹ", "〾", "⿰", CJK radicals). Reading one table and
// writing the other turned those characters into private-use ones; here both ways follow
// GB18030. Every Unicode code point but the surrogates has exactly one local spelling and reads
// back as itself. "€" is written as GB18030's A2E3, not as windows-936's single byte 0x80, since
// every byte from 0x80 up begins a two-byte character in the text operations; the single bytes
// 0x80 ("€") and 0xFF (U+F8F5), which GB18030 lacks, are still read as windows-936 reads them.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform::local_code {

// What a lone surrogate, which no encoding can hold, is written as.
inline constexpr char kUnencodable = '?';
// What a byte sequence that spells no character reads as.
inline constexpr char32_t kReplacement = 0xFFFD;

// Appends the local bytes of `codePoint` (1, 2 or 4 bytes); a surrogate gives kUnencodable.
void AppendCodePoint(char32_t codePoint, std::string& out);

// The UTF-16 unit of the two-byte local character `lead trail` when it reads as one BMP unit
// that is written back as the same two bytes; nullopt for any other pair, which the caller
// reads with its context.
std::optional<char16_t> RoundTripUnit(unsigned char lead, unsigned char trail);

// The character at `at` in local text and the number of bytes it takes (at least 1).
struct Character {
  char32_t codePoint;
  std::size_t length;
};
Character CharacterAt(std::string_view local, std::size_t at);

// Appends local text as UTF-8 / UTF-8 as local text. Nothing is cut at a NUL. Invalid UTF-8
// bytes read as kReplacement, one for each maximal invalid run of a character's bytes.
void AppendUtf8(std::string_view local, std::string& out);
void AppendLocal(std::string_view utf8, std::string& out);

// Whether `utf8` is valid UTF-8 (no surrogates, nothing above U+10FFFF, shortest forms).
bool IsValidUtf8(std::string_view utf8);

// The UTF-8 character that starts at `at` (a byte of 0x80 or more): its code point and length,
// or, when its bytes are invalid, kReplacement, `valid` false and the length of the maximal
// invalid part (at least 1), which one replacement character stands for.
struct Utf8Character {
  char32_t codePoint;
  std::size_t length;
  bool valid;
};
Utf8Character Utf8CharacterAt(std::string_view utf8, std::size_t at);

}  // namespace platform::local_code
