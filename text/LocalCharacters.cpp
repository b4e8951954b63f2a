#include "text/LocalCharacters.h"

#include <array>
#include <atomic>
#include <cstdint>

#include "platform/CodePage.h"

namespace text::local {
namespace {

// An entry of 0 is not known yet. Two threads that fill the same entry write the same value,
// so relaxed loads and stores suffice.
constexpr std::uint32_t kKnown = 1U << 31;
constexpr std::uint32_t kRoundTrips = 1U << 30;

// By (lead - 0x81) * 256 + trail: kKnown, kRoundTrips when the pair comes back the same, and the
// unit in the low 16 bits.
std::array<std::atomic<std::uint32_t>, std::size_t{126} * 256> g_pairs{};
// By unit: kKnown, the byte count (0 to 2) in bits 16-17 and the bytes in the low 16 bits
// (first byte high).
std::array<std::atomic<std::uint32_t>, 65536> g_encoded{};

std::uint32_t PairEntry(unsigned char lead, unsigned char trail) {
  const char pair[] = {static_cast<char>(lead), static_cast<char>(trail)};
  std::u16string units;
  if (!platform::CodePageConverter(platform::kLocalCodePage).Decode({pair, 2}, units) ||
      units.size() != 1 || (units[0] >= 0xD800 && units[0] <= 0xDFFF)) {
    return kKnown;
  }
  std::string back;
  AppendEncoded(units[0], back);
  const bool same = back == std::string_view(pair, 2);
  return kKnown | (same ? kRoundTrips : 0) | units[0];
}

std::uint32_t EncodedEntry(char16_t unit) {
  std::string bytes;
  const bool encoded =
      platform::CodePageConverter(platform::kLocalCodePage).Encode({&unit, 1}, bytes);
  const auto byte = [&](std::size_t i) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i]));
  };
  // The converter writes nothing for a default-ignorable character it cannot hold.
  if (!encoded || bytes.size() > 2) return kKnown | 1U << 16 | '?';
  if (bytes.empty()) return kKnown;
  const std::uint32_t packed = bytes.size() == 2 ? byte(0) << 8 | byte(1) : byte(0);
  return kKnown | static_cast<std::uint32_t>(bytes.size()) << 16 | packed;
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
  if (unit < 0x80) {
    out.push_back(static_cast<char>(unit));
    return;
  }
  std::atomic<std::uint32_t>& slot = g_encoded[unit];
  std::uint32_t entry = slot.load(std::memory_order_relaxed);
  if (entry == 0) {
    entry = EncodedEntry(unit);
    slot.store(entry, std::memory_order_relaxed);
  }
  const std::uint32_t length = (entry >> 16) & 3;
  if (length == 2) out.push_back(static_cast<char>((entry >> 8) & 0xFF));
  if (length >= 1) out.push_back(static_cast<char>(entry & 0xFF));
}

}  // namespace text::local
