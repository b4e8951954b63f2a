/*
 * Keeps the run journals of one folder: it finds the newest journal file by its name, reopens it
 * when it was made for the same run and still has a post to go on with, and otherwise creates a
 * new journal there. Latest feeds UnfinishedLike, and Start makes the folder before creating the
 * file.
 */
#include "journal/RunShelf.h"

#include <algorithm>
#include <system_error>

namespace journal {

// Compares every input of the two runs field by field except the delay, so a different page range
// or template alone makes them different runs.
bool SameRun(const RunDescription& a, const RunDescription& b) {
  const collector::RunInputs& x = a.inputs;
  const collector::RunInputs& y = b.inputs;
  return a.addresses == b.addresses && a.serviceHost == b.serviceHost && x.type == y.type &&
         x.moreTypes == y.moreTypes && x.replies == y.replies && x.itemShape == y.itemShape &&
         x.lineTemplate == y.lineTemplate && x.startPage == y.startPage && x.endPage == y.endPage &&
         x.dateOnly == y.dateOnly && x.interface == y.interface;
}

std::filesystem::path RunShelf::Latest() const {
  std::error_code error;
  std::filesystem::path latest;
  // With the error_code overload, a missing or unreadable folder ends the loop at once, so Latest
  // returns an empty path instead of throwing.
  for (const auto& entry : std::filesystem::directory_iterator(m_folder, error)) {
    // Names are start times, so the latest sorts last.
    if (entry.path().extension() == ".sqlite" && entry.path() > latest) latest = entry.path();
  }
  return latest;
}

std::unique_ptr<RunJournal> RunShelf::UnfinishedLike(const RunDescription& run) {
  const std::filesystem::path latest = Latest();
  if (latest.empty()) return nullptr;
  std::string why;
  std::unique_ptr<RunJournal> journal = RunJournal::Open(latest, true, why);
  // A file that will not open, or that was made for other inputs, is not resumed, and the caller
  // gets nothing.
  if (!journal || !SameRun(journal->run(), run)) return nullptr;
  // A run that went to its end goes on only for its posts that failed.
  const std::vector<PostReport> posts = journal->Report();
  const bool goesOn = std::any_of(posts.begin(), posts.end(), [](const PostReport& post) {
    return collector::GoesOn(post.state);
  });
  return goesOn ? std::move(journal) : nullptr;
}

std::unique_ptr<RunJournal> RunShelf::Start(const RunDescription& run, std::string& error) {
  std::error_code made;
  std::filesystem::create_directories(m_folder, made);
  if (made) {
    error = made.message();
    return nullptr;
  }
  return RunJournal::Create(m_folder / JournalFileName(), run, error);
}

}  // namespace journal
