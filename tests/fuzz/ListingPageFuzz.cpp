// Any decoded listing page read as like items or as comment and repost items, with any line
// template, twice in a row so that the entry carried from page to page is used too.

#include "FuzzInput.h"
#include "collector/ListingPage.h"
#include "collector/ValuePanel.h"

namespace {

text::DateTime FixedToday() {
  return {.year = 2026, .month = 12, .day = 11};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input(data, size);
  collector::ValuePanel panel;
  const std::uint8_t switches = input.Byte();
  panel.inputs.like = (switches & 1) != 0;
  panel.inputs.repost = (switches & 2) != 0;
  panel.inputs.dateOnly = (switches & 4) != 0;
  const std::string_view lineTemplate =
      (switches & 8) != 0 ? input.Text() : collector::kDefaultLineTemplate;
  const std::string_view page = input.Rest();

  collector::PostListingReader reader("weibo.com", panel, &FixedToday);
  (void)reader.CollectListingPage(page, lineTemplate);
  (void)reader.CollectListingPage(page, lineTemplate);
  return 0;
}
