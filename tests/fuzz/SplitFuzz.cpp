// Splitting any text at any delimiter: the pieces joined by the delimiter give the text back
// (without a final delimiter, whose empty piece is dropped).

#include "FuzzInput.h"
#include "text/TextOps.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input(data, size);
  const std::string_view delimiter = input.Text();
  const std::string_view whole = input.Rest();
  const text::TextList pieces = text::Split(whole, delimiter);
  text::Text joined;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) joined += delimiter;
    joined += pieces[i];
  }
  fuzz::Require(joined == whole || joined + text::Text(delimiter) == whole,
                "the pieces make up the text");
  return 0;
}
