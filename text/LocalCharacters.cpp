#include "text/LocalCharacters.h"

#include <array>
#include <atomic>
#include <cstdint>

#include "platform/LocalCode.h"

namespace text::local {
namespace {

// An entry of 0 is not known yet. Two threads that fill the same entry write the same value,
// so relaxed loads and stores suffice.
constexpr std::uint32_t kKnown = 1U << 31;
constexpr std::uint32_t kRoundTrips = 1U << 30;

// By (lead - 0x81) * 256 + trail: kKnown, kRoundTrips when the pair comes back the same, and the
// unit in the low 16 bits.
std::array<std::atomic<std::uint32_t>, std::size_t{126} * 256> g_pairs{};

std::uint32_t PairEntry(unsigned char lead, unsigned char trail) {
  const char pair[] = {static_cast<char>(lead), static_cast<char>(trail)};
  const platform::local_code::Character character = platform::local_code::CharacterAt({pair, 2}, 0);
  if (character.length != 2 || character.codePoint > 0xFFFF) return kKnown;
  std::string back;
  platform::local_code::AppendCodePoint(character.codePoint, back);
  const bool same = back == std::string_view(pair, 2);
  return kKnown | (same ? kRoundTrips : 0) | character.codePoint;
}

}  // namespace

std::optional<char16_t> RoundTripUnit(unsigned char lead, unsigned char trail) {
  if (lead < 0x81 || lead > 0xFE) return std::nullopt;
  std::atomic<std::uint32_t>& slot = g_pairs[(lead - 0x81) * 256 + trail];
  std::uint32_t entry = slot.load(std::memory_order_relaxed);
  if (entry == 0) {
    entry = PairEntry(lead, trail);
    slot.store(entry, std::memory_order_relaxed);
  }
  if (!(entry & kRoundTrips)) return std::nullopt;
  return static_cast<char16_t>(entry & 0xFFFF);
}

void AppendEncoded(char16_t unit, std::string& out) {
  platform::local_code::AppendCodePoint(unit, out);
}

}  // namespace text::local
