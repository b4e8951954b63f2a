// Any settings file content: a value is found or not, and one written into it is found again
// when the section, key and value fit on a line of their own.

#include "FuzzInput.h"
#include "settings/IniText.h"

namespace {

bool FitsOnALine(std::string_view part) {
  return part.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

bool IsPlainName(std::string_view name) {
  return !name.empty() && FitsOnALine(name) &&
         name.find_first_of("[]=; \t") == std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input(data, size);
  const std::string_view section = input.Text();
  const std::string_view key = input.Text();
  const std::string_view value = input.Text();
  const std::string_view content = input.Rest();

  (void)settings::FindIniValue(content, section, key);
  const text::Text written = settings::WithIniValue(content, section, key, value);
  if (IsPlainName(section) && IsPlainName(key) && FitsOnALine(value)) {
    const std::optional<text::TextView> found = settings::FindIniValue(written, section, key);
    fuzz::Require(found && *found == value, "a written value is read back");
  }
  return 0;
}
