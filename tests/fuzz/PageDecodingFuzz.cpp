// Any page bytes as a server might send them, with or without byte-order marks and meta
// declarations, turned into local text.

#include "FuzzInput.h"
#include "web/PageDecoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view page(reinterpret_cast<const char*>(data), size);
  (void)web::SniffMetaCharset(page);
  (void)web::DecodePageText(page);
  return 0;
}
