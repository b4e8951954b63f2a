#pragma once

// The journal of one run: an SQLite file holding the run's inputs, each post's state and place
// in its list, the service's own counts, and every listed item as fields beside the line written
// for it. A page's items and the list's new place are kept in one transaction, so a run killed
// at any moment loses at most the page under work, and a run that goes on from the journal
// neither repeats nor skips an item.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "collector/RunRecord.h"
#include "journal/JournalValues.h"
#include "journal/Sqlite.h"

namespace journal {

// What a run was asked to do.
struct RunDescription {
  std::vector<text::Text> addresses;  // local text, as the run took them
  collector::RunInputs inputs;
  text::Text serviceHost;
  std::string started;  // when it began, ISO 8601 local time
  int version = 2;      // the journal's schema version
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
};

class RunJournal final : public collector::RunRecord {
 public:
  // The journal's schema version; a journal of a later one is refused.
  static constexpr int kSchemaVersion = 2;

  // A new journal at `path` for `run`; nothing when `path` exists (a journal is never
  // overwritten) or cannot be made, with `error` saying why.
  static std::unique_ptr<RunJournal> Create(const std::filesystem::path& path,
                                            const RunDescription& run, std::string& error);
  // The journal at `path`, to go on with (`forWriting`) or to read. Anything that is not a
  // journal of a collection run of this version is refused with `error`, and left unchanged.
  static std::unique_ptr<RunJournal> Open(const std::filesystem::path& path, bool forWriting,
                                          std::string& error);
  ~RunJournal() override;

  const RunDescription& run() const { return m_run; }
  // Where the run left each post, in order.
  std::vector<collector::PostResume> Resume();
  // Every line written so far, in the order written, each ended by CR LF; and how many.
  text::Text Lines();
  text::Index LineCount();
  // One row per listing: each post's listings in turn, in the order of the run's kinds.
  std::vector<PostReport> Report();
  // Hands every listed item to `take`, in the order written, with its listing's number (see
  // collector::PlaceOfListing) and the user's fields as listed.
  void ForEachItem(
      const std::function<void(text::Index listing, const collector::ListedUser& user)>& take);
  // Why the last write failed, when one did; nothing more is written then.
  const std::string& writeError() const override { return m_writeError; }

  void PostStarted(text::Index post, collector::ServiceInterface interface,
                   text::TextView listingAddress) override;
  void PageRead(text::Index post, text::Index page, std::vector<collector::RecordedItem> items,
                std::vector<std::string> itemKeys, const collector::ListingPosition& next,
                const collector::ServiceCounts& counts) override;
  void PostEnded(text::Index post, const collector::PostCoverage& coverage) override;
  void RunEnded(collector::RunState state) override;

 private:
  struct Statements;
  RunJournal(std::unique_ptr<Database> database, RunDescription run);
  // Runs `work` as one transaction; false when it failed, or an earlier write did.
  bool Write(const std::function<bool()>& work);

  std::unique_ptr<Database> m_database;
  RunDescription m_run;
  std::unique_ptr<Statements> m_statements;
  std::string m_writeError;
};

}  // namespace journal
