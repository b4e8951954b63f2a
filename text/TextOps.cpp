/*
 * Byte-string helpers for GBK text, using 1-based byte positions and -1 for no match. Searching,
 * replacing and splitting go through gbk::ForEachMatch: its callback receives each match's byte
 * offset and returns either the offset to resume from or kStop. Cuts by position (Left, Right,
 * Mid, ReplaceRange) clip their arguments to the text and ignore character boundaries. AddClamped
 * and SubtractClamped saturate, so position arithmetic on caller values cannot wrap.
 */
#include "text/TextOps.h"

#include <algorithm>
#include <limits>

#include "text/Conversions.h"
#include "text/Gbk.h"

namespace text {
namespace {

// Both bytes of an ideographic space have this value, and IsIdeographicSpaceAt needs two of them
// in a row.
constexpr unsigned char kIdeographicSpaceByte = 0xA1;

std::size_t ToSize(Index n) {
  return static_cast<std::size_t>(n);
}

bool IsIdeographicSpaceAt(TextView text, std::size_t i) {
  // The i + 1 check makes a lone 0xA1 as the last byte not count, so the text is never read past
  // its end.
  return i + 1 < text.size() && static_cast<unsigned char>(text[i]) == kIdeographicSpaceByte &&
         static_cast<unsigned char>(text[i + 1]) == kIdeographicSpaceByte;
}

}  // namespace

Index AddClamped(Index a, Index b) {
  Index sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  // On overflow the sign of b gives the direction: max + 1 stays max, and min + -1 stays min.
  return b > 0 ? std::numeric_limits<Index>::max() : std::numeric_limits<Index>::min();
}

Index SubtractClamped(Index a, Index b) {
  Index difference = 0;
  if (!__builtin_sub_overflow(a, b, &difference)) return difference;
  // Subtracting a negative b can only overflow upward, and a positive one downward;
  // SubtractClamped(min, 1) gives min, which Find then raises to 0.
  return b < 0 ? std::numeric_limits<Index>::max() : std::numeric_limits<Index>::min();
}

int CompareText(TextView a, TextView b, bool caseSensitive) {
  const std::size_t common = std::min(a.size(), b.size());
  bool trailByte = false;  // boundaries agree in both texts while their bytes are equal
  for (std::size_t i = 0; i < common; ++i) {
    char x = a[i];
    char y = b[i];
    // Folding is applied only to bytes that start a character, because a trail byte of a two-byte
    // character may fall in the ASCII letter range and must compare as it is.
    if (!caseSensitive && !trailByte) {
      x = gbk::FoldAscii(x);
      y = gbk::FoldAscii(y);
    }
    if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y) ? -1 : 1;
    // The next byte is a trail byte only when this byte started a character and is a lead byte, so
    // a trail byte never begins another pair.
    trailByte = !trailByte && gbk::IsLeadByte(a[i]);
  }
  if (a.size() == b.size()) return 0;
  // When one text is a prefix of the other, the shorter sorts first: "ab" against "abc" gives -1.
  return a.size() < b.size() ? -1 : 1;
}

Text Left(TextView text, Index n) {
  if (n <= 0) return {};
  // The count is clipped to the length: Left("abcdef", 10) gives the whole text.
  return Text(text.substr(0, ToSize(std::min(n, Length(text)))));
}

Text Right(TextView text, Index n) {
  if (n <= 0) return {};
  const Index take = std::min(n, Length(text));
  // Right("abcdef", 2) takes substr(4), which is "ef".
  return Text(text.substr(text.size() - ToSize(take)));
}

Text Mid(TextView text, Index start, Index count) {
  if (start < 1 || start > Length(text) || count <= 0) return {};
  // Mid("abcdef", 5, 10) starts at offset 4 and takes min(10, 6 - 5 + 1) = 2 bytes, giving "ef".
  return Text(text.substr(ToSize(start - 1), ToSize(std::min(count, Length(text) - start + 1))));
}

Index Find(TextView text, TextView needle, Index start, bool ignoreCase) {
  // Any start of 1 or below searches from offset 0; a start of 3 searches from byte offset 2.
  const Index b = std::max<Index>(SubtractClamped(start, 1), 0);
  if (b >= Length(text)) return kNotFound;
  if (needle.empty()) return 1;  // found at 1, whatever the start: callers rely on it
  Index found = kNotFound;
  gbk::ForEachMatch(text, gbk::Needle(needle, ignoreCase), ToSize(b), [&](std::size_t i) {
    found = static_cast<Index>(i) + 1;
    // Only the first match is wanted, so the walk stops there.
    return gbk::kStop;
  });
  return found;
}

