// Cutting between markers with any markers, shifts, start positions and directions, walking on
// as a listing reader does. With both markers given, every cut is a piece of the text.

#include "FuzzInput.h"
#include "text/MarkerExtraction.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input(data, size);
  const bool tolerant = input.Flag();
  const bool reverse = input.Flag();
  const bool quotes = input.Flag();
  const text::Index startShift = input.Integer();
  const text::Index endShift = input.Integer();
  text::Index position = input.Integer();
  const std::string_view startMarker = input.Text();
  const std::string_view endMarker = input.Text();
  const std::string_view page = input.Rest();

  for (int step = 0; step < 64; ++step) {
    const text::Index before = position;
    const text::Text cut = tolerant
                               ? text::TextBetweenTolerant(page, startMarker, endMarker, &position,
                                                           reverse, startShift, endShift, quotes)
                               : text::TextBetween(page, startMarker, endMarker, startShift,
                                                   endShift, &position, reverse, quotes);
    if (!startMarker.empty() && !endMarker.empty()) {
      fuzz::Require(cut.empty() || page.find(cut) != std::string_view::npos,
                    "a cut is a piece of the text");
    }
    if (position == before) break;
  }
  return 0;
}
