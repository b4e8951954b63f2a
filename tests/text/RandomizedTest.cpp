// Randomised comparisons against plain reference implementations, over small alphabets that
// make GBK lead bytes, trail bytes, letters of both cases, escapes and line breaks collide often.

#include <gtest/gtest.h>

#include <limits>
#include <random>

#include "text/EscapeDecoding.h"
#include "text/MarkerExtraction.h"
#include "text/TextOps.h"

namespace {

using text::Index;
using text::Text;

Text RandomText(std::mt19937& random, std::string_view alphabet, std::size_t maxLength) {
  std::uniform_int_distribution<std::size_t> length(0, maxLength);
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  Text out(length(random), ' ');
  for (char& c : out) {
    c = alphabet[pick(random)];
  }
  return out;
}

// The character walk stated the simple way: step one character at a time from `from` and try
// the needle at every character start.
// Mostly 'z', which no alphabet below holds, with a byte of `alphabet` here and there: long
// stretches without a candidate, which the scans cross sixteen bytes at a time.
Text SparseText(std::mt19937& random, std::string_view alphabet, std::size_t maxLength) {
  Text out = RandomText(random, alphabet, maxLength);
  std::bernoulli_distribution filler(0.94);
  for (char& c : out) {
    if (filler(random)) c = 'z';
  }
  return out;
}

std::vector<std::size_t> ReferenceMatches(const Text& text, const Text& needle, std::size_t from,
                                          bool ignoreCase, bool overlapping) {
  const auto fold = [&](char c, bool foldable) {
    return ignoreCase && foldable && c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
  };
  const auto matchesAt = [&](std::size_t i) {
    bool trail = false;
    for (std::size_t k = 0; k < needle.size(); ++k) {
      if (fold(text[i + k], !trail) != fold(needle[k], !trail)) return false;
      trail = !trail && static_cast<unsigned char>(needle[k]) >= 0x80;
    }
    return true;
  };
  std::vector<std::size_t> found;
  std::size_t i = from;
  while (i + needle.size() <= text.size()) {
    if (matchesAt(i)) {
      found.push_back(i);
      if (!overlapping) {
        i += needle.size();
        continue;
      }
    }
    i += static_cast<unsigned char>(text[i]) >= 0x80 ? 2 : 1;
  }
  return found;
}

constexpr std::string_view kGbkAlphabet = "aAbB<\xB0\xA1\x41\x61";

TEST(RandomizedTest, SearchesAgreeWithTheCharacterWalk) {
  std::mt19937 random(20261211);
  for (int round = 0; round < 20000; ++round) {
    // Long enough texts for the searches that look at sixteen places at a time.
    const Text text = round % 4 == 1   ? SparseText(random, kGbkAlphabet, 200)
                      : round % 4 == 0 ? RandomText(random, kGbkAlphabet, 70)
                                       : RandomText(random, kGbkAlphabet, 24);
    Text needle = RandomText(random, kGbkAlphabet, 3);
    // push_back rather than assigning "a": GCC 12 at -O3 warns falsely (-Wrestrict) about that.
    if (needle.empty()) needle.push_back('a');
    const std::size_t from = std::uniform_int_distribution<std::size_t>(0, 4)(random);
    const bool ignoreCase = round % 2 == 0;
    SCOPED_TRACE(testing::Message() << "text " << testing::PrintToString(text) << " needle "
                                    << testing::PrintToString(needle) << " from " << from);

    const auto matches = ReferenceMatches(text, needle, from, ignoreCase, true);
    const Index expectedFind =
        from >= text.size() || matches.empty() ? -1 : static_cast<Index>(matches.front()) + 1;
    ASSERT_EQ(text::Find(text, needle, static_cast<Index>(from) + 1, ignoreCase), expectedFind);

    const auto fromStart = ReferenceMatches(text, needle, 0, ignoreCase, true);
    ASSERT_EQ(text::FindLast(text, needle, std::nullopt, ignoreCase),
              fromStart.empty() ? -1 : static_cast<Index>(fromStart.back()) + 1);

    const auto replaced = ReferenceMatches(text, needle, 0, false, false);
    Text expectedReplace;
    std::size_t copied = 0;
    for (std::size_t at : replaced) {
      expectedReplace += text.substr(copied, at - copied) + "#";
      copied = at + needle.size();
    }
    expectedReplace += text.substr(copied);
    ASSERT_EQ(text::ReplaceText(text, needle, "#"), expectedReplace);
  }
}

TEST(RandomizedTest, ViewCutsAgreeWithCopyingCuts) {
  // Quotes for the tolerant retry, letters of both cases, GBK characters whose trail bytes are
  // marker bytes.
  constexpr std::string_view kMarkupAlphabet = "<>\"=aAbB\xB0\xA1\x95<\x95\"";
  std::mt19937 random(1213);
  for (int round = 0; round < 20000; ++round) {
    const Text text = RandomText(random, kMarkupAlphabet, 30);
    Text start = RandomText(random, kMarkupAlphabet, 3);
    Text end = RandomText(random, kMarkupAlphabet, 3);
    if (start.empty()) start.push_back('<');
    if (end.empty()) end.push_back('>');
    text::Index viewAt = 1 + round % 4;
    text::Index copyAt = viewAt;
    ASSERT_EQ(text::CutBetween(text, start, end, &viewAt),
              text::TextBetween(text, start, end, 0, 0, &copyAt));
    ASSERT_EQ(viewAt, copyAt);
    ASSERT_EQ(text::CutBetweenTolerant(text, start, end),
              text::TextBetweenTolerant(text, start, end, nullptr, false, 0, 0, true));
  }
}

TEST(RandomizedTest, DecodingBytesMatchesDecodingUnits) {
  // Escapes, stand-ins, line breaks, GBK characters (’ among them), stray high bytes and percent
  // signs: the byte-wise reading and the reading of units must agree on all of them.
  constexpr std::string_view kEscapeAlphabet =
      "\\\\\\xu0147%%{$}'\r\nab\xB0\xA1\xC4\xE3\xA1\xAF\x80\xFF/\"";
  std::mt19937 random(1211);
  for (int round = 0; round < 20000; ++round) {
    const Text escaped = round % 4 == 1 ? SparseText(random, kEscapeAlphabet, 200)
                                        : RandomText(random, kEscapeAlphabet, 40);
    ASSERT_EQ(text::DecodeEscapes(escaped), text::detail::DecodeEscapesThroughUnits(escaped))
        << testing::PrintToString(escaped);
  }
}

}  // namespace
