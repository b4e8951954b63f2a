// Decoding any escaped listing markup byte by byte and through UTF-16 units: both give the same.

#include "FuzzInput.h"
#include "text/EscapeDecoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input(data, size);
  const std::string_view escaped = input.Rest();
  const text::Text decoded = text::DecodeEscapes(escaped);
  fuzz::Require(decoded == text::detail::DecodeEscapesThroughUnits(escaped),
                "bytes decode as units do");
  fuzz::Require(decoded.find('\0') == text::Text::npos, "a decoded NUL is dropped");
  return 0;
}
