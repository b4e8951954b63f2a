/*
 * Records a collection run in an SQLite journal. Every write goes through Write, which opens a
 * transaction when none is open. PageRead keeps the transaction once it is older than kGroupFor,
 * while PostEnded and RunEnded keep it at once. Item rowids drive three counters: m_lastItem (last
 * inserted), m_writtenThrough (last whose line reached the output) and m_writtenKept (what
 * run.written holds). The written mark rides in the next transaction, or in one of its own through
 * KeepWrittenMark. After a failure, m_writeError is set, the transaction is undone and every later
 * write is refused. The readers prepare fresh statements and pick their columns by schema version.
 */
#include "journal/RunJournal.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <functional>
#include <string_view>
#include <unordered_map>

namespace journal {
namespace {

using collector::RunState;
using collector::ServiceInterface;

// Converts a count for binding; an empty one stays empty, and the page update's coalesce then
// keeps the stored value.
std::optional<std::int64_t> Optional(const std::optional<long long>& value) {
  return value ? std::optional<std::int64_t>(*value) : std::nullopt;
}

}  // namespace

// Statements prepared once for the journal and reused for every write of the run.
struct RunJournal::Statements {
  explicit Statements(Database& db)
      : begin(db.Prepare("BEGIN")),
        commit(db.Prepare("COMMIT")),
        rollback(db.Prepare("ROLLBACK")),
        item(db.Prepare("INSERT INTO item (post, seq, page, user_id, nickname, profile_address, "
                        "time, comment, line, source, item_key, fetched) VALUES (?, ?, ?, ?, ?, ?, "
                        "?, ?, ?, ?, ?, ?)")),
        seen(db.Prepare("INSERT INTO seen (post, key) VALUES (?, ?)")),
        page(db.Prepare("UPDATE post SET state = 'working', next_page = ?, cursor = ?, "
                        "total_number = coalesce(?, total_number), max_page = coalesce(?, "
                        "max_page), total_pages = coalesce(?, total_pages), collected = "
                        "collected + ?, replies = replies + ? WHERE number = ?")),
        started(db.Prepare("UPDATE post SET state = 'working', interface = ?, listing_address = "
                           "? WHERE number = ?")),
        ended(
            db.Prepare("UPDATE post SET state = ?, list_end = ?, cause = ?, reply_count = "
                       "reply_count + ?, reply_lists_cut = reply_lists_cut + ? WHERE number = ?")),
        written(db.Prepare("UPDATE run SET written = ?")),
        lastSeq(db.Prepare("SELECT coalesce(max(seq), 0) FROM item WHERE post = ?")) {}

