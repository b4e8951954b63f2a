#pragma once

#include <QLabel>

namespace ui {

// A picture button or a link caption: a label that tells when the left button goes down on it
// and when a full left click ends on it. A link caption also takes the keyboard focus, where
// Enter or Space acts as a full click, and a screen reader sees it as a button named by its
// caption that it can press.
class ClickableLabel : public QLabel {
  Q_OBJECT
 public:
  explicit ClickableLabel(QWidget* parent);

  // The left button going down and a full click, one after the other: what the keyboard and a
  // screen reader do to the label.
  void Activate();

 signals:
  void leftPressed();
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool m_leftDown = false;
};

}  // namespace ui
