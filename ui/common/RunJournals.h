#pragma once

// The window's journals of runs, for both pages that collect: before a run, a new journal or the
// unfinished last one the user chooses to go on with; after it, a word when the journal could
// not be written.

#include <QString>
#include <filesystem>
#include <memory>
#include <vector>

#include "journal/RunShelf.h"

class QWidget;

namespace ui {

class Desktop;

class RunJournals {
 public:
  RunJournals(Desktop& desktop, std::filesystem::path folder)
      : m_desktop(desktop), m_shelf(std::move(folder)) {}

  // The journal of a run about to start over `run`, and where an earlier run it goes on with
  // left its posts (empty for a new run). No journal when none could be made: the user is told,
  // and the run goes on unrecorded. `cancelled` when the user answered the question whether to
  // go on with an earlier run with 取消: no run starts, and the earlier journal stays as it was.
  struct Prepared {
    std::unique_ptr<journal::RunJournal> journal;
    std::vector<collector::PostResume> resume;
    bool cancelled = false;
  };
  Prepared Prepare(QWidget* parent, const journal::RunDescription& run);
  // After the run: tells the user when its journal could not be written in full.
  void End(QWidget* parent, const journal::RunJournal* journal);
  // The journal of the latest run; empty when there is none.
  std::filesystem::path Latest() const { return m_shelf.Latest(); }

 private:
  Desktop& m_desktop;
  journal::RunShelf m_shelf;
};

// The description of a run over the address box's `addresses` (CR LF lines) with `inputs`.
journal::RunDescription DescribeRun(text::TextView addresses, const collector::RunInputs& inputs,
                                    text::TextView serviceHost);

}  // namespace ui
