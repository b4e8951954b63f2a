#pragma once

// A draw among the participants that anyone can recompute: each eligible user's SHA-256 of the
// UTF-8 bytes of "SEED:ID", in lowercase hex; the winners are the smallest, in that order.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "collector/service/ListingKinds.h"
#include "participants/ParticipantTable.h"

namespace participants {

struct DrawRule {
  std::size_t winners = 1;
  std::string seed{};                              // UTF-8, any characters
  std::vector<collector::CollectType> required{};  // each done at least once
  std::size_t minPosts = 1;                        // taken part in at least this many posts
  std::unordered_set<std::string> excluded{};  // user ids never drawn, as CanonicalId gives them
};

struct Winner {
  std::size_t rank = 0;  // from 1
  std::size_t row = 0;   // in the table
  std::string hash;      // lowercase hex
};

struct DrawResult {
  std::size_t eligible = 0;
  // The SHA-256 of the eligible ids sorted as numbers and joined by LF (no LF after the last).
  std::string eligibleHash;
  std::vector<Winner> winners;  // fewer than asked for when fewer were eligible
};

DrawResult Draw(const ParticipantTable& table, const DrawRule& rule);

// The SHA-256 of `bytes` in lowercase hex.
std::string Sha256Hex(std::string_view bytes);

// A user id as the draw compares ids: without the blanks around it (spaces, tabs, CR) and
// without leading zeros ("  007 " is "7", "00" is "0"); nothing when that is not a run of
// ASCII digits.
std::optional<std::string> CanonicalId(std::string_view text);

// Whether id `a` comes before id `b` as numbers: a shorter run of digits (leading zeros
// dropped) is the smaller; ids that are no numbers come after those that are, by their bytes.
bool IdLess(std::string_view a, std::string_view b);

}  // namespace participants
