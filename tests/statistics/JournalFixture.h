#pragma once

// Journals written through the journal's own interface, as a run writes them: small fixtures for
// the statistics and the charts.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "journal/RunJournal.h"

namespace test {

// One listed item; texts in UTF-8.
struct FixtureItem {
  std::string userId;
  std::optional<std::string> time{};  // as the service gave it
  std::optional<std::string> source{};
  std::string key{};       // the service's id of the item
  std::string nickname{};  // "用户" and the id when empty
  bool reply = false;      // listed under a comment
};

// One listing of a post: its items on one page, and how it ended.
struct FixtureListing {
  std::vector<FixtureItem> items;
  collector::PostCoverage end{};  // its collected count is the number of items (replies aside)
  bool ended = true;              // false: the run stopped before the listing's end
};

// A journal at `path` of a run over `addresses` reading `types` of each post, with `listings`
// in the run's order (each post's listings in turn). Fails the test when it cannot be written.
void WriteFixtureJournal(const std::filesystem::path& path,
                         const std::vector<std::string>& addresses,
                         const std::vector<collector::CollectType>& types,
                         const std::vector<FixtureListing>& listings, bool replies = false);

}  // namespace test
