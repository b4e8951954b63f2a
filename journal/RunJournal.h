#pragma once

// The journal of one run: an SQLite file holding the run's inputs, each post's state and place
// in its list, the service's own counts, and every listed item as fields beside the line written
// for it. A page's items and the list's new place are kept in one transaction, so a run killed
// at any moment loses at most the page under work, and a run that goes on from the journal
// neither repeats nor skips an item.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "collector/progress/RunRecord.h"
#include "journal/JournalValues.h"
#include "journal/Sqlite.h"

namespace journal {

// What a run was asked to do.
struct RunDescription {
  std::vector<text::Text> addresses;  // local text, as the run took them
  collector::RunInputs inputs;
  text::Text serviceHost;
  std::string started;  // when it began, ISO 8601 local time
  bool dedupe = false;  // its lines are written once, duplicates removed, at its end
  int version = 3;      // the journal's schema version
};

// Where a listed item came from, beside its fields.
struct ItemOrigin {
  std::optional<std::string> key;         // the service's id of the item, when it gives one
  std::optional<std::int64_t> fetchedAt;  // Unix seconds when its page was read (version 3 on)
};

// One post's row of a journal's report.
struct PostReport {
  text::Text address;
  collector::CollectType type = collector::CollectType::Comment;  // the listing the row is of
  collector::PostState state = collector::PostState::kWaiting;
  collector::ListEnd end = collector::ListEnd::kNone;
  std::string cause;
  text::Index collected = 0;
  std::optional<long long> count;  // the service's own count
  text::Index failedPage = 0;      // a failed post's listing page that failed; 0 before its listing
  text::Index replies = 0;         // replies collected under the listing's comments
  long long replyCount = 0;        // the service's count of the replies of those comments
  text::Index replyListsCut = 0;   // their reply lists that ended before their end
};

class RunJournal final : public collector::RunRecord {
 public:
  // The journal's schema version; a journal of a later one is refused.
  static constexpr int kSchemaVersion = 3;
  // How long a run's pages may wait to be kept together: one transaction for them all costs a
  // fraction of one each, and their lines are shown only once they are kept.
  static constexpr std::chrono::milliseconds kGroupFor{100};

  // A new journal at `path` for `run`, held by this process; nothing when `path` exists (a
  // journal is never overwritten) or cannot be made, with `error` saying why.
  static std::unique_ptr<RunJournal> Create(const std::filesystem::path& path,
                                            const RunDescription& run, std::string& error);
  // The journal at `path`, to go on with (`forWriting`, held by this process until the object
  // goes) or to read. Anything that is not a whole journal of a collection run of this version
  // or an earlier one, or that another run holds, is refused with `error`, and left unchanged.
  static std::unique_ptr<RunJournal> Open(const std::filesystem::path& path, bool forWriting,
                                          std::string& error);
  ~RunJournal() override;

  const RunDescription& run() const { return m_run; }
  // Where the run left each post, in order.
  std::vector<collector::PostResume> Resume();
  // Every line written so far, in the order of the run's posts, each ended by CR LF; and how
  // many.
  text::Text Lines();
  text::Index LineCount();
  // The lines kept after the last that reached the output, in the order kept: what a run killed
  // between keeping a page and writing it owes its reader.
  text::Text UnwrittenLines();
  // Every line kept so far reached the output.
  void LinesWritten();
  // One row per listing: each post's listings in turn, in the order of the run's kinds.
  std::vector<PostReport> Report();
  // Hands every listed item to `take`, in the order written, with its listing's number (see
  // collector::PlaceOfListing), the user's fields as listed and where the item came from.
  void ForEachItem(const std::function<void(text::Index listing, const collector::ListedUser& user,
                                            const ItemOrigin& origin)>& take);
  // Why the last write failed, when one did; nothing is written after it.
  const std::string& writeError() const override { return m_writeError; }

  // Called after each transaction is kept, to write the lines it holds; it says whether they
  // reached the output. Without it, kept lines count as written at once (the window shows them
  // as they come).
  void SetLinesKept(std::function<bool()> writeKeptLines) {
    m_writeKeptLines = std::move(writeKeptLines);
  }

  void PostStarted(text::Index post, collector::ServiceInterface interface,
                   text::TextView listingAddress) override;
  void PageRead(text::Index post, text::Index page, std::vector<collector::RecordedItem> items,
                std::vector<std::string> itemKeys, const collector::ListingPosition& next,
                const collector::ServiceCounts& counts) override;
  void PostEnded(text::Index post, const collector::PostCoverage& coverage) override;
  void RunEnded(collector::RunState state) override;
  // Before a wait, the pages are kept and, once their lines are written, so is that: a run
  // killed in the wait owes its reader nothing.
  void Flush() override {
    Commit();
    KeepWrittenMark();
  }

 private:
  struct Statements;
  RunJournal(std::unique_ptr<Database> database, RunDescription run);
  // Runs `work` inside the open transaction, beginning one when none is; false when it failed,
  // or an earlier write did, and then the whole transaction is undone.
  bool Write(const std::function<bool()>& work);
  bool WritePage(text::Index post, text::Index page,
                 const std::vector<collector::RecordedItem>& items,
                 const std::vector<std::string>& itemKeys, const collector::ListingPosition& next,
                 const collector::ServiceCounts& counts);
  // Keeps the open transaction, and then has its lines written.
  void Commit();
  // Keeps how far the lines reached, when that moved since it was last kept.
  void KeepWrittenMark();
  // Whether the open transaction has waited long enough to be kept.
  bool Due() const;
  void Fail();

  std::unique_ptr<Database> m_database;
  RunDescription m_run;
  std::unique_ptr<Statements> m_statements;
  std::string m_writeError;
  std::function<bool()> m_writeKeptLines;
  bool m_inTransaction = false;
  std::chrono::steady_clock::time_point m_transactionBegan;
  std::int64_t m_lastItem = 0;           // the rowid of the last item written
  std::int64_t m_writtenThrough = 0;     // the last item whose line reached the output
  std::int64_t m_writtenKept = 0;        // that item as the journal holds it
  std::int64_t m_markInTransaction = 0;  // the same, as the open transaction writes it
};

}  // namespace journal
