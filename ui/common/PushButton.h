#pragma once

#include <QPushButton>

namespace ui {

// A push button that also tells when the right button goes down on it, or when the keyboard
// asks for its context menu (the menu key, Shift+F10). Enter presses it like Space.
class PushButton : public QPushButton {
  Q_OBJECT

 public:
  using QPushButton::QPushButton;

 signals:
  void rightPressed();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
};

}  // namespace ui