  Statement begin, commit, rollback, item, seen, page, started, ended, written, lastSeq;
  // The next seq of each post touched in this process, so lastSeq is asked only on a post's first
  // page.
  std::unordered_map<text::Index, std::int64_t> nextSeq;
};

RunJournal::RunJournal(std::unique_ptr<Database> database, RunDescription run)
    : m_database(std::move(database)), m_run(std::move(run)) {
  m_statements = std::make_unique<Statements>(*m_database);
  // Seeds all three counters from the journal, so a resumed run's UnwrittenLines gives the items
  // kept after the last kept mark.
  Statement last =
      m_database->Prepare("SELECT written, (SELECT coalesce(max(rowid), 0) FROM item) FROM run");
  if (last.Step()) {
    m_writtenThrough = m_writtenKept = last.Integer(0);
    m_lastItem = last.Integer(1);
  }
}

RunJournal::~RunJournal() {
  // What is read is kept even when the run did not end (its lines were not written: a resume
  // writes them first).
  if (m_inTransaction) m_statements->commit.Run();
}

std::vector<collector::PostResume> RunJournal::Resume() {
  std::vector<collector::PostResume> posts;
  Statement select = m_database->Prepare(
      "SELECT state, interface, listing_address, next_page, cursor, total_number, max_page, "
      "total_pages, collected FROM post ORDER BY number");
  while (select.Step()) {
    collector::PostResume& post = posts.emplace_back();
    // Unknown state text becomes the table's first entry, kWaiting, through ValueOf.
    post.state = ValueOf(kPostStates, select.Bytes(0));
    post.interface = InterfaceOf(select.Bytes(1));
    post.listingAddress = select.Bytes(2);
    post.position.nextPage = select.Integer(3);
    ReadCursorText(select.Bytes(4), post.position);
    post.counts.totalNumber = select.OptionalInteger(5);
    post.counts.maxPage = select.OptionalInteger(6);
    post.counts.totalPages = select.OptionalInteger(7);
    post.collected = select.Integer(8);
  }
  // The keys in one pass, in the order they were kept: the tables have no index to look them up
  // by post, which keeps each page's write an append.
  Statement keys = m_database->Prepare(
      "SELECT post, item_key FROM item WHERE item_key IS NOT NULL UNION ALL SELECT post, key "
      "FROM seen");
  while (keys.Step()) {
    const std::int64_t post = keys.Integer(0);
    // Post numbers are made contiguous from 1 at creation, so number n is posts[n - 1]. Keys of
    // rows outside that range are dropped.
    if (post >= 1 && post <= static_cast<std::int64_t>(posts.size())) {
      posts[static_cast<std::size_t>(post - 1)].itemKeys.push_back(keys.Bytes(1));
    }
  }
  return posts;
}

text::Index RunJournal::LineCount() {
  Statement select = m_database->Prepare("SELECT count(*) FROM item");
  // An empty result gives 0.
  return select.Step() ? select.Integer(0) : 0;
}

namespace {

// The lines `select` gives, each ended by CR LF.
text::Text LinesOf(Statement& select) {
  text::Text lines;
  while (select.Step()) {
    lines += select.Bytes(0);
    lines += "\r\n";
  }
  return lines;
}

}  // namespace

text::Text RunJournal::Lines() {
  // Ordered by post and seq, the run's order, unlike UnwrittenLines, which follows insertion.
  Statement select = m_database->Prepare("SELECT line FROM item ORDER BY post, seq");
  return LinesOf(select);
}

text::Text RunJournal::UnwrittenLines() {
  // With m_writtenThrough at 120 and items kept up to rowid 150, rows 121 to 150 are returned.
  Statement select = m_database->Prepare("SELECT line FROM item WHERE rowid > ? ORDER BY rowid");
  select.Bind(1, m_writtenThrough);
  return LinesOf(select);
}

void RunJournal::LinesWritten() {
  // The new mark is kept in the journal only when it moved, through KeepWrittenMark.
  m_writtenThrough = m_lastItem;
  KeepWrittenMark();
}

void RunJournal::ForEachItem(
    const std::function<void(text::Index listing, const collector::ListedUser& user,
                             const ItemOrigin& origin)>& take) {
  // Columns a schema version lacks are selected as NULL, so the indexes stay the same and the
  // optional fields read empty.
  Statement select = m_database->Prepare(
      std::string("SELECT post, nickname, user_id, profile_address, time, comment, ") +
      (m_run.version < 2 ? "NULL" : "source") + ", " +
      (m_run.version < 3 ? "NULL, NULL" : "item_key, fetched") + " FROM item ORDER BY post, seq");
  // Reused across rows; each field set here is reassigned on every row, so none carries over.
  collector::ListedUser user;
  ItemOrigin origin;
  while (select.Step()) {
    user.nickname = select.Bytes(1);
    user.userId = select.Bytes(2);
    user.profileAddress = select.Bytes(3);
    user.time = select.OptionalBytes(4);
    user.comment = select.OptionalBytes(5);
    user.source = select.OptionalBytes(6);
    origin.key = select.OptionalBytes(7);
    origin.fetchedAt = select.OptionalInteger(8);
    take(select.Integer(0), user, origin);
  }
}

std::vector<PostReport> RunJournal::Report() {
  std::vector<PostReport> report;
  Statement select = m_database->Prepare(
      std::string("SELECT address, state, list_end, cause, collected, total_number, CASE "
                  "interface WHEN 'auto' THEN 0 ELSE next_page END, ") +
      (m_run.version < 3 ? "0, 0, 0" : "replies, reply_count, reply_lists_cut") +
      " FROM post ORDER BY number");
  const std::vector<collector::CollectType> types = m_run.inputs.Types();
  while (select.Step()) {
    // The listing number is the row's 1-based position, which PlaceOfListing maps to its kind.
    const text::Index listing = static_cast<text::Index>(report.size()) + 1;
    report.push_back({select.Bytes(0), collector::PlaceOfListing(listing, types).type,
                      ValueOf(kPostStates, select.Bytes(1)), ValueOf(kListEnds, select.Bytes(2)),
                      select.Bytes(3), select.Integer(4), select.OptionalInteger(5),
                      select.Integer(6), select.Integer(7), select.Integer(8), select.Integer(9)});
  }
  return report;
}

void RunJournal::RunEnded(RunState state) {
  Write([&] {
    return m_database->Prepare("UPDATE run SET state = ?")
        .BindText(1, NameOf(kRunStates, state))
        .Run();
  });
  Commit();
  KeepWrittenMark();
}

bool RunJournal::Write(const std::function<bool()>& work) {
  // After any failure nothing more is written, and the caller gets false.
  if (!m_writeError.empty()) return false;
  Statements& s = *m_statements;
  if (!m_inTransaction) {
    if (!s.begin.Run()) {
      Fail();
      return false;
    }
    m_inTransaction = true;
    m_transactionBegan = std::chrono::steady_clock::now();
    // How far the lines reached goes with the next transaction rather than one of its own.
    m_markInTransaction = m_writtenThrough;
    // The mark is written only when it differs from the one the journal holds.
    if (m_writtenThrough != m_writtenKept && !s.written.Bind(1, m_writtenThrough).Run()) {
      Fail();
      return false;
    }
  }
  if (work()) return true;
  Fail();
  return false;
}

void RunJournal::Fail() {
  // The error is read before the rollback, so it describes the failed step.
  m_writeError = m_database->LastError();
  // SQLite may have undone the transaction itself (a full disk); a second undo changes nothing.
  if (m_inTransaction) m_statements->rollback.Run();
  m_inTransaction = false;
}

void RunJournal::Commit() {
  if (!m_inTransaction || !m_writeError.empty()) return;
  if (!m_statements->commit.Run()) {
    Fail();
    return;
  }
  m_inTransaction = false;
  m_writtenKept = m_markInTransaction;
  // Without the callback, kept lines count as written at once. With it, m_writtenThrough moves
  // only when the callback reports success, so lines it failed to write stay in UnwrittenLines.
  if (!m_writeKeptLines || m_writeKeptLines()) m_writtenThrough = m_lastItem;
}

bool RunJournal::Due() const {
  return std::chrono::steady_clock::now() - m_transactionBegan >= kGroupFor;
}

void RunJournal::KeepWrittenMark() {
  // The empty work only opens a transaction, and opening one writes the mark; Commit then keeps
  // it.
  if (m_writtenThrough != m_writtenKept && Write([] { return true; })) Commit();
}

void RunJournal::PostStarted(text::Index post, ServiceInterface interface,
                             text::TextView listingAddress) {
  // Not kept here: this rides in the same transaction as the post's first page.
  Write([&] {
    return m_statements->started.BindText(1, InterfaceName(interface))
        .Bind(2, listingAddress)
        .Bind(3, post)
        .Run();
  });
}

void RunJournal::PageRead(text::Index post, text::Index page,
                          std::vector<collector::RecordedItem> items,
                          std::vector<std::string> itemKeys, const collector::ListingPosition& next,
                          const collector::ServiceCounts& counts) {
  Write([&] { return WritePage(post, page, items, itemKeys, next, counts); });
  // For pages read at 0, 40, 90 and 130 ms, the first three wait, and the fourth keeps all four in
  // one commit.
  if (Due()) Commit();
}

bool RunJournal::WritePage(text::Index post, text::Index page,
                           const std::vector<collector::RecordedItem>& items,
                           const std::vector<std::string>& itemKeys,
                           const collector::ListingPosition& next,
                           const collector::ServiceCounts& counts) {
  Statements& s = *m_statements;
  auto seq = s.nextSeq.find(post);
  if (seq == s.nextSeq.end()) {
    s.lastSeq.Bind(1, post);
    s.lastSeq.Step();
    // The next seq is the post's highest plus one: 57 gives 58. The lastSeq statement is reset so
    // it can be reused for the next post.
    seq = s.nextSeq.emplace(post, s.lastSeq.Integer(0) + 1).first;
    s.lastSeq.Reset();
  }
  const std::int64_t fetched = std::time(nullptr);
  std::int64_t at = seq->second;
  std::int64_t nested = 0;
  for (const collector::RecordedItem& item : items) {
    const collector::ListedUser& user = item.user;
    // Time, comment, source and key are bound only when present.
    s.item.Bind(1, post).Bind(2, at++).Bind(3, page).Bind(4, user.userId);
    s.item.Bind(5, user.nickname).Bind(6, user.profileAddress);
    if (user.time) s.item.Bind(7, *user.time);
    if (user.comment) s.item.Bind(8, *user.comment);
    if (user.source) s.item.Bind(10, *user.source);
    if (!item.key.empty()) s.item.Bind(11, item.key);
    // A failed insert returns false, and Write then undoes the whole transaction, earlier items of
    // this page included.
    if (!s.item.Bind(9, item.line).Bind(12, fetched).Run()) return false;
    nested += item.nested ? 1 : 0;
  }
  // The last insert's rowid is that of the page's last item.
  if (!items.empty()) m_lastItem = m_database->LastRowId();
  // The keys come in the order of the items that carry theirs; only the others need a row.
  auto carried = items.begin();
  // For items keyed a, none, b and itemKeys a, x, b: a matches the first keyed item, x does not
  // match b and gets a seen row, and b then matches. Only x is written to seen.
  for (const std::string& key : itemKeys) {
    while (carried != items.end() && carried->key.empty()) {
      ++carried;
    }
    if (carried != items.end() && carried->key == key) {
      ++carried;
      continue;
    }
    if (!s.seen.Bind(1, post).Bind(2, key).Run()) return false;
  }
  // The post's next seq is stored only after every insert succeeded.
  seq->second = at;
  const std::string cursor = CursorText(next);
  // For 20 items with 5 nested, collected grows by 15 and replies by 5.
  return s.page.Bind(1, next.nextPage)
      .BindText(2, cursor)
      .Bind(3, Optional(counts.totalNumber))
      .Bind(4, Optional(counts.maxPage))
      .Bind(5, counts.totalPages ? std::optional<std::int64_t>(*counts.totalPages) : std::nullopt)
      .Bind(6, static_cast<std::int64_t>(items.size()) - nested)
      .Bind(7, nested)
      .Bind(8, post)
      .Run();
}

void RunJournal::PostEnded(text::Index post, const collector::PostCoverage& coverage) {
  Write([&] {
    return m_statements->ended.BindText(1, NameOf(kPostStates, coverage.state))
        .BindText(2, NameOf(kListEnds, coverage.end))
        .BindText(3, coverage.cause)
        .Bind(4, static_cast<std::int64_t>(coverage.replyCount))
        .Bind(5, static_cast<std::int64_t>(coverage.replyListsCut))
        .Bind(6, post)
        .Run();
  });
  // A post's end is kept at once, rather than waiting out kGroupFor.
  Commit();
}

}  // namespace journal