Index FindLast(TextView text, TextView needle, std::optional<Index> limit, bool ignoreCase) {
  TextView searched = text;
  if (limit) {
    const Index b = std::max<Index>(SubtractClamped(*limit, 1), 0);
    // A limit of 1 or less leaves no byte before it to search.
    if (b == 0) return kNotFound;
    // A limit of 4 on "abcdef" keeps "abc", which is bytes 1 to 3.
    searched = text.substr(0, ToSize(std::min(b, Length(text))));
  }
  if (needle.empty()) return searched.empty() ? kNotFound : 1;
  Index last = kNotFound;
  gbk::ForEachMatch(searched, gbk::Needle(needle, ignoreCase), 0, [&](std::size_t i) {
    last = static_cast<Index>(i) + 1;
    // Resuming one character after the match start lets overlapping matches count, so the last
    // start wins: "aaa" searched for "aa" gives 2.
    return i + gbk::CharWidth(searched, i);
  });
  return last;
}

Text ReplaceText(TextView text, TextView find, TextView replacement, Index count,
                 bool caseSensitive) {
  if (text.empty() || find.empty() || count == 0) return Text(text);
  const gbk::Needle needle(find, !caseSensitive);
  Text out;
  out.reserve(text.size());
  std::size_t copied = 0;  // bytes of `text` already in `out`
  Index replaced = 0;
  gbk::ForEachMatch(text, needle, 0, [&](std::size_t i) {
    out.append(text, copied, i - copied);
    out.append(replacement);
    copied = i + find.size();
    // Resuming after the whole match keeps replacements from overlapping; a count of 2 stops after
    // the second replacement.
    return count < 0 || ++replaced < count ? copied : gbk::kStop;
  });
  out.append(text, copied);
  return out;
}

Text ReplaceRange(TextView text, Index start, Index length, TextView replacement) {
  // The start becomes an offset from 0 to Length, so a start past the end appends the replacement.
  const std::size_t p = ToSize(std::clamp<Index>(SubtractClamped(start, 1), 0, Length(text)));
  // "abcdef" with start 5 and length 10 gives p = 4 and removed = 2, so the removal stops at the
  // end.
  const std::size_t removed = length <= 0 ? 0 : std::min(ToSize(length), text.size() - p);
  Text out;
  out.reserve(text.size() - removed + replacement.size());
  out.append(text, 0, p).append(replacement).append(text, p + removed);
  return out;
}

TextList Split(TextView text, TextView delimiter) {
  TextList pieces;
  if (text.empty()) return pieces;
  if (delimiter.empty()) {
    pieces.emplace_back(text);
    return pieces;
  }
  std::size_t pieceStart = 0;
  // The delimiter is always matched with case.
  gbk::ForEachMatch(text, gbk::Needle(delimiter, false), 0, [&](std::size_t i) {
    pieces.emplace_back(text.substr(pieceStart, i - pieceStart));
    pieceStart = i + delimiter.size();
    return pieceStart;
  });
  // "a,b," gives "a" and "b", while ",a" gives "" and "a".
  if (pieceStart < text.size()) pieces.emplace_back(text.substr(pieceStart));
  return pieces;
}

namespace {

// `text` without the characters at either end for which `isBlank(c)` holds, where `c` is the
// single byte of an ASCII character; an ideographic space counts as blank too.
template <typename IsBlank>
Text TrimWith(TextView text, IsBlank isBlank) {
  const auto blankAt = [&](std::size_t k) {
    // blankAt is only called at character starts, since both loops step by CharWidth.
    return isBlank(text[k]) || IsIdeographicSpaceAt(text, k);
  };
  std::size_t i = 0;
  while (i < text.size() && blankAt(i)) {
    i += gbk::CharWidth(text, i);
  }
  // The end can only be found by walking characters from the first kept one.
  std::size_t end = i;
  for (std::size_t k = i; k < text.size();) {
    const std::size_t width = gbk::CharWidth(text, k);
    // end moves past each non-blank character, so trailing blanks stay out; an all-blank text
    // leaves end equal to i and gives empty.
    if (!blankAt(k)) end = k + width;
    k += width;
  }
  return Text(text.substr(i, end - i));
}

}  // namespace

Text Trim(TextView text) {
  return TrimWith(text, [](char c) { return c == ' '; });
}

Text TrimBlanks(TextView text) {
  // The range '\t' to '\r' covers tab, LF, vertical tab, form feed and CR.
  return TrimWith(text, [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

Text ToLower(TextView text) {
  Text out(text);
  // Stepping by character width means only first bytes are folded, and trail bytes stay as they
  // are.
  for (std::size_t i = 0; i < out.size(); i += gbk::CharWidth(out, i)) {
    out[i] = gbk::FoldAscii(out[i]);
  }
  return out;
}

Text Spaces(Index n) {
  if (n < 1 || n > kMaxGeneratedBytes) return {};
  return Text(ToSize(n), ' ');
}

}  // namespace text
