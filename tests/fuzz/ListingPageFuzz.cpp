// Any listing page read as like items or as comment and repost items, decoded already and as it
// came, with any line template, one after the other so that the entry carried over is used too.

#include "FuzzInput.h"
#include "collector/lines/EntryLine.h"
#include "collector/lines/ListingLines.h"
#include "collector/service/ClassicListing.h"

namespace {

text::DateTime FixedToday() {
  return {.year = 2026, .month = 12, .day = 11};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input(data, size);
  const std::uint8_t switches = input.Byte();
  const collector::ItemShape shape =
      (switches & 1) != 0 ? collector::ItemShape::kLiker : collector::ItemShape::kUserLink;
  const bool dateOnly = (switches & 4) != 0;
  const std::string_view lineTemplate =
      (switches & 8) != 0 ? input.Text() : collector::kDefaultLineTemplate;
  const std::string_view page = input.Rest();

  const collector::ClassicListingReader reader("weibo.com");
  collector::ListingLines lines(&FixedToday);
  (void)lines.Lines(reader.ReadDecoded(page, shape), lineTemplate, dateOnly);
  (void)lines.Lines(reader.Read(page, shape), lineTemplate, dateOnly);
  return 0;
}
