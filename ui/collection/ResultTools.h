#pragma once

// The four buttons that work on whole boxes: remove duplicates, copy, paste and save as.

#include <QtGlobal>

class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace ui {

class Desktop;
class OutputGroup;
class SaveFolders;

class ResultTools {
 public:
  // The tools work on `output` and `addressList`; a save reads `lineTemplate` for the CSV header,
  // its dialog opens in the folder `folders` keeps for lines, and its dialog and messages belong
  // to `parent`.
  ResultTools(OutputGroup& output, QPlainTextEdit& addressList, const QLineEdit& lineTemplate,
              Desktop& desktop, SaveFolders& folders, QWidget& parent);

  // Leaves, of every set of equal output lines, only the last at its place, and says in the
  // output group's caption how many lines it removed and how many are left.
  void RemoveDuplicateLines();
  // Puts the output on the clipboard and returns how many lines it holds.
  qsizetype CopyOutput();
  // Replaces the address list with the clipboard's text (empty when it holds none).
  void PasteAddresses();
  // Asks for a file name and writes the output there in GBK with CR LF, with the CSV header line
  // first for a name ending in ".csv"; in UTF-8 under the filter "CSV UTF-8 (Excel)"; as an Excel
  // workbook for a name ending in ".xlsx". Says whether it was saved.
  void SaveOutputAs();

 private:
  OutputGroup& m_output;
  QPlainTextEdit& m_addressList;
  const QLineEdit& m_lineTemplate;
  Desktop& m_desktop;
  SaveFolders& m_folders;
  QWidget& m_parent;
};

}  // namespace ui
