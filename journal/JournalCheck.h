#pragma once

// A journal's tables and values are input like any file's: one that lacks a table or a column,
// or holds a value no run could have written, is refused with a reason before anything uses it.

#include <optional>
#include <string>

namespace journal {

class Database;

// The largest page a list can go on from; a next page beyond it is no value a run wrote.
inline constexpr long long kMaxNextPage = 100'000'000;

// Why the journal in `database`, of schema `version`, is damaged, after "it "; nothing when its
// tables and values are whole.
std::optional<std::string> DamageIn(Database& database, int version);

}  // namespace journal
