#pragma once

// The local spelling of every BMP code point and the reverse. They are made from ICU's GB18030
// converter when Tervane is built (MakeLocalTables.cpp writes them as constant data), so that a
// process spends nothing on them at its start and touches only the pages it reads.

#include <cstddef>
#include <cstdint>

namespace platform::local_code::tables {

// GB18030 four-byte sequences count through a linear index (b1 0x81-0xFE, b2 0x30-0x39, b3
// 0x81-0xFE, b4 0x30-0x39); the first this many spell the BMP characters without a two-byte form.
inline constexpr std::uint32_t kBmpFourByteCount = 39420;
inline constexpr std::size_t kPairCount = std::size_t{126} * 191;

// By BMP unit: its local bytes packed first byte highest; the length follows from the value
// (below 0x100 one byte, below 0x10000 two, else four). Surrogates hold "?".
extern const std::uint32_t kEncoded[0x10000];
// By (lead - 0x81) * 191 + (trail - 0x40): the unit a two-byte pair spells; 0 where none.
extern const char16_t kPairs[kPairCount];
// By linear index: the unit a four-byte sequence spells; 0 where none.
extern const char16_t kFourBytes[kBmpFourByteCount];

}  // namespace platform::local_code::tables
