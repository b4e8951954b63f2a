/*
 * Checks a run journal before anything uses it, in three steps, and the first failure found is the
 * one reported. First it prepares, for each table, a query that names every column the schema
 * version has. Then it checks that the one run row holds only values a run writes. Then it checks
 * that the post rows, read in number order, run 1, 2, 3 with sound states, cursors and counts.
 * Last, it checks that no item belongs to a post the journal lacks. Each reason is worded to
 * follow "it ".
 */
#include "journal/JournalCheck.h"

#include <charconv>
#include <string_view>
#include <vector>

#include "collector/service/ListingKinds.h"
#include "journal/JournalValues.h"
#include "journal/Sqlite.h"

namespace journal {
namespace {

// The columns each version of the journal has; a statement naming them prepares only when every
// one is there.
std::vector<std::string> ColumnQueries(int version) {
  // Version 3 items add their source, key and fetch time, version 2 adds the source alone, and
  // earlier versions add none.
  const std::string itemExtra = version >= 3   ? ", source, item_key, fetched"
                                : version >= 2 ? ", source"
                                               : "";
  return {
      "SELECT kind, started, service_host, listing, item_shape, template, start_page, end_page, "
      "delay1, delay2, date_only, interface, state" +
          std::string(version >= 3 ? ", dedupe, written" : "") + " FROM run",
      "SELECT number, address, state, interface, listing_address, next_page, cursor, "
      "total_number, max_page, total_pages, collected, list_end, cause" +
          std::string(version >= 3 ? ", replies, reply_count, reply_lists_cut" : "") + " FROM post",
      "SELECT post, seq, page, user_id, nickname, profile_address, time, comment, line" +
          itemExtra + " FROM item",
      "SELECT post, key FROM seen",
  };
}

// A name is known when it equals the name half of some pair in `names`.
template <typename Enum, std::size_t N>
bool Known(const Names<Enum, N>& names, std::string_view name) {
  for (const auto& each : names) {
    if (each.second == name) return true;
  }
  return false;
}

bool KnownInterface(std::string_view name) {
  for (const collector::ServiceInterfaceName& each : collector::kServiceInterfaceNames) {
    if (each.cliName == name) return true;
  }
  return false;
}

// Whether `text` is what CursorText writes: one to three whole numbers, a space between.
bool CursorValue(std::string_view text) {
  // Each space-separated piece must be non-empty and parse whole as an unsigned number. "12 0 7"
  // gives 3 numbers and passes. "12  7", "5 " and "" each fail at an empty piece.
  int numbers = 0;
  for (std::size_t at = 0; at <= text.size(); ++numbers) {
    const std::size_t end = std::min(text.find(' ', at), text.size());
    std::uint64_t value = 0;
    const auto [ptr, error] = std::from_chars(text.data() + at, text.data() + end, value);
    if (end == at || error != std::errc() || ptr != text.data() + end) return false;
    at = end + 1;
  }
  return numbers >= 1 && numbers <= 3;
}

std::optional<std::string> RunDamage(Database& database) {
  Statement run = database.Prepare(
      "SELECT listing, item_shape, start_page, end_page, delay1, delay2, date_only, interface, "
      "state, (SELECT count(*) FROM run) FROM run");
  if (!run.Step()) return "it records no run";
  // The tenth column counts the run rows, and exactly one is allowed.
  if (run.Integer(9) != 1) return "it records " + std::to_string(run.Integer(9)) + " runs";
  const std::string listing = run.Bytes(0);
  // Only the part before the first "+" is checked; with no "+" that is the whole value.
  if (!collector::TypesByCliNames(listing.substr(0, listing.find('+')))) {
    return "its listings \"" + listing + "\" are none Tervane knows";
  }
  // A null item shape is allowed; any other value must lie from 0 to one below `kItemShapeCount`.
  const std::optional<std::int64_t> shape = run.OptionalInteger(1);
  if (shape && (*shape < 0 || *shape >= static_cast<std::int64_t>(collector::kItemShapeCount))) {
    return "its item shape " + std::to_string(*shape) + " is none Tervane knows";
  }
  // Columns 2 to 5 are the start page, end page and the two delays.
  for (int column = 2; column <= 5; ++column) {
    if (run.Integer(column) < 0) return "the run's pages or delays are negative";
  }
  if (run.Integer(6) != 0 && run.Integer(6) != 1) return "its date-only value is neither 0 nor 1";
  if (!KnownInterface(run.Bytes(7))) return "its interface \"" + run.Bytes(7) + "\" is unknown";
  if (!Known(kRunStates, run.Bytes(8))) return "its run state \"" + run.Bytes(8) + "\" is unknown";
  return std::nullopt;
}

std::optional<std::string> PostDamage(Statement& post, std::int64_t expected) {
  const std::string which = "post " + std::to_string(post.Integer(0));
  // The posts come ordered by number, so a gap or a duplicate breaks the 1, 2, 3 count.
  if (post.Integer(0) != expected) return "its posts are not numbered 1, 2, 3, ...";
  if (!Known(kPostStates, post.Bytes(1))) return which + "'s state is unknown";
  if (!KnownInterface(post.Bytes(2))) return which + "'s interface is unknown";
  if (!Known(kListEnds, post.Bytes(3))) return which + "'s list end is unknown";
  if (!CursorValue(post.Bytes(4))) return which + "'s cursor is no cursor";
  const std::int64_t next = post.Integer(5);
  // A classic list's page count is read once, so its walk goes on at most one page past it;
  // the current interface's counts may change from page to page and bound nothing.
  std::int64_t last = kMaxNextPage;
  for (int column = 6; column <= 8; ++column) {
    const std::optional<std::int64_t> count = post.OptionalInteger(column);
    if (count && *count < 0) return which + "'s counts are negative";
    // Column 8 is the total pages. A count of 4 allows next pages 1 to 5, and a count of 0 allows
    // only page 1.
    if (count && column == 8 && *count < last) last = *count + 1;
  }
  if (next < 1 || next > std::max<std::int64_t>(last, 1)) {
    return which + "'s next page " + std::to_string(next) + " is out of range";
  }
  // Columns 9 and 10 are the collected items and the replies; the replies read as 0 before version
  // 3.
  if (post.Integer(9) < 0 || post.Integer(10) < 0) return which + "'s collected count is negative";
  return std::nullopt;
}

}  // namespace

std::optional<std::string> DamageIn(Database& database, int version) {
  for (const std::string& query : ColumnQueries(version)) {
    // A query does not prepare when a table or a column it names is missing, and the database's
    // error goes into the reason.
    if (!database.Prepare(query).valid()) return "is damaged (" + database.LastError() + ")";
  }
  if (std::optional<std::string> damage = RunDamage(database)) return "is damaged: " + *damage;
  Statement posts = database.Prepare(
      "SELECT number, state, interface, list_end, cursor, next_page, total_number, max_page, "
      "total_pages, collected, " +
      std::string(version >= 3 ? "replies" : "0") + " FROM post ORDER BY number");
  std::int64_t expected = 0;
  while (posts.Step()) {
    if (std::optional<std::string> damage = PostDamage(posts, ++expected)) {
      return "is damaged: " + *damage;
    }
  }
  // A journal with a run but no post is refused.
  if (expected == 0) return "is damaged: it records no post";
  // Posts are known to be numbered 1 to `expected` without gaps, so any item outside that range
  // belongs to a post the journal lacks.
  Statement strays = database.Prepare("SELECT count(*) FROM item WHERE post NOT BETWEEN 1 AND ?");
  strays.Bind(1, expected);
  if (!strays.Step() || strays.Integer(0) != 0) return "is damaged: items of posts it lacks";
  return std::nullopt;
}

}  // namespace journal
