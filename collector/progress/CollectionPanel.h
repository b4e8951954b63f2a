#pragma once

#include "collector/progress/RunInputs.h"
#include "text/Text.h"

namespace collector {

// The controls a collection reads and writes. A collection reads the inputs when it reaches
// them (the type and template at every post, the item shape and date-only choice at every page,
// the page range and delays after every page), so a change the user makes during a run counts
// from the next read. The window implements this over its widgets; the headless front end and
// the tests over plain values. Texts are local (GBK) text.
class CollectionPanel {
 public:
  virtual ~CollectionPanel() = default;

  virtual text::Text AddressList() const = 0;  // post addresses, one per CR LF line
  virtual RunInputs Inputs() const = 0;

  virtual text::Text StartButtonCaption() const = 0;
  virtual void SetStartButtonCaption(text::TextView caption) = 0;
  virtual void SetCollectGroupCaption(text::TextView caption) = 0;
  virtual void SetOutputGroupCaption(text::TextView caption) = 0;

  virtual void ClearOutput() = 0;
  // Adds lines at the end of the output, after whatever the user may have typed there.
  virtual void AppendOutput(text::TextView lines) = 0;

  // Tells the user something and returns once it was seen (the window's modal message box).
  virtual void ShowMessage(text::TextView message) = 0;
  // Shows the service's page at `address` where the user can act (log in, solve a captcha): the
  // window's browser page. Front ends without a browser do nothing.
  virtual void ShowServicePage(text::TextView address) = 0;
};

}  // namespace collector
