#include "journal/RunJournal.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <functional>
#include <string_view>
#include <unordered_map>

#include "journal/JournalCheck.h"
#include "journal/JournalFile.h"
#include "journal/JournalSchema.h"

namespace journal {
namespace {

using collector::RunState;
using collector::ServiceInterface;

std::optional<std::int64_t> Optional(const std::optional<long long>& value) {
  return value ? std::optional<std::int64_t>(*value) : std::nullopt;
}

// Why `database` is no journal this program can go on with; nothing when it is one.
std::optional<std::string> Refusal(Database& database) {
  Statement check = database.Prepare("PRAGMA quick_check");
  if (!check.Step() || check.Bytes(0) != "ok") {
    const std::string why = database.LastError();
    return check.failed() ? OpenFailure(database, why) : "is damaged (" + check.Bytes(0) + ")";
  }
  Statement id = database.Prepare("PRAGMA application_id");
  if (!id.Step() || id.Integer(0) != kApplicationId) return "is not a run journal";
  Statement version = database.Prepare("PRAGMA user_version");
  if (!version.Step()) return "is damaged (" + database.LastError() + ")";
  if (version.Integer(0) > RunJournal::kSchemaVersion) {
    return "was written by a newer Tervane (journal version " + std::to_string(version.Integer(0)) +
           ")";
  }
  Statement kind = database.Prepare("SELECT kind FROM run");
  if (!kind.Step()) return "is damaged (it records no run)";
  if (kind.Bytes(0) != kCollectionRun) {
    return "records a run of another kind (" + kind.Bytes(0) + ")";
  }
  return DamageIn(database, static_cast<int>(version.Integer(0)));
}

}  // namespace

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
  std::unordered_map<text::Index, std::int64_t> nextSeq;
};

