#include "ui/collection/OutputGroup.h"

#include <QGroupBox>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>

#include "ui/common/WidgetText.h"

namespace ui {

OutputGroup::OutputGroup(QGroupBox& group, QPlainTextEdit& box) : m_group(group), m_box(box) {
  m_flush.setSingleShot(true);
  m_flush.setInterval(kFrameMs);
  QObject::connect(&m_flush, &QTimer::timeout, &m_box, [this] { Flush(); });
}

void OutputGroup::SetCaption(const QString& caption) {
  m_caption = caption;
  FlushSoon();
}

void OutputGroup::Append(text::TextView lines) {
  if (lines.empty()) return;
  // The box may end inside a line (after 去除重复, or where the user typed): the new lines start
  // on a line of their own, so no two lines ever merge.
  bool endsInsideALine = false;
  if (m_waiting.isEmpty()) {
    QTextCursor end(m_box.document());
    end.movePosition(QTextCursor::End);
    endsInsideALine = !end.atBlockStart();
  } else {
    endsInsideALine = !m_waiting.endsWith(QLatin1Char('\n'));
  }
  if (endsInsideALine) m_waiting += QLatin1Char('\n');
  m_waiting += PlainLines(lines);
  FlushSoon();
}

void OutputGroup::Clear() {
  m_waiting.clear();
  m_box.clear();
}

void OutputGroup::Flush() {
  m_flush.stop();
  if (m_caption) {
    m_group.setTitle(*m_caption);
    m_caption.reset();
  }
  if (m_waiting.isEmpty()) return;
  QScrollBar* scroll = m_box.verticalScrollBar();
  const bool followEnd = scroll->value() == scroll->maximum();
  QTextCursor end(m_box.document());
  end.movePosition(QTextCursor::End);
  end.insertText(m_waiting);
  m_waiting.clear();
  // The box counts the new lines into its scroll range as they are inserted, so the view moves
  // to the end in the same drawing.
  if (followEnd) scroll->setValue(scroll->maximum());
}

QString OutputGroup::Text() {
  Flush();
  return m_box.toPlainText();
}

void OutputGroup::SetText(const QString& text) {
  m_waiting.clear();
  m_box.setPlainText(text);
}

void OutputGroup::FlushSoon() {
  if (!m_flush.isActive()) m_flush.start();
}

}  // namespace ui
