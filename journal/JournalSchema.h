#pragma once

// What a run journal is made of: the mark of its file, its tables as each version has them, and
// how a journal of an earlier version is taken up to this one.

#include <cstdint>
#include <string_view>

namespace journal {

// "TvR1": what marks an SQLite file as a journal of ours.
inline constexpr std::int64_t kApplicationId = 0x54765231;
inline constexpr std::string_view kCollectionRun = "collect";

// Transactions are written to the log without waiting for the disk: a killed program loses
// nothing that was kept, and only a power failure could lose the last pages, which a resumed run
// then collects again. The file is held by one connection for the run: a second run on it is
// refused, and no lock is taken and given back for each transaction.
inline constexpr std::string_view kConnectionSettings =
    "PRAGMA synchronous = NORMAL; PRAGMA locking_mode = EXCLUSIVE;";

// A new journal's tables. The keys of items kept as items are kept with them; `seen` holds the
// keys of the items that were listed but not written (pages before the start page, items without
// a user), which a resumed run must know too. `written` is the last item whose line reached the
// output.
inline constexpr std::string_view kSchema = R"(
PRAGMA journal_mode = WAL;
BEGIN;
PRAGMA application_id = 1417040433;
PRAGMA user_version = 3;
CREATE TABLE run (
  kind TEXT NOT NULL, started TEXT NOT NULL, service_host BLOB NOT NULL, listing TEXT NOT NULL,
  item_shape INTEGER, template BLOB NOT NULL, start_page INTEGER NOT NULL,
  end_page INTEGER NOT NULL, delay1 INTEGER NOT NULL, delay2 INTEGER NOT NULL,
  date_only INTEGER NOT NULL, interface TEXT NOT NULL, state TEXT NOT NULL,
  dedupe INTEGER NOT NULL DEFAULT 0, written INTEGER NOT NULL DEFAULT 0);
CREATE TABLE post (
  number INTEGER PRIMARY KEY, address BLOB NOT NULL, state TEXT NOT NULL DEFAULT 'waiting',
  interface TEXT NOT NULL DEFAULT 'auto', listing_address BLOB NOT NULL DEFAULT x'',
  next_page INTEGER NOT NULL DEFAULT 1, cursor TEXT NOT NULL DEFAULT '0',
  total_number INTEGER, max_page INTEGER, total_pages INTEGER,
  collected INTEGER NOT NULL DEFAULT 0, list_end TEXT NOT NULL DEFAULT 'none',
  cause TEXT NOT NULL DEFAULT '', replies INTEGER NOT NULL DEFAULT 0,
  reply_count INTEGER NOT NULL DEFAULT 0, reply_lists_cut INTEGER NOT NULL DEFAULT 0);
CREATE TABLE item (
  post INTEGER NOT NULL, seq INTEGER NOT NULL, page INTEGER NOT NULL, user_id BLOB,
  nickname BLOB, profile_address BLOB, time BLOB, comment BLOB, line BLOB NOT NULL, source BLOB,
  item_key BLOB, fetched INTEGER);
CREATE TABLE seen (post INTEGER NOT NULL, key BLOB NOT NULL);
COMMIT;
)";

// What an earlier version's journal gains as it is taken up again: the items' source (version
// 2), their keys and fetch times, the reply counts, the dedupe choice and how far its lines were
// written (version 3; an earlier run wrote every line it kept).
inline constexpr std::string_view kToVersion2 = "ALTER TABLE item ADD COLUMN source BLOB;";
inline constexpr std::string_view kToVersion3 = R"(
ALTER TABLE item ADD COLUMN item_key BLOB;
ALTER TABLE item ADD COLUMN fetched INTEGER;
ALTER TABLE post ADD COLUMN replies INTEGER NOT NULL DEFAULT 0;
ALTER TABLE post ADD COLUMN reply_count INTEGER NOT NULL DEFAULT 0;
ALTER TABLE post ADD COLUMN reply_lists_cut INTEGER NOT NULL DEFAULT 0;
ALTER TABLE run ADD COLUMN dedupe INTEGER NOT NULL DEFAULT 0;
ALTER TABLE run ADD COLUMN written INTEGER NOT NULL DEFAULT 0;
UPDATE run SET written = (SELECT coalesce(max(rowid), 0) FROM item);
PRAGMA user_version = 3;
)";

}  // namespace journal
