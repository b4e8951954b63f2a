// Reading numbers from any text, and the way back for whole numbers.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "FuzzInput.h"
#include "text/Conversions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input(data, size);
  const std::int64_t wide = input.Integer();
  const std::string_view number = input.Rest();

  const std::int32_t integer = text::ToInteger(number);
  const double real = text::ToNumber(number);
  fuzz::Require(!std::isnan(real), "a read number is never NaN");
  // Any int32 that ToInteger returns must come back unchanged through ToText.
  fuzz::Require(text::ToInteger(text::ToText(integer)) == integer, "whole numbers read back");
  (void)text::ToInteger(real);
  (void)text::ToText(real);

  // Integer can give values beyond int32, up to the int64 limits. Written as text and read back,
  // those must land on the nearest int32 limit, so INT64_MAX reads back as 2147483647.
  const auto clamped = static_cast<std::int32_t>(std::clamp<std::int64_t>(
      wide, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
  fuzz::Require(text::ToInteger(text::ToText(wide)) == clamped, "wide numbers clamp");
  return 0;
}
