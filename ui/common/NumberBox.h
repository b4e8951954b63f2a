#pragma once

#include <QLineEdit>

class QToolButton;

namespace ui {

// An edit box for a number with an up-down spinner at its right edge. The box takes any text
// ("尾页" is a default); the spinner and the Up and Down keys step the number the text starts
// with (0 for a text that starts with none) by one, within 0 to 10000. A screen reader sees it
// as a spin box with its value and the spinner's buttons as 增加 and 减少.
class NumberBox : public QLineEdit {
  Q_OBJECT

 public:
  static constexpr int kMinimum = 0;
  static constexpr int kMaximum = 10000;

  explicit NumberBox(QWidget* parent);

  // A text that stands for something beyond the numbers (the end page box's "尾页", the last
  // page): stepping leaves it as it is rather than turning it into a number.
  void SetWordForEnd(const QString& word) { m_wordForEnd = word; }
  // The number the text starts with, 0 for none.
  long long Number() const;
  void StepBy(int steps);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QToolButton* m_up;
  QToolButton* m_down;
  QString m_wordForEnd;
};

}  // namespace ui
