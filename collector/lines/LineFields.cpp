#include "collector/lines/LineFields.h"

namespace collector {
namespace {

using Fields = std::array<std::string_view, 5>;

// The values when the nickname ends at the comma `comma`: the next three commas end the id, the
// time and the address; nothing when there are fewer.
std::optional<Fields> CutAt(std::string_view line, std::size_t comma) {
  Fields fields;
  fields[0] = line.substr(1, comma - 1);
  std::size_t start = comma + 1;
  for (std::size_t field = 1; field < 4; ++field) {
    const std::size_t end = line.find(',', start);
    if (end == std::string_view::npos) return std::nullopt;
    fields[field] = line.substr(start, end - start);
    start = end + 1;
  }
  fields[4] = line.substr(start);
  return fields;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

// Whether `address` holds `id` as a number of its own, not as part of a longer one.
bool NamesId(std::string_view address, std::string_view id) {
  for (std::size_t at = address.find(id); at != std::string_view::npos;
       at = address.find(id, at + 1)) {
    const std::size_t end = at + id.size();
    if ((at == 0 || !IsDigit(address[at - 1])) &&
        (end == address.size() || !IsDigit(address[end]))) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::optional<Fields> DefaultLineFields(std::string_view line) {
  if (!line.starts_with('@')) return std::nullopt;
  const std::size_t first = line.find(',');
  if (first == std::string_view::npos) return std::nullopt;
  for (std::size_t comma = first; comma != std::string_view::npos;
       comma = line.find(',', comma + 1)) {
    const std::optional<Fields> fields = CutAt(line, comma);
    if (!fields) break;  // no later comma has three more after it either
    const std::string_view id = (*fields)[1];
    if (AllDigits(id) && NamesId((*fields)[3], id)) return fields;
  }
  return CutAt(line, first);
}

}  // namespace collector
