#pragma once

// Reading a fuzz input as the arguments of a call: single bytes for switches, a compact form
// for integers (small values, with the limits reachable), and texts separated by NUL bytes.
// Whatever is missing reads as 0 or the empty text, so every input is a valid call.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>

namespace fuzz {

class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size)
      : m_rest(reinterpret_cast<const char*>(data), size) {}

  std::uint8_t Byte() {
    if (m_rest.empty()) return 0;
    const auto byte = static_cast<std::uint8_t>(m_rest.front());
    m_rest.remove_prefix(1);
    return byte;
  }
  bool Flag() { return (Byte() & 1) != 0; }

  // One byte: -120 to 120 as it is, or one of the limits, or 8 raw bytes that follow.
  std::int64_t Integer() {
    const auto code = static_cast<std::int8_t>(Byte());
    switch (code) {
      case 121:
        return std::numeric_limits<std::int32_t>::max();
      case 122:
        return std::numeric_limits<std::int32_t>::min();
      case 123:
        return std::numeric_limits<std::int64_t>::max();
      case 124:
        return std::numeric_limits<std::int64_t>::min();
      case 125: {
        std::uint64_t raw = 0;
        for (int i = 0; i < 8; ++i) {
          raw = raw << 8 | Byte();
        }
        return static_cast<std::int64_t>(raw);
      }
      default:
        return code;
    }
  }

  // The bytes up to the next NUL (which is consumed), or the rest.
  std::string_view Text() {
    const std::size_t end = m_rest.find('\0');
    const std::string_view text = m_rest.substr(0, end);
    m_rest.remove_prefix(end == std::string_view::npos ? m_rest.size() : end + 1);
    return text;
  }
  std::string_view Rest() {
    const std::string_view rest = m_rest;
    m_rest = {};
    return rest;
  }

 private:
  std::string_view m_rest;
};

// A broken promise of the code under test: said on standard error, then the run aborts, so the
// fuzzer keeps the input.
inline void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

}  // namespace fuzz
