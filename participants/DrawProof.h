#pragma once

// The record of a draw that lets anyone check it: a UTF-8 JSON object.

#include <string>
#include <vector>

#include "participants/Draw.h"

namespace participants {

struct DrawCircumstances {
  std::vector<std::string> posts;             // the post addresses, UTF-8
  std::vector<collector::CollectType> kinds;  // the listings collected
  std::string collectedAt;  // when the collection began, ISO 8601 with its offset from UTC
};

// The proof's JSON text: "rule", "seed", "posts", "kinds", "requirements" ("kinds",
// "min_posts"), "excluded" (sorted as numbers), "winners_asked", "eligible",
// "eligible_ids_sha256", "winners" (each "rank", "id", "nickname", "sha256") and "collected_at"
// (its offset written "+08:00"). Texts are UTF-8, CJK as characters, control characters escaped.
std::string DrawProof(const ParticipantTable& table, const DrawRule& rule, const DrawResult& result,
                      const DrawCircumstances& circumstances);

// How the draw is made, in one sentence, as --help, the README and the proof give it.
inline constexpr const char* kDrawRule =
    "for each eligible user, the SHA-256 of the UTF-8 bytes of SEED:ID (the seed text, a colon, "
    "the id in decimal), in lowercase hex; the winners are the N smallest, in that order";

}  // namespace participants
