/*
 * Draws winners in a way anyone can repeat. Each row that meets the rule's requirements gets the
 * SHA-256 hex of the seed, a colon and its UTF-8 id, and the smallest hashes win. The id helpers
 * define the numeric form and order used for exclusion and for the hash of the eligible list,
 * which lets a checker confirm that the same candidates took part.
 */
#include "participants/Draw.h"

#include <openssl/evp.h>

#include <algorithm>
#include <tuple>

#include "participants/ParticipantSheet.h"

namespace participants {
namespace {

bool IsNumber(std::string_view id) {
  return !id.empty() && id.find_first_not_of("0123456789") == std::string_view::npos;
}

// `digits` without its leading zeros, "0" for zeros alone.
std::string_view WithoutLeadingZeros(std::string_view digits) {
  // Expects a non-empty string. For "007" the first non-zero is at index 2, giving "7"; for "00"
  // the minimum with size-1 keeps the last "0".
  return digits.substr(std::min(digits.find_first_not_of('0'), digits.size() - 1));
}

bool Eligible(const Participant& row, const std::string& id, const DrawRule& rule) {
  for (const collector::CollectType type : rule.required) {
    if (row.counts[static_cast<std::size_t>(type)] == 0) return false;
  }
  if (row.posts.size() < rule.minPosts) return false;
  // Numeric ids are compared without their leading zeros, matching how CanonicalId filled the
  // excluded set, so "007" is excluded by "7". Other ids must match exactly.
  return rule.excluded.empty() ||
         !rule.excluded.contains(IsNumber(id) ? std::string(WithoutLeadingZeros(id)) : id);
}

}  // namespace

std::string Sha256Hex(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha256(), nullptr);
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(size * 2);
  // Each digest byte becomes two hex digits, high nibble first, so a SHA-256 digest gives 64
  // characters.
  for (unsigned int i = 0; i < size; ++i) {
    hex += kDigits[digest[i] >> 4];
    hex += kDigits[digest[i] & 15];
  }
  return hex;
}

std::optional<std::string> CanonicalId(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return std::nullopt;
  // Spaces, tabs and CR are trimmed first: "  007 " becomes "007" and then "7". Text made only of
  // blanks gives nothing.
  text = text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
  if (!IsNumber(text)) return std::nullopt;
  return std::string(WithoutLeadingZeros(text));
}

bool IdLess(std::string_view a, std::string_view b) {
  const bool aNumber = IsNumber(a), bNumber = IsNumber(b);
  if (aNumber != bNumber) return aNumber;
  if (!aNumber) return a < b;
  a.remove_prefix(std::min(a.find_first_not_of('0'), a.size()));
  b.remove_prefix(std::min(b.find_first_not_of('0'), b.size()));
  // Once leading zeros are dropped, a shorter run of digits is the smaller number, and runs of
  // equal length compare by their bytes. For "007" against "10", length 1 is compared with length
  // 2, so "007" comes first.
  return std::make_tuple(a.size(), a) < std::make_tuple(b.size(), b);
}

DrawResult Draw(const ParticipantTable& table, const DrawRule& rule) {
  struct Candidate {
    std::string hash;
    std::string id;
    std::size_t row;
  };
  std::vector<Candidate> eligible;
  const std::vector<Participant>& rows = table.rows();
  for (std::size_t row = 0; row < rows.size(); ++row) {
    std::string id = Utf8(rows[row].userId);
    if (!Eligible(rows[row], id, rule)) continue;
    std::string hash = Sha256Hex(rule.seed + ":" + id);
    eligible.push_back({std::move(hash), std::move(id), row});
  }
  DrawResult result;
  result.eligible = eligible.size();
  // Asking for more winners than there are eligible users draws all of them: 3 asked of 2 eligible
  // gives 2.
  const std::size_t drawn = std::min(rule.winners, eligible.size());
  std::partial_sort(eligible.begin(), eligible.begin() + static_cast<std::ptrdiff_t>(drawn),
                    eligible.end(), [](const Candidate& x, const Candidate& y) {
                      // Only the first drawn places are sorted. An equal hash falls back to
                      // comparing ids, so the order stays fixed.
                      return std::tie(x.hash, x.id) < std::tie(y.hash, y.id);
                    });
  for (std::size_t i = 0; i < drawn; ++i) {
    result.winners.push_back({i + 1, eligible[i].row, eligible[i].hash});
  }
  std::vector<std::string_view> ids;
  ids.reserve(eligible.size());
  for (const Candidate& candidate : eligible) {
    ids.push_back(candidate.id);
  }
  // The eligible ids are hashed in numeric order, not table order, so anyone with the same list
  // gets the same eligibleHash.
  std::sort(ids.begin(), ids.end(), IdLess);
  std::string joined;
  for (const std::string_view id : ids) {
    if (!joined.empty()) joined += '\n';
    joined += id;
  }
  result.eligibleHash = Sha256Hex(joined);
  return result;
}

}  // namespace participants
