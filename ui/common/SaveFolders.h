#pragma once

// The folder each kind of saved file was last saved in, so that the next save dialog of that kind
// opens there; kept in the settings file as one value, one folder a line.

#include <QString>
#include <array>

#include "settings/TextControl.h"
#include "ui/common/Desktop.h"

namespace ui {

// The kinds of file the window saves, in the order of their lines in the stored value.
enum class SaveKind {
  kLines,         // the collected lines (TXT, CSV, workbook)
  kParticipants,  // the participant table's exports
  kProof,         // the draw's proofs
  kCharts,        // the 统计 page's charts (PNG, SVG)
};

class SaveFolders final : public settings::TextControl {
 public:
  // Asks for a file of `kind` in a dialog that opens in the folder of the last file of that
  // kind (Qt's choice when none was saved or that folder is gone), and remembers the folder of
  // the file chosen.
  SaveChoice Choose(Desktop& desktop, QWidget* parent, SaveKind kind, SaveDialogTexts texts);

  // The folders, one a line in SaveKind's order, an empty line for a kind not saved yet and
  // none after the last kind saved.
  text::Text Content() const override;
  // Lines past the kinds are ignored; missing ones leave their kinds unsaved.
  void SetContent(text::TextView content) override;

 private:
  std::array<QString, 4> m_folders;
};

}  // namespace ui
