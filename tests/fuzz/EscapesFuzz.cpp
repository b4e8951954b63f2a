// Decoding any escaped listing markup, whole and in pieces of any size: both give the same.

#include "FuzzInput.h"
#include "text/EscapeDecoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input(data, size);
  const std::size_t pieceBytes = 1 + input.Byte() % 64;
  const std::string_view escaped = input.Rest();
  const text::Text whole = text::DecodeEscapes(escaped);
  fuzz::Require(whole == text::detail::DecodeEscapesInPieces(escaped, pieceBytes),
                "pieces decode as the whole");
  fuzz::Require(whole.find('\0') == text::Text::npos, "a decoded NUL is dropped");
  return 0;
}
