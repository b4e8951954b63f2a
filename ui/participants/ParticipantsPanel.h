#pragma once

// The collection panel of the participants page's runs: the posts, pages, delays and interface
// of the collection page, the listings the participants page ticks, and the page's own button
// and group boxes for the run's captions. The lines themselves are shown nowhere: the run's
// record gathers the participants.

#include <QString>
#include <functional>
#include <vector>

#include "collector/progress/CollectionPanel.h"
#include "collector/service/ListingKinds.h"

class QGroupBox;
class QPushButton;
class QWidget;

namespace ui {

class Desktop;

class ParticipantsPanel final : public collector::CollectionPanel {
 public:
  struct Controls {
    QPushButton& startButton;
    QGroupBox& collectGroup;
    QGroupBox& participantsGroup;  // shows the output captions: the pages under way
  };
  // `kinds` gives the ticked listings at each read; the message box belongs to `parent`.
  ParticipantsPanel(const collector::CollectionPanel& source,
                    std::function<std::vector<collector::CollectType>()> kinds, Controls controls,
                    Desktop& desktop, QWidget& parent);

  // Where the user is sent to act on the service (the window's browser page).
  void SetServicePageShower(std::function<void(const QString& address)> show) {
    m_showServicePage = std::move(show);
  }

  text::Text AddressList() const override;
  // The collection page's inputs with the ticked listings, the first as the run's type.
  collector::RunInputs Inputs() const override;
  text::Text StartButtonCaption() const override;
  void SetStartButtonCaption(text::TextView caption) override;
  void SetCollectGroupCaption(text::TextView caption) override;
  void SetOutputGroupCaption(text::TextView caption) override;
  void ClearOutput() override {}
  void AppendOutput(text::TextView) override {}
  void ShowMessage(text::TextView message) override;
  void ShowServicePage(text::TextView address) override;

 private:
  const collector::CollectionPanel& m_source;
  std::function<std::vector<collector::CollectType>()> m_kinds;
  Controls m_controls;
  Desktop& m_desktop;
  QWidget& m_parent;
  std::function<void(const QString&)> m_showServicePage;
};

}  // namespace ui
