/*
 * Builds the draw's proof as JSON text written field by field in a fixed order, so the same inputs
 * always give the same bytes. Quoted escapes only what JSON requires and passes bytes above 0x7F
 * through unchanged, which keeps UTF-8 and CJK as characters. List joins the items with ", "
 * inside brackets.
 */
#include "participants/DrawProof.h"

#include <algorithm>
#include <cstdio>

#include "participants/ParticipantSheet.h"

namespace participants {
namespace {

// `utf8` as a JSON string.
std::string Quoted(std::string_view utf8) {
  std::string quoted = "\"";
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (c == '\n') {
      quoted += "\\n";
    } else if (c == '\r') {
      quoted += "\\r";
    } else if (c == '\t') {
      quoted += "\\t";
    } else if (byte < 0x20 || byte == 0x7F) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", byte);
      quoted += escape;
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

// An ISO 8601 time whose offset is written "+0800" (as strftime's %z gives it) with the offset
// written "+08:00", the form that goes with the date's hyphens and the time's colons.
std::string WithExtendedOffset(std::string time) {
  // Looks at the last five characters. In "T09:30:00+0800" they are "+0800", and a colon goes in
  // after the hour, giving "+08:00". A time that already ends in "+08:00" has "08:00" there, with
  // no sign, so it is left alone, as is one ending in Z.
  const std::size_t sign = time.size() >= 5 ? time.size() - 5 : 0;
  if (time.find('T') < sign && (time[sign] == '+' || time[sign] == '-') &&
      time.find_first_not_of("0123456789", sign + 1) == std::string::npos) {
    time.insert(sign + 3, ":");
  }
  return time;
}

template <typename Each>
std::string List(std::size_t size, const Each& each) {
  std::string list = "[";
  for (std::size_t i = 0; i < size; ++i) {
    list += i == 0 ? "" : ", ";
    list += each(i);
  }
  return list + "]";
}

std::string Kinds(const std::vector<collector::CollectType>& kinds) {
  return List(kinds.size(),
              [&](std::size_t i) { return Quoted(collector::KindOf(kinds[i]).cliName); });
}

}  // namespace

std::string DrawProof(const ParticipantTable& table, const DrawRule& rule, const DrawResult& result,
                      const DrawCircumstances& circumstances) {
  // Sorted with IdLess so the output does not depend on the order of the unordered set.
  std::vector<std::string> excluded(rule.excluded.begin(), rule.excluded.end());
  std::sort(excluded.begin(), excluded.end(), IdLess);
  std::string proof = "{\n";
  proof += "  \"rule\": " + Quoted(kDrawRule) + ",\n";
  proof += "  \"seed\": " + Quoted(rule.seed) + ",\n";
  proof += "  \"posts\": " +
           List(circumstances.posts.size(),
                [&](std::size_t i) { return Quoted(circumstances.posts[i]); }) +
           ",\n";
  proof += "  \"kinds\": " + Kinds(circumstances.kinds) + ",\n";
  proof += "  \"requirements\": {\"kinds\": " + Kinds(rule.required) +
           ", \"min_posts\": " + std::to_string(rule.minPosts) + "},\n";
  proof += "  \"excluded\": " +
           List(excluded.size(), [&](std::size_t i) { return Quoted(excluded[i]); }) + ",\n";
  proof += "  \"winners_asked\": " + std::to_string(rule.winners) + ",\n";
  proof += "  \"eligible\": " + std::to_string(result.eligible) + ",\n";
  proof += "  \"eligible_ids_sha256\": " + Quoted(result.eligibleHash) + ",\n";
  proof += "  \"winners\": [";
  for (const Winner& winner : result.winners) {
    const Participant& row = table.rows()[winner.row];
    // Putting a comma before every entry except rank 1 relies on ranks starting at 1 and following
    // in order, as Draw numbers them.
    proof += std::string(winner.rank == 1 ? "" : ",") +
             "\n    {\"rank\": " + std::to_string(winner.rank) +
             ", \"id\": " + Quoted(Utf8(row.userId)) +
             ", \"nickname\": " + Quoted(Utf8(row.nickname)) +
             ", \"sha256\": " + Quoted(winner.hash) + "}";
  }
  // With no winners the array is written as an empty pair of brackets on one line.
  proof += result.winners.empty() ? "],\n" : "\n  ],\n";
  proof += "  \"collected_at\": " + Quoted(WithExtendedOffset(circumstances.collectedAt)) + "\n}\n";
  return proof;
}

}  // namespace participants
