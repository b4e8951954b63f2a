#pragma once

// The participants page: collects the listings the user ticks for the posts of the collection
// page's address box in one run, with that page's page range, delays and interface; shows who
// took part in a table sortable by any column; draws winners by a rule anyone can recompute,
// shows them and saves the draw's proof; and exports the table as a spreadsheet, its rows in the
// order the table shows them.

#include <QWidget>
#include <functional>
#include <optional>

#include "collector/run/CollectionRun.h"
#include "participants/Draw.h"
#include "participants/DrawProof.h"
#include "participants/ParticipantTable.h"
#include "ui/participants/ParticipantsPageLayout.h"
#include "ui/participants/ParticipantsPanel.h"

namespace ui {

class CollectionPage;
class Desktop;

class ParticipantsPage final : public QWidget {
 public:
  // Runs take the posts and inputs of `source` and their pages from `pages` (which must outlive
  // the page), and let `pump` run events while they wait.
  ParticipantsPage(Desktop& desktop, platform::EventPump& pump, collector::PageSource& pages,
                   CollectionPage& source, collector::RunSetup setup);

  collector::CollectionRun& run() { return m_run; }
  const participants::ParticipantTable& table() const { return m_table; }
  // Where the page sends the user to act on the service (log in, solve a captcha).
  void SetServicePageShower(std::function<void(const QString& address)> show) {
    m_panel.SetServicePageShower(std::move(show));
  }

 private:
  void BindEvents();
  // The start button: collects the participants anew, or stops the run under way.
  void StartOrStop();
  void Collect();
  void ShowTable();
  std::vector<collector::CollectType> TickedKinds() const;
  participants::DrawRule RuleFromControls() const;
  void DrawWinners();
  void SaveProof();
  void ExportTable();

  Desktop& m_desktop;
  CollectionPage& m_source;
  ParticipantsControls m_controls;
  ParticipantsPanel m_panel;
  collector::CollectionRun m_run;
  participants::ParticipantTable m_table;
  participants::DrawCircumstances m_circumstances;
  // The last draw, which the proof records; none since the table changed.
  std::optional<std::pair<participants::DrawRule, participants::DrawResult>> m_draw;
};

}  // namespace ui
