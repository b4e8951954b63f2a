/*
 * Adapts each kind of window control to the settings store's interface, converting between the
 * widget's QString and local text with the WidgetText helpers. Line boxes store their text as it
 * is, multi-line boxes with every line break a CR LF, and combo boxes the current item's text,
 * looked up again by exact match when read back.
 */
#include "ui/common/SettingControls.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "ui/common/WidgetText.h"

namespace ui {

text::Text ButtonSetting::Caption() const {
  return LocalFromQString(m_button.text());
}

bool ButtonSetting::Checked() const {
  return m_button.isChecked();
}

void ButtonSetting::SetChecked(bool checked) {
  m_button.setChecked(checked);
}

text::Text LineSetting::Content() const {
  return LocalFromQString(m_box.text());
}

void LineSetting::SetContent(text::TextView content) {
  m_box.setText(QStringFromLocal(content));
}

text::Text LinesSetting::Content() const {
  return LocalLines(m_box.toPlainText());
}

void LinesSetting::SetContent(text::TextView content) {
  m_box.setPlainText(PlainLines(content));
}

text::Text ChoiceSetting::Content() const {
  return LocalFromQString(m_box.currentText());
}

void ChoiceSetting::SetContent(text::TextView content) {
  const int index = m_box.findText(QStringFromLocal(content));
  if (index >= 0) m_box.setCurrentIndex(index);
}

}  // namespace ui