RunJournal::RunJournal(std::unique_ptr<Database> database, RunDescription run)
    : m_database(std::move(database)), m_run(std::move(run)) {
  m_statements = std::make_unique<Statements>(*m_database);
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

namespace {

// Writes the schema and `run`'s inputs and posts into a new database; false with `error`.
bool WriteNewJournal(Database& database, const RunDescription& run, std::string& error) {
  if (!database.Execute(kConnectionSettings, error) || !database.Execute(kSchema, error)) {
    return false;
  }
  const collector::RunInputs& inputs = run.inputs;
  Statement insert = database.Prepare(
      "INSERT INTO run VALUES ('collect', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'running', ?, 0)");
  insert.BindText(1, run.started).Bind(2, run.serviceHost);
  const std::vector<collector::CollectType> types = inputs.Types();
  const std::string listing = ListingText(inputs);  // bound, not copied: kept till the run
  insert.BindText(3, listing);
  if (inputs.itemShape) insert.Bind(4, static_cast<std::int64_t>(*inputs.itemShape));
  insert.Bind(5, inputs.lineTemplate).Bind(6, inputs.startPage).Bind(7, inputs.endPage);
  insert.Bind(8, inputs.delay1Ms).Bind(9, inputs.delay2Ms).Bind(10, inputs.dateOnly ? 1 : 0);
  insert.BindText(11, InterfaceName(inputs.interface)).Bind(12, run.dedupe ? 1 : 0);
  Statement post = database.Prepare("INSERT INTO post (number, address) VALUES (?, ?)");
  bool written = database.Execute("BEGIN", error) && insert.Run();
  // One row for each listing of each post, in the order the run reads them.
  std::int64_t number = 0;
  for (std::size_t i = 0; written && i < run.addresses.size() * types.size(); ++i) {
    written = post.Bind(1, ++number).Bind(2, run.addresses[i / types.size()]).Run();
  }
  if (written && database.Execute("COMMIT", error)) return true;
  if (error.empty()) error = database.LastError();
  return false;
}

}  // namespace

std::unique_ptr<RunJournal> RunJournal::Create(const std::filesystem::path& path,
                                               const RunDescription& run, std::string& error) {
  std::error_code exists;
  if (std::filesystem::exists(std::filesystem::symlink_status(path, exists))) {
    error = "it exists already; a journal is never overwritten";
    return nullptr;
  }
  const bool made = CreateWhole(
      path,
      [&](const std::filesystem::path& temporary) {
        Database database(temporary.string(), true, false, error);
        if (!database.open()) {
          error = "it " + OpenFailure(database, error);
          return false;
        }
        if (WriteNewJournal(database, run, error)) return true;
        error = "it " + OpenFailure(database, error);
        return false;
      },
      error);
  if (!made) return nullptr;
  std::unique_ptr<RunJournal> journal = Open(path, true, error);
  if (!journal) error = "it " + error;
  return journal;
}

namespace {

// The inputs of the run a journal records; false when a value cannot be read.
void ReadRun(Database& reading, RunDescription& run) {
  Statement select = reading.Prepare(
      "SELECT started, service_host, listing, item_shape, template, start_page, end_page, "
      "delay1, delay2, date_only, interface FROM run");
  select.Step();
  run.started = select.Bytes(0);
  run.serviceHost = select.Bytes(1);
  ReadListingText(select.Bytes(2), run.inputs);
  if (const std::optional<std::int64_t> shape = select.OptionalInteger(3)) {
    run.inputs.itemShape = static_cast<collector::ItemShape>(*shape);
  }
  run.inputs.lineTemplate = select.Bytes(4);
  run.inputs.startPage = select.Integer(5);
  run.inputs.endPage = select.Integer(6);
  run.inputs.delay1Ms = select.Integer(7);
  run.inputs.delay2Ms = select.Integer(8);
  run.inputs.dateOnly = select.Integer(9) != 0;
  run.inputs.interface = InterfaceOf(select.Bytes(10));
  Statement posts =
      reading.Prepare("SELECT address FROM post WHERE (number - 1) % ? = 0 ORDER BY number");
  posts.Bind(1, static_cast<std::int64_t>(run.inputs.Types().size()));
  while (posts.Step()) {
    run.addresses.push_back(posts.Bytes(0));
  }
  Statement version = reading.Prepare("PRAGMA user_version");
  version.Step();
  run.version = static_cast<int>(version.Integer(0));
  if (run.version >= 3) {
    Statement dedupe = reading.Prepare("SELECT dedupe FROM run");
    run.dedupe = dedupe.Step() && dedupe.Integer(0) != 0;
  }
}

// Takes a journal of an earlier version up to this one; false with `error`.
bool Upgrade(Database& database, int version, std::string& error) {
  std::string steps = "BEGIN;";
  if (version < 2) steps += kToVersion2;
  steps += kToVersion3;
  steps += "COMMIT;";
  if (database.Execute(steps, error)) return true;
  std::string ignored;
  database.Execute("ROLLBACK", ignored);
  return false;
}

}  // namespace

std::unique_ptr<RunJournal> RunJournal::Open(const std::filesystem::path& path, bool forWriting,
                                             std::string& error) {
  std::error_code missing;
  if (!std::filesystem::is_regular_file(path, missing)) {
    error = std::filesystem::exists(path, missing) ? "is not a file" : "does not exist";
    return nullptr;
  }
  RunDescription run;
  {
    Database reading(path.string(), false, true, error);
    if (!reading.open()) {
      error = OpenFailure(reading, error);
      return nullptr;
    }
    if (const std::optional<std::string> refusal = Refusal(reading)) {
      error = *refusal;
      return nullptr;
    }
    ReadRun(reading, run);
  }
  auto database = std::make_unique<Database>(path.string(), false, !forWriting, error);
  if (!database->open()) {
    error = OpenFailure(*database, error);
    return nullptr;
  }
  if (forWriting) {
    // The exclusive lock is taken now and held until the journal is closed: a second run on it
    // is refused here, before it makes a request.
    if (database->ReadOnly()) {
      error = "is read-only";
      return nullptr;
    }
    if (!database->Execute(kConnectionSettings, error) ||
        !database->Execute("BEGIN EXCLUSIVE; COMMIT;", error) ||
        (run.version < kSchemaVersion && !Upgrade(*database, run.version, error))) {
      error = OpenFailure(*database, error);
      return nullptr;
    }
    run.version = kSchemaVersion;
  }
  return std::unique_ptr<RunJournal>(new RunJournal(std::move(database), std::move(run)));
}

std::vector<collector::PostResume> RunJournal::Resume() {
  std::vector<collector::PostResume> posts;
  Statement select = m_database->Prepare(
      "SELECT state, interface, listing_address, next_page, cursor, total_number, max_page, "
      "total_pages, collected FROM post ORDER BY number");
  while (select.Step()) {
    collector::PostResume& post = posts.emplace_back();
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
    if (post >= 1 && post <= static_cast<std::int64_t>(posts.size())) {
      posts[static_cast<std::size_t>(post - 1)].itemKeys.push_back(keys.Bytes(1));
    }
  }
  return posts;
}

text::Index RunJournal::LineCount() {
  Statement select = m_database->Prepare("SELECT count(*) FROM item");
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
  Statement select = m_database->Prepare("SELECT line FROM item ORDER BY post, seq");
  return LinesOf(select);
}

text::Text RunJournal::UnwrittenLines() {
  Statement select = m_database->Prepare("SELECT line FROM item WHERE rowid > ? ORDER BY rowid");
  select.Bind(1, m_writtenThrough);
  return LinesOf(select);
}

void RunJournal::LinesWritten() {
  m_writtenThrough = m_lastItem;
  KeepWrittenMark();
}

void RunJournal::ForEachItem(
    const std::function<void(text::Index listing, const collector::ListedUser& user,
                             const ItemOrigin& origin)>& take) {
  Statement select = m_database->Prepare(
      std::string("SELECT post, nickname, user_id, profile_address, time, comment, ") +
      (m_run.version < 2 ? "NULL" : "source") + ", " +
      (m_run.version < 3 ? "NULL, NULL" : "item_key, fetched") + " FROM item ORDER BY post, seq");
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
  if (!m_writeKeptLines || m_writeKeptLines()) m_writtenThrough = m_lastItem;
}

bool RunJournal::Due() const {
  return std::chrono::steady_clock::now() - m_transactionBegan >= kGroupFor;
}

void RunJournal::KeepWrittenMark() {
  if (m_writtenThrough != m_writtenKept && Write([] { return true; })) Commit();
}

void RunJournal::PostStarted(text::Index post, ServiceInterface interface,
                             text::TextView listingAddress) {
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
    seq = s.nextSeq.emplace(post, s.lastSeq.Integer(0) + 1).first;
    s.lastSeq.Reset();
  }
  const std::int64_t fetched = std::time(nullptr);
  std::int64_t at = seq->second;
  std::int64_t nested = 0;
  for (const collector::RecordedItem& item : items) {
    const collector::ListedUser& user = item.user;
    s.item.Bind(1, post).Bind(2, at++).Bind(3, page).Bind(4, user.userId);
    s.item.Bind(5, user.nickname).Bind(6, user.profileAddress);
    if (user.time) s.item.Bind(7, *user.time);
    if (user.comment) s.item.Bind(8, *user.comment);
    if (user.source) s.item.Bind(10, *user.source);
    if (!item.key.empty()) s.item.Bind(11, item.key);
    if (!s.item.Bind(9, item.line).Bind(12, fetched).Run()) return false;
    nested += item.nested ? 1 : 0;
  }
  if (!items.empty()) m_lastItem = m_database->LastRowId();
  // The keys come in the order of the items that carry theirs; only the others need a row.
  auto carried = items.begin();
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
  seq->second = at;
  const std::string cursor = CursorText(next);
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
  Commit();
}

}  // namespace journal
