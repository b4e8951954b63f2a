#include "collector/run/CollectionRun.h"

#include "collector/progress/RunCaptions.h"
#include "text/TextOps.h"

namespace collector {
namespace {

// The setup with `observer` in place of its own.
RunSetup Observed(RunSetup setup, CollectionObserver& observer) {
  setup.observer = &observer;
  return setup;
}

}  // namespace

CollectionRun::CollectionRun(CollectionPanel& panel, platform::EventPump& pump, PageSource& pages,
                             RunSetup setup)
    : m_panel(panel),
      m_countingPanel(panel),
      m_observers({&m_outcome, setup.observer}),
      m_record(setup.record),
      m_postCollector(m_countingPanel, pump, pages, Observed(std::move(setup), m_observers),
                      m_stop) {}

void CollectionRun::StartOrStopCollection() {
  if (m_running) {
    RequestStop();
  } else {
    Run();
  }
}

void CollectionRun::RequestStop(StopCause cause) {
  if (!m_running) return;
  m_panel.SetStartButtonCaption(kStoppingCaption);
  // The first request's cause is the stop's.
  if (!m_stop.requested) m_stop = {.requested = true, .cause = cause};
}

RunState CollectionRun::EndState(const std::optional<RunBlock>& block) const {
  if (block) return RunState::kBlocked;
  if (!m_stop.requested) return RunState::kFinished;
  switch (m_stop.cause) {
    case StopCause::kUser:
      return RunState::kStopped;
    case StopCause::kOutputClosed:
      return RunState::kOutputClosed;
    case StopCause::kRecordFailed:
      break;
  }
  return RunState::kRunning;  // the record keeps nothing more: as if the program ended
}

void CollectionRun::Run() {
  m_running = true;
  m_stop = {};
  m_panel.SetStartButtonCaption(kRunningCaption);
  // The list is taken once: edits to the address box during the run do not change it.
  const text::TextList addresses = text::Split(m_panel.AddressList(), "\r\n");
  m_panel.ClearOutput();
  m_countingPanel.ResetCount();
  m_outcome = RunOutcome();
  m_outcome.SetListingsPerPost(static_cast<text::Index>(m_panel.Inputs().Types().size()));
  if (!m_earlierLines.empty()) m_countingPanel.AppendOutput(m_earlierLines);
  m_earlierLines.clear();
  std::optional<RunBlock> block;

  const auto posts = static_cast<text::Index>(addresses.size());
  // Each post's listings are read in turn; they are numbered over the whole run, as the record
  // and the resume list count them.
  const auto listings = posts * static_cast<text::Index>(m_panel.Inputs().Types().size());
  text::Index listing = 0;
  for (text::Index post = 1; post <= posts && !block && !m_stop.requested; ++post) {
    // Blanks around an address (pasted with it, or a CR from a file of CR LF lines) are no part
    // of it.
    const text::Text address = text::TrimBlanks(addresses[static_cast<std::size_t>(post - 1)]);
    m_panel.SetCollectGroupCaption(CollectProgressCaption(posts, post));
    const RunInputs inputs = m_panel.Inputs();
    const text::Index linesBefore = m_countingPanel.lines();
    bool begun = false;  // a listing of the post was read in this run
    for (const CollectType type : inputs.Types()) {
      ++listing;
      text::Text lineTemplate = inputs.lineTemplate;
      const PostResume* resume =
          static_cast<std::size_t>(listing) <= m_resume.size() ? &m_resume[listing - 1] : nullptr;
      // A listing an earlier run finished, or could not read, is not read again.
      if (resume && !GoesOn(resume->state)) continue;
      m_observers.PostStarted(listing, listings, address);
      begun = true;
      block = m_postCollector.CollectPost(listing, address, type, lineTemplate, inputs.interface,
                                          resume);
      if (block || m_stop.requested) break;
    }
    // A post the run stopped in is not done with.
    if (begun && !block && !m_stop.requested) {
      m_outcome.PostEnded(post, m_countingPanel.lines() - linesBefore);
    }
  }
  m_resume.clear();
  if (m_record) m_record->RunEnded(EndState(block));

  m_panel.SetStartButtonCaption(kIdleCaption);
  m_panel.SetCollectGroupCaption(kCollectGroupCaption);
  m_panel.SetOutputGroupCaption(kOutputGroupCaption);
  m_panel.ShowMessage(EndMessage(m_outcome, m_countingPanel.lines(), m_stop.requested));
  m_running = false;
}

}  // namespace collector
