#pragma once

// The values an option of tervane-collect takes from a table of the collector's, as its error
// messages and its help name them.

#include <array>
#include <string_view>
#include <vector>

namespace app {

// The command-line names of a table's rows that are values of its option: every interface, and
// the listings of the post itself (a kind read under another has an option of its own).
template <typename Row, std::size_t N>
std::vector<std::string_view> ValueNames(const std::array<Row, N>& rows) {
  std::vector<std::string_view> names;
  for (const Row& row : rows) {
    if constexpr (requires { row.IsPostListing(); }) {
      if (!row.IsPostListing()) continue;
    }
    names.push_back(row.cliName);
  }
  return names;
}

}  // namespace app
