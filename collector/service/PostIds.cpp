#include "collector/service/PostIds.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <vector>

namespace collector {
namespace {

using text::TextView;

constexpr std::size_t kGroupCharacters = 4;
constexpr std::uint64_t kGroupLimit = 10'000'000;  // seven decimal digits per group

std::optional<std::uint64_t> Base62Digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 36;
  return std::nullopt;
}

std::optional<std::uint64_t> Decimal(TextView digits) {
  if (digits.empty() || digits.size() > 20) return std::nullopt;
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

bool IsCode(TextView segment) {
  return !segment.empty() &&
         std::all_of(segment.begin(), segment.end(), [](char c) { return Base62Digit(c); });
}

// Post codes are 8 to 10 characters long: the ids of 15 to 17 digits that posts have.
constexpr std::size_t kShortestCode = 8;
constexpr std::size_t kLongestCode = 10;

// The id a path segment names: all digits is the number itself, else a post code.
std::optional<std::uint64_t> IdOfSegment(TextView segment) {
  if (std::all_of(segment.begin(), segment.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return Decimal(segment);
  }
  if (segment.size() < kShortestCode || segment.size() > kLongestCode) return std::nullopt;
  return PostIdOfCode(segment);
}

// The path of an address split at its slashes, without scheme, host, query and fragment.
std::vector<TextView> PathSegments(TextView address) {
  address = address.substr(0, std::min(address.find_first_of("?#"), address.size()));
  if (const std::size_t scheme = address.find("://"); scheme != TextView::npos) {
    address.remove_prefix(scheme + 3);
  }
  std::vector<TextView> segments;
  while (!address.empty()) {
    const std::size_t slash = std::min(address.find('/'), address.size());
    segments.push_back(address.substr(0, slash));
    address.remove_prefix(std::min(slash + 1, address.size()));
  }
  if (!segments.empty()) segments.erase(segments.begin());  // the host
  while (!segments.empty() && segments.back().empty()) {
    segments.pop_back();
  }
  return segments;
}

bool IsUserId(TextView segment) {
  return !segment.empty() &&
         std::all_of(segment.begin(), segment.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::optional<std::uint64_t> PostIdOfCode(TextView code) {
  if (!IsCode(code)) return std::nullopt;
  std::uint64_t id = 0;
  bool leftmost = true;
  // The leftmost group holds what is left over after the groups of four from the right.
  std::size_t groupEnd = code.size() % kGroupCharacters;
  if (groupEnd == 0) groupEnd = kGroupCharacters;
  for (std::size_t start = 0; start < code.size(); start = groupEnd, groupEnd += kGroupCharacters) {
    std::uint64_t group = 0;
    for (const char c : code.substr(start, groupEnd - start)) {
      group = group * 62 + *Base62Digit(c);
    }
    if (!leftmost && group >= kGroupLimit) return std::nullopt;
    if (!leftmost && id > (UINT64_MAX - group) / kGroupLimit) return std::nullopt;
    id = leftmost ? group : id * kGroupLimit + group;
    leftmost = false;
  }
  return id;
}

std::optional<std::uint64_t> PostIdOfAddress(TextView address) {
  const std::vector<TextView> segments = PathSegments(address);
  if (segments.size() != 2) return std::nullopt;
  const TextView first = segments[0];
  const TextView second = segments[1];
  if (first == "detail" || first == "status") return IdOfSegment(second);
  // User and post: the user is a number.
  if (!IsUserId(first)) return std::nullopt;
  return IdOfSegment(second);
}

text::Text AuthorIdOfAddress(TextView address) {
  const std::vector<TextView> segments = PathSegments(address);
  if (segments.size() != 2 || !IsUserId(segments[0]) || !IdOfSegment(segments[1])) return {};
  return text::Text(segments[0]);
}

}  // namespace collector
