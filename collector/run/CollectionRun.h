#pragma once

// A collection run: what the start button starts and stops.

#include <vector>

#include "collector/progress/CollectionPanel.h"

#include "collector/progress/ObserverFanOut.h"
#include "collector/progress/RunOutcome.h"
#include "collector/progress/RunRecord.h"
#include "collector/run/LineCountingPanel.h"
#include "collector/walk/PostCollector.h"
#include "platform/EventPump.h"

namespace collector {

// Runs on the thread that owns the panel. Every wait inside a run lets the pump's events run,
// and that is how a second press reaches a run under way: nested inside it, it only asks the run
// to stop, so there is never more than one run.
class CollectionRun {
 public:
  // Its pages come from `pages`.
  CollectionRun(CollectionPanel& panel, platform::EventPump& pump, PageSource& pages,
                RunSetup setup = {});

  // The start button. Idle: collects every address of the panel's list in turn, into an output
  // cleared first, then says how the run ended ("采集完成！" first when it went through the
  // list), how many lines it collected and which posts gave nothing. During a run: asks it to
  // stop, as RequestStop.
  void StartOrStopCollection();

  // Asks a run under way to stop: it finishes the page under work and its delay, then ends.
  // Does nothing while no run is under way. `cause` is what the record keeps of the stop.
  void RequestStop(StopCause cause = StopCause::kUser);

  // The next run goes on where an earlier one left its posts (one entry per address, in order):
  // posts it finished or could not read are skipped, the others continue from their place. The
  // output it starts from holds `earlierLines`, the lines the earlier run collected.
  void GoOnFrom(std::vector<PostResume> resume, text::Text earlierLines = {}) {
    m_resume = std::move(resume);
    m_earlierLines = std::move(earlierLines);
  }
  // The record of the runs from now on (a journal); none when null.
  void SetRecord(RunRecord* record) {
    m_record = record;
    m_postCollector.SetRecord(record);
  }

  bool running() const { return m_running; }
  // Set by a stop request; stays set after the stopped run until the next run starts.
  bool stopRequested() const { return m_stop.requested; }
  // The stop request, with its cause.
  const RunStop& stop() const { return m_stop; }

 private:
  void Run();
  // How the run stands at its end, as its record keeps it.
  RunState EndState(const std::optional<RunBlock>& block) const;

  CollectionPanel& m_panel;
  LineCountingPanel m_countingPanel;  // what the posts write to: the panel, their lines counted
  RunOutcome m_outcome;
  ObserverFanOut m_observers;  // the outcome, then the setup's observer
  RunRecord* m_record;
  std::vector<PostResume> m_resume;
  text::Text m_earlierLines;
  bool m_running = false;
  RunStop m_stop;
  PostCollector m_postCollector;
};

}  // namespace collector
