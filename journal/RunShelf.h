#pragma once

// The window's journals: one file per run in a folder of the user's data, named by the run's
// start time, and the question whether the last run is one to go on with.

#include <filesystem>
#include <memory>
#include <string>

#include "journal/RunJournal.h"

namespace journal {

class RunShelf {
 public:
  explicit RunShelf(std::filesystem::path folder) : m_folder(std::move(folder)) {}

  // The journal of the latest run, opened to go on with, when that run left posts to read (the
  // user or the service stopped it, the program ended during it, or posts failed) and asked for
  // what `run` asks for: the same addresses and choices (its delay aside). Nothing otherwise.
  std::unique_ptr<RunJournal> UnfinishedLike(const RunDescription& run);
  // A new journal for `run`; nothing, with `error`, when it cannot be made.
  std::unique_ptr<RunJournal> Start(const RunDescription& run, std::string& error);

  const std::filesystem::path& folder() const { return m_folder; }
  // The journal of the latest run; empty when there is none.
  std::filesystem::path Latest() const;

 private:
  std::filesystem::path m_folder;
};

// Whether two runs ask for the same: addresses, listings, replies, template, pages, date-only,
// interface and service host (the delay may differ).
bool SameRun(const RunDescription& a, const RunDescription& b);

}  // namespace journal
