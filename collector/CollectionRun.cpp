#include "collector/CollectionRun.h"

#include "collector/RunCaptions.h"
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
      m_postCollector(m_countingPanel, pump, pages, Observed(std::move(setup), m_observers),
                      m_stopRequested) {}

void CollectionRun::StartOrStopCollection() {
  if (m_running) {
    RequestStop();
  } else {
    Run();
  }
}

void CollectionRun::RequestStop() {
  if (!m_running) return;
  m_panel.SetStartButtonCaption(kStoppingCaption);
  m_stopRequested = true;
}

void CollectionRun::Run() {
  m_running = true;
  m_stopRequested = false;
  m_panel.SetStartButtonCaption(kRunningCaption);
  // The list is taken once: edits to the address box during the run do not change it.
  const text::TextList addresses = text::Split(m_panel.AddressList(), "\r\n");
  m_panel.ClearOutput();
  m_countingPanel.ResetCount();
  m_outcome = RunOutcome();
  m_postCollector.StartRun();

  const auto posts = static_cast<text::Index>(addresses.size());
  for (text::Index post = 1; post <= posts; ++post) {
    // Blanks around an address (pasted with it, or a CR from a file of CR LF lines) are no part
    // of it.
    const text::Text address = text::TrimBlanks(addresses[static_cast<std::size_t>(post - 1)]);
    m_panel.SetCollectGroupCaption(CollectProgressCaption(posts, post));
    const RunInputs inputs = m_panel.Inputs();
    text::Text lineTemplate = inputs.lineTemplate;
    m_observers.PostStarted(post, posts, address);
    const std::optional<RunBlock> block =
        m_postCollector.CollectPost(address, inputs.type, lineTemplate, inputs.interface);
    if (block || m_stopRequested) break;
  }

  m_panel.SetStartButtonCaption(kIdleCaption);
  m_panel.SetCollectGroupCaption(kCollectGroupCaption);
  m_panel.SetOutputGroupCaption(kOutputGroupCaption);
  m_panel.ShowMessage(EndMessage(m_outcome, m_countingPanel.lines(), m_stopRequested));
  m_running = false;
}

}  // namespace collector
