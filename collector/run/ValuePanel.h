#pragma once

#include <vector>

#include "collector/progress/CollectionPanel.h"
#include "collector/progress/RunCaptions.h"

namespace collector {

// A collection panel over plain values, with the window's defaults: for the headless front end
// and for tests, which set the inputs and read the captions and output back.
class ValuePanel : public CollectionPanel {
 public:
  text::Text addressList;
  RunInputs inputs;
  text::Text startButtonCaption = text::Text(kIdleCaption);
  text::Text collectGroupCaption;
  text::Text outputGroupCaption;
  text::Text output;
  std::vector<text::Text> messages;
  std::vector<text::Text> servicePages;

  text::Text AddressList() const override { return addressList; }
  RunInputs Inputs() const override { return inputs; }

  text::Text StartButtonCaption() const override { return startButtonCaption; }
  void SetStartButtonCaption(text::TextView caption) override { startButtonCaption = caption; }
  void SetCollectGroupCaption(text::TextView caption) override { collectGroupCaption = caption; }
  void SetOutputGroupCaption(text::TextView caption) override { outputGroupCaption = caption; }

  void ClearOutput() override { output.clear(); }
  void AppendOutput(text::TextView lines) override { output += lines; }
  void ShowMessage(text::TextView message) override { messages.emplace_back(message); }
  void ShowServicePage(text::TextView address) override { servicePages.emplace_back(address); }
};

}  // namespace collector
