// List-driven replacement with any lists, separators, limits and switches.

#include "FuzzInput.h"
#include "text/MarkerExtraction.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input(data, size);
  const bool caseSensitive = input.Flag();
  const bool fillFromFirst = input.Flag();
  const text::Index maxPerItem = input.Integer();
  const std::string_view separator = input.Text();
  const std::string_view findList = input.Text();
  const std::string_view replaceList = input.Text();
  text::Text target(input.Rest());
  const text::Text result = text::ReplaceMany(target, findList, replaceList, caseSensitive,
                                              fillFromFirst, separator, maxPerItem);
  fuzz::Require(result == target, "the result is also left in the caller's text");
  return 0;
}
