#pragma once

// The output group as a collection fills it: its caption, which tells the progress page by
// page, and its box, to which each page's lines are appended. Both reach the screen at most 30
// times a second. Drawing the group again for every page (a new caption redraws the box inside
// it) cost many times what collecting the page did, so a window that showed each page collected
// a tenth as fast as a run without one; at 60 updates a second, drawing still took a third of
// the time. Everything that reads or replaces the box's content goes through here and sees
// every line appended so far.

#include <QString>
#include <QTimer>
#include <optional>

#include "text/Text.h"

class QGroupBox;
class QPlainTextEdit;

namespace ui {

class OutputGroup {
 public:
  // How long a change may wait for the screen: two frames of a 60 Hz display.
  static constexpr int kFrameMs = 33;

  OutputGroup(QGroupBox& group, QPlainTextEdit& box);

  void SetCaption(const QString& caption);
  // Adds local text lines at the end, whatever the caret's place, each batch on a line of its
  // own. When the view was showing the end, it follows the new lines.
  void Append(text::TextView lines);
  void Clear();
  // Shows the caption and the lines still waiting now.
  void Flush();

  // The box's whole content, lines still waiting included.
  QString Text();
  // Replaces the whole content, lines still waiting included.
  void SetText(const QString& text);

 private:
  void FlushSoon();

  QGroupBox& m_group;
  QPlainTextEdit& m_box;
  std::optional<QString> m_caption;  // set, not yet shown
  QString m_waiting;                 // appended, not yet in the box
  QTimer m_flush;
};

}  // namespace ui
