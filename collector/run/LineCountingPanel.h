#pragma once

// A collection panel that hands everything on to another and counts the lines appended to the
// output, so a run can say how many it collected whatever the panel keeps.

#include "collector/progress/CollectionPanel.h"

namespace collector {

class LineCountingPanel final : public CollectionPanel {
 public:
  explicit LineCountingPanel(CollectionPanel& panel) : m_panel(panel) {}

  // Lines appended since the count was last reset: each ends in CR LF.
  text::Index lines() const { return m_lines; }
  void ResetCount() { m_lines = 0; }

  text::Text AddressList() const override { return m_panel.AddressList(); }
  RunInputs Inputs() const override { return m_panel.Inputs(); }
  text::Text StartButtonCaption() const override { return m_panel.StartButtonCaption(); }
  void SetStartButtonCaption(text::TextView caption) override {
    m_panel.SetStartButtonCaption(caption);
  }
  void SetCollectGroupCaption(text::TextView caption) override {
    m_panel.SetCollectGroupCaption(caption);
  }
  void SetOutputGroupCaption(text::TextView caption) override {
    m_panel.SetOutputGroupCaption(caption);
  }
  void ClearOutput() override { m_panel.ClearOutput(); }
  void AppendOutput(text::TextView lines) override {
    for (std::size_t at = lines.find("\r\n"); at != text::TextView::npos;
         at = lines.find("\r\n", at + 2)) {
      ++m_lines;
    }
    m_panel.AppendOutput(lines);
  }
  void ShowMessage(text::TextView message) override { m_panel.ShowMessage(message); }
  void ShowServicePage(text::TextView address) override { m_panel.ShowServicePage(address); }

 private:
  CollectionPanel& m_panel;
  text::Index m_lines = 0;
};

}  // namespace collector
